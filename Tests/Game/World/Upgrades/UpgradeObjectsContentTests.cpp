// The prefabs of the objects upgrades put into the world load from the
// game's own data with their scripts and the references and values their
// behaviour depends on, and the companion upgrade carries the guards' orbit.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/World/SummonedAlly.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Upgrades/LevelVisual.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Game/World/Upgrades/LinkedCreaturePart.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/World/Upgrades/PullField.h"
#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/World/Upgrades/DamageZone.h"
#include "Game/World/Upgrades/LiftField.h"
#include "Game/World/Upgrades/PlayerTether.h"
#include "Game/World/Upgrades/TargetMarker.h"
#include "Game/World/Upgrades/ThrownWeapon.h"
#include "Game/World/Upgrades/Sentry.h"
#include "Game/World/Upgrades/SentrySatellite.h"

#include "Game/Progression/Save/RunSnapshot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

// The fixture passes itself to its base template, which lets the base reach kBundleName as a
// static member without a virtual call.
class UpgradeObjectsContentTest : public GameContentArenaTest<UpgradeObjectsContentTest>
{
public:
    static constexpr const char* kBundleName = "upgrade-objects-main";
};

// An unset reference gives "none" instead of being dereferenced, so a prefab that lost one shows
// up as a differing trace line that names the gap.
std::string Name(Object* object) { return Object::op_Implicit(object) ? Utf8(object->get_name()) : "none"; }

// Walks a table of resource paths, each with a function that turns the loaded prefab into one line
// of text. The prefabs are read as loaded and not instantiated, so the lines show the values
// stored in the data. The upgrade manager's prefab follows, for values that sit on its upgrades.
void LoadsThePrefabs(GameArena& arena)
{
    FakeServices fakes;
    // This one step is why the expected lines start with frame 1.
    arena.StepFrames(1);
    const struct
    {
        const char* m_Resource;
        std::function<std::string(GameObject*)> m_Describe;
    } rows[] = {
        {"World/Upgrades/PullEffect",
         [](GameObject* o) {
             PullField* pull = o->GetComponent<PullField>();
             // std::to_string writes six decimals and the first three characters are kept:
             // 1.000000 becomes "1.0". The length in the next row is cut the same way.
             return pull == nullptr ? "no pull" : "duration " + std::to_string(pull->duration).substr(0, 3);
         }},
        {"World/Upgrades/LineBlastCharge",
         [](GameObject* o) {
             LineBlast* charge = o->GetComponent<LineBlast>();
             return charge == nullptr ? "no charge" : "length " + std::to_string(charge->length).substr(0, 3);
         }},
        {"World/Upgrades/Sentry",
         [](GameObject* o) {
             Sentry* sentry = o->GetComponent<Sentry>();
             return sentry == nullptr ? "no sentry" : "head " + Name(sentry->head) + ", muzzle " + Name(sentry->muzzle);
         }},
        {"World/Upgrades/SentrySatellite",
         [](GameObject* o) {
             SentrySatellite* satellite = o->GetComponent<SentrySatellite>();
             return satellite == nullptr ? "no satellite" : "muzzle " + Name(satellite->muzzle);
         }},
        {"World/Upgrades/AllyWrapper",
         [](GameObject* o) {
             SummonedAlly* ally = o->GetComponent<SummonedAlly>();
             return ally == nullptr ? "no ally"
                                    : "variants " + std::to_string(ally->variantsA->GetCount()) + " " +
                                          std::to_string(ally->variantsB->GetCount()) + ", optional " +
                                          std::to_string(ally->optionalParts->GetCount());
         }},
        {"World/Upgrades/LevelVisual",
         [](GameObject* o) {
             LevelVisual* visual = o->GetComponent<LevelVisual>();
             return visual == nullptr ? "no visual"
                                      : "levels " + Name(visual->visualLevel1) + ", " + Name(visual->visualLevel2) +
                                            ", " + Name(visual->visualLevel3) + "; anchor " +
                                            Name(visual->popEffectAnchor);
         }},
        {"World/Upgrades/LinkedPart",
         [](GameObject* o) {
             LinkedCreaturePart* part = o->GetComponent<LinkedCreaturePart>();
             NuvraEngine::Collider* collider = o->GetComponent<NuvraEngine::Collider>();
             // A part without a collider reads as "trigger 0", the same as one whose collider is
             // solid; "trigger 1" needs both the collider and its trigger flag.
             return part == nullptr ? "no part" : std::string("trigger ") + (collider != nullptr && collider->get_isTrigger() ? "1" : "0");
         }},
        {"World/Upgrades/ThrownWeapon",
         [](GameObject* o) {
             NuvraEngine::Collider* collider = o->GetComponent<NuvraEngine::Collider>();
             // The flag is turned round compared with the linked part: "solid 1" needs a collider
             // that is not a trigger, and a missing collider gives 0.
             return o->GetComponent<ThrownWeapon>() == nullptr ? "no weapon"
                                                               : std::string("weapon, solid ") +
                                                                     (collider != nullptr && !collider->get_isTrigger() ? "1" : "0");
         }},
        {"World/Upgrades/DamageZone",
         [](GameObject* o) {
             // The zone script is looked up on the prefab's root, but its sphere may sit on a
             // child, so the trace names the object that carries it. Without a sphere the name
             // reads "none".
             auto* area = o->GetComponentInChildren<NuvraEngine::SphereCollider>();
             return o->GetComponent<DamageZone>() == nullptr ? "no zone"
                                                             : "zone, area on " + Name(area != nullptr ? area->get_gameObject() : nullptr);
         }},
        {"World/Upgrades/TargetMarker",
         [](GameObject* o) {
             // The marker script belongs on the root, while the tether may be on a child. A
             // missing tether and a tether without a line both read "none".
             PlayerTether* tether = o->GetComponentInChildren<PlayerTether>();
             return o->GetComponent<TargetMarker>() == nullptr ? "no marker"
                                                               : "marker, tether line " + Name(tether != nullptr ? tether->line : nullptr);
         }},
        {"World/Upgrades/LiftField",
         [](GameObject* o) {
             LiftField* field = o->GetComponent<LiftField>();
             // Names the first entry of each list, so the prefab needs at least one object in
             // both; later entries are not compared.
             return field == nullptr ? "no field"
                                     : "levels " + Name((*field->levelOneObjects)[0]) + ", " + Name((*field->higherLevelObjects)[0]);
         }},
        {"Upgrades/Shot/Companion",
         [](GameObject* o) { return o->GetComponent<OrbitGuard>() != nullptr ? "guard" : "no guard"; }},
    };
    for (const auto& row : rows)
    {
        GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(row.m_Resource));
        // The describing function runs once the prefab is known to have loaded; otherwise the row
        // reads "missing" and the loop goes on to the next. The temporary string lives until the
        // end of the whole statement, so its c_str() stays valid during the Trace call.
        Trace("%s: %s", row.m_Resource, Object::op_Implicit(prefab) ? row.m_Describe(prefab).c_str() : "missing");
    }
    auto* manager = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/UpgradeManager"));
    CompanionUpgrade* guards = manager->GetComponent<UpgradeManager>()->kind4Upgrades->Companions;
    // %g drops trailing zeros, so the values appear as 30, 2, 1 and 0.5 in the expected line.
    Trace("guard orbit: speed %g, radius %g, height %g, hit interval %g", guards->OrbitSpeed, guards->OrbitRadius,
          guards->OrbitHeight, guards->HitInterval);
    UpgradeManager* upgrades = manager->GetComponent<UpgradeManager>();
    LiftFieldUpgrade* lift = upgrades->slotTable->liftFieldUpgrade;
    // Six prefab references are read by name: four from the lift skill in the slot table, two from
    // the zone and marking upgrades of the kind-4 collection. Renaming one of those prefabs
    // changes this line even if the reference still holds.
    Trace("lift skill: field %s, visual %s, ring %s, under %s; zone upgrade %s, marking %s", Name(lift->fieldPrefab).c_str(),
          Name(lift->visualPrefab).c_str(), Name(lift->ringPrefab).c_str(), Name(lift->enemyLiftPrefab).c_str(),
          Name(upgrades->kind4Upgrades->Zone->zonePrefab).c_str(), Name(upgrades->kind4Upgrades->Marking->markerPrefab).c_str());
}

TEST_F(UpgradeObjectsContentTest, ThePrefabsLoadWithTheirScriptsReferencesAndValues)
{
    const ArenaRun run = Run(&LoadsThePrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> errors;
    // Lines that begin with "-1 " are left out. Any other log line counts as an error here,
    // whatever its wording, which is stricter than the filter in the second test.
    for (const std::string& line : run.m_Log)
        if (line.rfind("-1 ", 0) != 0)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // Fourteen entries in the order they are traced: twelve table rows, the guard orbit and the
    // lift skill. The last is one string written as two adjacent literals, so a comma between them
    // would make it two entries.
    const std::vector<std::string> expected = {
        "1 World/Upgrades/PullEffect: duration 1.0",
        "1 World/Upgrades/LineBlastCharge: length 6.0",
        "1 World/Upgrades/Sentry: head Head, muzzle Muzzle",
        "1 World/Upgrades/SentrySatellite: muzzle Muzzle",
        "1 World/Upgrades/AllyWrapper: variants 2 2, optional 1",
        "1 World/Upgrades/LevelVisual: levels Level 1, Level 2, Level 3; anchor Anchor",
        "1 World/Upgrades/LinkedPart: trigger 1",
        "1 World/Upgrades/ThrownWeapon: weapon, solid 1",
        "1 World/Upgrades/DamageZone: zone, area on Damage Zone Trigger",
        "1 World/Upgrades/TargetMarker: marker, tether line Marker Tether Line",
        "1 World/Upgrades/LiftField: levels Lift Level One, Lift Higher Levels",
        "1 Upgrades/Shot/Companion: guard",
        "1 guard orbit: speed 30, radius 2, height 1, hit interval 0.5",
        "1 lift skill: field Lift Field, visual Lift Visual, ring Lift Ring, under Lift Under Enemy; zone upgrade Damage "
        "Zone, marking Target Marker",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The main scene's upgrade manager: its reward draw names the lift skill,
// which the table then casts into a field; the world-object upgrades are
// listed, offered and come back from a suspended run's encoded snapshot.
void OffersAndKeepsTheWorldObjectUpgrades(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // Leaves with a trace line that matches none of the expected ones, so the test fails with a
    // readable reason instead of dereferencing null.
    if (manager == nullptr || manager->slotTable == nullptr)
    {
        Trace("no upgrade manager with a slot table on the main scene");
        return;
    }
    UpgradeSlotTable* table = manager->slotTable;
    // This function sets its random seed only further down, so the fixed result expected here,
    // code 1, rests on the table listing a single entry.
    const int32_t code = table->PickRandomCode(1);
    // A missing list prints -1, which keeps it apart from an empty one, printed as 0.
    Trace("listed entries %d; reward code %d names %s", table->entries != nullptr ? table->entries->GetCount() : -1,
          code, Utf8(table->GetIdForCode(code)).c_str());
    // Has to come before the cast: the two cast calls below take no code and work on whatever
    // entry is current.
    table->AcquireByCode(code, true);
    // Cast as the player's cast flow does: begin (the caster is looked
    // up), then use.
    MakeArenaPlayer(arena);
    table->BeginCastCurrent();
    table->UseCurrent();
    // The third frame of the run: one at the start, one inside MakeArenaPlayer and this one, hence
    // the 3 before the remaining expected lines.
    arena.StepFrames(1);
    Trace("current %s; lift fields in the world %d", Utf8(table->get_Current()->id).c_str(),
          Object::FindObjectsOfType<LiftField>()->GetLength());

    Kind4UpgradeCollection* kind4 = manager->kind4Upgrades;
    UpgradeEffect* world[] = {kind4->Throw, kind4->ThrowFreeze, kind4->ThrowSlow, kind4->ThrowChain,
                              kind4->ThrowBurn, kind4->Zone, kind4->Marking};
    UpgradeCollection::UpgradeList* all = kind4->GetAllUpgrades();
    // Counts matches by pointer across the whole list, so an upgrade missing from it lowers the
    // total of 7 and one listed twice raises it.
    int32_t listed = 0;
    for (UpgradeEffect* upgrade : world)
        for (int32_t index = 0; index < all->GetCount(); ++index)
            listed += (*all)[index] == upgrade ? 1 : 0;
    // A uniform pick over 24 offered references reaches each of the seven.
    NuvraEngine::Random::set_seed(229);
    int32_t offered = 0;
    std::vector<UpgradeEffect*> seen;
    // With 24 equally likely picks, a given upgrade turns up about 17 times in 400 draws, and the
    // chance of it never turning up is (23/24)^400, about 4 in 100 million. The fixed seed makes
    // the outcome repeatable. Far fewer draws could miss one of the seven.
    for (int draw = 0; draw < 400; ++draw)
    {
        UpgradeEffect* pick = kind4->PickRandomUpgrade();
        // A pick outside the seven matches nothing, and a repeat is already in seen, so offered
        // rises once per upgrade and cannot pass 7.
        for (UpgradeEffect* upgrade : world)
            if (pick == upgrade && std::find(seen.begin(), seen.end(), upgrade) == seen.end())
                seen.push_back(upgrade), ++offered;
    }
    Trace("world-object upgrades listed %d, offered %d", listed, offered);

    // The values differ from those written back before the restore (state 1, rarity 0), so a field
    // that the snapshot loses shows in the trace. The throw upgrade is left alone and is expected
    // to read 1 at the end.
    kind4->Zone->state = 3;
    kind4->Marking->state = 4;
    kind4->Zone->rarity = 2;
    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    manager->SaveToSnapshot(snapshot);
    // Goes through the encoded bytes instead of handing the snapshot object straight back, so a
    // field that is saved but not encoded or decoded is noticed too.
    const std::vector<uint8_t> bytes = snapshot->Encode();
    bool foreign = false;
    std::string error;
    RunSnapshot* read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
    // Wipes the live values first; without this the final trace would show 3, 2 and 4 even if the
    // restore did nothing.
    kind4->Zone->state = kind4->Marking->state = 1;
    kind4->Zone->rarity = 0;
    manager->RestoreFromSnapshot(read);
    // A decoding error is appended to the line. The expected text has no such ending, so an error
    // fails the comparison and its message appears in the output.
    Trace("restored: zone state %d rarity %d, marking state %d, throw state %d%s", kind4->Zone->state,
          kind4->Zone->rarity, kind4->Marking->state, kind4->Throw->state, error.empty() ? "" : (", " + error).c_str());
}

TEST_F(UpgradeObjectsContentTest, TheRunOffersTheLiftSkillAndTheWorldObjectUpgradesAndKeepsThemSuspended)
{
    const ArenaRun run = Run(&OffersAndKeepsTheWorldObjectUpgrades);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> errors;
    // Searching for "rror" catches both "Error" and "error". Other log lines are allowed in this
    // test, since it runs the main scene and not just prefab loads.
    for (const std::string& line : run.m_Log)
        if (line.rfind("-1 ", 0) != 0 && line.find("rror") != std::string::npos)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "1 listed entries 1; reward code 1 names liftField",
        "3 current liftField; lift fields in the world 1",
        "3 world-object upgrades listed 7, offered 7",
        "3 restored: zone state 3 rarity 2, marking state 4, throw state 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
