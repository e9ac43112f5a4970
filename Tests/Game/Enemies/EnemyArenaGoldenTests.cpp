// The enemy prefabs of the test content in the running arena: one enemy of
// each kind comes in, all go out and come back, and one dies. What each
// step does to the registry, the decision groups, the screen indicators,
// the bars and the sounds (by kind) is one trace, compared with the golden
// list in EnemyArenaGolden.txt beside this file.
//
// The list follows the enemy's whole enable and disable path, so it moves
// whenever that path grows. To write the new list after such a change, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='EnemyArenaGolden*'
//
// which rewrites the file from this run (and says so); read its diff before
// committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"

#include "Game/Combat/HitData.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/UI/GaugeBar.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Object;

class EnemyArenaGoldenTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/EnemyArenaGolden.txt";

// One of each kind: ordinary, mini-boss, boss, inert, and the one-hit
// enemy whose hurt slot is empty.
constexpr const char* kPrefabs[] = {"Grunt", "Brute", "Warden", "Crate", "Skitter"};
constexpr int kPrefabCount = static_cast<int>(std::size(kPrefabs));

// Kept where the collector sees them across frames.
EnemyCharacter* s_Enemies[kPrefabCount];

// The placeholder events name their kind's role; the trace gives kinds.
int KindOfEvent(const std::string& path)
{
    static const std::map<std::string, int> kinds = {
        {"Move", 0},    {"Contact", 1}, {"Hurt", 2},    {"Death", 3},    {"HeavyDeath", 4},
        {"Action5", 5}, {"Action6", 6}, {"Action7", 7}, {"Action8", 8},  {"Special", 9},
        {"GuardBreak", 10}, {"Blocked", 11}, {"Roar", 12},
    };
    const std::string prefix = "event:/Enemies/";
    if (path.rfind(prefix, 0) != 0)
        return -1;
    const auto found = kinds.find(path.substr(prefix.size()));
    return found != kinds.end() ? found->second : -1;
}

// The sound facade's calls since the last look, as "made 0 1 9, started 3,
// stopped 0 1" (instances made, sounds started, sounds stopped, by kind).
std::string SoundsSince(FakeServices& fakes)
{
    static const std::map<std::string, std::string> verbs = {{"instance", "made"}, {"event", "started"}, {"end", "stopped"}};
    std::string line;
    std::string lastVerb;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
    {
        const size_t space = call.find(' ');
        const auto verb = verbs.find(call.substr(0, space));
        if (verb == verbs.end())
            continue;
        if (verb->second != lastVerb)
            line += (line.empty() ? "" : ", ") + verb->second;
        lastVerb = verb->second;
        const int kind = KindOfEvent(call.substr(space + 1));
        line += " " + (kind >= 0 ? std::to_string(kind) : call.substr(space + 1));
    }
    fakes.m_Presentation.m_Calls.clear();
    return line.empty() ? "none" : line;
}

std::string IndicatorsSince(FakeServices& fakes)
{
    std::string line;
    for (const std::string& call : fakes.m_Ui.m_Calls)
    {
        if (call.rfind("indicator ", 0) == 0)
            line += (line.empty() ? "" : ", ") + call;
    }
    fakes.m_Ui.m_Calls.clear();
    return line.empty() ? "no indicator" : line;
}

std::string BarState(GaugeBar* bar)
{
    if (!Object::op_Implicit(bar))
        return "none";
    return bar->get_gameObject()->get_activeSelf() ? "shown" : "hidden";
}

// The health bar, the shield bar and the armour that follows it.
std::string Bars(EnemyCharacter* enemy)
{
    EnemyHealth* health = enemy->health;
    std::string line = "health bar " + BarState(health->bar);
    if (health->hasShield)
        line += ", shield bar " + BarState(health->shieldBar);
    if (health->hasExtraBars && health->extraBars != nullptr)
    {
        int shown = 0;
        for (int32_t at = 0; at < health->extraBars->GetCount(); ++at)
            shown += Object::op_Implicit((*health->extraBars)[at]) && (*health->extraBars)[at]->get_activeSelf();
        line += ", armour " + std::to_string(shown) + " of " + std::to_string(health->extraBars->GetCount()) + " shown";
    }
    return line;
}

std::string Groups()
{
    const EnemyClassState& state = EnemyClassState::Get();
    return std::to_string(state.groupCounts[0]) + "," + std::to_string(state.groupCounts[1]) + "," +
           std::to_string(state.groupCounts[2]);
}

int32_t Registered() { return EntityRegistry::get_Instance()->GetEnemies()->GetCount(); }

void TraceStep(FakeServices& fakes, const char* step, EnemyCharacter* enemy)
{
    std::string health = std::to_string(static_cast<int>(enemy->health->current)) + " of " +
                         std::to_string(static_cast<int>(enemy->maxHealth));
    if (enemy->health->hasShield)
        health += ", shield " + std::to_string(static_cast<int>(enemy->health->shield)) + " of " +
                  std::to_string(static_cast<int>(enemy->maxShield));
    Trace("%s %s: registry %d, groups %s, %s, health %s, %s, sounds %s", Utf8(enemy->get_gameObject()->get_name()).c_str(),
          step, Registered(), Groups().c_str(), IndicatorsSince(fakes).c_str(), health.c_str(), Bars(enemy).c_str(),
          SoundsSince(fakes).c_str());
}

// The death entry belongs to the enemy's own death bookkeeping; where it
// is not part of the enemy yet the step says so instead of dying.
template <class Enemy>
bool CallDie(Enemy* enemy)
{
    if constexpr (requires(Enemy* e) { e->Die(false, HitData{}); })
    {
        enemy->Die(false, HitData{});
        return true;
    }
    else
        return false;
}

void KindsComeAndGo(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    GameFlowController::get_Instance()->set_Difficulty(1);
    NuvraEngine::Random::set_seed(20261220);
    // The balance settings with their placeholder bars, as the game's
    // upgrade manager holds them.
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<NuvraEngine::GameObject>(
        Nuvra::Vorpex::NewString("Enemies/Balance")));

    for (int at = 0; at < kPrefabCount; ++at)
    {
        s_Enemies[at] = SpawnEnemyPrefab(kPrefabs[at]);
        arena.Expect(s_Enemies[at] != nullptr, "every enemy prefab loads with its enemy component");
        if (s_Enemies[at] == nullptr)
            return;
        // They come in on the arena's player: their touch would hurt it,
        // which this list is not about.
        s_Enemies[at]->movement->contactDamage = false;
        // Moving and hurt, as a chase and a first hit would sound them.
        s_Enemies[at]->PlaySound(0);
        s_Enemies[at]->PlaySound(2);
        TraceStep(fakes, "in", s_Enemies[at]);
    }
    arena.StepFrames(10);

    for (EnemyCharacter* enemy : s_Enemies)
    {
        enemy->get_gameObject()->SetActive(false);
        TraceStep(fakes, "off", enemy);
    }
    arena.StepFrames(10);

    for (EnemyCharacter* enemy : s_Enemies)
    {
        enemy->get_gameObject()->SetActive(true);
        TraceStep(fakes, "on", enemy);
    }
    arena.StepFrames(10);

    EnemyCharacter* grunt = s_Enemies[0];
    if (CallDie(grunt))
        TraceStep(fakes, grunt->get_IsDead() ? "dies" : "survives its death", grunt);
    else
        Trace("%s has no death entry yet", Utf8(grunt->get_gameObject()->get_name()).c_str());
    arena.StepFrames(10);
    Trace("after: registry %d, groups %s, %s, sounds %s", Registered(), Groups().c_str(), IndicatorsSince(fakes).c_str(),
          SoundsSince(fakes).c_str());
}

TEST_F(EnemyArenaGoldenTests, EachKindOfEnemyComesInGoesOutComesBackAndOneDiesAsTheGoldenListSays)
{
    const ArenaRun run = Run(&KindsComeAndGo);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> actual = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        actual.push_back("log " + line);

    ExpectGoldenList(kGoldenPath,
                     "# The enemy arena's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> <message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see EnemyArenaGoldenTests.cpp.\n",
                     actual);
}
} // namespace
} // namespace Game::Testing
