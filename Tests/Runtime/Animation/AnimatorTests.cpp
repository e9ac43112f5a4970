// The Animator component over a generic character: binding to its
// controller, the update and pose passes (by hand and from the director's
// phases), parameters and state control, and the stored form.

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Bindings/AnimatorScripting.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
const int32_t kSpeed = AnimatorStringToHash("Speed");
const int32_t kAttack = AnimatorStringToHash("Attack");
const int32_t kGrounded = AnimatorStringToHash("Grounded");
const uint32_t kLocomotionState = uint32_t(AnimatorStringToHash("Locomotion"));
const uint32_t kAttackState = uint32_t(AnimatorStringToHash("Attack"));

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

using AnimatorComponent = AnimatedCharacter;

TEST_F(AnimatorComponent, BindsToItsControllerAndRebindsAfterEachSourceChange)
{
    MakeCharacter();
    // Setting the controller binds and makes the own playable.
    ASSERT_TRUE(m_Animator->IsBound());
    ASSERT_NE(m_Animator->GetControllerPlayable(), nullptr);
    EXPECT_EQ(m_Animator->GetPlayable(), m_Animator->GetControllerPlayable());
    m_Animator->Update(0.25f);
    ExpectNear(HipsPosition(), At(kIdleClip, 0.25f));
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NameHash, kLocomotionState);

    const MessageIdentifier* messages[] = {&kOnDidModifyAnimatorController, &kOnDidModifyMotion,
                                           &kOnDidDeleteMotion, &kOnDidModifyAvatar};
    for (const MessageIdentifier* message : messages)
    {
        SCOPED_TRACE(message->m_Name);
        SendMessageToObject(*m_Animator, *message, MessageData{});
        EXPECT_FALSE(m_Animator->IsBound());
        m_Animator->Update(0.0f);
        EXPECT_TRUE(m_Animator->IsBound());
    }
    // Rebinding restarted the controller; a zero step writes its first pose.
    ExpectNear(HipsPosition(), At(kIdleClip, 0.0f));
}

} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
class AnimatorInTheLoop : public AnimatedCharacter
{
protected:
    // One player-loop frame: the graph's clock, then the two phases.
    void Frame(float delta)
    {
        DirectorGraph* graph = m_Animator->GetGraph();
        ASSERT_NE(graph, nullptr);
        graph->Advance(delta, 1.0f);
        GetDirectorManager()->RunPhase(kDirectorBeforeAnimation);
        GetDirectorManager()->RunPhase(kDirectorAfterAnimation);
    }
};

TEST_F(AnimatorInTheLoop, ParametersDriveTheStatesAndEveryFramesPose)
{
    MakeCharacter();
    // 120 frames of 1/32 s: idle, then half run, an attack at frame 81.
    const float dt = 1.0f / 32.0f;
    int attackFrames = 0;
    int attackEntries = 0;
    float attackLength = 0.0f;
    bool wasAttacking = false;
    for (int frame = 1; frame <= 120; ++frame)
    {
        SCOPED_TRACE(frame);
        const float speed = frame <= 40 ? 0.0f : 0.5f;
        ASSERT_EQ(m_Animator->SetFloat(kSpeed, speed), kParameterDone);
        if (frame == 81)
        {
            ASSERT_EQ(m_Animator->SetTrigger(kAttack), kParameterDone);
        }
        Frame(dt);
        const AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
        const bool attacking = state.m_NameHash == kAttackState;
        attackEntries += attacking && !wasAttacking ? 1 : 0;
        attackFrames += attacking ? 1 : 0;
        wasAttacking = attacking;
        if (attacking)
            attackLength = state.m_Length;
        // The pose the state's clip time gives, worked out by hand.
        const float time = state.m_NormalizedTime - std::floor(state.m_NormalizedTime);
        Vector3f expected;
        if (attacking)
            expected = At(kAttackClip, std::min(state.m_NormalizedTime, 1.0f) * kAttackClip.m_Length);
        else
        {
            ASSERT_EQ(state.m_NameHash, kLocomotionState);
            expected = At(kIdleClip, time) * (1.0f - speed) + At(kRunClip, time) * speed;
        }
        ExpectNear(HipsPosition(), expected);
        if (frame == 40)
        {
            EXPECT_FLOAT_EQ(state.m_NormalizedTime, 40 * dt);
        }
    }
    // One attack, played to its end once, and the trigger was consumed by it.
    EXPECT_EQ(attackEntries, 1);
    ASSERT_GT(attackLength, 0.0f);
    EXPECT_EQ(attackFrames, int(std::lround(attackLength / dt)));
    bool trigger = true;
    EXPECT_EQ(m_Animator->GetBool(kAttack, trigger), kParameterDone);
    EXPECT_FALSE(trigger);
}
} // namespace
} // namespace Nuvra::Testing
