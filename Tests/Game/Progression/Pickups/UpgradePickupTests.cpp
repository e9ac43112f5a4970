// The upgrade pickup in the arena: the rarity of an index and its band,
// what collecting grants, sounds and counts by rarity, the pickup that
// draws its own upgrade, and the pickups that go without granting (no
// upgrade to draw, no renderer to dress). The spawner's own path makes
// the pickup from its prefab.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/UpgradePickup.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class UpgradePickupTests : public CoreArenaTest
{
};

// The order here is the order of the digits in the counts string that Rarities builds, so moving
// an entry changes the expected traces. The UpgradeWorld constructor registers a definition for
// every id in this list.
const char* const kStats[] = {UpgradePickup::kCollectedStat, UpgradePickup::kUncommonStat, UpgradePickup::kRareStat,
                              UpgradePickup::kEpicStat, UpgradePickup::kRareOrBetterStat};

int32_t Stat(const char* id) { return ProgressTracker::ReadStatValue(S(id), 1, -1); }

// Copies the text into a std::string, so the result does not depend on the temporary conversion. A
// null string gives an empty one.
std::string Text(System::String* text) { return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : ""; }

// The core, one player, a tracker of the pickup statistics and an upgrade
// manager whose slot table (also the player's) holds four entries, "up0"
// to "up3"; withTable false leaves the manager out.
struct UpgradeWorld
{
    // The fakes are filled in before MakeCore runs, so the one player is already described when
    // the core is built. The table is handed to that player at the end, through the registry.
    explicit UpgradeWorld(bool withTable = true)
    {
        m_Fakes.m_Progression.m_CharactersToSpawn = 1;
        m_Fakes.m_Progression.m_AddCharacter = [](GameObject* body, int32_t) -> PlayerCharacter* {
            body->AddComponent<NuvraEngine::CharacterController>();
            return body->AddComponent<PlayerCharacter>();
        };
        MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
        GameFlowController::get_Instance()->set_GameMode(0);
        ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
        // kRun alone sets the definition's run flag and leaves lifetime, room and floor off. The
        // definitions go in before Load and ResetCategory, so both work on the full set.
        for (const char* id : kStats)
            tracker->definitions->Add(Definition(id, kRun));
        tracker->Load();
        tracker->ResetCategory(1);
        // Without a table there is no UpgradeManager either, and m_Table stays null. A scenario
        // that reads m_Table needs the default argument.
        if (!withTable)
            return;
        auto* manager = GameObject::New(S("Upgrades"))->AddComponent<UpgradeManager>();
        m_Table = New<UpgradeSlotTable>();
        m_Table->entries = New<UpgradeSlotTable::EntryList>();
        // The order matters: an index's tens pick the entry and its last digit the rarity. Index
        // 22 is "up2" at rarity 2, 37 is "up3" at rarity 7, and 2 is "up0" at rarity 2.
        for (const char* id : {"up0", "up1", "up2", "up3"})
        {
            auto* entry = New<LeveledUpgrade>();
            entry->id = S(id);
            m_Table->entries->Add(entry);
        }
        manager->slotTable = m_Table;
        // Manager and player share one table object, so what a collected pickup makes current can
        // be read back through m_Table.
        EntityRegistry::get_Instance()->GetPlayer()->upgradeSlots = m_Table;
    }
    UpgradeWorld(const UpgradeWorld&) = delete;
    UpgradeWorld& operator=(const UpgradeWorld&) = delete;

    // A pickup far from the player, with a model prefab holding a renderer
    // (unless modelRenderer is false) as its default model, two materials
    // per band and a glow per band.
    UpgradePickup* Place(int32_t index, bool modelRenderer = true)
    {
        GameObject* model = GameObject::New(S("upgrade model"));
        model->get_transform()->set_position(Vector3(0.0f, 0.0f, -30.0f));
        if (modelRenderer)
            model->AddComponent<NuvraEngine::MeshRenderer>();
        GameObject* object = GameObject::New(S("Upgrade Pickup"));
        // The object stays inactive while its components and fields are filled in and is switched
        // on as the last step, so the pickup does not start up with missing settings, materials or
        // glows.
        object->SetActive(false);
        object->get_transform()->set_position(Vector3(0.0f, 0.0f, 30.0f));
        auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
        auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
        // Without gravity the body does not fall while the scenario steps frames.
        body->set_useGravity(false);
        auto* pickup = object->AddComponent<UpgradePickup>();
        pickup->DropBody = body;
        pickup->PickupCollider = sphere;
        pickup->Settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
        // With attraction off and the player far away, the pickup is collected by the direct
        // OnCollect call in Rarities and not by being drawn in.
        pickup->Settings->AttractEnabled = false;
        pickup->ExcludeFromSpacing = true;
        pickup->DefaultModel = model;
        // These arrays hold the addresses of the pickup's own fields, so the loop below can assign
        // them by band number: 0 is low, 1 is mid, 2 is high. Both arrays must keep the same
        // order.
        UpgradePickup::MaterialList** bands[] = {&pickup->MaterialsLow, &pickup->MaterialsMid, &pickup->MaterialsHigh};
        GameObject** glows[] = {&pickup->GlowLow, &pickup->GlowMid, &pickup->GlowHigh};
        // The glows are created switched off, so one that Dressing finds active was turned on by
        // the pickup.
        for (int band = 0; band < 3; ++band)
        {
            *bands[band] = New<UpgradePickup::MaterialList>();
            for (int slot = 0; slot < 2; ++slot)
            {
                auto* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(S("Unlit/Texture")));
                // The name carries band and slot, such as "band1.0" for the first material of the
                // mid band. Dressing prints these names, which shows which list the model was
                // given.
                material->set_name(S(("band" + std::to_string(band) + "." + std::to_string(slot)).c_str()));
                (*bands[band])->Add(material);
            }
            *glows[band] = GameObject::New(S(("glow" + std::to_string(band)).c_str()));
            (*glows[band])->SetActive(false);
        }
        // The index is set before activation and before any frame. An index that stands for no
        // chosen upgrade, such as 0 or -3, is still in place when Place returns and is replaced by
        // a draw later.
        pickup->SetUpgrade(index);
        pickup->SettleInPlace();
        object->SetActive(true);
        return pickup;
    }

    FakeServices m_Fakes;
    UpgradeSlotTable* m_Table = nullptr;
};

// Which band's glow is on, and the first material's name of the model.
std::string Dressing(UpgradePickup* pickup)
{
    // Stays "none" when no glow is on. If several were on, the highest band would be reported, as
    // later bands overwrite earlier ones.
    std::string glow = "none";
    GameObject* glows[] = {pickup->GlowLow, pickup->GlowMid, pickup->GlowHigh};
    const char* names[] = {"low", "mid", "high"};
    for (int band = 0; band < 3; ++band)
        if (glows[band]->get_activeSelf())
            glow = names[band];
    std::string materials;
    // Looks at the pickup's instance of the model, not at DefaultModel. The model is expected to
    // carry a renderer, as it does when Place is called with its default modelRenderer.
    if (Obj<GameObject>(pickup->ModelInstance))
    {
        auto* renderer = pickup->ModelInstance->GetComponent<NuvraEngine::Renderer>();
        auto* slots = renderer->get_sharedMaterials();
        for (int32_t at = 0; slots != nullptr && at < slots->GetLength(); ++at)
            materials += (at ? " " : "") + Text((*slots)[at]->get_name());
    }
    return "glow " + glow + ", materials [" + materials + "]";
}

void Rarities(GameArena& arena)
{
    // 37 and -3 both give rarity 7 (high band, no sound, only the collected
    // count); -3 is then replaced by a draw (the table's first entry at
    // level 1), as is 0.
    for (const int32_t index : {11, 22, 33, 37, 2, -3, 0})
    {
        // A new world for every index brings a new slot table, so the current upgrade traced below
        // was set by this round's pickup.
        UpgradeWorld world;
        UpgradePickup* pickup = world.Place(index);
        // Read before any frame is stepped, because the draw changes the index. For -3 this is 7,
        // the last digit wrapped to a non-negative value, while the index traced afterwards is 1.
        const int32_t rarityBefore = pickup->Rarity;
        std::vector<int32_t> before;
        for (const char* id : kStats)
            before.push_back(Stat(id));
        // Each round steps two frames here and one after collecting, and the number that opens a
        // trace line follows those steps: 2 and 3, then 5 and 6. Another step anywhere in the loop
        // shifts the expected lines after it.
        arena.StepFrames(2);
        Trace("index %d: rarity %d, drawn %d (%s), %s", index, rarityBefore, pickup->UpgradeIndex,
              Text(pickup->UpgradeId).c_str(), Dressing(pickup).c_str());
        // Remembers how many presentation calls there were before collecting, so that sounds made
        // while the pickup was placed are not counted as its collect sound.
        const size_t callsBefore = world.m_Fakes.m_Presentation.m_Calls.size();
        // Taken before OnCollect, since the pickup goes away as a result. The handle tests false
        // once the object is destroyed, so nothing has to be read through the raw pointer
        // afterwards.
        Obj<UpgradePickup> held(pickup);
        pickup->OnCollect();
        arena.StepFrames(1);
        // One digit per statistic, joined as text and not summed: "10101" means that collected,
        // rare and rare-or-better each rose by one. Subtracting the earlier reading leaves just
        // what this pickup added.
        std::string counts;
        for (size_t at = 0; at < std::size(kStats); ++at)
            counts += std::to_string(Stat(kStats[at]) - before[at]);
        std::string sounds;
        for (size_t at = callsBefore; at < world.m_Fakes.m_Presentation.m_Calls.size(); ++at)
            if (world.m_Fakes.m_Presentation.m_Calls[at].rfind("sound ", 0) == 0)
                sounds += world.m_Fakes.m_Presentation.m_Calls[at] + ";";
        LeveledUpgrade* current = world.m_Table->get_Current();
        Trace("  collected: current %s at level %d, counts %s, %s, %s", current ? Text(current->id).c_str() : "none",
              current ? current->level : 0, counts.c_str(), sounds.empty() ? "no sound" : sounds.c_str(),
              held ? "lying" : "gone");
    }
}

// Rarities 1 to 3 each have a sound and a count of their own, and 2 and 3 also raise
// rare-or-better. Rarity 7 shares the high band's glow and materials but adds just the collected
// count. For -3 and 0 the sound and counts follow the drawn index 1, not the rarity read at the
// start.
TEST_F(UpgradePickupTests, TheIndexsLastDigitPicksTheBandSoundAndCountsAndUnchosenIndicesAreDrawn)
{
    const ArenaRun run = Run(&Rarities);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // counts: collected, uncommon, rare, epic, rare-or-better.
    const std::vector<std::string> expected = {
        "2 index 11: rarity 1, drawn 11 (up1), glow low, materials [band0.0 band0.1]",
        "3   collected: current up1 at level 1, counts 11000, sound PickupUpgradeUncommon;, gone",
        "5 index 22: rarity 2, drawn 22 (up2), glow mid, materials [band1.0 band1.1]",
        "6   collected: current up2 at level 1, counts 10101, sound PickupUpgradeRare;, gone",
        "8 index 33: rarity 3, drawn 33 (up3), glow high, materials [band2.0 band2.1]",
        "9   collected: current up3 at level 1, counts 10011, sound PickupUpgradeEpic;, gone",
        "11 index 37: rarity 7, drawn 37 (up3), glow high, materials [band2.0 band2.1]",
        "12   collected: current up3 at level 1, counts 10000, no sound, gone",
        "14 index 2: rarity 2, drawn 2 (up0), glow mid, materials [band1.0 band1.1]",
        "15   collected: current up0 at level 1, counts 10101, sound PickupUpgradeRare;, gone",
        "17 index -3: rarity 7, drawn 1 (up0), glow low, materials [band0.0 band0.1]",
        "18   collected: current up0 at level 1, counts 11000, sound PickupUpgradeUncommon;, gone",
        "20 index 0: rarity 0, drawn 1 (up0), glow low, materials [band0.0 band0.1]",
        "21   collected: current up0 at level 1, counts 11000, sound PickupUpgradeUncommon;, gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The log must stay empty too, so drawing an upgrade for -3 and 0 may not report an error.
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void Failures(GameArena& arena)
{
    // The columns feed the world and the pickup: table decides whether there is anything to draw
    // from, renderer whether the default model has one, and ownModel whether a model is registered
    // under the upgrade's id.
    struct Row
    {
        const char* what;
        bool table;
        int32_t index;
        bool renderer;
        bool ownModel;
    };
    // Index 0 forces a draw, which has no table to use. Index 12 needs none, as it names "up1"
    // directly, so the second row fails on the renderer alone. The third has a usable default
    // model as well, which shows that the registered one is preferred.
    const Row rows[] = {
        {"no table to draw from", false, 0, true, false},
        {"no renderer", true, 12, false, false},
        {"own model", true, 12, true, true},
    };
    for (const Row& row : rows)
    {
        UpgradeWorld world(row.table);
        UpgradePickup* pickup = world.Place(row.index, row.renderer);
        // Added after Place but before the first frame step, which is early enough for the pickup
        // to find it. The key has to equal the id of the entry that index 12 selects, "up1".
        if (row.ownModel)
        {
            pickup->Models = New<UpgradePickup::MeshList>();
            auto* entry = New<Meshes>();
            entry->key = S("up1");
            entry->mesh = GameObject::New(S("own model"));
            entry->mesh->AddComponent<NuvraEngine::MeshRenderer>();
            pickup->Models->Add(entry);
        }
        Obj<UpgradePickup> held(pickup);
        arena.StepFrames(2);
        // held is tested before ModelInstance is read, so a pickup that has gone is not read
        // through.
        Trace("%s: %s, model %s, collected %d", row.what, held ? "lying" : "gone",
              held && Obj<GameObject>(pickup->ModelInstance) ? Text(pickup->ModelInstance->get_name()).c_str() : "none",
              Stat(UpgradePickup::kCollectedStat));
        // A pickup that kept its place is removed by hand. The frame after it is stepped for every
        // row, which keeps the traces three frames apart: 2, 5, 8.
        if (held)
            NuvraEngine::Object::Destroy(pickup->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(UpgradePickupTests, WithoutAnUpgradeToDrawOrARendererThePickupGoesWithoutGranting)
{
    const ArenaRun run = Run(&Failures);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 no table to draw from: gone, model none, collected 0",
        "5 no renderer: gone, model none, collected 0",
        "8 own model: lying, model own model(Clone), collected 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    std::vector<std::string> lines;
    // Drops everything up to the first space, so the comparison does not depend on what precedes
    // the message. A line without a space is kept whole, because npos + 1 wraps to 0.
    for (const std::string& line : ScenarioLog(run))
        lines.push_back(line.substr(line.find(' ') + 1));
    // Two messages for three rows: the pickup with its own model must log nothing.
    const std::vector<std::string> expectedLines = {
        "error UpgradePickup: no upgrade could be drawn for this pickup",
        "error UpgradePickup: no renderer to show up1",
    };
    EXPECT_EQ(lines, expectedLines) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
