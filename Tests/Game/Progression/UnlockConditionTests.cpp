// The unlock rule: switched off, disabled or done already it never unlocks;
// by level (the second threshold winning); by one statistic above its
// threshold or by a sum, only on its own level or in category 1 and never
// while blocked; an unlock happens once and never while disabled.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Unlocks/UnlockCondition.h"
#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

// The id is the same for each reference made here, so cases differ by comparison and target alone,
// and two references in one condition count the same statistic twice.
StatReference* Stat(int32_t kind, int32_t threshold)
{
    StatReference* stat = New<StatReference>();
    stat->id = Nuvra::Vorpex::NewString("kills");
    stat->comparison = kind;
    stat->target = threshold;
    return stat;
}

// Each case sets the level and the fake's statistic, then tries a fresh condition and traces both
// the answer and the state left behind. The console switch and a direct Unlock follow, outside the
// table, because they need more than one call or skip TryUnlock.
void Rules(GameArena&)
{
    FakeProgression progression;
    // The fake is a local, so the services it replaces are kept here and put back at the end,
    // before the pointer to it would dangle.
    ProgressionServices* previous = SetProgressionServices(&progression);
    DevConsole* console = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Console"))->AddComponent<DevConsole>();
    const struct
    {
        const char* m_What;
        int32_t m_Level;
        bool m_ByLevel;
        int32_t m_StatValue;
        // Sets just the fields that matter to the case; the rest keep the defaults of a new
        // condition.
        std::function<void(UnlockCondition*)> m_Set;
    } cases[] = {
        {"by level 3 on level 3", 3, true, 0, [](UnlockCondition* c) { c->levelThreshold = 3; }},
        {"by level 3 on level 2", 2, true, 0, [](UnlockCondition* c) { c->levelThreshold = 3; }},
        {"the second threshold wins", 2, true, 0,
         [](UnlockCondition* c) {
             // Level 2 would fail a threshold of 5, so the unlock can come only from the second
             // threshold of 2.
             c->levelThreshold = 5;
             c->secondLevelThreshold = 2;
         }},
        {"a level threshold without by-level", 5, false, 0, [](UnlockCondition* c) { c->levelThreshold = 3; }},
        {"already unlocked", 3, true, 0,
         [](UnlockCondition* c) {
             // Level 3 is past threshold 1, so the flag alone makes TryUnlock answer no.
             c->levelThreshold = 1;
             c->unlocked = true;
         }},
        {"a disabled bit", 3, true, 0,
         [](UnlockCondition* c) {
             c->levelThreshold = 1;
             c->disabledBits = 4;
         }},
        {"not enabled", 3, true, 0,
         [](UnlockCondition* c) {
             c->levelThreshold = 1;
             c->enabled = false;
         }},
        {"one statistic above, category 1", 4, false, 5,
         [](UnlockCondition* c) {
             c->category = 1;
             c->stats->Add(Stat(0, 1));
             // The fake gives 5, which is above this target of 4.
             c->stats->Add(Stat(2, 4));
         }},
        {"one statistic at its threshold", 4, false, 4,
         [](UnlockCondition* c) {
             c->category = 1;
             // The value is 4 as well: reaching the target is not enough, it has to be exceeded.
             c->stats->Add(Stat(2, 4));
         }},
        {"a statistic on its own level", 2, false, 5,
         [](UnlockCondition* c) {
             c->levelThreshold = 2;
             c->stats->Add(Stat(2, 4));
         }},
        {"a statistic on another level, category 0", 3, false, 5,
         [](UnlockCondition* c) {
             // Without by-level the threshold names one exact level: 5 is above 4, but level 3 is
             // not 2. By level, a later level passes too.
             c->levelThreshold = 2;
             c->stats->Add(Stat(2, 4));
         }},
        {"blocked", 4, false, 5,
         [](UnlockCondition* c) {
             c->category = 1;
             c->blocking = true;
             c->stats->Add(Stat(2, 4));
         }},
        {"a sum of 10 over 9", 4, false, 5,
         [](UnlockCondition* c) {
             c->category = 1;
             c->useSum = true;
             c->requiredKind = 2;
             c->sumThreshold = 9;
             // Both entries read 5, so the sum is 5 + 5 = 10, above 9, though neither value would
             // pass alone.
             c->stats->Add(Stat(0, 0));
             c->stats->Add(Stat(0, 0));
         }},
        {"a sum of 8 over 9", 4, false, 4,
         [](UnlockCondition* c) {
             c->category = 1;
             c->useSum = true;
             c->requiredKind = 2;
             c->sumThreshold = 9;
             // 4 + 4 = 8 stays under 9. Each 4 is above its own target of 0, which does not unlock
             // a condition that uses the sum.
             c->stats->Add(Stat(0, 0));
             c->stats->Add(Stat(0, 0));
         }},
        {"a sum of another kind", 4, false, 50,
         [](UnlockCondition* c) {
             c->category = 1;
             c->useSum = true;
             c->sumThreshold = 9;
             // 50 is far above 9, so it is the unset requiredKind that refuses.
             c->stats->Add(Stat(0, 0));
         }},
        {"a sum without a threshold", 4, false, 50,
         [](UnlockCondition* c) {
             c->category = 1;
             c->useSum = true;
             c->requiredKind = 2;
             // A sum threshold left at its default does not mean that any sum passes: even 50 is
             // refused.
             c->stats->Add(Stat(0, 0));
         }},
    };
    for (const auto& c : cases)
    {
        GameFlowController::set_CurrentLevel(c.m_Level);
        progression.m_StatValue = c.m_StatValue;
        UnlockCondition* condition = New<UnlockCondition>();
        c.m_Set(condition);
        // The answer reports a new unlock, not the state, so an already unlocked condition gives
        // "no, unlocked".
        const bool now = condition->TryUnlock(c.m_ByLevel);
        Trace("%s: %s, %s", c.m_What, now ? "unlocks" : "no", condition->unlocked ? "unlocked" : "locked");
    }

    // The console's switch stops every unlock.
    console->DisableUnlockChecks = true;
    // The current level is still 4 from the last case, which passes threshold 1. The same object
    // is tried twice, showing that a refusal while switched off leaves it able to unlock later.
    UnlockCondition* switched = New<UnlockCondition>();
    switched->levelThreshold = 1;
    Trace("switched off: %s", switched->TryUnlock(true) ? "unlocks" : "no");
    console->DisableUnlockChecks = false;
    Trace("switched on again: %s", switched->TryUnlock(true) ? "unlocks" : "no");

    // Unlock itself: never while disabled.
    UnlockCondition* disabled = New<UnlockCondition>();
    disabled->disabledBits = 1;
    // Called directly, without TryUnlock, so the disabled bits must be checked in Unlock too.
    disabled->Unlock();
    Trace("a disabled unlock: %s", disabled->unlocked ? "unlocked" : "locked");
    SetProgressionServices(previous);
}

TEST_F(CoreArenaTest, UnlockConditionsOpenByLevelByAStatisticOrBySumAndNeverWhenSwitchedOffOrDisabled)
{
    const ArenaRun run = Run(&Rules);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> traced;
    // Trace lines start with a number and a space, as in "0 switched off: no"; the cut keeps what
    // follows the first space. A line without a space stays whole, since npos + 1 wraps to 0.
    for (const std::string& line : run.m_Trace)
        traced.push_back(line.substr(line.find(' ') + 1));
    // Lines follow the order of the case table, then the three checks after it, so a new case
    // needs its line at the same position.
    const std::vector<std::string> expected = {
        "by level 3 on level 3: unlocks, unlocked",
        "by level 3 on level 2: no, locked",
        "the second threshold wins: unlocks, unlocked",
        "a level threshold without by-level: no, locked",
        "already unlocked: no, unlocked",
        "a disabled bit: no, locked",
        "not enabled: no, locked",
        "one statistic above, category 1: unlocks, unlocked",
        "one statistic at its threshold: no, locked",
        "a statistic on its own level: unlocks, unlocked",
        "a statistic on another level, category 0: no, locked",
        "blocked: no, locked",
        "a sum of 10 over 9: unlocks, unlocked",
        "a sum of 8 over 9: no, locked",
        "a sum of another kind: no, locked",
        "a sum without a threshold: no, locked",
        "switched off: no",
        "switched on again: unlocks",
        "a disabled unlock: locked",
    };
    EXPECT_EQ(traced, expected);
}
} // namespace
} // namespace Game::Testing
