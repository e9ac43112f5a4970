// bench_game_enemies: 15 and 150 walkers of the test content chasing a
// still player on the path course for 300 frames of the headless arena
// (each walker's update with its behaviour selection and path step, its
// physics step with separation, its seeker's requests every half second
// and the kit's searches at its fixed point), beside the same frames with
// the course and the player but no walkers; the walkers' share of a frame
// is set against a plain loop over C++ structs doing the same selection,
// path-step, separation and velocity arithmetic, all in this binary. Each
// arena run is a child process; it times each frame on the steady clock
// and hands its lower quartile back through its trace.
//
//   build/default/bench/game/bench_game_enemies [frames]

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GameArena.h"
#include "bench/game/ArenaBenchMain.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Each round in main runs the empty arena, then 15 walkers, then 150, so a slow spell on the
// machine falls on all the cases rather than on one.
constexpr int kRepeats = 5;
int s_Frames = 300;
// TimeFrames receives nothing but the arena, so the walker count reaches it through this static;
// FrameCost has to set it before it calls GameArena::Run.
int s_Walkers = 0;
// Shared by both sides of the comparison: the arena's player stands here, and the plain loop's
// paths end here.
const Vector3 kPlayer(0.0f, 0.0f, 6.0f);

void MakeArenaCore()
{
    GameObject* core = GameObject::New(NewString(Game::Names::kRegistryObject));
    core->AddComponent<Game::AchievementManager>();
    core->AddComponent<Game::DevConsole>()->TimeScale = 1.0f;
    // The registry spawns the player from its own object.
    core->AddComponent<Game::EntityRegistry>()->playerSpawnerObject = core;
    core->AddComponent<Game::PersistentRoot>();
    core->AddComponent<Game::GameFlowController>();
    if (!NuvraEngine::Object::op_Implicit(GameObject::Find(NewString(Game::Names::kNamedObjectRoot))))
        GameObject::New(NewString(Game::Names::kNamedObjectRoot));
}

GameObject* Instantiate(const char* path, Vector3 position)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(path));
    return NuvraEngine::CheckedCastTo<GameObject>(
        NuvraEngine::Object::Instantiate(prefab, position, NuvraEngine::Quaternion::get_identity()));
}

// The walkers in rows of 15, 0.9 apart, south of the long wall.
Vector3 WalkerStart(int index)
{
    // Index 17 gives column 2 and row 1, so x = -9 + 1.8 = -7.2 and z = -9.5 + 0.9 = -8.6. With
    // 150 walkers there are ten rows, the last at z = -1.4. PlainLoopCost starts its walkers from
    // the same grid.
    return Vector3(-9.0f + 0.9f * static_cast<float>(index % 15), 0.0f, -9.5f + 0.9f * static_cast<float>(index / 15));
}

// Runs as the arena's script and reports through two trace lines, "ns" and "logic", which
// FrameCost parses. Both are recorded even with no walkers, because FrameCost rejects a run that
// lacks either.
void TimeFrames(GameArena& arena)
{
    Game::Testing::FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeArenaCore();
    Game::EnemyClassState::ResetForTests();
    // A fixed seed gives every run the same random sequence, so repeats differ by machine noise
    // rather than by what the walkers draw.
    NuvraEngine::Random::set_seed(99);
    Game::PlayerCharacter* player = Game::EntityRegistry::get_Instance()->GetPlayer();
    // Disabling the component keeps the player's own update from moving it off kPlayer, so the
    // chase has a fixed goal.
    player->set_enabled(false);
    player->get_transform()->set_position(kPlayer);
    Instantiate("Enemies/PathCourse", Vector3(0.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    // The scan comes after the course has been placed and stepped for a frame, and before any
    // walker exists, so no walker starts on an unscanned course.
    Waypath::WaypathCore::active->Scan();
    for (int index = 0; index < s_Walkers; ++index)
        Instantiate("Enemies/Walker", WalkerStart(index));
    // These frames are left out of the timing, so the walkers' first updates do not count as
    // ordinary frames.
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
    // The element a quarter of the way up the sorted times: with 300 frames it is index 75. Frames
    // stretched by other work on the machine sort to the end and do not move it.
    std::snprintf(line, sizeof line, "ns %.1f", frames[frames.size() / 4]);
    Game::Testing::GetGameTrace().Record(line);

    // The enemy logic alone, between frames: each walker's behaviour step
    // (selection and path step) and its physics step (separation and the
    // body's velocity), as a due tick and a fixed step run them, without the
    // rest of the frame.
    auto* enemies = Game::EntityRegistry::get_Instance()->GetEnemies();
    std::vector<double> loops;
    // No arena frame runs between these passes, so they time repeated calls on the walkers as the
    // last timed frame left them. The figure kept is index 12 of the 50 sorted passes.
    for (int repeat = 0; repeat < 50; ++repeat)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int32_t at = 0; at < enemies->GetCount(); ++at)
        {
            Game::EnemyCharacter* enemy = (*enemies)[at];
            enemy->UpdateBehaviours();
            enemy->FixedUpdate();
        }
        loops.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(loops.begin(), loops.end());
    std::snprintf(line, sizeof line, "logic %.1f", loops[loops.size() / 4]);
    Game::Testing::GetGameTrace().Record(line);
    // The printed costs are labelled with the requested count, so a walker that failed to appear
    // or dropped out of the registry would make them describe a different load.
    arena.Expect(Game::EntityRegistry::get_Instance()->GetEnemies()->GetCount() == s_Walkers, "every walker is live");
}

struct Costs
{
    // Negative means not measured; FrameCost and main both test for it, so a real cost must be
    // zero or more.
    double m_Frame = -1.0;
    double m_Logic = -1.0;
};

Costs FrameCost(const std::string& bundle, int walkers)
{
    s_Walkers = walkers;
    const Game::Testing::ArenaRun run = GameArena::Run(bundle, &TimeFrames, &Game::Testing::RegisterArenaScripts);
    Costs costs;
    for (const std::string& line : run.m_Trace)
    {
        // A failed run may still have recorded some times; leaving here keeps both costs at -1, so
        // they are not used.
        if (run.m_ExitCode != 0)
            break;
        // The leading space means the tag matches only when something precedes it on the trace
        // line. The offset skips the four characters of " ns ", so "... ns 812.5" yields 812.5; "
        // logic " below needs seven.
        if (const size_t at = line.find(" ns "); at != std::string::npos)
            costs.m_Frame = std::atof(line.c_str() + at + 4);
        if (const size_t at = line.find(" logic "); at != std::string::npos)
            costs.m_Logic = std::atof(line.c_str() + at + 7);
    }
    if (costs.m_Frame >= 0.0 && costs.m_Logic >= 0.0)
        return costs;
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return {};
}

struct P3
{
    float x, y, z;
};
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator*(P3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(P3 a) { return std::sqrt(Dot(a, a)); }

struct PlainBehaviour
{
    bool initialised = true, enabled = true, useTimeLimit = false;
    // Nothing changes this from 1, and the selection looks for 2, so each walker goes through the
    // selection again on every loop.
    int state = 1;
};

struct PlainWalker
{
    P3 position, forward{0.0f, 0.0f, 1.0f}, desired{}, last{};
    PlainBehaviour behaviour;
    // Points at the behaviour inside the same walker. It stays valid because PlainLoopCost sizes
    // its vector once; growing the vector or copying a walker would leave it pointing at the old
    // object.
    PlainBehaviour* current = nullptr;
    std::vector<P3> path;
    int waypoint = 0;
};

// One frame of the same arithmetic on plain structs: the selection of the
// one startable behaviour, the waypoint advance and look-ahead point with
// slowdown and facing, the quadratic separation and the smoothed velocity
// with the position step.
double PlainLoopCost(int count)
{
    std::vector<PlainWalker> walkers(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
    {
        const Vector3 start = WalkerStart(index);
        PlainWalker& walker = walkers[static_cast<size_t>(index)];
        walker.position = {start.x, 0.0f, start.z};
        walker.path = {walker.position, {-5.5f, 0.0f, -1.0f}, {-5.5f, 0.0f, 1.0f}, {kPlayer.x, 0.0f, kPlayer.z}};
    }
    constexpr float kPick = 1.0f, kLook = 1.5f, kSlow = 1.5f, kEnd = 0.6f, kSpeed = 0.45f, kMinScale = 0.05f;
    constexpr float kDt = 1.0f / 60.0f;
    constexpr int kLoops = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int loop = 0; loop < kLoops; ++loop)
    {
        for (PlainWalker& walker : walkers)
        {
            PlainBehaviour& only = walker.behaviour;
            if (walker.current == nullptr || walker.current->state != 2)
                if (only.initialised && only.enabled && !only.useTimeLimit)
                    walker.current = &only;
            const int last = static_cast<int>(walker.path.size()) - 1;
            // Kept between 1 and last because the segment runs from waypoint - 1 to waypoint; the
            // initial 0 becomes 1 here.
            walker.waypoint = std::max(std::min(walker.waypoint, last), 1);
            while (walker.waypoint < last)
            {
                const P3 d = walker.path[static_cast<size_t>(walker.waypoint)] - walker.position;
                if (d.x * d.x + d.z * d.z >= kPick * kPick)
                    break;
                ++walker.waypoint;
            }
            P3 a = walker.path[static_cast<size_t>(walker.waypoint - 1)], b = walker.path[static_cast<size_t>(walker.waypoint)];
            // Separation can lift a walker, since its overlap push has a y part. Both ends take
            // the walker's height so that the segment and the distance to it are measured on the
            // ground plane.
            a.y = b.y = walker.position.y;
            const P3 ab = b - a;
            const float segment = Length(ab);
            P3 target = a;
            // Two equal path points would make both divisions below divide by zero; the target
            // then stays at the segment's start.
            if (segment > 0.0f)
            {
                const float c = std::clamp(Dot(walker.position - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
                // Distance off the path shortens the look-ahead. On the segment from z = -1 to z =
                // 1 at x = -5.5, a walker at (-5.0, -0.5) has c = 0.25 and look = 1.5 - 0.5 = 1.0;
                // the target fraction is 0.25 + 1.0 / 2 = 0.75, which is z = 0.5.
                const float look = std::clamp(kLook - Length(a + ab * c - walker.position), 0.0f, kLook);
                target = a + ab * std::clamp(c + look / segment, 0.0f, 1.0f);
            }
            P3 toward = target - walker.position;
            toward.y = 0.0f;
            const float length = Length(toward);
            walker.desired = {};
            // Within kEnd of the target on the last segment the walker wants no velocity. The test
            // for a positive length guards the divisions by it below.
            if (!(walker.waypoint == last && length <= kEnd) && length > 0.0f)
            {
                const float slowdown = std::clamp(length / kSlow, 0.0f, 1.0f);
                // Uses the heading from the previous loop, so forward may be replaced only after
                // desired is computed. A walker facing away gets a dot product of -1, raised to
                // 0.05, and still creeps forward.
                const float facing = std::max(Dot(walker.forward, toward * (1.0f / length)), kMinScale);
                walker.desired = walker.forward * (slowdown * kSpeed * facing);
                walker.forward = toward * (1.0f / length);
            }
        }
        // A second pass, so every desired velocity is ready before anyone moves. Positions change
        // in place: later walkers separate from the already moved positions of earlier ones.
        for (PlainWalker& walker : walkers)
        {
            P3 sum{};
            for (const PlainWalker& other : walkers)
            {
                if (&other == &walker)
                    continue;
                const P3 apart = walker.position - other.position;
                const float squared = Dot(apart, apart);
                if (squared > 2.0f)
                    continue;
                // The fixed push also covers two walkers on the same spot, where the other
                // branches would divide by zero. Below 0.5 the push has a constant length of 1.5;
                // beyond that it fades, so neighbours 0.9 apart push with 0.9 / 0.81, about 1.11.
                if (squared < 0.1f)
                    sum = sum + P3{1.0f, 1.0f, 1.0f};
                else if (squared < 0.5f)
                    sum = sum + apart * (1.5f / std::sqrt(squared));
                else
                    sum = sum + apart * (1.0f / squared);
            }
            // Half new velocity, half last. With a steady desired speed of 0.45 and no neighbours,
            // it goes 1.125, 1.6875 and on towards 2.25.
            const P3 blended = (walker.desired * 5.0f + sum) * 0.5f + walker.last * 0.5f;
            walker.last = blended;
            walker.position = walker.position + blended * kDt;
        }
        // Tells the compiler that the walkers' memory may be read and changed here, so it cannot
        // drop or merge the loops whose results are otherwise unused.
        asm volatile("" : : "g"(walkers.data()) : "memory");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One loop moves all the walkers once, so this is nanoseconds per frame for the whole group,
    // the same unit as the arena's figures.
    return seconds * 1e9 / kLoops;
}
} // namespace

using ArenaBench::Fastest;

int main(int argc, char** argv)
{
    s_Frames = ArenaBench::ReadFrames(argc, argv, s_Frames);
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-enemies");
    if (!ArenaBench::ContentBuilt(bundle))
        return 1;
    const int counts[] = {15, 150};
    std::vector<double> empty;
    std::vector<double> frames[2], logic[2], plain[2];
    for (int repeat = 0; repeat < kRepeats; ++repeat)
    {
        empty.push_back(FrameCost(bundle.GetPath(), 0).m_Frame);
        if (empty.back() < 0.0)
            return 1;
        for (int at = 0; at < 2; ++at)
        {
            const Costs costs = FrameCost(bundle.GetPath(), counts[at]);
            // Testing the frame cost alone is enough, because FrameCost returns either both costs
            // or neither.
            if (costs.m_Frame < 0.0)
                return 1;
            frames[at].push_back(costs.m_Frame);
            logic[at].push_back(costs.m_Logic);
            plain[at].push_back(PlainLoopCost(counts[at]));
        }
    }
    const double emptyFrame = Fastest(empty);
    std::printf("EnemyFrame/Empty          %12.1f ns a frame (lower quartile of %d frames, fastest of %d runs)\n",
                emptyFrame, s_Frames, kRepeats);
    for (int at = 0; at < 2; ++at)
    {
        // The share is the fastest run with walkers less the fastest empty run, which may come
        // from different rounds. It holds everything the walkers add to a frame, not just the two
        // steps timed as logic.
        std::printf("EnemyFrame/%dWalkers    %12.1f ns a frame, the walkers' share %.1f ns\n", counts[at],
                    Fastest(frames[at]), Fastest(frames[at]) - emptyFrame);
        std::printf("EnemyLogic/%dWalkers    %12.1f ns a frame (behaviour and physics steps only)\n", counts[at],
                    Fastest(logic[at]));
        std::printf("EnemyLogic/%dPlainLoop  %12.1f ns a frame\n", counts[at], Fastest(plain[at]));
    }
    std::printf("\nTime per case as a multiple of its reference (lower is better):\n");
    for (int at = 0; at < 2; ++at)
    {
        std::printf("  EnemyLogic/%dWalkers %10.1f x %dPlainLoop\n", counts[at], Fastest(logic[at]) / Fastest(plain[at]),
                    counts[at]);
        std::printf("  EnemyFrame/%dShare   %10.1f x %dPlainLoop\n", counts[at],
                    (Fastest(frames[at]) - emptyFrame) / Fastest(plain[at]), counts[at]);
    }
    return 0;
}
