// The camera shake sampler on its own, frame by frame: due at once and only
// once per tick, ticking on unscaled time through a paused time scale, a
// zero sample rate that ticks only at the start, and the end marker once
// the profile's duration has passed, whatever the accumulator holds.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/World/Camera/CamShake.h"

#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
ShakeProfile* MakeProfile(int32_t rate, float duration)
{
    ShakeProfile* profile = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    profile->frequency = rate;
    profile->startAmplitude = profile->endAmplitude = 1.0f;
    profile->duration = duration;
    return profile;
}

// One character a frame: 'x' when the shake came due after its sample.
std::string DuePattern(GameArena& arena, CamShake* shake, int frames)
{
    std::string pattern;
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        shake->Sample();
        pattern += shake->IsDue() ? 'x' : '.';
    }
    return pattern;
}

void Ticks(GameArena& arena)
{
    arena.StepFrames(1);
    // 20 offsets a second at 60 frames a second, the game time paused.
    NuvraEngine::Time::set_timeScale(0.0f);
    CamShake* shake = CamShake::Make(MakeProfile(20, 10.0f));
    const bool first = shake->IsDue();
    Trace("due at once %d, again in the same frame %d", first, shake->IsDue());
    Trace("rate 20, paused: %s", DuePattern(arena, shake, 12).c_str());
    NuvraEngine::Time::set_timeScale(1.0f);

    // A zero rate: the interval is infinite, due only at the first check.
    CamShake* still = CamShake::Make(MakeProfile(0, 10.0f));
    const bool once = still->IsDue();
    Trace("rate 0: first %d, then %s", once, DuePattern(arena, still, 12).c_str());

    // Past the duration the sample is the end marker, even with a full
    // accumulator.
    CamShake* brief = CamShake::Make(MakeProfile(20, 0.1f));
    arena.StepFrames(3);
    const float during = brief->Sample();
    arena.StepFrames(6);
    brief->accumulator = 100.0f;
    Trace("during %.1f, after %.1f", during, brief->Sample());
}

TEST_F(CoreArenaTest, AShakeTicksAtItsSampleRateOnUnscaledTimeAndEndsAfterItsDuration)
{
    const ArenaRun run = Run(&Ticks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 due at once 1, again in the same frame 0",
                                               "13 rate 20, paused: ..x..x..x..x",
                                               "25 rate 0: first 1, then ............",
                                               "34 during 1.0, after -1.0"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
