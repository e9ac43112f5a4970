// The station's leveled-upgrade display, its carousel and its light over a
// station built in code: a player whose slot table owns leveled upgrades,
// the HUD panel holding the model table (one coloured model per id, one id
// without a model), a display rig whose renderer has three material slots,
// and the carousel with its grid, tween, page buttons and item row.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Pickups/Meshes.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Shop/UpgradeModelDisplay.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationLight.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/UpgradeCarousel.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Obj.h"

#include <functional>
#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using Game::LeveledUpgrade;
using Game::UpgradeCarousel;
using Game::UpgradeCarouselEntry;
using Game::UpgradeStation;
using NuvraEngine::GameObject;
using NuvraEngine::Material;

// A null string comes back as "<null>", so a missing label text reads differently from an empty
// one in a failed comparison.
std::string Text(System::String* text)
{
    return text == nullptr ? std::string("<null>") : std::string(Vorpex::StringToUtf8(text).c_str());
}

// The names of a renderer's materials, joined by spaces.
std::string Materials(NuvraEngine::Renderer* renderer)
{
    // A renderer without a material array gives an empty text, and an empty slot reads "none", so
    // slot positions stay readable: three slots give something like "body level1 idle".
    System::ArrayOf<Material*>* materials = renderer->get_sharedMaterials();
    std::string text;
    for (int32_t i = 0; materials != nullptr && i < materials->GetLength(); ++i)
        text += (i > 0 ? " " : "") + ((*materials)[i] != nullptr ? Text((*materials)[i]->get_name()) : "none");
    return text;
}

// Runs the action and gives the full scripting class name of the managed exception it raised, or
// "nothing". Only managed exceptions are caught here; a plain C++ exception passes on to the test
// framework.
std::string RaisedBy(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Vorpex::ManagedException& exception)
    {
        return exception.GetException()->GetScriptingClass()->FullName();
    }
    return "nothing";
}

// Tests fill the slot table with Upgrade, have the station refresh its player references, and only
// then drive the station or carousel by direct calls. What they compare is text: materials and
// objects are told apart by the names given here, so renaming one changes the expected strings.
class StationDisplayTest : public UiManagerTest
{
protected:
    // Building is a separate method so that a managed exception from any of its steps becomes a
    // fatal failure with its class and message. After a fatal failure in SetUp the framework skips
    // the test body but still runs TearDown, so TearDown has to cope with a half-built station.
    void SetUp() override
    {
        try
        {
            Build();
        }
        catch (const Vorpex::ManagedException& exception)
        {
            FAIL() << exception.GetException()->GetScriptingClass()->FullName() << " "
                   << Text(exception.GetException()->GetMessage());
        }
    }
    // The order matters: the base set-up provides the UI manager and the prefab parent, the
    // player's table is in place before the station exists, and MakeStation comes last because it
    // relies on the prefab parent.
    void Build()
    {
        UiManagerTest::SetUp();
        SetTimeScale(1.0f);
        Game::LevelDatabase::InstallServices();
        GameObject* run = MakeObject("Run");
        // The parent is switched off before the registry and the player are created under it, so
        // both are inactive in the hierarchy from the start. That is why their fields and the
        // registry's Instance are filled by hand below.
        run->SetActive(false);
        m_Registry = Add<Game::EntityRegistry>(MakeObject("Registry", run));
        m_Player = Add<Game::PlayerCharacter>(MakeObject("Player", run));
        m_Registry->players = Vorpex::New<Game::PlayerMap>();
        m_Registry->players->Add(0, m_Player);
        // Instance is static and outlives the test object, so TearDown has to clear it again.
        Game::EntityRegistry::Instance = m_Registry;
        m_Table = Vorpex::New<Game::UpgradeSlotTable>();
        // The list keeps the order of the Upgrade calls, and tests index it by that order: after
        // nine calls, entry 8 is the ninth upgrade, "up8".
        m_Table->entries = Vorpex::New<Game::UpgradeSlotTable::EntryList>();
        m_Player->upgradeSlots = m_Table;
        // The prefab has to be registered under this name before the manager is asked for the
        // panel by the same name.
        MakePanelPrefab("Hud", kHud);
        Kite::ToolkitPanel* hud = m_Ui->GetOrCreatePanel(Name("Hud"));
        m_Models = Add<Game::UpgradeModelDisplay>(hud->get_gameObject());
        m_Models->Models = Vorpex::New<Game::UpgradeModelDisplay::MeshList>();
        hud->GetComponent<Game::HudPanel>()->upgradeModels = m_Models;
        MakeStation();
    }
    void TearDown() override
    {
        // Cleared before the base takes the objects down, so nothing that runs later can reach
        // this test's registry through the static pointer.
        Game::EntityRegistry::Instance = nullptr;
        UiManagerTest::TearDown();
    }

    Material* Named(const char* name)
    {
        if (m_Base == nullptr)
        {
            // The fixture has no shader library: a shader without passes
            // stands in (its set-up reports it once); copies share it.
            LogCapture quiet;
            m_Base = Material::New(Name("Shader \"Test/Plain\" { SubShader { Pass { } } }"));
        }
        // A fresh copy per call keeps the names independent: naming one material "A1" leaves the
        // others as they were, even though they share one base.
        Material* material = Material::New(m_Base);
        material->set_name(Name(name));
        return material;
    }
    // An entry of the slot table (owned when asked) with its model, unless
    // withModel is false.
    LeveledUpgrade* Upgrade(const char* id, int32_t level, bool owned = true, int32_t kind = 1, bool withModel = true)
    {
        auto* upgrade = Vorpex::New<LeveledUpgrade>();
        upgrade->id = Name(id);
        upgrade->level = level;
        upgrade->availability = kind;
        // Value n equals n for levels 1 to 3, so the number of items shown reveals which value was
        // read: an upgrade at level 2 must show 2 items.
        upgrade->value1 = 1;
        upgrade->value2 = 2;
        upgrade->value3 = 3;
        // Unowned upgrades go into the table's entries too; ownership is a separate list, filled
        // by the AddOwned call below. Its false leaves the current upgrade alone, and a test that
        // wants a current one calls AddOwned again with true.
        m_Table->entries->Add(upgrade);
        if (owned)
            m_Table->AddOwned(upgrade, false);
        if (withModel)
        {
            // The name carries the id, so an instance in the station reads "comet model(Clone)"
            // and shows which record it was made from.
            GameObject* model = MakeObject((std::string(id) + " model").c_str(), m_Prefabs);
            auto* renderer = Add<NuvraEngine::MeshRenderer>(model);
            // Both slots start with the same "prefab" material. A look that failed to dress the
            // model would read "prefab prefab" instead of, say, "A2 B2".
            auto* pair = Vorpex::NewArray<Material*>(2);
            (*pair)[0] = (*pair)[1] = Named("prefab");
            renderer->set_sharedMaterials(pair);
            // The record's key is the upgrade's id. Without this record the id has no model, which
            // is the case withModel = false sets up.
            auto* record = Vorpex::New<Game::Meshes>();
            record->key = Name(id);
            record->mesh = model;
            m_Models->Models->Add(record);
        }
        return upgrade;
    }

    // Builds the panel from the outside in. The display root must be set before MakeCarousel runs,
    // because the carousel is parented to it.
    void MakeStation()
    {
        GameObject* panel = MakeObject("Panel_UpgradeStation");
        m_Station = Add<UpgradeStation>(panel);
        m_Station->initialised = true;
        m_Station->parts->root = MakeObject("Root", panel);
        m_Station->upgradeDisplay->root = MakeObject("Display", panel);
        GameObject* frame = MakeObject("Frame", panel);
        // One object serves as all three targets, since no test here looks at where the panel
        // moves.
        m_Station->parts->openTargetA = m_Station->parts->openTargetB = m_Station->parts->closeTarget = frame;
        // The rig: three material slots, the model anchor and the effects.
        GameObject* rigObject = MakeObject("Rig", panel);
        m_Rig = Add<Game::StationDisplayRig>(rigObject);
        m_Rig->renderer = Add<NuvraEngine::MeshRenderer>(rigObject);
        // Slot 0 keeps "body" in every expected look, slot 1 takes the display or level material,
        // and slot 2 the lit or idle one. "start" marks a slot that no look has written yet.
        auto* slots = Vorpex::NewArray<Material*>(3);
        (*slots)[0] = Named("body");
        (*slots)[1] = (*slots)[2] = Named("start");
        m_Rig->renderer->set_sharedMaterials(slots);
        m_Rig->displayMaterial = Named("display");
        m_Rig->levelMaterial1 = Named("level1");
        m_Rig->levelMaterial2 = Named("level2");
        m_Rig->levelMaterial3 = Named("level3");
        m_Rig->displaySlot2Material = Named("lit");
        m_Rig->idleSlot2Material = Named("idle");
        // The model's first slot takes an A material and its second a B material, both numbered by
        // level; level 0 uses the pair of level 1.
        m_Rig->modelMaterialA1 = Named("A1");
        m_Rig->modelMaterialA2 = Named("A2");
        m_Rig->modelMaterialA3 = Named("A3");
        m_Rig->modelMaterialB1 = Named("B1");
        m_Rig->modelMaterialB2 = Named("B2");
        m_Rig->modelMaterialB3 = Named("B3");
        m_Rig->modelAnchor = MakeObject("Anchor", rigObject)->get_transform();
        m_Rig->level1Effect = MakeObject("L1", rigObject);
        m_Rig->level2Effect = MakeObject("L2", rigObject);
        m_Rig->level3Effect = MakeObject("L3", rigObject);
        m_Rig->level2EffectB = MakeObject("L2B", rigObject);
        m_Rig->level3EffectB = MakeObject("L3B", rigObject);
        m_Rig->equipEffectA = MakeObject("EquipA", rigObject);
        m_Rig->equipEffectB = MakeObject("EquipB", rigObject);
        m_Station->displayRig = m_Rig;
        m_Carousel = MakeCarousel();
    }

    // The carousel: the display's text view and the owned-upgrade pages.
    UpgradeCarousel* MakeCarousel()
    {
        // Can be called again within a test: m_Carousel and the station's text view then point to
        // the new carousel, which starts without the entries of the earlier one.
        GameObject* carouselObject = MakeObject("Carousel", m_Station->upgradeDisplay->root);
        m_Carousel = Add<UpgradeCarousel>(carouselObject);
        // The component stays disabled, and the tests drive it through direct calls such as
        // Populate, NextPage and SetItemCount.
        m_Carousel->set_enabled(false);
        m_Carousel->station = m_Station;
        m_Carousel->label1 = Add<Game::UILabel>(MakeObject("Level Text", carouselObject));
        m_Carousel->label2 = Add<Game::UILabel>(MakeObject("Level Text 2", carouselObject));
        m_Carousel->label3 = Add<Game::UILabel>(MakeObject("Name", carouselObject));
        m_Carousel->itemRow = Add<Kite::KiteGrid>(MakeObject("Items", carouselObject));
        m_Carousel->itemPrefab = MakeObject("Item", m_Prefabs);
        m_Carousel->grid = Add<Kite::KiteGrid>(MakeObject("Grid", carouselObject));
        // The start is off zero on purpose of the checks: page p must lie at x = 120 - 640 * p, so
        // page 1 is at -520 and page 2 at -1160, while y must stay 5. Code that ignored the
        // starting offset would give -640 and fail.
        m_Carousel->grid->get_transform()->set_localPosition(NuvraEngine::Vector3(120.0f, 5.0f, 0.0f));
        m_Carousel->scrollTween = Add<Kite::KiteTweenPosition>(m_Carousel->grid->get_gameObject());
        // Off at the start, so that its enabled flag later tells a tweened page turn from an
        // immediate jump.
        m_Carousel->scrollTween->set_enabled(false);
        m_Carousel->nextButton = Add<Kite::KiteButton>(MakeObject("Next", carouselObject));
        m_Carousel->prevButton = Add<Kite::KiteButton>(MakeObject("Prev", carouselObject));
        GameObject* entry = MakeObject("Entry", m_Prefabs);
        // The anchor is wired by hand, but the toggle added next is not: the tests read it as the
        // entry's highlight after Populate.
        Add<UpgradeCarouselEntry>(entry)->modelAnchor = MakeObject("Anchor", entry);
        Add<Kite::KiteToggle>(MakeObject("Highlight", entry));
        m_Carousel->entryPrefab = entry;
        // Going by the expected looks, kind 2 takes baseA, kind 3 baseB, and kinds 0 and 1 baseC.
        // The second slot is the plain material unless the entry is selected; then it is the
        // selected material of the same letter.
        m_Carousel->baseMaterialA = Named("baseA");
        m_Carousel->baseMaterialB = Named("baseB");
        m_Carousel->baseMaterialC = Named("baseC");
        m_Carousel->selectedMaterialA = Named("selA");
        m_Carousel->selectedMaterialB = Named("selB");
        m_Carousel->selectedMaterialC = Named("selC");
        m_Carousel->plainMaterial = Named("plain");
        // This link is what lets the station's own calls, such as stepping, be checked through the
        // carousel's labels and items.
        m_Station->upgradeDisplay->textView = m_Carousel;
        return m_Carousel;
    }

    std::string ShownId() { return m_Station->shownUpgrade != nullptr ? Text(m_Station->shownUpgrade->id) : "none"; }
    // Names the active level effects in the fixed order of the list below, so level 2 reads "L2
    // L2B". It reads each effect's own flag, whatever its parents' state, and leaves out the two
    // equip effects.
    std::string Effects()
    {
        std::string shown;
        for (GameObject* effect : {m_Rig->level1Effect, m_Rig->level2Effect, m_Rig->level2EffectB, m_Rig->level3Effect,
                                   m_Rig->level3EffectB})
            if (effect->get_activeSelf())
                shown += (shown.empty() ? "" : " ") + Text(effect->get_name());
        return shown.empty() ? "none" : shown;
    }
    // Gives the instance's name and its two materials in one text, for example "comet
    // model(Clone): A2 B2", so a wrong model and a wrong level show up in the same comparison.
    std::string ModelLook()
    {
        if (!NuvraEngine::Obj<GameObject>(m_Station->modelInstance))
            return "no model";
        return Text(m_Station->modelInstance->get_name()) + ": " +
               Materials(m_Station->modelInstance->GetComponent<NuvraEngine::Renderer>());
    }
    // The entries' names in order, with the two materials of each model.
    std::string EntryLooks()
    {
        // Needs Populate first, since that creates the entries and their models. The list's own
        // order is kept, so the text checks sorting as well as materials.
        std::string text;
        for (int32_t i = 0; i < m_Carousel->entries->GetCount(); ++i)
        {
            UpgradeCarouselEntry* entry = (*m_Carousel->entries)[i];
            text += (i > 0 ? "; " : "") + Text(entry->get_gameObject()->get_name()) + " [" +
                    Materials(entry->model->GetComponent<NuvraEngine::Renderer>()) + "]";
        }
        return text;
    }

    Game::EntityRegistry* m_Registry = nullptr;
    Game::PlayerCharacter* m_Player = nullptr;
    Game::UpgradeSlotTable* m_Table = nullptr;
    Game::UpgradeModelDisplay* m_Models = nullptr;
    UpgradeStation* m_Station = nullptr;
    Game::StationDisplayRig* m_Rig = nullptr;
    // The most recently made carousel; MakeCarousel replaces it.
    UpgradeCarousel* m_Carousel = nullptr;
    // Null until Named is first called, then shared by all materials of this test.
    Material* m_Base = nullptr;
};

// --- The display ---------------------------------------------------------------------------------

TEST_F(StationDisplayTest, OpeningWithoutAnUpgradeShowsTheCurrentOneAndSteppingWrapsBothWays)
{
    Upgrade("blade", 1);
    LeveledUpgrade* current = Upgrade("comet", 2);
    Upgrade("ember", 3);
    // The true makes "comet" the current upgrade. It is owned already, and owning it again adds no
    // second entry, which the five steps below rely on.
    m_Table->AddOwned(current, true);
    // Tests that show upgrades call this after filling the table and before the first station or
    // carousel call that reads it.
    m_Station->RefreshPlayerRefs();
    m_Station->OpenIfIdle();
    EXPECT_EQ(m_Station->machine->state, 3);
    EXPECT_TRUE(m_Station->upgradeDisplay->root->get_activeSelf());
    EXPECT_EQ(ShownId(), "comet");
    EXPECT_EQ(ModelLook(), "comet model(Clone): A2 B2");
    // The level texts of the shown level, its name, and its level value's items.
    EXPECT_EQ(Text(m_Carousel->label1->get_text()), Text(current->GetDescription(2)));
    EXPECT_EQ(Text(m_Carousel->label2->get_text()), Text(current->GetDetails(2)));
    EXPECT_EQ(Text(m_Carousel->label3->get_text()), Text(current->GetTitle()));
    EXPECT_EQ(m_Carousel->items->GetCount(), 2);

    std::vector<std::string> steps;
    // The owned order is blade, comet, ember, starting at comet. Two steps forward reach ember and
    // wrap to blade; three steps back wrap to ember, then comet, then blade. The number after each
    // id is its item count, equal to its level.
    for (bool forward : {true, true, false, false, false})
    {
        forward ? m_Station->NextUpgrade() : m_Station->PreviousUpgrade();
        steps.push_back(ShownId() + " " + std::to_string(m_Carousel->items->GetCount()));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"ember 3", "blade 1", "ember 3", "comet 2", "blade 1"}));
    // Stepping shows texts only: the model and its look stay the opened one's.
    EXPECT_EQ(ModelLook(), "comet model(Clone): A2 B2");
}

TEST_F(StationDisplayTest, TheRigsMaterialSetsEffectsAndModelPairFollowTheLook)
{
    struct Case
    {
        const char* m_Look;
        int32_t m_Level; // the shown upgrade's level; -1 for the looks without one
        std::string m_Rig;
        std::string m_Effects;
        std::string m_Model;
    };
    // The rows run in order on one station, and the last depends on the one before it: closing
    // removes the model and effects and sets slot 2 to idle, but "level3" stays in slot 1. Level 0
    // shares the rig look of no level, yet still shows a model.
    const Case cases[] = {
        {"idle (reset)", -1, "body level1 idle", "none", "no model"},
        {"display, no level", -1, "body display lit", "none", "no model"},
        {"display, level 0", 0, "body display lit", "none", "zero model(Clone): A1 B1"},
        {"display, level 1", 1, "body level1 lit", "L1", "one model(Clone): A1 B1"},
        {"display, level 2", 2, "body level2 lit", "L2 L2B", "two model(Clone): A2 B2"},
        {"display, level 3", 3, "body level3 lit", "L3 L3B", "three model(Clone): A3 B3"},
        {"closed after use", 3, "body level3 idle", "none", "no model"},
    };
    // The index of an id is also its level, so entry c.m_Level of the table is the upgrade with
    // that level.
    const char* ids[] = {"zero", "one", "two", "three"};
    for (int32_t level = 0; level <= 3; ++level)
        Upgrade(ids[level], level);
    m_Station->RefreshPlayerRefs();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Look);
        const std::string look = c.m_Look;
        if (look == "idle (reset)")
            m_Station->ResetVisuals();
        else if (look == "display, no level")
            m_Station->ApplyDisplayMaterials(nullptr);
        else if (look == "closed after use")
        {
            m_Station->ClearBusy();
            m_Station->Close();
        }
        else
            m_Station->ApplyUpgradeVisuals((*m_Table->entries)[c.m_Level]);
        EXPECT_EQ(Materials(m_Rig->renderer), c.m_Rig);
        EXPECT_EQ(Effects(), c.m_Effects);
        EXPECT_EQ(ModelLook(), c.m_Model);
        // The visuals were applied directly, without opening the station, so the state an opened
        // display has is set by hand for the close in the next row.
        if (look == "display, level 3")
            m_Station->machine->state = 3;
    }
}

TEST_F(StationDisplayTest, AnIdWithoutAModelKeepsThePreviousModel)
{
    LeveledUpgrade* modelled = Upgrade("blade", 2);
    LeveledUpgrade* bare = Upgrade("ghost", 3, true, 1, false);
    m_Station->RefreshPlayerRefs();
    m_Station->ApplyUpgradeVisuals(modelled);
    // Kept to compare the pointer as well as the look: the same instance must remain, not a new
    // clone of the same model.
    GameObject* model = m_Station->modelInstance;
    m_Station->ApplyUpgradeVisuals(bare);
    EXPECT_EQ(m_Station->modelInstance, model);
    EXPECT_EQ(ModelLook(), "blade model(Clone): A2 B2");
    // The rig itself still shows the new level.
    EXPECT_EQ(Materials(m_Rig->renderer), "body level3 lit");
}

TEST_F(StationDisplayTest, SteppingWithNoOwnedUpgradeRaisesTheIndexErrorAndShowsNothing)
{
    m_Station->RefreshPlayerRefs();
    for (bool forward : {true, false})
    {
        // Both directions run on the same station, so the second call also shows that a step which
        // raised does not change how the next one behaves.
        const std::string raised = RaisedBy([&] { forward ? m_Station->NextUpgrade() : m_Station->PreviousUpgrade(); });
        EXPECT_EQ(raised, "System.ArgumentOutOfRangeException") << (forward ? "next" : "previous");
    }
    EXPECT_EQ(ShownId(), "none");
}

TEST_F(StationDisplayTest, EquippingMakesTheShownUpgradeCurrentAtLevelOneOrMore)
{
    Upgrade("blade", 2);
    // Not owned and at level 0, so equipping has to do three things: add it to the owned list,
    // make it current and raise it to level 1.
    LeveledUpgrade* fresh = Upgrade("comet", 0, false);
    m_Table->AddOwned((*m_Table->entries)[0], true);
    m_Station->RefreshPlayerRefs();
    m_Station->ShowUpgrade(fresh);
    m_Station->EquipShownUpgrade();
    EXPECT_EQ(m_Table->get_Current(), fresh);
    EXPECT_EQ(fresh->level, 1);
    // Blade and comet make 2; blade went through AddOwned twice but counts once.
    EXPECT_EQ(m_Table->get_OwnedEntries()->GetCount(), 2);
    EXPECT_EQ(ModelLook(), "comet model(Clone): A1 B1");
    EXPECT_EQ(Materials(m_Rig->renderer), "body level1 lit");
    EXPECT_TRUE(m_Ui->get_GainEffectRequested());
}

// --- The carousel --------------------------------------------------------------------------------

TEST_F(StationDisplayTest, PopulateLeavesThePageButtonsByTheNumberOfOwnedUpgrades)
{
    struct Case
    {
        int32_t m_Owned;
        bool m_Next;
    };
    // A page holds four entries, so these two counts sit on either side of the limit: 4 fill page
    // 0 exactly, and the fifth needs page 1.
    for (const Case& c : {Case{4, false}, Case{5, true}})
    {
        // Only the owned list is emptied; the table's entries keep the upgrades of the first case.
        // The ids include the case's count, as in "up40" and "up50", so no id repeats between the
        // cases.
        m_Table->get_OwnedEntries()->Clear();
        for (int32_t i = 0; i < c.m_Owned; ++i)
            Upgrade(("up" + std::to_string(c.m_Owned) + std::to_string(i)).c_str(), 1);
        m_Station->RefreshPlayerRefs();
        UpgradeCarousel* carousel = MakeCarousel();
        carousel->Populate();
        EXPECT_EQ(carousel->entries->GetCount(), c.m_Owned);
        EXPECT_FALSE(carousel->prevButton->get_IsEnabled()) << c.m_Owned;
        EXPECT_EQ(carousel->nextButton->get_IsEnabled(), c.m_Next) << c.m_Owned;
    }
}

TEST_F(StationDisplayTest, ACurrentUpgradeOnPageTwoIsSelectedAndJumpedToAtOnce)
{
    // Levels cycle 1, 2, 3, so the current upgrade, index 8, has level 3.
    for (int32_t i = 0; i < 9; ++i)
        Upgrade(("up" + std::to_string(i)).c_str(), 1 + i % 3);
    m_Table->AddOwned((*m_Table->entries)[8], true);
    m_Station->RefreshPlayerRefs();
    m_Carousel->Populate();
    // With four entries to a page, index 8 is on page 8 / 4 = 2, the last page for nine entries.
    EXPECT_EQ(m_Carousel->currentPage, 2);
    EXPECT_EQ(m_Carousel->selectedIndex, 8);
    EXPECT_TRUE((*m_Carousel->entries)[8]->get_Selected());
    EXPECT_TRUE((*m_Carousel->entries)[8]->highlight->get_value());
    EXPECT_EQ(ShownId(), "up8");
    // A jump, not a tween: the grid is already two pages on.
    EXPECT_FLOAT_EQ(m_Carousel->grid->get_transform()->get_localPosition().x, 120.0f - 2 * 640.0f);
    EXPECT_FALSE(m_Carousel->scrollTween->get_enabled());
    EXPECT_TRUE(m_Carousel->prevButton->get_IsEnabled());
    EXPECT_FALSE(m_Carousel->nextButton->get_IsEnabled());
}

TEST_F(StationDisplayTest, PageTurnsTweenThePageInAndStopAtTheLastPage)
{
    // Eight entries fill exactly two pages, so the last page is 1; a page count that rounded up
    // wrongly would allow an empty page 2.
    for (int32_t i = 0; i < 8; ++i)
        Upgrade(("up" + std::to_string(i)).c_str(), 1);
    m_Station->RefreshPlayerRefs();
    m_Carousel->Populate();
    m_Carousel->NextPage();
    EXPECT_EQ(m_Carousel->currentPage, 1);
    // One page on from the start: 120 - 640 = -520.
    EXPECT_FLOAT_EQ(m_Carousel->scrollTween->to.x, -520.0f);
    EXPECT_FLOAT_EQ(m_Carousel->scrollTween->to.y, 5.0f);
    EXPECT_FLOAT_EQ(m_Carousel->scrollTween->from.x, 120.0f);
    EXPECT_TRUE(m_Carousel->scrollTween->get_enabled());
    EXPECT_FALSE(m_Carousel->nextButton->get_IsEnabled());
    EXPECT_TRUE(m_Carousel->prevButton->get_IsEnabled());
    // A further turn (once the guard has passed) stays on the last page.
    Step(60);
    m_Carousel->NextPage();
    EXPECT_EQ(m_Carousel->currentPage, 1);
    EXPECT_FLOAT_EQ(m_Carousel->scrollTween->to.x, -520.0f);
    Step(60);
    // One page back from -520 is 120 again, so a refused turn must not have shifted the stored
    // position.
    m_Carousel->PrevPage();
    EXPECT_EQ(m_Carousel->currentPage, 0);
    EXPECT_FLOAT_EQ(m_Carousel->scrollTween->to.x, 120.0f);
}

TEST_F(StationDisplayTest, ClicksSelectOnlyAnotherEntryAndOnlyWhileTheUiTakesATransition)
{
    // Six entries put index 5 on page 1, so selecting it must also turn the page.
    for (int32_t i = 0; i < 6; ++i)
        Upgrade(("up" + std::to_string(i)).c_str(), 1);
    m_Table->AddOwned((*m_Table->entries)[0], true);
    m_Station->RefreshPlayerRefs();
    m_Carousel->Populate();
    UpgradeCarouselEntry* selected = (*m_Carousel->entries)[0];
    UpgradeCarouselEntry* other = (*m_Carousel->entries)[5];
    // The selected entry's click takes no transition and changes nothing.
    selected->OnClick();
    // Being able to start a transition proves that the click above took none, and the one started
    // here is what blocks the calls that follow.
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(0.5f));
    // While that transition runs, clicks and page turns are refused.
    other->OnClick();
    m_Carousel->NextPage();
    EXPECT_FALSE(other->get_Selected());
    EXPECT_EQ(m_Carousel->currentPage, 0);
    EXPECT_EQ(ShownId(), "up0");
    Step(60);
    other->OnClick();
    EXPECT_TRUE(other->get_Selected());
    EXPECT_FALSE(selected->get_Selected());
    EXPECT_FALSE(selected->highlight->get_value());
    EXPECT_EQ(m_Carousel->selectedIndex, 5);
    EXPECT_EQ(m_Carousel->currentPage, 1);
    EXPECT_EQ(ShownId(), "up5");
}

TEST_F(StationDisplayTest, EntriesGroupByKindAndKindsOneAndZeroShareTheirMaterials)
{
    // Created out of order on purpose of the check: the expected list is alphabetical by entry
    // name, so alpha (kind 0) comes before delta (kind 3) although delta was added first.
    Upgrade("delta", 1, true, 3);
    Upgrade("alpha", 1, true, 0);
    Upgrade("gamma", 1, true, 2);
    LeveledUpgrade* current = Upgrade("beta", 1, true, 1);
    m_Table->AddOwned(current, true);
    m_Station->RefreshPlayerRefs();
    m_Carousel->Populate();
    EXPECT_EQ(EntryLooks(), "Ability - beta entry [baseC selC]; Relic - gamma entry [baseA plain]; "
                            "Upgrade - alpha entry [baseC plain]; Upgrade - delta entry [baseB plain]");
}

TEST_F(StationDisplayTest, TheItemRowKeepsTheAskedNumberOfItems)
{
    std::vector<int32_t> counts;
    // Grows, shrinks and empties one row, with no frame stepped in between, so the child count has
    // to be right as soon as the call returns.
    for (int32_t n : {3, 5, 1, 0})
    {
        m_Carousel->SetItemCount(n);
        counts.push_back(m_Carousel->itemRow->get_transform()->get_childCount());
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 5, 1, 0}));
}

// --- The light -----------------------------------------------------------------------------------

TEST_F(StationDisplayTest, TheLightTakesTheOpenedLooksPresetAndTurnsItsGlowsOnAndOff)
{
    GameObject* lightObject = MakeObject("Light");
    auto* light = Add<Game::StationLight>(lightObject);
    light->source = Add<Game::StationGlow>(MakeObject("Source", lightObject));
    light->glow1 = Add<Game::StationGlow>(MakeObject("G1", lightObject));
    light->glow2 = Add<Game::StationGlow>(MakeObject("G2", lightObject));
    light->glow3 = Add<Game::StationGlow>(MakeObject("G3", lightObject));
    light->fourth = Add<Game::StationGlow>(MakeObject("G4", lightObject));
    // Each number spells its origin: tens for the kind, units for the glow, so 32 is the second
    // glow of kind 3.
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        Game::StationLightPreset* preset = light->PresetOf(kind);
        preset->glow1 = 10 * kind + 1;
        preset->glow2 = 10 * kind + 2;
        preset->glow3 = 10 * kind + 3;
        preset->fourth = 10 * kind + 4;
    }
    // Writes a glow as its value and "+" when enabled or "-" when not, so "31- " is the first glow
    // of kind 3 switched off.
    const auto state = [&] {
        std::string text;
        for (Game::StationGlow* glow : {light->glow1, light->glow2, light->glow3, light->fourth})
            text += std::to_string(glow->value) + (glow->get_enabled() ? "+ " : "- ");
        return text;
    };
    std::vector<std::string> seen;
    light->SetEnabled(3, true);
    seen.push_back(state());
    light->SetEnabled(1, false);
    seen.push_back(state());
    light->SetEnabled(7, true);
    seen.push_back(state());
    // Switching off keeps the values of kind 3 and leaves the fourth glow on, even though kind 1
    // was passed. Kind 7 lies outside the four presets filled above: the glows come on again with
    // their last values.
    EXPECT_EQ(seen, (std::vector<std::string>{"31+ 32+ 33+ 34+ ", "31- 32- 33- 34+ ", "31+ 32+ 33+ 34+ "}));
    // The source refers to itself, so a glow that received the shared reference points to the
    // source, while the fourth glow must stay without one.
    light->source->shared = light->source;
    light->SyncShared();
    EXPECT_EQ(light->glow1->shared, light->source);
    EXPECT_EQ(light->glow3->shared, light->source);
    EXPECT_EQ(light->fourth->shared, nullptr);
}
} // namespace
} // namespace Nuvra::KiteTests
