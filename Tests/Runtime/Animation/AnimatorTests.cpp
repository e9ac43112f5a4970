// The Animator component over a generic character: binding to its
// controller, the update and pose passes (by hand and from the director's
// phases), parameters and state control, and the stored form.

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Bindings/AnimatorScripting.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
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

TEST_F(AnimatorComponent, BindsLazilyToItsControllerAndWritesThePose)
{
    MakeCharacter();
    EXPECT_FALSE(m_Animator->IsBound());
    m_Animator->Update(0.25f);
    ASSERT_TRUE(m_Animator->IsBound());
    ASSERT_NE(m_Animator->GetControllerPlayable(), nullptr);
    EXPECT_EQ(m_Animator->GetPlayable(), m_Animator->GetControllerPlayable());
    ExpectNear(HipsPosition(), At(kIdle, 0.25f));
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NameHash, kLocomotionState);
}
} // namespace
} // namespace Nuvra::Testing
