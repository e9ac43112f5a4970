// The balance settings in the running engine: the saved user scale, the
// stage value, mini-boss replacement and the life bars; and a run start of
// the upgrades on a fixed seed, whose price and state table survives a
// snapshot round trip and repeats run after run; the inspector headers
// and ranges its fields declare.

#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/CustomAttributes.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptAttributes.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::GameObject;

// The scenarios here never step a frame, so each traced line starts with 0 and what they check has
// to happen within the calls themselves. Two of them also pass RegisterUpgradeTestClasses to Run;
// the attribute scenario does without it.
class BalanceSettingsTests : public CoreArenaTest
{
};

void Balance(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    // Asked before the component exists, because creating it writes the default scale to the
    // preferences. The order shows the key going from absent to 1, and the fallback of -1 below
    // tells a missing key from a stored 1.
    Trace("stored before: %d", NuvraEngine::PlayerPrefs::HasKey(S(BalanceSettings::kUserScaleKey)));
    BalanceSettings* balance = GameObject::New(S("Balance"))->AddComponent<BalanceSettings>();
    Trace("user scale %g, stored %g", static_cast<double>(balance->get_UserScale()),
          static_cast<double>(NuvraEngine::PlayerPrefs::GetFloat(S(BalanceSettings::kUserScaleKey), -1.0f)));
    balance->SetUserScale(0.5f);
    BalanceSettings* second = GameObject::New(S("Balance 2"))->AddComponent<BalanceSettings>();
    // The second copy is already destroyed when AddComponent returns, without a frame in between.
    // Its pointer is still non-null, so the check goes through op_Implicit.
    Trace("second copy kept %d, instance unchanged %d", NuvraEngine::Object::op_Implicit(second) ? 0 : 1,
          BalanceSettings::get_Instance() == balance);

    GameFlowController* flow = GameFlowController::get_Instance();
    balance->StageValues->Add(40);
    balance->StageValues->Add(70);
    flow->set_GameMode(1);
    // Read into a local while mode 1 is set, as the Trace call below runs in mode 0. Stages count
    // from 1: stage 2 gives the second entry, 70, in mode 0, while mode 1 gives 100 whatever was
    // added here. Stage 9 lies past the end of the list and gives 0.
    const int32_t modeOne = balance->GetStageValue(2);
    flow->set_GameMode(0);
    Trace("stage 2: mode 1 %d, mode 0 %d, stage 9 %d", modeOne, balance->GetStageValue(2), balance->GetStageValue(9));

    // Forcing takes chance out of the answer, so that only the exceptions decide. Level 6 refuses
    // until ReplaceOnLevel6 is set, and difficulty 2 refuses even then.
    balance->set_ForceReplacement(true);
    GameFlowController::set_CurrentLevel(6);
    const bool level6 = balance->ShouldReplaceMiniBoss();
    balance->ReplaceOnLevel6 = true;
    const bool level6Allowed = balance->ShouldReplaceMiniBoss();
    flow->set_Difficulty(2);
    const bool hard = balance->ShouldReplaceMiniBoss();
    // Put back so that the readings further down are taken on difficulty 1.
    flow->set_Difficulty(1);
    Trace("forced: level 6 %d, level 6 allowed %d, hard %d", level6, level6Allowed, hard);

    balance->LifeBarSmall = GameObject::New(S("small"));
    balance->LifeBarSmallL6 = GameObject::New(S("small6"));
    balance->LifeBarMedium = GameObject::New(S("medium"));
    balance->LifeBarLarge = GameObject::New(S("large"));
    balance->LifeBarSpecial = GameObject::New(S("special"));
    // Needed because the mini-boss part left the level at 6, where kind 1 gets a bar of its own.
    // On level 2 kinds 0 and 1 share the small one, the boss flag turns kind 3 from large to
    // special, and -1 and 4 lie outside the range and give null, traced as "none".
    GameFlowController::set_CurrentLevel(2);
    std::string bars;
    for (const auto& [kind, boss] : std::vector<std::pair<int32_t, bool>>{{-1, false}, {0, false}, {1, false},
                                                                           {2, false}, {3, false}, {3, true}, {4, false}})
    {
        GameObject* bar = balance->GetLifeBarPrefab(kind, boss);
        bars += " " + (bar != nullptr ? Utf8(bar->get_name()) : std::string("none"));
    }
    GameFlowController::set_CurrentLevel(6);
    GameObject* barOn6 = balance->GetLifeBarPrefab(1, false);
    Trace("life bars:%s; kind 1 on level 6 %s", bars.c_str(), Utf8(barOn6->get_name()).c_str());
    Trace("mode code %d, base value %d, damage unit x3 %d", BalanceSettings::ModeCode(), balance->GetBaseValue(),
          balance->ScaleByDamageUnit(3));
}

TEST_F(BalanceSettingsTests, UserScaleStageValueMiniBossAndLifeBars)
{
    const ArenaRun run = Run(&Balance, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 stored before: 0",
        "0 user scale 1, stored 1",
        "0 second copy kept 0, instance unchanged 1",
        "0 stage 2: mode 1 100, mode 0 70, stage 9 0",
        "0 forced: level 6 0, level 6 allowed 1, hard 0",
        "0 life bars: none small small medium large special none; kind 1 on level 6 small6",
        "0 mode code 2, base value 200, damage unit x3 150",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Flattens both collections into one string, so that two run starts can be compared with a single
// ==. Each upgrade reads id:state/rarity/price/sortKey, and kind 3 comes first, which puts its
// entries at the start of the text.
std::string Table(UpgradeManager* manager)
{
    std::string table;
    for (UpgradeCollection* collection : {static_cast<UpgradeCollection*>(manager->kind3Upgrades),
                                          static_cast<UpgradeCollection*>(manager->kind2Upgrades)})
    {
        UpgradeCollection::UpgradeList* all = collection->GetAllUpgrades();
        for (int32_t index = 0; index < all->GetCount(); ++index)
        {
            UpgradeEffect* upgrade = (*all)[index];
            table += Utf8(upgrade->id) + ":" + std::to_string(upgrade->state) + "/" + std::to_string(upgrade->rarity) +
                     "/" + std::to_string(upgrade->price) + "/" + std::to_string(upgrade->sortKey) + " ";
        }
    }
    return table;
}

// Placeholder rarities 4 and 3 on every third and fifth upgrade.
UpgradeManager* StartRun()
{
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    Kind2UpgradeCollection* kind2 = MakeKind2("k");
    int32_t position = 0;
    for (UpgradeCollection* collection : {static_cast<UpgradeCollection*>(kind3), static_cast<UpgradeCollection*>(kind2)})
    {
        UpgradeCollection::UpgradeList* all = collection->GetAllUpgrades();
        // The position runs on across both collections while the index restarts in each. Position
        // 0 gets 4, 5 gets 3, and 15 gets 4 because the test for three comes first; the rest cycle
        // through 0, 1 and 2 by index, so index 7 gets 1.
        for (int32_t index = 0; index < all->GetCount(); ++index, ++position)
            (*all)[index]->rarity = position % 3 == 0 ? 4 : (position % 5 == 0 ? 3 : index % 3);
    }
    UpgradeManager* manager = MakeManager(kind3, kind2);
    // Seeded after the collections are built and before anything is prepared or rolled. Both draw
    // from this one sequence, so changing the order of the steps below, or of the collections
    // within them, can change the whole table.
    NuvraEngine::Random::set_seed(2026);
    for (UpgradeCollection* collection : {static_cast<UpgradeCollection*>(kind2), static_cast<UpgradeCollection*>(kind3)})
        collection->PrepareForRun();
    for (UpgradeCollection* collection : {static_cast<UpgradeCollection*>(kind2), static_cast<UpgradeCollection*>(kind3)})
        collection->RebuildLists(false);
    // Acquired before the roll, so the table also shows that rolling leaves an owned upgrade's
    // state alone. This call produces the one notice traced for each run start.
    kind3->Acquire(kind3->upgrade05, false, false);
    for (UpgradeCollection* collection : {static_cast<UpgradeCollection*>(kind2), static_cast<UpgradeCollection*>(kind3)})
        collection->RollRaritiesAndPrices();
    return manager;
}

void GoldenRunStart(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    fake.m_Row = {30, 70};
    UpgradeManager* first = StartRun();
    // Kept as a string of its own, so it outlives the manager it was taken from and can be
    // compared with the second one.
    const std::string table = Table(first);
    first->slotTable->entries->Add(MakeEntry("slotA", 1));
    first->slotTable->entries->Add(MakeEntry("slotB", 1));
    first->slotTable->Acquire((*first->slotTable->entries)[1], true, 2);
    RunSnapshot* snapshot = New<RunSnapshot>();
    first->SaveToSnapshot(snapshot);
    // Goes through bytes and back on purpose: the restore below then sees only what the encoding
    // carries, not the object that was filled in.
    const std::vector<uint8_t> bytes = snapshot->Encode();
    bool foreign = false;
    std::string error;
    RunSnapshot* read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);

    // Removed at once and not at the end of a frame, since no frame is stepped here and the second
    // manager is made on the next line.
    NuvraEngine::Object::DestroyImmediate(first->get_gameObject());
    UpgradeManager* second = StartRun();
    Trace("same table on a second start: %d", Table(second) == table);
    // The entries are offered again but none is acquired on this manager, so the slotB@2 in the
    // trace has to come from the snapshot.
    second->slotTable->entries->Add(MakeEntry("slotA", 1));
    second->slotTable->entries->Add(MakeEntry("slotB", 1));
    // A different roll, then the snapshot puts the first run's table back.
    NuvraEngine::Random::set_seed(99);
    second->kind3Upgrades->RollRaritiesAndPrices();
    second->kind2Upgrades->RollRaritiesAndPrices();
    second->RestoreFromSnapshot(read);
    Trace("restored from the decoded snapshot: %d; slot current %s@%d", Table(second) == table,
          Utf8(second->slotTable->get_Current()->id).c_str(), second->slotTable->get_Current()->level);
    // Only the opening of the table is traced, enough to contain p05; the full strings were
    // compared above.
    Trace("%s", table.substr(0, 120).c_str());
}

TEST_F(BalanceSettingsTests, AGoldenRunStartGivesOneTableThatSurvivesTheSnapshot)
{
    const ArenaRun first = Run(&GoldenRunStart, &RegisterUpgradeTestClasses);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    // Stops the test here if a line is missing, as the checks below index the trace directly.
    ASSERT_EQ(first.m_Trace.size(), 5u) << ::testing::PrintToString(first.m_Trace);
    // One acquisition notice per start.
    EXPECT_EQ(first.m_Trace[0], "0 notice kind 3 p05 0 0");
    EXPECT_EQ(first.m_Trace[1], "0 notice kind 3 p05 0 0");
    EXPECT_EQ(first.m_Trace[2], "0 same table on a second start: 1");
    EXPECT_EQ(first.m_Trace[3], "0 restored from the decoded snapshot: 1; slot current slotB@2");
    // The owned upgrade keeps state 3 through the roll.
    EXPECT_NE(first.m_Trace[4].find("p05:3/"), std::string::npos) << first.m_Trace[4];
    // A second arena run from scratch must give the same trace, including the table's text, which
    // rules out leftovers from the first run as the source of the match.
    const ArenaRun again = Run(&GoldenRunStart, &RegisterUpgradeTestClasses);
    EXPECT_EQ(again.m_Trace, first.m_Trace);
    EXPECT_EQ(ScenarioLog(first), std::vector<std::string>{});
}

// Every field with what the class declares on it: a header text, a range,
// or nothing.
void InspectorAttributes(GameArena&)
{
    namespace Vorpex = Nuvra::Vorpex;
    using NuvraEngine::InspectorHeaderAttribute;
    using NuvraEngine::InspectorRangeAttribute;
    // Walks the class's own field list, so no BalanceSettings object is needed and the lines come
    // out in the order of that list.
    for (Vorpex::ScriptingField* field : BalanceSettings::VorpexClass()->m_Fields)
    {
        std::string shown;
        // The lookup can return null, which the loop condition tests before asking for the length.
        // Headers are collected before ranges, so a field with both shows its header first.
        System::Array* headers = Vorpex::GetDeclaredCustomAttributes(field, InspectorHeaderAttribute::VorpexClass());
        for (int32_t index = 0; headers != nullptr && index < headers->GetLength(); ++index)
            shown += " header \"" + Utf8(Vorpex::DeclaredAttributeAt<InspectorHeaderAttribute>(headers, index)->m_Header) + "\"";
        System::Array* ranges = Vorpex::GetDeclaredCustomAttributes(field, InspectorRangeAttribute::VorpexClass());
        for (int32_t index = 0; ranges != nullptr && index < ranges->GetLength(); ++index)
        {
            auto* range = Vorpex::DeclaredAttributeAt<InspectorRangeAttribute>(ranges, index);
            // The bounds are cut to whole numbers, which is enough for the 0-1 ranges expected
            // below.
            shown += " range " + std::to_string(static_cast<int>(range->m_Min)) + "-" +
                     std::to_string(static_cast<int>(range->m_Max));
        }
        // Fields without either attribute are left out, so a header or range added to another
        // field appears as an extra line and fails the comparison.
        if (!shown.empty())
            Trace("%s:%s", field->m_Name.c_str(), shown.c_str());
    }
    // A typed null, to show that the lookup answers a missing field with null and does not fail.
    Vorpex::ScriptingField* none = nullptr;
    Trace("a null field has %s",
          Vorpex::GetDeclaredCustomAttributes(none, InspectorHeaderAttribute::VorpexClass()) == nullptr ? "none" : "some");
}

TEST_F(BalanceSettingsTests, SectionHeadersAndRangesStandOverTheirFields)
{
    const ArenaRun run = Run(&InspectorAttributes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 CrowdControlBase: header \"Boss Crowd Control\"",
        "0 KeepMiniBossChance: header \"MiniBoss Replacement\" range 0-1",
        "0 DebuffIconA: header \"Debuff Icons\"",
        "0 LifeBarSmall: header \"Life Bars\"",
        "0 LifeBarSmallL6: header \"Level 6 boss\"",
        "0 RegenDelay: header \"Hardcore Regen\"",
        "0 RegenFactor: range 0-1",
        "0 RegenFactorBoss: range 0-1",
        "0 ControllerIcons: header \"ControllerIconParameters\"",
        "0 ClearedLightByLevel: header \"LightIntensityOfRoomClearedByLevel\"",
        "0 a null field has none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
