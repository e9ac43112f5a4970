// The slot table's operations in the running engine: codes and their
// decoding (with snapshot digits clamped), default entries, acquiring with
// levels, cycling, the override, weighted picks with their bounded
// redraws, and the snapshot round trip of codes and texts.

#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <deque>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

class SlotTableTests : public CoreArenaTest
{
};

// Entries "e0".."e<count-1>" at level 1, defaults "d0".."d3".
UpgradeSlotTable* MakeTable(int32_t count)
{
    UpgradeSlotTable* table = New<UpgradeSlotTable>();
    // The entry list has to be supplied by hand, whereas the owned entries and runTexts are used
    // on a fresh table without any set-up.
    table->entries = New<UpgradeSlotTable::EntryList>();
    for (int32_t index = 0; index < count; ++index)
        table->entries->Add(MakeEntry(("e" + std::to_string(index)).c_str(), 1));
    // The defaults are objects of their own and are not in entries, which is what gives them a
    // negative code and makes Acquire refuse them.
    table->defaultEntry0 = MakeEntry("d0", 1);
    table->defaultEntry1 = MakeEntry("d1", 1);
    table->defaultEntry2 = MakeEntry("d2", 1);
    table->defaultEntry3 = MakeEntry("d3", 1);
    return table;
}

// Writes id and level as in "e7@2", and "none" for a null entry. The text is a copy, so later
// level changes do not alter it.
std::string Describe(LeveledUpgrade* entry)
{
    return entry != nullptr ? Utf8(entry->id) + "@" + std::to_string(entry->level) : std::string("none");
}

std::string Owned(UpgradeSlotTable* table)
{
    std::string text;
    for (int32_t index = 0; index < table->get_OwnedEntries()->GetCount(); ++index)
        text += (text.empty() ? "" : " ") + Describe((*table->get_OwnedEntries())[index]);
    return text;
}

// The steps share one table and change its entries' levels, so their order matters: a later line
// may depend on a level that an earlier decode left behind.
void CodesAndAcquiring(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    UpgradeSlotTable* table = MakeTable(10);
    LeveledUpgrade* seventh = (*table->entries)[7];
    seventh->level = 2;
    // A code is the list index times ten plus the level: 7 * 10 + 2 = 72.
    Trace("index 7 level 2: code %d", table->GetCode(seventh));
    // The level goes back to 1 first, so that e7@2 in the next trace proves that decoding with
    // true writes the level into the entry.
    seventh->level = 1;
    Trace("72 decodes to %s", Describe(table->GetEntryForCode(72, true)).c_str());
    // An entry outside the list is coded as if its index were -1: -1 * 10 + 1 = -9.
    Trace("default at level 1: code %d", table->GetCode(table->defaultEntry0));
    // With character 2 selected, codes that miss the list fall back to d2. That covers -9, 105
    // (index 10 of a list ending at 9) and 200 (index 20), so the code of d0 does not lead back to
    // d0.
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    const std::string minusNine = Describe(table->GetEntryForCode(-9, true));
    const std::string pastList = Describe(table->GetEntryForCode(105, false));
    Trace("-9 decodes to %s, 105 to %s, id of 200 %s", minusNine.c_str(), pastList.c_str(),
          Utf8(table->GetIdForCode(200)).c_str());
    // Snapshot digits outside 1..3 land on the nearest level.
    const std::string zero = Describe(table->GetEntryForCode(30, true));
    // Both decodes return the same object, e3, so each is turned into text in its own statement.
    // Function arguments have no fixed evaluation order, and the third decode relies on the level
    // 3 that code 39 leaves.
    const std::string nine = Describe(table->GetEntryForCode(39, true));
    Trace("30 gives %s, 39 gives %s, 31 without applying %s", zero.c_str(), nine.c_str(),
          Describe(table->GetEntryForCode(31, false)).c_str());
    // No default belongs to kind 7, so d0 stands in and the one expected error is logged.
    EntityRegistry::get_Instance()->set_SelectedCharacter(7);
    Trace("kind 7 default: %s", Describe(table->GetDefaultEntry()).c_str());
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);

    LeveledUpgrade* third = (*table->entries)[3];
    third->level = 3;
    // Asking for level 1 must not lower an entry at level 3. The current value is not the code:
    // e3@3 has code 33 but value 30.
    table->Acquire(third, true, 1);
    Trace("owned level 3 with level 1: %s, value %d", Describe(third).c_str(), table->GetCurrentValue());
    LeveledUpgrade* fifth = (*table->entries)[5];
    // Level 5 is capped at 3. With false the entry becomes owned while e3 stays current.
    table->Acquire(fifth, false, 5);
    Trace("level 5 asked: %s; current %s", Describe(fifth).c_str(), Describe(table->get_Current()).c_str());
    // Code 12 is index 1 at level 2, so e1 becomes owned at level 2 and current in one call.
    table->AcquireByCode(12, true);
    Trace("by code 12: current %s, owned %s", Describe(table->get_Current()).c_str(), Owned(table).c_str());
    // The refusal leaves the owned list unchanged and adds no line to the errors compared below.
    table->Acquire(table->defaultEntry0, true, 1);
    Trace("outside entry refused: owned %s", Owned(table).c_str());
}

TEST_F(SlotTableTests, CodesDecodeAndAcquiringKeepsTheHigherLevel)
{
    const ArenaRun run = Run(&CodesAndAcquiring, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // No frame is stepped in this scenario, so the lines carry frame 0.
    const std::vector<std::string> expected = {
        "0 index 7 level 2: code 72",
        "0 72 decodes to e7@2",
        "0 default at level 1: code -9",
        "0 -9 decodes to d2@1, 105 to d2@1, id of 200 d2",
        "0 30 gives e3@1, 39 gives e3@3, 31 without applying e3@3",
        "0 kind 7 default: d0@1",
        "0 owned level 3 with level 1: e3@3, value 30",
        "0 level 5 asked: e5@3; current e3@3",
        "0 by code 12: current e1@2, owned e3@3 e5@3 e1@2",
        "0 outside entry refused: owned e3@3 e5@3 e1@2",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = {"0 error Slot table: no default entry for character kind 7"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

void CyclingOverrideAndPicks(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    UpgradeSlotTable* table = MakeTable(4);
    // Owning e0 to e2 leaves e3 free: it serves as the unowned current entry, as the override, and
    // as the one candidate the picks can accept as new.
    for (int32_t index = 0; index < 3; ++index)
        table->AddOwned((*table->entries)[index], false);
    struct Cycle
    {
        const char* from;
        int32_t current;
        bool forward;
    };
    // current -1: not owned.
    for (const Cycle& cycle : {Cycle{"last", 2, true}, Cycle{"first", 0, false}, Cycle{"unowned", -1, true},
                               Cycle{"unowned", -1, false}})
    {
        // The field is set directly so that the cycle can also start from an entry that is not
        // owned.
        table->current = cycle.current >= 0 ? (*table->entries)[cycle.current] : (*table->entries)[3];
        // Owned entries wrap at both ends. An unowned current counts as index -1: forward gives 0,
        // hence e0, and backward gives -2, which wraps over three entries to 1, hence e1.
        table->CycleCurrent(cycle.forward);
        Trace("%s %s: %s", cycle.forward ? "forward from" : "backward from", cycle.from,
              Utf8(table->get_Current()->id).c_str());
    }
    // With one owned entry, stepping back from -1 gives -2, and adding the count once would still
    // be negative. The result must nevertheless be e0.
    UpgradeSlotTable* single = MakeTable(2);
    single->AddOwned((*single->entries)[0], false);
    single->current = (*single->entries)[1];
    single->CycleCurrent(false);
    Trace("backward, unowned, one owned: %s", Utf8(single->get_Current()->id).c_str());
    UpgradeSlotTable* none = MakeTable(2);
    // With nothing owned, cycling must leave the null current as it is.
    none->CycleCurrent(true);
    Trace("no owned: current none %d", none->get_Current() == nullptr);

    // The override.
    table->current = (*table->entries)[0];
    // Ending an override that never began keeps e0 and refreshes nothing; the expected trace has
    // no refresh lines before the override.
    table->EndOverride();
    Trace("end without begin: current %s, value %d", Utf8(table->get_Current()->id).c_str(), table->GetCurrentValue());
    table->overrideEntries = New<UpgradeSlotTable::EntryList>();
    // The list is filled before BeginOverride, which takes the current entry from it even though
    // e3 is not owned.
    table->overrideEntries->Add((*table->entries)[3]);
    table->BeginOverride();
    Trace("override: current %s, value %d", Utf8(table->get_Current()->id).c_str(), table->GetCurrentValue());
    // Ending brings back e0 and refreshes all four entries in list order, owned or not, which
    // gives the four refresh lines before the next trace.
    table->EndOverride();
    Trace("ended: current %s, value %d", Utf8(table->get_Current()->id).c_str(), table->GetCurrentValue());

    // Every candidate owned: the tenth draw stands.
    const auto pick = [&](std::deque<int32_t> indices, int32_t minLevel) {
        fake.m_EntryIndices = indices;
        // The counter restarts so that each reported number belongs to one pick.
        fake.m_EntryDraws = 0;
        // The pick runs in its own statement because the draw count below is valid only after it.
        const std::string picked = Describe(table->PickRandomEntry(minLevel));
        return picked + " after " + std::to_string(fake.m_EntryDraws) + " draws";
    };
    // The tenth scripted index is 1, so e1 is returned although it is owned; the eleventh is never
    // drawn.
    Trace("all owned: %s", pick({0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 0}, 1).c_str());
    // Index 9 lies past the four entries and e1 is already owned, so both are redrawn and the
    // third draw, e3, is taken.
    Trace("past the list redrawn: %s", pick({9, 1, 3}, 1).c_str());
    // Owning e0 at level 1 does not rule it out when level 2 is asked for, so the first draw
    // stands. The pick itself leaves the level at 1.
    Trace("below the minimum level accepted: %s", pick({0, 3}, 2).c_str());
    fake.m_EntryIndices = {3};
    // The asked level goes into the code, not the entry's own level 1: 3 * 10 + 2 = 32.
    Trace("code at level 2: %d", table->PickRandomCode(2));
    // Weights only past the list: bounded, then the default entry.
    Trace("never inside: %s", pick({40}, 1).c_str());
    // Character kind 2 redraws its skipped id without using up a try.
    table->entries->Add(MakeEntry("slotCompanionLink", 1));
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    // Index 4 is the entry just added. Kind 2 passes over it twice and takes e3 on the third draw.
    Trace("kind 2 skips its id: %s", pick({4, 4, 3}, 1).c_str());
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
    Trace("other kinds take it: %s", pick({4}, 1).c_str());
    // The reward pick: level from the reward row, mode 2's fixed entry.
    fake.m_EntryIndices = {3};
    // The scripted reward level 1 comes out as level 2, one higher.
    fake.m_RewardLevel = 1;
    int32_t level = 0;
    // The level is returned through the reference argument and is not written to the entry, which
    // is still traced as e3@1.
    LeveledUpgrade* reward = table->PickRewardEntry(level);
    Trace("reward: %s level %d", Describe(reward).c_str(), level);
    table->modeTwoEntry = (*table->entries)[1];
    GameFlowController::get_Instance()->set_GameMode(2);
    // Mode 2 returns modeTwoEntry although e1 is already owned, and must overwrite the 2 left in
    // level with 1.
    reward = table->PickRewardEntry(level);
    Trace("mode 2 reward: %s level %d", Describe(reward).c_str(), level);
    GameFlowController::get_Instance()->set_GameMode(0);
}

TEST_F(SlotTableTests, CyclingTheOverrideAndBoundedWeightedPicks)
{
    const ArenaRun run = Run(&CyclingOverrideAndPicks, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 forward from last: e0",
        "0 backward from first: e2",
        "0 forward from unowned: e0",
        "0 backward from unowned: e1",
        "0 backward, unowned, one owned: e0",
        "0 no owned: current none 1",
        "0 end without begin: current e0, value 10",
        "0 override: current e3, value 4",
        "0 entry e0 refresh",
        "0 entry e1 refresh",
        "0 entry e2 refresh",
        "0 entry e3 refresh",
        "0 ended: current e0, value 10",
        "0 all owned: e1@1 after 10 draws",
        "0 past the list redrawn: e3@1 after 3 draws",
        "0 below the minimum level accepted: e0@1 after 1 draws",
        "0 code at level 2: 32",
        "0 never inside: d0@1 after 101 draws",
        "0 kind 2 skips its id: e3@1 after 3 draws",
        "0 other kinds take it: slotCompanionLink@1 after 1 draws",
        "0 reward: e3@1 level 2",
        "0 mode 2 reward: e1@1 level 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // This comes from the pick whose index stays past the list. The pick that found every
    // candidate owned ends without an error.
    const std::vector<std::string> errors = {
        "0 error Slot table: the entry weights gave no usable entry in 100 draws; the default entry stands in"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

void SnapshotCodes(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    UpgradeSlotTable* table = MakeTable(6);
    // Gives code 43 without making e4 current; the next call gives 22 and makes e2 current. Codes
    // are saved in the order of acquiring.
    table->Acquire((*table->entries)[4], false, 3);
    table->Acquire((*table->entries)[2], true, 2);
    table->runTexts->Add(S("seen"));
    RunSnapshot* snapshot = New<RunSnapshot>();
    table->SaveToSnapshot(snapshot);
    std::string codes;
    for (int32_t index = 0; index < snapshot->slotOwnedCodes->GetCount(); ++index)
        codes += " " + std::to_string((*snapshot->slotOwnedCodes)[index]);
    Trace("saved current %d, owned%s, texts %d", snapshot->slotCode, codes.c_str(), snapshot->slotTexts->GetCount());
    // A foreign digit in a stored code.
    snapshot->slotOwnedCodes->Add(57);
    // A fresh table has every entry at level 1, so the restored levels can come only from the
    // codes. It needs the same entry order, because a code stores an index and not an id.
    UpgradeSlotTable* restored = MakeTable(6);
    restored->RestoreFromSnapshot(snapshot);
    Trace("restored current %s, owned %s, texts %d", Describe(restored->get_Current()).c_str(),
          Owned(restored).c_str(), restored->runTexts->GetCount());
    restored->LogOwned();
}

TEST_F(SlotTableTests, CodesAndTextsSurviveTheSnapshot)
{
    const ArenaRun run = Run(&SnapshotCodes, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The added code 57 means index 5 with digit 7, which is clamped to 3 and restored as e5@3.
    const std::vector<std::string> expected = {
        "0 saved current 22, owned 43 22, texts 1",
        "0 restored current e2@2, owned e4@3 e2@2 e5@3, texts 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
