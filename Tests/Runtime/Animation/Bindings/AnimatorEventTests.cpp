// Animation events of an Animator's clips, fired into a script component
// of its game object: once per pass of the event's time, on the main
// thread, as an animator fires them, with the firing state's record. And
// the state machine behaviours of a state, told of its entry, updates and
// exit, then of the root motion, by the animator's passes.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
class AnimatorEventProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimatorEventProbe, NuvraEngine::ScriptBehaviour)
public:
    void Hit(NuvraEngine::AnimationEvent* event)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "hit animator=%d state=%d main=%d", int(event->get_firedByAnimator()),
                      event->get_animatorStateInfo().m_ShortNameHash, int(IsMainThread()));
        ScriptingTests::Record(line);
    }
};

// Records the four hooks the update pass sends.
class StateHookProbe : public NuvraEngine::StateMachineBehaviour
{
    VORPEX_CLASS(StateHookProbe, NuvraEngine::StateMachineBehaviour)
public:
    using Info = NuvraEngine::AnimatorStateInfo;
    void OnStateEnter(NuvraEngine::Animator*, Info, int32_t) override { ScriptingTests::Record("enter"); }
    void OnStateUpdate(NuvraEngine::Animator*, Info, int32_t) override { ScriptingTests::Record("update"); }
    void OnStateExit(NuvraEngine::Animator*, Info, int32_t) override { ScriptingTests::Record("exit"); }
    void OnStateMove(NuvraEngine::Animator*, Info, int32_t) override { ScriptingTests::Record("move"); }
};
} // namespace Nuvra::Testing

namespace
{
using ProbeHook = void (Nuvra::Testing::StateHookProbe::*)(NuvraEngine::Animator*, NuvraEngine::AnimatorStateInfo,
                                                           int32_t);
} // namespace

VORPEX_BEGIN_CLASS(Nuvra::Testing::StateHookProbe, "AnimationTests", "StateHookProbe",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<ProbeHook>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateUpdate", static_cast<ProbeHook>(&Self::OnStateUpdate), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateExit", static_cast<ProbeHook>(&Self::OnStateExit), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMove", static_cast<ProbeHook>(&Self::OnStateMove), kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Nuvra::Testing::AnimatorEventProbe, "AnimationTests", "AnimatorEventProbe",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Hit)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using Lines = std::vector<std::string>;

class AnimatorEvents : public ScriptingTests::ScriptFrameTest, public AnimatedCharacterParts
{
protected:
    static void SetUpTestSuite() { RegisterAnimatorMessages(); }
    static void TearDownTestSuite() { RestoreMessageTable(); }
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        BuildScriptingClassTables();
        AddScript(AnimatorEventProbe::VorpexClass());
        m_GameObject->SetActive(true);
    }
    void TearDown() override
    {
        ReleaseCharacter();
        ScriptFrameTest::TearDown();
    }
};

TEST_F(AnimatorEvents, TheAttackEventFiresOncePerAttackOnTheMainThread)
{
    // The attack clip (0.5 s) carries "Hit" at 0.25 s.
    MakeCharacter(false, m_GameObject);
    m_Controller = MakeController();
    AnimationEvent hit;
    hit.time = 0.25f;
    hit.functionName = "Hit";
    m_Clips[2]->GetEvents().push_back(hit);
    m_Animator->SetController(m_Controller);

    const std::string expected =
        "setup hit animator=1 state=" + std::to_string(AnimatorStringToHash("Attack")) + " main=1";
    for (int attack = 0; attack < 2; ++attack)
    {
        SCOPED_TRACE(attack);
        ScriptingTests::Events().clear();
        ASSERT_EQ(m_Animator->SetTrigger(AnimatorStringToHash("Attack")), kParameterDone);
        // Well past the attack's end, in small steps.
        for (int frame = 0; frame < 12; ++frame)
            m_Animator->Update(0.0625f);
        EXPECT_EQ(ScriptingTests::Events(), (Lines{expected}));
    }
}

TEST_F(AnimatorEvents, BehavioursOfAStateHearItsEntryUpdatesExitAndMoves)
{
    MakeCharacter(false, m_GameObject);
    m_Controller = MakeController();
    // One behaviour asset on the attack state (full path: its name + 2),
    // held, as loaded assets are, away from the animator's game object.
    GameObject* assets = CreateGameObject("Behaviours", "Transform", nullptr);
    m_Extra.push_back(assets);
    ScriptBehaviour* probe = AddScript(StateHookProbe::VorpexClass(), assets);
    probe->SetEnabled(false);
    probe->SetIsPersistent(true);
    probe->SetEnabled(true);
    m_Controller->GetStateMachineBehaviourList().push_back(PPtr<ScriptBehaviour>::FromInstanceID(probe->GetInstanceID()));
    StateMachineBehaviourVectorDescription& description = m_Controller->GetDescription();
    description.m_StateMachineBehaviourIndices.push_back(0);
    description.m_StateMachineBehaviourRanges.insert(
        {StateKey{uint32_t(AnimatorStringToHash("Attack")) + 2, 0}, StateRange{0, 1}});
    m_Animator->SetController(m_Controller);

    m_Animator->Update(0.0625f);
    ScriptingTests::Events().clear();
    ASSERT_EQ(m_Animator->SetTrigger(AnimatorStringToHash("Attack")), kParameterDone);
    std::vector<Lines> frames;
    for (int frame = 0; frame < 12; ++frame)
    {
        ScriptingTests::Events().clear();
        m_Animator->Update(0.0625f);
        frames.push_back(ScriptingTests::Events());
    }
    // Entered once, then updates; each frame's move after its other hooks;
    // left once, and nothing after the state is gone.
    int enters = 0, exits = 0;
    bool gone = false;
    for (const Lines& frame : frames)
    {
        for (size_t i = 0; i < frame.size(); ++i)
        {
            EXPECT_FALSE(gone) << frame[i];
            if (frame[i] == "setup move")
            {
                EXPECT_EQ(i + 1, frame.size()) << "move comes last";
            }
            enters += frame[i] == "setup enter" ? 1 : 0;
            exits += frame[i] == "setup exit" ? 1 : 0;
        }
        gone = gone || exits > 0;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], (Lines{"setup enter", "setup update", "setup move"}));
    EXPECT_EQ(frames[1], (Lines{"setup update", "setup move"}));
}
} // namespace
} // namespace Nuvra::Testing
