// The game core's small pieces: the particle clock's step by mode, pause
// and console speed; the idle player's choice of variations; the device
// token delivered once; the pairs' text.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Debug/DebugOverlay.h"
#include "Game/Core/Support/NotificationRegistrar.h"
#include "Game/Core/Support/ParticleClock.h"
#include "Game/Core/Support/RandomIdlePlayer.h"
#include "Game/Core/Support/SmallRecords.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

class SupportTests : public CoreArenaTest
{
};

void ParticleSteps(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 0;
    MakeCore({.m_PersistentRoot = true});
    arena.StepFrames(2);
    ParticleClock* clock = GameObject::New(NewString("Effects"))->AddComponent<ParticleClock>();
    DevConsole* console = DevConsole::get_Instance();
    // Each row: clock mode, console speed, game time scale.
    const struct
    {
        int32_t m_Mode;
        float m_Console;
        float m_Game;
    } rows[] = {{0, 0.0f, 1.0f}, {0, 1.0f, 0.0f}, {1, 1.0f, 0.5f}, {2, 0.0f, 0.5f}};
    for (const auto& row : rows)
    {
        clock->clockMode = row.m_Mode;
        console->TimeScale = row.m_Console;
        NuvraEngine::Time::set_timeScale(row.m_Game);
        arena.StepFrames(1);
        // Measured against a sixtieth of a second.
        Trace("mode %d console %g game %g: step x60 = %.3f", row.m_Mode, static_cast<double>(row.m_Console),
              static_cast<double>(row.m_Game), static_cast<double>(clock->FrameStep() * 60.0f));
    }
}

TEST_F(SupportTests, TheParticleClockRunsOnConsoleTimeThroughPausesAndOnGameTimeWithoutAPlayer)
{
    const ArenaRun run = Run(&ParticleSteps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "3 mode 0 console 0 game 1: step x60 = 0.000",
        "4 mode 0 console 1 game 0: step x60 = 1.000",
        "5 mode 1 console 1 game 0.5: step x60 = 0.500",
        "6 mode 2 console 0 game 0.5: step x60 = 0.500",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

std::vector<std::string> s_Clips;
bool s_HasAnimation = true;
RandomIdlePlayer* s_Idle = nullptr;

void IdleVariations(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Animation.m_Clips = s_Clips;
    fakes.m_Animation.m_HasComponent = s_HasAnimation;
    NuvraEngine::Random::set_seed(5);
    GameObject* model = GameObject::New(NewString("Model"));
    s_Idle = model->AddComponent<RandomIdlePlayer>();
    arena.StepFrames(1);
    Trace("component %d", static_cast<bool>(Obj<RandomIdlePlayer>(s_Idle)));
    // Each further frame is made a change frame.
    for (int change = 0; change < 24 && Obj<RandomIdlePlayer>(s_Idle); ++change)
    {
        s_Idle->nextChangeTime = 0.0f;
        arena.StepFrames(1);
    }
    std::string calls;
    for (const std::string& call : fakes.m_Animation.m_Calls)
        calls += (calls.empty() ? "" : ", ") + call;
    Trace("%s", calls.c_str());
}

TEST_F(SupportTests, TheIdlePlayerAlternatesTwoVariationsAndPlaysTheFirstInTheFirstFrame)
{
    s_Clips = {"idle", "idleWave", "walk", "idleStretch"};
    s_HasAnimation = true;
    const ArenaRun run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u);
    EXPECT_EQ(run.m_Trace[0], "1 component 1");
    // Start: layers and the idle; frame 0 already fades into a variation
    // (the pick 0 equals the last index 0, so it is bumped to 1); then the
    // two alternate.
    std::string expected = "25 layer idle 0, play idle 0, layer idleWave 1, layer idleStretch 1, fade idleStretch 0.3 0";
    for (int change = 0; change < 24; ++change)
        expected += change % 2 == 0 ? ", fade idleWave 0.3 0" : ", fade idleStretch 0.3 0";
    EXPECT_EQ(run.m_Trace[1], expected);
}

TEST_F(SupportTests, WithThreeVariationsTheLastIsReachedOnlyThroughTheBump)
{
    s_Clips = {"idle", "idleA", "idleB", "idleC"};
    s_HasAnimation = true;
    const ArenaRun run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u);
    std::vector<std::string> fades;
    const std::string& calls = run.m_Trace[1];
    for (size_t at = calls.find("fade "); at != std::string::npos; at = calls.find("fade ", at + 1))
        fades.push_back(calls.substr(at + 5, calls.find(' ', at + 5) - at - 5));
    ASSERT_EQ(fades.size(), 25u);
    int lastSeen = 0;
    for (size_t index = 0; index < fades.size(); ++index)
    {
        // Never the one before; C only right after B (the pick 1 bumped).
        if (index > 0)
        {
            EXPECT_NE(fades[index], fades[index - 1]) << index;
        }
        if (fades[index] == "idleC")
        {
            ++lastSeen;
            EXPECT_EQ(index > 0 ? fades[index - 1] : std::string("idleA"), "idleB") << index;
        }
    }
    EXPECT_GT(lastSeen, 0) << calls;
}

TEST_F(SupportTests, WithoutVariationsOrAnimationTheComponentGoesAndTheIdleKeepsPlaying)
{
    s_Clips = {"idle", "walk"};
    s_HasAnimation = true;
    ArenaRun run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"1 component 0", "1 layer idle 0, play idle 0"}));
    s_HasAnimation = false;
    run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"1 component 0", "1 "}));
}

void LateToken(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    // The overlay's capture shows the plain log lines.
    DebugOverlay* overlay = GameObject::Find(NewString("Game Manager"))->AddComponent<DebugOverlay>();
    fakes.m_Notifications.m_Token = {0x0A, 0xFF};
    fakes.m_Notifications.m_TokenAfterFrames = 3;
    GameObject::New(NewString("Registrar"))->AddComponent<NotificationRegistrar>();
    arena.StepFrames(8);
    // A second registrar in the same process delivers nothing again.
    GameObject::New(NewString("Registrar 2"))->AddComponent<NotificationRegistrar>();
    arena.StepFrames(3);
    for (const std::string& registration : fakes.m_Notifications.m_Registrations)
        Trace("registered %s", registration.c_str());
    for (int32_t index = 0; index < overlay->LogLines->GetCount(); ++index)
        Trace("line %s", Utf8((*overlay->LogLines)[index]->message).c_str());
}

TEST_F(SupportTests, ALateTokenIsDeliveredOnceAndLoggedAsHexPairs)
{
    const ArenaRun run = Run(&LateToken);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"11 registered 7 remote", "11 registered 7 remote",
                                               "11 line Device token: 0A-FF"};
    EXPECT_EQ(run.m_Trace, expected);
}

void PairTexts(GameArena&)
{
    FloatPair floats{1.5f, -2.0f};
    IntPair ints{3, -4};
    Trace("%s %s", Utf8(floats.ToString()).c_str(), Utf8(ints.ToString()).c_str());
    HintDisplay* hint = Nuvra::Vorpex::New<HintDisplay>();
    Trace("hint %d %d %g %g", hint->textIndex, hint->fontSize, static_cast<double>(hint->textColour.a),
          static_cast<double>(hint->scaleTo.y));
}

TEST_F(SupportTests, PairsFormatBothMembersAndTheHintStartsWithItsDefaults)
{
    const ArenaRun run = Run(&PairTexts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"0 (1.5, -2) (3, -4)", "0 hint 0 50 1 1"}));
}
} // namespace
} // namespace Game::Testing
