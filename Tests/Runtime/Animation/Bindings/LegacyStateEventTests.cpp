// Clip events fired by a legacy AnimationState as it advances, into a
// script component: a handler that moves the time ends the advance's
// events and the next advance resyncs from the new time; a handler that
// reverses the speed moves the time onto its event; a loop's wrap fires
// the events past the stop and then those from the start; a once clip
// fires an event lying exactly at its stop; a handler that replaces the
// very state firing through its component's AddClip.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
Nuvra::AnimationState* Sender(NuvraEngine::AnimationEvent* event)
{
    return static_cast<Nuvra::AnimationState*>(event->get_animationState()->m_NativeHandle);
}

// The clip a Replace handler puts in place of the one playing.
AnimationClip* g_Replacement = nullptr;

void RecordEvent(const char* what, NuvraEngine::AnimationEvent* event)
{
    char line[64];
    std::snprintf(line, sizeof(line), "%s %.1f", what, static_cast<double>(event->get_time()));
    ScriptingTests::Record(line);
}
} // namespace

class LegacyEventProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LegacyEventProbe, NuvraEngine::ScriptBehaviour)
public:
    void Mark(NuvraEngine::AnimationEvent* event) { RecordEvent("mark", event); }
    void Rewind(NuvraEngine::AnimationEvent* event)
    {
        RecordEvent("rewind", event);
        Sender(event)->SetTime(0.1);
    }
    void Reverse(NuvraEngine::AnimationEvent* event)
    {
        RecordEvent("reverse", event);
        Sender(event)->SetSpeed(-1.0f);
    }
    void Replace(NuvraEngine::AnimationEvent* event)
    {
        RecordEvent("replace", event);
        auto* gameObject = static_cast<::Nuvra::GameObject*>(get_gameObject()->m_NativeObject);
        gameObject->QueryComponent<::Nuvra::Animation>()->AddClip(g_Replacement, "Clip");
    }
};
} // namespace Nuvra::Testing

VORPEX_BEGIN_CLASS(Nuvra::Testing::LegacyEventProbe, "AnimationTests", "LegacyEventProbe",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Mark)
    VORPEX_METHOD(Rewind)
    VORPEX_METHOD(Reverse)
    VORPEX_METHOD(Replace)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::Events;
using Lines = std::vector<std::string>;

class LegacyStateEvents : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        BuildScriptingClassTables();
        AddScript(LegacyEventProbe::VorpexClass());
        m_GameObject->SetActive(true);
        Events().clear();
    }
    void TearDown() override
    {
        m_State.Cleanup();
        if (m_Clip != nullptr)
            DestroySingleObject(m_Clip);
        if (g_Replacement != nullptr)
            DestroySingleObject(g_Replacement);
        g_Replacement = nullptr;
        ScriptFrameTest::TearDown();
    }

    static AnimationClip* NewClip()
    {
        return static_cast<AnimationClip*>(
            ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // A 0..1 clip with the (time, function) events, played by m_State.
    void Play(int32_t wrapMode, std::initializer_list<std::pair<float, const char*>> events)
    {
        m_Clip = static_cast<AnimationClip*>(
            ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        m_Clip->SetLegacy(true);
        Vector3Curve curve;
        curve.curve.AddKey(KeyframeVec3(0.0f, Vector3f(0, 0, 0)));
        curve.curve.AddKey(KeyframeVec3(1.0f, Vector3f(1, 0, 0)));
        m_Clip->GetPositionCurves().push_back(curve);
        for (const auto& [time, function] : events)
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = function;
            m_Clip->GetEvents().push_back(event);
        }
        m_Clip->SetName("Clip");
        m_Clip->ClipWasModified(true);
        m_State.Init("Clip", m_Clip, wrapMode, false, 0.0);
        m_State.SetEnabled(true);
        m_State.SetWeightImmediate(1.0f, false);
        m_Global = m_State.GetLastGlobalTime();
    }
    Lines Advance(double dt)
    {
        Events().clear();
        m_Global += dt;
        m_State.UpdateTime(*m_GameObject->QueryTransform(), m_Global);
        return Events();
    }

    AnimationClip* m_Clip = nullptr;
    AnimationState m_State;
    double m_Global = 0.0;
};

TEST_F(LegacyStateEvents, AHandlerThatSetsTheTimeEndsTheAdvanceAndTheNextOneResyncs)
{
    Play(AnimationState::kWrapLoop, {{0.2f, "Mark"}, {0.4f, "Rewind"}, {0.6f, "Mark"}});
    EXPECT_EQ(Advance(0.7), (Lines{"setup mark 0.2", "setup rewind 0.4"}));
    EXPECT_FLOAT_EQ(m_State.GetWrappedTime(), 0.1f);
    EXPECT_EQ(Advance(0.2), (Lines{"setup mark 0.2"}));
}

TEST_F(LegacyStateEvents, ReversingAtAnEventPutsTheTimeOnItAndPlaysBackFromThere)
{
    Play(AnimationState::kWrapDefault, {{0.3f, "Mark"}, {0.5f, "Reverse"}, {0.7f, "Mark"}});
    EXPECT_EQ(Advance(0.6), (Lines{"setup mark 0.3", "setup reverse 0.5"}));
    EXPECT_FLOAT_EQ(m_State.GetWrappedTime(), 0.5f);
    EXPECT_DOUBLE_EQ(m_State.GetTime(), 0.5);
    // Backwards: the events before 0.5, not 0.5 itself.
    EXPECT_EQ(Advance(0.4), (Lines{"setup mark 0.3"}));
}

TEST_F(LegacyStateEvents, LoopingPastTheStopFiresTheRestThenTheStart)
{
    Play(AnimationState::kWrapLoop, {{0.0f, "Mark"}, {0.9f, "Mark"}});
    m_State.SetTime(0.8);
    EXPECT_EQ(Advance(0.3), (Lines{"setup mark 0.9", "setup mark 0.0"}));
    EXPECT_NEAR(m_State.GetWrappedTime(), 0.1f, 1e-5f);
}

TEST_F(LegacyStateEvents, OnceFiresAnEventAtItsStopWhenPassingIt)
{
    Play(AnimationState::kWrapOnce, {{0.5f, "Mark"}, {1.0f, "Mark"}});
    EXPECT_EQ(Advance(0.6), (Lines{"setup mark 0.5"}));
    EXPECT_EQ(Advance(0.6), (Lines{"setup mark 1.0"}));
}

// An index kept from before a jump must not fire events behind the time:
// after the time is set past every event, nothing fires until a wrap.
TEST_F(LegacyStateEvents, NoEventAheadFiresNothingBehindTheTime)
{
    Play(AnimationState::kWrapLoop, {{0.2f, "Mark"}, {0.5f, "Mark"}});
    EXPECT_EQ(Advance(0.3), (Lines{"setup mark 0.2"}));
    m_State.SetTime(0.8);
    EXPECT_EQ(Advance(0.1), (Lines{}));
    // Past the stop to 0.1, then on to 0.3 past the first event.
    EXPECT_EQ(Advance(0.2), (Lines{}));
    EXPECT_EQ(Advance(0.2), (Lines{"setup mark 0.2"}));
}

// The state whose event is being handled is replaced by its component: it
// is stopped and goes in the walk that ran it, never used after deletion,
// and the new state plays the replacement.
TEST_F(LegacyStateEvents, AHandlerReplacingTheFiringStateThroughAddClip)
{
    Play(AnimationState::kWrapLoop, {{0.5f, "Replace"}});
    m_State.Cleanup();
    g_Replacement = NewClip();
    g_Replacement->SetLegacy(true);
    g_Replacement->SetName("Clip");
    auto* animation =
        static_cast<Animation*>(m_GameObject->AddComponent(ClassIDs::Animation, nullptr, nullptr));
    ASSERT_NE(animation, nullptr);
    animation->AddClip(m_Clip, "Clip");
    animation->Play("Clip", Animation::kPlayStopSameLayer);
    const double start = animation->GetState("Clip")->GetLastGlobalTime();
    animation->UpdateAnimation(start + 0.25);
    Events().clear();
    animation->UpdateAnimation(start + 0.75);
    EXPECT_EQ(Events(), (Lines{"setup replace 0.5"}));
    ASSERT_EQ(animation->GetStates().size(), 1u);
    EXPECT_EQ(animation->GetState("Clip")->GetClip(), g_Replacement);
    EXPECT_FALSE(animation->GetState("Clip")->IsEnabled());
    animation->UpdateAnimation(start + 1.75);
    EXPECT_EQ(animation->GetStates().size(), 1u);
}
} // namespace
} // namespace Nuvra::Testing
