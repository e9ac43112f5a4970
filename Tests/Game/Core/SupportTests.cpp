// The game core's small pieces: the particle clock's step by mode, pause
// and console speed; the idle player's choice of variations; the device
// token delivered once; the pairs' text.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/Support/NotificationRegistrar.h"
#include "Game/Combat/Util/ParticleClock.h"
#include "Game/Core/Support/RandomIdlePlayer.h"
#include "Game/Core/Support/SmallRecords.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <sstream>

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

constexpr int32_t kLoopWrap = 2;
constexpr float kClipLength = 1.0f;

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

// A legacy clip of one second that loops: a straight move of the object.
Nuvra::AnimationClip* NewLoopingClip(const std::string& name)
{
    auto* clip = static_cast<Nuvra::AnimationClip*>(
        Nuvra::ProduceObject(Nuvra::ClassIDs::AnimationClip, 0, Nuvra::kMemBaseObject, Nuvra::kCreateObjectDefault));
    clip->SetName(name.c_str());
    clip->SetLegacy(true);
    clip->SetWrapMode(kLoopWrap);
    Nuvra::Vector3Curve curve;
    using Key = decltype(curve.curve)::Keyframe;
    curve.curve.AddKey(Key(0.0f, Nuvra::Vector3f(0.0f, 0.0f, 0.0f)));
    curve.curve.AddKey(Key(kClipLength, Nuvra::Vector3f(0.0f, 1.0f, 0.0f)));
    clip->GetPositionCurves().push_back(curve);
    clip->ClipWasModified(true);
    return clip;
}

// Each clip's state in the order the clips were added (the component
// keeps its states sorted by layer): name, layer, and whether it plays
// ("on"), fades in ("in <seconds of the fade>") or is off.
std::string StatesOf(Nuvra::Animation& animation)
{
    std::string text;
    for (const std::string& name : s_Clips)
    {
        const Nuvra::AnimationState& state = *animation.GetState(name.c_str());
        char line[96];
        if (state.IsEnabled() && state.IsFading() && state.GetTargetWeight() == 1.0f)
            std::snprintf(line, sizeof line, "%s %d in %.2f", state.GetName().c_str(), state.GetLayer(),
                          1.0 / static_cast<double>(state.GetFadeSpeed()));
        else
            std::snprintf(line, sizeof line, "%s %d %s", state.GetName().c_str(), state.GetLayer(),
                          state.IsEnabled() && state.GetWeight() == 1.0f ? "on" : "off");
        text += (text.empty() ? "" : ", ") + std::string(line);
    }
    return text;
}

// The state of the variations' layer that fades in, "-" without one.
std::string FadingIn(Nuvra::Animation& animation)
{
    std::string names;
    for (int32_t index = 0; index < animation.GetStateCount(); ++index)
    {
        const Nuvra::AnimationState& state = *animation.GetStateAtIndex(index);
        if (state.GetLayer() == 1 && state.IsEnabled() && state.IsFading() && state.GetTargetWeight() == 1.0f)
            names += (names.empty() ? "" : "+") + std::string(state.GetName().c_str());
    }
    return names.empty() ? "-" : names;
}

// The component sits on a child of the idle player's object.
void IdleVariations(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::Random::set_seed(5);
    GameObject* model = GameObject::New(NewString("Model"));
    GameObject* rig = GameObject::New(NewString("Rig"));
    rig->get_transform()->set_parent(model->get_transform());
    Nuvra::Animation* native = nullptr;
    if (s_HasAnimation)
    {
        NuvraEngine::Animation* animation = rig->AddComponent<NuvraEngine::Animation>();
        native = static_cast<Nuvra::Animation*>(Nuvra::GetCachedNativePointer(animation));
        for (const std::string& name : s_Clips)
        {
            auto* clip = static_cast<NuvraEngine::AnimationClip*>(
                Nuvra::GetOrCreateScriptingWrapper(NewLoopingClip(name)));
            animation->AddClip(clip, NewString(name.c_str()));
        }
    }
    s_Idle = model->AddComponent<RandomIdlePlayer>();
    arena.StepFrames(1);
    Trace("component %d", static_cast<bool>(Obj<RandomIdlePlayer>(s_Idle)));
    if (native == nullptr)
        return;
    Trace("%s", StatesOf(*native).c_str());
    if (Obj<RandomIdlePlayer>(s_Idle))
    {
        // The next change waits the clip's length and a pause of 2 to 8 s.
        const float wait = s_Idle->nextChangeTime - NuvraEngine::Time::get_time();
        Trace("next change within %d", wait >= kClipLength + 2.0f && wait <= kClipLength + 8.0f);
    }
    // Each further frame is made a change frame.
    std::string fades;
    for (int change = 0; change < 24 && Obj<RandomIdlePlayer>(s_Idle); ++change)
    {
        s_Idle->nextChangeTime = 0.0f;
        arena.StepFrames(1);
        fades += (fades.empty() ? "" : ", ") + FadingIn(*native);
    }
    if (!fades.empty())
        Trace("%s", fades.c_str());
    // Without variations nothing fades: a second later the idle still plays.
    arena.StepFrames(60);
    Trace("later: %s", StatesOf(*native).c_str());
}

TEST_F(SupportTests, TheIdlePlayerAlternatesTwoVariationsAndPlaysTheFirstInTheFirstFrame)
{
    s_Clips = {"idle", "idleWave", "walk", "idleStretch"};
    s_HasAnimation = true;
    const ArenaRun run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 5u);
    EXPECT_EQ(run.m_Trace[0], "1 component 1");
    // Start: the idle plays on layer 0, the variations go to layer 1, the
    // walk is left alone; frame 0 already fades into a variation over 0.3 s
    // (the pick 0 equals the last index 0, so it is bumped to 1); then the
    // two alternate.
    EXPECT_EQ(run.m_Trace[1], "1 idle 0 on, idleWave 1 off, walk 0 off, idleStretch 1 in 0.30");
    EXPECT_EQ(run.m_Trace[2], "1 next change within 1");
    std::string expected = "25 ";
    for (int change = 0; change < 24; ++change)
        expected += std::string(change == 0 ? "" : ", ") + (change % 2 == 0 ? "idleWave" : "idleStretch");
    EXPECT_EQ(run.m_Trace[3], expected);
}

TEST_F(SupportTests, WithThreeVariationsTheLastIsReachedOnlyThroughTheBump)
{
    s_Clips = {"idle", "idleA", "idleB", "idleC"};
    s_HasAnimation = true;
    const ArenaRun run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 5u);
    // The first fade is read from the states' line, the rest from the list.
    const std::string& first = run.m_Trace[1];
    const size_t in = first.find(" 1 in ");
    ASSERT_NE(in, std::string::npos) << first;
    std::vector<std::string> fades = {first.substr(first.rfind(", ", in) + 2, in - first.rfind(", ", in) - 2)};
    std::stringstream rest(run.m_Trace[3].substr(run.m_Trace[3].find(' ') + 1));
    for (std::string name; std::getline(rest >> std::ws, name, ',');)
        fades.push_back(name);
    ASSERT_EQ(fades.size(), 25u);
    int lastSeen = 0;
    for (size_t index = 0; index < fades.size(); ++index)
    {
        // Exactly one variation fades in at a time, never the one before;
        // C only right after B (the pick 1 bumped).
        EXPECT_TRUE(fades[index] == "idleA" || fades[index] == "idleB" || fades[index] == "idleC")
            << index << " " << fades[index];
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
    EXPECT_GT(lastSeen, 0) << run.m_Trace[3];
}

TEST_F(SupportTests, WithoutVariationsOrAnimationTheComponentGoesAndTheIdleKeepsPlaying)
{
    s_Clips = {"idle", "walk"};
    s_HasAnimation = true;
    ArenaRun run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace,
              (std::vector<std::string>{"1 component 0", "1 idle 0 on, walk 0 off", "61 later: idle 0 on, walk 0 off"}));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    s_HasAnimation = false;
    run = Run(&IdleVariations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"1 component 0"}));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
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
