// A humanoid avatar whose human lacks bones the retargeting reads: the
// animator that binds it reports it once by name and leaves its bones to
// the default pose instead of running the kernels on it.

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
class HumanoidAnimator : public AnimatedCharacter
{
};

TEST_F(HumanoidAnimator, AnUnfitHumanIsNamedOnceAndItsSkeletonStepsAreSwitchedOff)
{
    MakeCharacter();
    // The fixture's body has no legs or arms.
    Avatar* avatar = MakeHumanoidAvatar();
    ASSERT_NE(avatar, nullptr);
    avatar->SetName("Legless");
    avatar->AwakeAfterLoad(kAwakeLoadedFromFile);
    ASSERT_TRUE(avatar->IsHuman());
    EXPECT_NE(avatar->GetHumanFault(), nullptr);

    LogCapture log;
    m_Animator->SetAvatar(avatar);
    m_Animator->Update(0.1f);
    m_Animator->Update(0.1f);
    ASSERT_TRUE(m_Animator->IsBound());
    const auto entries = log.Entries();
    const auto naming = std::count_if(entries.begin(), entries.end(), [](const LogCapture::Entry& e)
                                      { return e.m_Message.find("Avatar 'Legless'") != std::string::npos; });
    EXPECT_EQ(naming, 1);
    EXPECT_TRUE(m_Animator->GetAvatarDataSet().m_AvatarWorkspace->m_HumanSkeletonDisabled);
}
} // namespace
} // namespace Nuvra::Testing
