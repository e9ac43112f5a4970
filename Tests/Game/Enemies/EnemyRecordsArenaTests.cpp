// The enemy's tuning records in the running arena: a new enemy's records
// with their constructor defaults, and the damage and speed that are read
// once for the current difficulty, kept across a change of difficulty and
// replaced by their setters.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <initializer_list>
#include <utility>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

// Builds a managed difficulty list from {difficulty, value} pairs, in the order given. Callers
// name all three template arguments, because a nested brace list gives the compiler nothing to
// deduce Value from.
template <class List, class Entry, class Value>
List* Entries(std::initializer_list<std::pair<int32_t, Value>> pairs)
{
    List* list = New<List>();
    for (const auto& [difficulty, value] : pairs)
    {
        // Each pair needs an entry of its own: the list is handed a pointer, so one reused entry
        // would make every element show the last pair.
        Entry* entry = New<Entry>();
        entry->difficulty = difficulty;
        entry->value = value;
        list->Add(entry);
    }
    return list;
}

// Traces the defaults of a new enemy's records, then reads damage and speed before and after a
// change of difficulty. The values are picked so that a second lookup in the lists would give a
// different number from the kept one.
void Records(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The frame is stepped before the flow controller is fetched and used, and it is why each
    // expected line starts with 1.
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_Difficulty(1);

    EnemyCharacter* enemy =
        NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Enemy"))->AddComponent<EnemyCharacter>();
    const EnemySettings* settings = enemy->settings;
    // The records are read straight after AddComponent, so they must exist by then without a
    // prefab to fill them. %g prints six significant digits, so the float 0.4 shows as 0.4 even
    // after widening to double.
    Trace("defaults: bounds %g %g %g, contact height %g, death effect %g at %g, destroy delay %g, lists %d %d %d",
          static_cast<double>(settings->graphBoundsSize.x), static_cast<double>(settings->graphBoundsSize.y),
          static_cast<double>(settings->graphBoundsSize.z), static_cast<double>(enemy->movement->contactEffectHeight),
          static_cast<double>(enemy->death->deathEffectLifetime), static_cast<double>(enemy->death->deathEffectHeight),
          static_cast<double>(enemy->death->destroyDelay), enemy->health->healthByDifficulty->GetCount(),
          enemy->health->shieldByDifficulty->GetCount(), enemy->health->extraBars->GetCount());

    // The lists have to be in place before the first get_Damage and get_Speed, since that first
    // read fixes the result.
    enemy->settings->damageByDifficulty =
        Entries<DifficultyIntList, DifficultyIntEntry, int32_t>({{0, 3}, {1, 5}, {2, 8}});
    enemy->movement->speedByDifficulty =
        Entries<DifficultyFloatList, DifficultyFloatEntry, float>({{0, 1.5f}, {1, 2.5f}});
    // Difficulty 1 selects the second entry of each list: damage 5 and speed 2.5.
    const int32_t damage = enemy->settings->get_Damage();
    const float speed = enemy->movement->get_Speed();
    // A new lookup at difficulty 2 would give damage 8 and, for want of an entry, speed 0. Reading
    // 5 and 2.5 again shows that the lists are not consulted a second time.
    flow->set_Difficulty(2);
    // Difficulty 2 has a damage entry and no speed entry: both stay kept.
    const int32_t keptDamage = enemy->settings->get_Damage();
    const float keptSpeed = enemy->movement->get_Speed();
    // Neither 11 nor 0.75 occurs in the lists, so the values read back can only come from the
    // setters.
    enemy->settings->set_Damage(11);
    enemy->movement->set_Speed(0.75f);
    Trace("damage %d, kept %d, set %d; speed %g, kept %g, set %g", damage, keptDamage,
          enemy->settings->get_Damage(), static_cast<double>(speed), static_cast<double>(keptSpeed),
          static_cast<double>(enemy->movement->get_Speed()));

    // Without an entry for the difficulty: damage 1, speed 0, and those
    // are kept too.
    EnemySettings* bare = New<EnemySettings>();
    // These records are new and have kept nothing yet. The difficulty is still 2 and their lists
    // cover only 0, so the first read must fall back.
    bare->damageByDifficulty = Entries<DifficultyIntList, DifficultyIntEntry, int32_t>({{0, 3}});
    EnemyMovement* still = New<EnemyMovement>();
    still->speedByDifficulty = Entries<DifficultyFloatList, DifficultyFloatEntry, float>({{0, 1.5f}});
    const int32_t fallbackDamage = bare->get_Damage();
    const float fallbackSpeed = still->get_Speed();
    // Difficulty 0 does have entries, 3 and 1.5. The second reads still give 1 and 0, so a
    // fallback is kept just like a value that was found.
    flow->set_Difficulty(0);
    Trace("fallbacks: damage %d then %d, speed %g then %g", fallbackDamage, bare->get_Damage(),
          static_cast<double>(fallbackSpeed), static_cast<double>(still->get_Speed()));
}

TEST_F(CoreArenaTest, EnemyRecordsStartWithTheirDefaultsAndKeepTheFirstDifficultyRead)
{
    const ArenaRun run = Run(&Records);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The log must stay empty, so falling back for a difficulty without an entry is not reported
    // as an error.
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 defaults: bounds 1 1 1, contact height 1.5, death effect 2 at 1.5, destroy delay 0.4, lists 0 0 0",
        "1 damage 5, kept 5, set 11; speed 2.5, kept 2.5, set 0.75",
        "1 fallbacks: damage 1 then 1, speed 0 then 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
