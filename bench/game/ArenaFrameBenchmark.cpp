// bench_game_arena: one whole frame of the headless arena with the player
// and the input controller walking under keyboard input (no enemies),
// against the same frame without them (the empty frame), and the player's
// and controller's share of it against a plain loop doing the same vector
// arithmetic on C++ structs, all in this binary. Each arena run is a child
// process with its own engine; it times each frame on the steady clock and
// hands its lower quartile back through its trace.
//
//   build/default/bench/game/bench_game_arena [frames]

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GameArena.h"
#include "bench/game/ArenaBenchMain.h"
#include "bench/game/PlainPlayerFrame.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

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

constexpr int kRepeats = 9;
int s_Frames = 3000;

// The registry object with its flow controller; with `player`, one
// spawned character and the input controller.
void MakeArenaCore(Game::Testing::FakeServices& fakes, bool player)
{
    fakes.m_Progression.m_CharactersToSpawn = player ? 1 : 0;
    if (player)
        NuvraEngine::GameObject::New(NewString("Input"))->AddComponent<Game::InputController>();
    NuvraEngine::GameObject* core = NuvraEngine::GameObject::New(NewString(Game::Names::kRegistryObject));
    core->AddComponent<Game::AchievementManager>();
    Game::DevConsole* console = core->AddComponent<Game::DevConsole>();
    console->TimeScale = 1.0f;
    Game::EntityRegistry* registry = core->AddComponent<Game::EntityRegistry>();
    registry->playerSpawnerObject = core;
    if (!NuvraEngine::Object::op_Implicit(NuvraEngine::GameObject::Find(NewString(Game::Names::kNamedObjectRoot))))
        NuvraEngine::GameObject::New(NewString(Game::Names::kNamedObjectRoot));
    core->AddComponent<Game::PersistentRoot>();
    core->AddComponent<Game::GameFlowController>();
}

// The keys of a square walk, a second each side: the input manager's key
// axes carry them to the controller.
void FeedKeys(GameArena& arena, int frame)
{
    static const char* const kKeys[] = {"right", "up", "left", "down"};
    if (frame % 60 != 0)
        return;
    const int side = (frame / 60) % 4;
    const std::string up = std::string(R"({"frame": 0, "event": "key", "key": ")") + kKeys[(side + 3) % 4] +
                           R"(", "down": false})";
    const std::string down = std::string(R"({"frame": 0, "event": "key", "key": ")") + kKeys[side] +
                             R"(", "down": true})";
    for (const std::string& line : {up, down})
        for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
            arena.Feed(event);
}

void TimeFrames(GameArena& arena, bool player)
{
    Game::Testing::FakeServices fakes;
    MakeArenaCore(fakes, player);
    if (player)
        Game::EntityRegistry::get_Instance()->GetPlayer()->moveSpeed = 6.0f;
    // Past the start-up frames and the player's entry frame.
    arena.StepFrames(10);
    // Keyboard play is the pointer mode (the console's developer switch).
    if (player)
        Game::InputController::get_Instance()->pointerMode = true;
    // Each frame timed alone; the run's figure is the lower quartile, which
    // frames a busy machine interrupted do not reach.
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(s_Frames));
    for (int frame = 0; frame < s_Frames; ++frame)
    {
        FeedKeys(arena, frame);
        const auto start = std::chrono::steady_clock::now();
        arena.StepFrames(1);
        frames.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    char line[64];
    std::snprintf(line, sizeof line, "ns %.1f", frames[frames.size() / 4]);
    Game::Testing::GetGameTrace().Record(line);
    // A player that did not walk would make the share meaningless.
    if (player)
        arena.Expect(Game::EntityRegistry::get_Instance()->GetPlayer()->get_Velocity().get_magnitude() > 1.0f,
                     "the player walks under the keys");
}

void EmptyFrames(GameArena& arena)
{
    TimeFrames(arena, false);
}

void PlayerFrames(GameArena& arena)
{
    TimeFrames(arena, true);
}

// Nanoseconds a frame from a run's trace; negative when the run failed.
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

// The same frames' arithmetic on plain structs, with the body's position.
double PlainLoopCost()
{
    constexpr int kTicks = 20000000;
    Game::Bench::PlainPlayerFrame frame(0.99f);
    Game::Bench::Plain position;
    const auto start = std::chrono::steady_clock::now();
    for (int tick = 0; tick < kTicks; ++tick)
    {
        const Game::Bench::Plain& velocity = frame.Step(1.0f, (tick / 60) % 4);
        position = {position.x + velocity.x * Game::Bench::PlainPlayerFrame::kFrame, 0.1f,
                    position.z + velocity.z * Game::Bench::PlainPlayerFrame::kFrame};
        asm volatile("" : : "g"(&position) : "memory");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e9 / kTicks;
}
} // namespace

using ArenaBench::Fastest;

int main(int argc, char** argv)
{
    s_Frames = ArenaBench::ReadFrames(argc, argv, s_Frames);
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-arena");
    if (!ArenaBench::ContentBuilt(bundle))
        return 1;
    std::vector<double> empty, player, plain;
    for (int repeat = 0; repeat < kRepeats; ++repeat)
    {
        empty.push_back(FrameCost(bundle.GetPath(), &EmptyFrames));
        player.push_back(FrameCost(bundle.GetPath(), &PlayerFrames));
        plain.push_back(PlainLoopCost());
        if (empty.back() < 0.0 || player.back() < 0.0)
            return 1;
    }
    const double emptyFrame = Fastest(empty);
    const double playerFrame = Fastest(player);
    const double share = playerFrame - emptyFrame;
    const double reference = Fastest(plain);
    std::printf("ArenaFrame/Empty       %10.1f ns a frame (lower quartile of %d frames, fastest of %d runs)\n",
                emptyFrame, s_Frames, kRepeats);
    std::printf("ArenaFrame/Player      %10.1f ns a frame\n", playerFrame);
    std::printf("ArenaFrame/PlayerShare %10.1f ns a frame (player and input controller)\n", share);
    std::printf("ArenaFrame/PlainLoop   %10.1f ns a frame\n", reference);
    std::printf("\nTime per case as a multiple of its reference (lower is better):\n");
    std::printf("  ArenaFrame/PlayerShare %10.1f x PlainLoop (the empty frame: %.1f x PlainLoop)\n",
                share / reference, emptyFrame / reference);
    return 0;
}
