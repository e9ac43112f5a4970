// The player's per-frame arithmetic under keyboard input: the time-scale
// step, both key axes, the movement vector, the stick aim and the
// movement step, as the player and the input controller run them each
// frame, against a plain loop doing the same vector arithmetic inline on
// C++ structs, in the same binary.

#include "Game/Player/Character/MovementStep.h"
#include "Game/Player/Character/TimeScaleStep.h"
#include "Game/Player/Input/KeyAxisSmoother.h"
#include "Game/Player/Input/StickAim.h"
#include "bench/game/PlainPlayerFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
constexpr float kFrame = 1.0f / 60.0f;

// Keys held in a square walk: right, up, left, down, a second each.
bool Held(int frame, int side)
{
    return (frame / 60) % 4 == side;
}

void Frame_Player(benchmark::State& state)
{
    Game::TimeScaleState time;
    Game::KeyAxisSmoother horizontal, vertical;
    Game::StickAim aim;
    Game::MovementState movement;
    Game::MovementFrame frame;
    frame.m_MoveSpeed = 6.0f;
    frame.m_DeltaTime = kFrame;
    int tick = 0;
    for (auto _ : state)
    {
        Game::TimeScaleFrame scale;
        scale.m_UnscaledDelta = kFrame;
        scale.m_Target = (tick / 120) % 2 == 0 ? 1.0f : 0.98f;
        Game::StepTimeScale(time, scale);
        horizontal.Update(Held(tick, 0), Held(tick, 2), kFrame, time.m_TimeFactor);
        vertical.Update(Held(tick, 1), Held(tick, 3), kFrame, time.m_TimeFactor);
        Vector3 move = Vector3(1.0f, 0.0f, 1.0f) * vertical.m_Value + Vector3(1.0f, 0.0f, -1.0f) * horizontal.m_Value;
        if (move.get_magnitude() > 1.0f)
            move = move / move.get_magnitude();
        aim.Update(Vector2(0.0f, 0.0f), 0.0f, kFrame);
        frame.m_TimeFactor = time.m_TimeFactor;
        Game::StepMove(movement, frame, move);
        benchmark::DoNotOptimize(movement.m_Velocity);
        ++tick;
    }
}

void Frame_PlainLoop(benchmark::State& state)
{
    Game::Bench::PlainPlayerFrame frame(1.0f);
    int tick = 0;
    for (auto _ : state)
    {
        const float target = (tick / 120) % 2 == 0 ? 1.0f : 0.98f;
        // The keys of Held(): at most one side at a time.
        const int side = (tick / 60) % 4;
        benchmark::DoNotOptimize(frame.Step(target, side));
        ++tick;
    }
}

const bool s_Registered = [] {
    benchmark::RegisterBenchmark("PlayerFrame/Player", &Frame_Player);
    benchmark::RegisterBenchmark("PlayerFrame/PlainLoop", &Frame_PlainLoop);
    return true;
}();
} // namespace
