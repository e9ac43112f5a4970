// Animation events of an Animator's clips, fired into a script component
// of its game object: once per pass of the event's time, on the main
// thread, as an animator fires them, with the firing state's record.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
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
} // namespace Nuvra::Testing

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
} // namespace
} // namespace Nuvra::Testing
