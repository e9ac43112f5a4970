// The legacy animation inside the player loop itself, on a manual clock:
// the hook the Animation class installs runs the fixed-step list once per
// fixed step and the normal list once per frame, and a headless scene that
// plays, cross-fades and queues two clips over 120 frames moves its cube
// as a table computed here says.

#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationTestSupport.h"

#include <cmath>

namespace Nuvra::Testing
{
namespace
{
int g_FixedPasses = 0;
int g_FramePasses = 0;

class LegacyAnimationInTheLoop : public LegacyAnimationHierarchy
{
protected:
    void SetUp() override
    {
        LegacyAnimationHierarchy::SetUp();
        m_DelayedCalls = MakeManager<DelayedCallManager>();
        SetManagerInTable(kDelayedCallManagerIndex, m_DelayedCalls);
        CleanupBehaviourManagers();
        InitializeBehaviourManagers();
        // What the Animation class's start-up installed (the environment ran it).
        m_InstalledHook = GetPlayerLoopHooks().animationUpdate;
        // The fixed steps catch up with the frame time once.
        Frame(0.02);
    }
    void TearDown() override
    {
        GetPlayerLoopHooks().animationUpdate = m_InstalledHook;
        LegacyAnimationHierarchy::TearDown();
        CleanupBehaviourManagers();
        InitializeBehaviourManagers();
        SetManagerInTable(kDelayedCallManagerIndex, nullptr);
        DestroySingleObject(m_DelayedCalls);
    }
    // One frame of the loop after the clock moved by dt.
    void Frame(double dt)
    {
        m_Clock.Advance(dt);
        PlayerLoop();
        m_Time = AnimationState::CurrentGlobalTime();
    }

    DelayedCallManager* m_DelayedCalls = nullptr;
    PlayerLoopHooks::Hook m_InstalledHook = nullptr;
};

TEST_F(LegacyAnimationInTheLoop, FixedStepListRunsPerFixedStepAndTheNormalListPerFrame)
{
    ASSERT_EQ(m_InstalledHook, &AnimationManager::Update);
    // Counts the hook's passes by phase, then does what it did.
    GetPlayerLoopHooks().animationUpdate = [] {
        ++(GetTimeManager().IsInFixedStep() ? g_FixedPasses : g_FramePasses);
        AnimationManager::Update();
    };
    // The root's component animates physics; a second one on the leaf does not.
    Anim().SetAnimatePhysics(true);
    Attach({MoveClip("Slide", "Child", Vector3f(0, 0, 0), Vector3f(10, 0, 0), 10.0f)});
    auto* frameAnimation = static_cast<Animation*>(m_Leaf->AddComponent(ClassIDs::Animation, nullptr, nullptr));
    AnimationClip* lift = MoveClip("Lift", "", Vector3f(0, 0, 0), Vector3f(0, 10, 0), 10.0f);
    frameAnimation->AddClip(lift, "Lift");
    Anim().Play("Slide", Animation::kPlayStopSameLayer);
    frameAnimation->Play("Lift", Animation::kPlayStopSameLayer);
    ASSERT_TRUE(Anim().IsInManagerList());
    ASSERT_TRUE(frameAnimation->IsInManagerList());
    const double playedAt = m_Time;
    const double fixedStartedAt = m_TimeManager->GetFixedTime();

    struct Case
    {
        double m_Advance;
        int m_FixedSteps;
    };
    const Case frames[] = {{0.01, 0}, {0.025, 1}, {0.06, 3}};
    for (const Case& c : frames)
    {
        SCOPED_TRACE(c.m_FixedSteps);
        g_FixedPasses = 0;
        g_FramePasses = 0;
        const double fixedBefore = m_TimeManager->GetFixedTime();
        Frame(c.m_Advance);
        const int steps =
            static_cast<int>(std::lround((m_TimeManager->GetFixedTime() - fixedBefore) / m_TimeManager->GetFixedDeltaTime()));
        ASSERT_EQ(steps, c.m_FixedSteps);
        EXPECT_EQ(g_FixedPasses, c.m_FixedSteps);
        EXPECT_EQ(g_FramePasses, 1);
        // Each list follows its own clock: fixed time for physics, frame time otherwise.
        if (c.m_FixedSteps > 0)
        {
            EXPECT_NEAR(Child().GetLocalPosition().x, m_TimeManager->GetFixedTime() - fixedStartedAt, 1e-4);
        }
        EXPECT_NEAR(Leaf().GetLocalPosition().y, m_Time - playedAt, 1e-4);
    }
}

TEST_F(LegacyAnimationInTheLoop, HeadlessSceneCrossFadesAndQueuesTwoClips)
{
    // Walk loops the child along x over one second; Wave lifts it from 1
    // to 2 once over one second.
    Attach({MoveClip("Walk", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f, AnimationState::kWrapLoop),
            MoveClip("Wave", "Child", Vector3f(0, 1, 0), Vector3f(0, 2, 0), 1.0f, AnimationState::kWrapOnce)});
    constexpr double kFrame = 0.03;
    constexpr int kCrossFadeFrame = 40;
    constexpr double kFade = 0.5;

    double walkStart = m_Time;
    double fadeStart = 0.0;
    double cloneStart = -1.0;
    for (int frame = 0; frame < 120; ++frame)
    {
        if (frame == 0)
        {
            Anim().Play("Walk", Animation::kPlayStopSameLayer);
            walkStart = m_Time;
        }
        if (frame == kCrossFadeFrame)
        {
            Anim().CrossFade("Wave", static_cast<float>(kFade), Animation::kPlayStopSameLayer);
            fadeStart = m_Time;
        }
        if (frame == kCrossFadeFrame + 1)
            Anim().Play("Walk", Animation::kPlayQueued);
        const bool cloneWasWaiting = !Anim().GetQueue().empty();
        Frame(kFrame);
        if (cloneWasWaiting && Anim().GetQueue().empty())
            cloneStart = m_Time;

        // The table: before the cross-fade Walk alone; during it the two
        // weights move linearly and add up to 1; then Wave alone (its own
        // fade-out does not show: a state alone is applied whole); once
        // Wave ends the queued Walk starts from its beginning.
        Vector3f expected;
        const double sinceFade = m_Time - fadeStart;
        if (frame < kCrossFadeFrame)
        {
            expected = Vector3f(static_cast<float>(std::fmod(m_Time - walkStart, 1.0)), 0, 0);
        }
        else if (cloneStart >= 0.0)
        {
            expected = Vector3f(static_cast<float>(std::fmod(m_Time - cloneStart, 1.0)), 0, 0);
        }
        else
        {
            const double wave = std::min(sinceFade / kFade, 1.0);
            const double walk = 1.0 - wave;
            expected = Vector3f(static_cast<float>(walk * std::fmod(m_Time - walkStart, 1.0)),
                                static_cast<float>(wave * (1.0 + std::min(sinceFade, 1.0))), 0);
        }
        const Vector3f actual = Child().GetLocalPosition();
        EXPECT_NEAR(actual.x, expected.x, 2e-3) << "frame " << frame;
        EXPECT_NEAR(actual.y, expected.y, 2e-3) << "frame " << frame;
    }
    // The queued Walk started in the update in which Wave's automatic
    // fade-out (as long as its cross-fade) ended, within its last frame.
    EXPECT_GT(cloneStart - fadeStart, 1.0 - kFrame - 1e-6);
    EXPECT_LE(cloneStart - fadeStart, 1.0 + 1e-6);
    EXPECT_TRUE(Anim().IsPlaying("Walk"));
    EXPECT_FALSE(Anim().IsPlaying("Wave"));
}
} // namespace
} // namespace Nuvra::Testing
