// bench_game_projectiles: 500 live pooled projectiles homing on a target
// for 600 frames of the headless arena (their frame update, steering and
// physics steps, far apart so nothing touches), against the same arena
// frames without them, and the shots' share of a frame against a plain
// loop over a C++ array doing the same ageing, turning, velocity and body
// writes, all in this binary. Each arena run is a child process; it times
// each frame on the steady clock and hands its lower quartile back through
// its trace.
//
// Beside it, the shots' own code alone: one frame's Update and FixedUpdate
// of 300 pooled shots in flight (half flying forward, half homing with a
// limited, growing turn), called as the engine calls them, against a plain
// loop over arrays doing the same ageing, turning, velocity arithmetic and
// body writes.
//
//   build/default/bench/game/bench_game_projectiles [frames]

#include "Game/Combat/ProjectileBasicData.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GameArena.h"
#include "bench/game/ArenaBenchMain.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

constexpr int kRepeats = 7;
constexpr int kShots = 500;
int s_Frames = 600;

NuvraEngine::GameObject* s_Prefab;
NuvraEngine::GameObject* s_Target;

void MakeArenaCore()
{
    NuvraEngine::GameObject* core = NuvraEngine::GameObject::New(NewString(Game::Names::kRegistryObject));
    core->AddComponent<Game::AchievementManager>();
    core->AddComponent<Game::DevConsole>()->TimeScale = 1.0f;
    core->AddComponent<Game::EntityRegistry>();
    if (!NuvraEngine::Object::op_Implicit(NuvraEngine::GameObject::Find(NewString(Game::Names::kNamedObjectRoot))))
        NuvraEngine::GameObject::New(NewString(Game::Names::kNamedObjectRoot));
    core->AddComponent<Game::PersistentRoot>();
    core->AddComponent<Game::GameFlowController>();
}

// An inactive enemy shot prefab (trigger sphere, body without gravity,
// speed 5, damage 1) registered as a projectile pool.
Game::Projectile* MakePooledPrefab(const char* name)
{
    Game::EffectSpawner* pool = Game::EffectSpawner::get_Instance();
    s_Prefab = NuvraEngine::GameObject::New(NewString(name));
    s_Prefab->SetActive(false);
    s_Prefab->AddComponent<NuvraEngine::SphereCollider>()->set_isTrigger(true);
    s_Prefab->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    Game::Projectile* shot = s_Prefab->AddComponent<Game::Projectile>();
    shot->isPooled = true;
    shot->side = 1;
    shot->data = Game::ProjectileBasicData(1, false, false, false, false, false, 5.0f, 0.0f);
    Game::PoolEntry* entry = Nuvra::Vorpex::New<Game::PoolEntry>();
    entry->prefab = s_Prefab;
    Game::EffectSpawner::AddPool(pool->projectilePools, pool->projectileQueues, entry);
    return shot;
}

// 500 homing shots from the pool on a grid 3 units apart, far from the
// playing field, each turning a little toward one target per frame.
void LaunchShots()
{
    Game::EffectSpawner* pool = Game::EffectSpawner::get_Instance();
    Game::Projectile* shot = MakePooledPrefab("Bench Shot");
    shot->steeringMode = Game::Projectile::kSteerHoming;
    shot->limitedTurning = true;
    shot->turnRate = 45.0f;
    s_Target = NuvraEngine::GameObject::New(NewString("Bench Target"));
    s_Target->get_transform()->set_position(Vector3(500.0f, 0.0f, 500.0f));
    for (int index = 0; index < kShots; ++index)
    {
        const Vector3 at(300.0f + 3.0f * static_cast<float>(index % 25), 0.0f, 300.0f + 3.0f * static_cast<float>(index / 25));
        NuvraEngine::GameObject* copy = pool->InstantiatePooled(s_Prefab, at, NuvraEngine::Quaternion::get_identity());
        copy->GetComponent<Game::Projectile>()->set_Target(s_Target);
    }
}

void TimeFrames(GameArena& arena, bool shots)
{
    Game::Testing::FakeServices fakes;
    MakeArenaCore();
    arena.StepFrames(2);
    if (shots)
        LaunchShots();
    arena.StepFrames(5);
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(s_Frames));
    for (int frame = 0; frame < s_Frames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        arena.StepFrames(1);
        frames.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    char line[64];
    std::snprintf(line, sizeof line, "ns %.1f", frames[frames.size() / 4]);
    Game::Testing::GetGameTrace().Record(line);
    if (shots)
        arena.Expect(Game::EntityRegistry::get_Instance()->projectileObjects->GetCount() == kShots,
                     "every shot still flies");
}

constexpr int kStepShots = 300;
constexpr int kStepLoops = 400;
constexpr float kStepTurnRate = 20.0f;
constexpr float kStepTurnGrowth = 30.0f;

// Where the homing half's target stands in a loop: on a wide circle about
// the grid, 3 degrees further each loop, so the shots keep turning.
Vector3 StepTargetAt(int loop)
{
    const float radians = 0.0523599f * static_cast<float>(loop);
    return Vector3(300.0f + 5000.0f * std::sin(radians), 0.0f, 300.0f + 5000.0f * std::cos(radians));
}

// 300 shots from the pool on a grid, the odd ones homing on a target that
// circles them; then the frame's messages invoked as the engine invokes
// them, timed over many loops, the physics left standing so every loop
// does the same work.
void StepCalls(GameArena& arena)
{
    Game::Testing::FakeServices fakes;
    MakeArenaCore();
    arena.StepFrames(2);
    Game::EffectSpawner* pool = Game::EffectSpawner::get_Instance();
    MakePooledPrefab("Step Shot");
    s_Target = NuvraEngine::GameObject::New(NewString("Step Target"));
    s_Target->get_transform()->set_position(Vector3(-5000.0f, 0.0f, 5000.0f));
    std::vector<Game::Projectile*> shots;
    for (int index = 0; index < kStepShots; ++index)
    {
        const Vector3 at(300.0f + 3.0f * static_cast<float>(index % 20), 0.0f, 300.0f + 3.0f * static_cast<float>(index / 20));
        Game::Projectile* shot =
            pool->InstantiatePooled(s_Prefab, at, NuvraEngine::Quaternion::get_identity())->GetComponent<Game::Projectile>();
        if (index % 2 == 1)
        {
            shot->steeringMode = Game::Projectile::kSteerHoming;
            shot->limitedTurning = true;
            shot->turnRate = kStepTurnRate;
            shot->turnAcceleration = kStepTurnGrowth;
            shot->set_Target(s_Target);
        }
        shots.push_back(shot);
    }
    arena.StepFrames(3);
    const Nuvra::ScriptingMethodPtr update =
        Nuvra::ScriptingClassFindMethod(Game::Projectile::VorpexClass(), "Update", 0);
    const Nuvra::ScriptingMethodPtr fixedUpdate =
        Nuvra::ScriptingClassFindMethod(Game::Projectile::VorpexClass(), "FixedUpdate", 0);
    std::vector<std::unique_ptr<Nuvra::ScriptingInvocationNoArgs>> updates, fixedUpdates;
    for (Game::Projectile* shot : shots)
    {
        updates.push_back(std::make_unique<Nuvra::ScriptingInvocationNoArgs>(update));
        updates.back()->m_Object = shot;
        fixedUpdates.push_back(std::make_unique<Nuvra::ScriptingInvocationNoArgs>(fixedUpdate));
        fixedUpdates.back()->m_Object = shot;
    }
    NuvraEngine::Transform* target = s_Target->get_transform();
    std::vector<double> loops;
    loops.reserve(kStepLoops);
    for (int loop = 0; loop < kStepLoops; ++loop)
    {
        target->set_position(StepTargetAt(loop));
        Nuvra::ScriptingObjectPtr raised = nullptr;
        const auto start = std::chrono::steady_clock::now();
        for (auto& invocation : updates)
            invocation->Invoke(raised);
        for (auto& invocation : fixedUpdates)
            invocation->Invoke(raised);
        loops.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(loops.begin(), loops.end());
    char line[64];
    std::snprintf(line, sizeof line, "ns %.1f", loops[loops.size() / 4]);
    Game::Testing::GetGameTrace().Record(line);
    arena.Expect(Game::EntityRegistry::get_Instance()->projectileObjects->GetCount() == kStepShots,
                 "every shot still flies");
}

// The same frame on plain arrays: every shot ages; the forward half takes
// its heading from its yaw, the homing half first grows its turn rate and
// turns toward the target by at most its budget; each writes its velocity
// and its body's velocity.
double PlainStepCost()
{
    struct Shot
    {
        float x, z, yaw, age, turnRate, speed;
        bool homing;
    };
    std::vector<Shot> shots(kStepShots);
    std::vector<float> velocities(kStepShots * 3);
    std::vector<float> bodies(kStepShots * 3);
    for (int index = 0; index < kStepShots; ++index)
        shots[index] = {300.0f + 3.0f * (index % 20), 300.0f + 3.0f * (index / 20), 0.0f, 0.0f,
                        kStepTurnRate, 5.0f, index % 2 == 1};
    constexpr float kDt = 1.0f / 60.0f;
    constexpr int kLoops = 4000;
    const auto start = std::chrono::steady_clock::now();
    for (int loop = 0; loop < kLoops; ++loop)
    {
        const Vector3 target = StepTargetAt(loop % kStepLoops);
        for (int index = 0; index < kStepShots; ++index)
        {
            Shot& shot = shots[index];
            shot.age += kDt;
            if (shot.age > 10800.0f)
                shot.age = 0.0f;
            if (shot.homing)
            {
                shot.turnRate += kStepTurnGrowth * kDt;
                const float want = std::atan2(target.x - shot.x, target.z - shot.z) * 57.29578f;
                float delta = std::fmod(want - shot.yaw + 540.0f, 360.0f) - 180.0f;
                const float budget = shot.turnRate * kDt;
                delta = std::clamp(delta, -budget, budget);
                shot.yaw += delta;
            }
            const float radians = shot.yaw * 0.01745329f;
            velocities[index * 3] = std::sin(radians) * shot.speed;
            velocities[index * 3 + 1] = 0.0f;
            velocities[index * 3 + 2] = std::cos(radians) * shot.speed;
        }
        for (int index = 0; index < kStepShots * 3; ++index)
            bodies[index] = velocities[index];
        asm volatile("" : : "g"(bodies.data()), "g"(shots.data()), "g"(velocities.data()) : "memory");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e9 / kLoops;
}

void EmptyFrames(GameArena& arena) { TimeFrames(arena, false); }
void ShotFrames(GameArena& arena) { TimeFrames(arena, true); }

double FrameCost(const std::string& bundle, GameArena::Scenario scenario)
{
    const Game::Testing::ArenaRun run = GameArena::Run(bundle, scenario, &Game::Testing::RegisterArenaScripts);
    for (const std::string& line : run.m_Trace)
    {
        const size_t at = line.find(" ns ");
        if (run.m_ExitCode == 0 && at != std::string::npos)
            return std::atof(line.c_str() + at + 4);
    }
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return -1.0;
}

struct PlainShot
{
    float x, z, yaw, age, turnRate, speed;
    float vx, vz;
};

// One frame of the same work on a plain array: age, a limited turn toward
// the target about the up axis, the velocity from the heading, and the
// body's velocity written (three physics steps a frame at most; one here).
double PlainLoopCost()
{
    std::vector<PlainShot> shots(kShots);
    std::vector<float> bodies(kShots * 3);
    for (int index = 0; index < kShots; ++index)
        shots[index] = {300.0f + 3.0f * (index % 25), 300.0f + 3.0f * (index / 25), 0.0f, 0.0f, 45.0f, 5.0f, 0, 0};
    constexpr float kDt = 1.0f / 60.0f;
    constexpr int kLoops = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int loop = 0; loop < kLoops; ++loop)
    {
        for (int index = 0; index < kShots; ++index)
        {
            PlainShot& shot = shots[index];
            shot.age += kDt;
            const float want = std::atan2(500.0f - shot.x, 500.0f - shot.z) * 57.29578f;
            float delta = std::fmod(want - shot.yaw + 540.0f, 360.0f) - 180.0f;
            const float budget = shot.turnRate * kDt;
            delta = std::clamp(delta, -budget, budget);
            shot.yaw += delta;
            const float radians = shot.yaw * 0.01745329f;
            shot.vx = std::sin(radians) * shot.speed;
            shot.vz = std::cos(radians) * shot.speed;
            bodies[index * 3] = shot.vx;
            bodies[index * 3 + 1] = 0.0f;
            bodies[index * 3 + 2] = shot.vz;
        }
        asm volatile("" : : "g"(bodies.data()), "g"(shots.data()) : "memory");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e9 / kLoops;
}
} // namespace

using ArenaBench::Fastest;

int main(int argc, char** argv)
{
    s_Frames = ArenaBench::ReadFrames(argc, argv, s_Frames);
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-projectiles");
    if (!ArenaBench::ContentBuilt(bundle))
        return 1;
    std::vector<double> empty, shots, plain, steps, plainSteps;
    for (int repeat = 0; repeat < kRepeats; ++repeat)
    {
        empty.push_back(FrameCost(bundle.GetPath(), &EmptyFrames));
        shots.push_back(FrameCost(bundle.GetPath(), &ShotFrames));
        plain.push_back(PlainLoopCost());
        steps.push_back(FrameCost(bundle.GetPath(), &StepCalls));
        plainSteps.push_back(PlainStepCost());
        if (empty.back() < 0.0 || shots.back() < 0.0 || steps.back() < 0.0)
            return 1;
    }
    const double emptyFrame = Fastest(empty);
    const double shotFrame = Fastest(shots);
    const double share = shotFrame - emptyFrame;
    const double reference = Fastest(plain);
    std::printf("ProjectileFrame/Empty      %10.1f ns a frame (lower quartile of %d frames, fastest of %d runs)\n",
                emptyFrame, s_Frames, kRepeats);
    std::printf("ProjectileFrame/500Shots   %10.1f ns a frame\n", shotFrame);
    std::printf("ProjectileFrame/ShotShare  %10.1f ns a frame (500 pooled shots)\n", share);
    std::printf("ProjectileFrame/PlainLoop  %10.1f ns a frame\n", reference);
    const double stepFrame = Fastest(steps);
    const double plainStep = Fastest(plainSteps);
    std::printf("ProjectileStep/300Shots    %10.1f ns a frame (Update and FixedUpdate, half forward, half homing)\n",
                stepFrame);
    std::printf("ProjectileStep/PlainLoop   %10.1f ns a frame\n", plainStep);
    std::printf("\nTime per case as a multiple of its reference (lower is better):\n");
    std::printf("  ProjectileFrame/ShotShare %10.1f x PlainLoop\n", share / reference);
    std::printf("  ProjectileStep/300Shots   %10.1f x PlainLoop\n", stepFrame / plainStep);
    return 0;
}
