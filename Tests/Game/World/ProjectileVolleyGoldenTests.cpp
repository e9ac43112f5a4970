// The "volley" arena scenario: the projectile prefabs of the test content
// (a pooled straight shot with a kill statistic, a piercing shot, a homing
// shot with a limited turn, an enemy shot that hurts enemies) fired from
// the player's spot at target dummies placed on a seed, in a guided run
// (game mode 2) and then in the main mode. Where each shot ends, what it
// dealt, the dummies' health, the registry's shot list, the kill statistic,
// the in-game UI's hit counter and the impact sounds make one trace,
// compared with the golden list in ProjectileVolleyGolden.txt beside this
// file.
//
// To write the list anew after a deliberate change of the flight or hit
// path, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='ProjectileVolley*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

class ProjectileVolleyGoldenTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/ProjectileVolleyGolden.txt";
constexpr const char* kKills = "projectileKills";

enum Prefab
{
    kStraight,
    kPiercing,
    kHoming,
    kEnemy,
    kPrefabCount
};
constexpr const char* kPrefabs[kPrefabCount] = {"StraightShot", "PiercingShot", "HomingShot", "EnemyShot"};
constexpr int kDummies = 3;
constexpr int kMaxShots = 8;
// Where the player stands: the south half of the arena, at shot height
// (above the arena's fallen box).
const Vector3 kPlayerSpot(0.0f, 1.5f, -6.0f);
// Frames between two shots of a volley: solid shots leaving one spot
// together would push each other.
constexpr int kFramesBetweenShots = 6;

// Kept where the collector sees them across frames.
GameObject* s_Prefabs[kPrefabCount];
EnemyCharacter* s_Dummies[kDummies];
Projectile* s_Shots[kMaxShots];
bool s_Reported[kMaxShots];
int s_ShotCount;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

std::string Name(NuvraEngine::Object* object) { return Utf8(object->get_name()); }

// Fires a copy of the prefab from the player's spot, facing the point
// turned by `yawOffset` degrees; a homing shot gets the dummy as target.
void Fire(Prefab prefab, int dummy, float yawOffset = 0.0f)
{
    Vector3 toward = s_Dummies[dummy]->get_transform()->get_position() - kPlayerSpot;
    toward.y = 0.0f;
    const Quaternion facing = Quaternion::AngleAxis(yawOffset, Vector3(0.0f, 1.0f, 0.0f)) * Quaternion::LookRotation(toward);
    GameObject* copy = EffectSpawner::get_Instance()->InstantiatePooled(s_Prefabs[prefab], kPlayerSpot, facing);
    Projectile* shot = copy->GetComponent<Projectile>();
    if (prefab == kHoming)
        shot->set_Target(s_Dummies[dummy]->get_gameObject());
    s_Reported[s_ShotCount] = false;
    s_Shots[s_ShotCount++] = shot;
    Trace("%s fired at dummy %d, yaw offset %.0f", Name(copy).c_str(), dummy, yawOffset);
}

// Frames until every shot fired so far has ended, each end traced once.
void FlyOut(GameArena& arena, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        arena.StepFrames(1);
        bool flying = false;
        for (int at = 0; at < s_ShotCount; ++at)
        {
            Projectile* shot = s_Shots[at];
            if (s_Reported[at])
                continue;
            if (!shot->get_IsFinished())
            {
                flying = true;
                continue;
            }
            s_Reported[at] = true;
            const Vector3 where = shot->get_transform()->get_position();
            Trace("%s ended at (%.1f, %.1f) after %.2f s: dealt %.0f", Name(shot->get_gameObject()).c_str(), where.x,
                  where.z, shot->get_Age(), shot->get_DamageDealt());
        }
        if (!flying)
            return;
    }
}

std::string Health(EnemyCharacter* dummy)
{
    if (!Alive(dummy))
        return "gone";
    char text[48];
    std::snprintf(text, sizeof(text), "%.0f%s", dummy->health->current, dummy->get_IsDead() ? " dead" : "");
    return text;
}

// The shots' sounds since the last look (numbered impacts and
// reflections; the dummies' own sounds left out), counted by text.
std::string SoundsSince(FakeServices& fakes)
{
    std::map<std::string, int> counts;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.rfind("numbered ", 0) == 0 || call == "reflection")
            ++counts[call];
    fakes.m_Presentation.m_Calls.clear();
    std::string line;
    for (const auto& [call, count] : counts)
        line += (line.empty() ? "" : ", ") + call + " x" + std::to_string(count);
    return line.empty() ? "none" : line;
}

void TraceWave(FakeServices& fakes, const char* wave)
{
    std::string health;
    for (EnemyCharacter* dummy : s_Dummies)
        health += (health.empty() ? "" : ", ") + Health(dummy);
    Trace("%s: dummies %s; shots listed %d; kills %d; ui hits %d; sounds %s", wave, health.c_str(),
          EntityRegistry::get_Instance()->projectileObjects->GetCount(),
          ProgressTracker::ReadStatValue(NewString(kKills), 1, -1), fakes.m_Ui.m_ShotHitsCounted,
          SoundsSince(fakes).c_str());
}

void VolleyScenario(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // A guided run: its player shots count their enemy hits on the UI.
    GameFlowController::get_Instance()->set_GameMode(2);
    NuvraEngine::Random::set_seed(20261220);
    arena.StepFrames(1);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(kKills, kRun));
    tracker->ResetCategory(1);

    EffectSpawner* pool = EffectSpawner::get_Instance();
    for (int at = 0; at < kPrefabCount; ++at)
    {
        s_Prefabs[at] = NuvraEngine::Resources::Load<GameObject>(
            NewString((std::string("Projectiles/") + kPrefabs[at]).c_str()));
        arena.Expect(Alive(s_Prefabs[at]), "every projectile prefab loads");
        if (!Alive(s_Prefabs[at]))
            return;
        PoolEntry* entry = Nuvra::Vorpex::New<PoolEntry>();
        entry->prefab = s_Prefabs[at];
        EffectSpawner::AddPool(pool->projectilePools, pool->projectileQueues, entry);
    }
    GameObject* dummyPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Projectiles/TargetDummy"));
    arena.Expect(Alive(dummyPrefab), "the target dummy prefab loads");
    if (!Alive(dummyPrefab))
        return;
    // Three dummies in the north half, on the seed.
    for (int at = 0; at < kDummies; ++at)
    {
        // One draw a statement, so every compiler draws in the recorded order.
        const float north = NuvraEngine::Random::Range(0.0f, 6.0f);
        const float east = NuvraEngine::Random::Range(-6.0f, 6.0f);
        const Vector3 spot(east, 0.0f, north);
        GameObject* dummy = NuvraEngine::Object::Instantiate(dummyPrefab);
        dummy->get_transform()->set_position(spot);
        s_Dummies[at] = dummy->GetComponent<EnemyCharacter>();
        arena.Expect(Alive(s_Dummies[at]), "the dummy carries its enemy");
        if (!Alive(s_Dummies[at]))
            return;
        Trace("%s %d at (%.1f, %.1f), health %s", Name(dummy).c_str(), at, spot.x, spot.z, Health(s_Dummies[at]).c_str());
    }
    arena.StepFrames(2);

    // The volley: one of each, the homing shot leaving well off its aim.
    Fire(kStraight, 0);
    arena.StepFrames(kFramesBetweenShots);
    Fire(kPiercing, 1);
    arena.StepFrames(kFramesBetweenShots);
    Fire(kHoming, 2, NuvraEngine::Random::Range(50.0f, 80.0f));
    arena.StepFrames(kFramesBetweenShots);
    Fire(kEnemy, 0);
    FlyOut(arena, 240);
    TraceWave(fakes, "volley");

    // In the main mode: the straight shot finishes the first dummy (its
    // kill counts once) and no hit reaches the UI counter.
    GameFlowController::get_Instance()->set_GameMode(0);
    Fire(kStraight, 0);
    FlyOut(arena, 240);
    TraceWave(fakes, "main mode");
}

TEST_F(ProjectileVolleyGoldenTests, AVolleyOfEachProjectilePrefabEndsAsTheGoldenListSays)
{
    const ArenaRun run = Run(&VolleyScenario);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> actual = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        actual.push_back("log " + line);

    ExpectGoldenList(kGoldenPath,
                     "# The projectile volley's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> "
                     "<message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see ProjectileVolleyGoldenTests.cpp.\n",
                     actual);
}
} // namespace
} // namespace Game::Testing
