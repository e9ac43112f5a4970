// Tweens over a manual clock: the three styles frame by frame, reverse
// play, reset and replay, delay, unscaled time, what each kind shows, the
// play message, and play-tweens over groups with their enable and disable
// choices.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cmath>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::EventDelegate;
using ::Kite::KitePlayTween;
using ::Kite::KiteTweener;
using ::Kite::KiteTweenPosition;
using ::Kite::TweenStyle;
using NuvraEngine::Vector3;

// A quarter is exact in binary, and four steps make the one-second move, so positions come out as
// exactly 25, 50, 75 and 100 and can be compared with EXPECT_EQ.
constexpr double kStep = 0.25;

// The delegates below are plain functions without a target object, so their counts live at
// namespace scope rather than in the fixture. SetUp clears only s_Finished; a test that reads
// s_Replaced zeroes it first.
int s_Finished = 0;
int s_Replaced = 0;
void CountFinished(System::Object*)
{
    ++s_Finished;
}
void CountReplaced(System::Object*)
{
    ++s_Replaced;
}

class KiteTweenerTest : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        s_Finished = 0;
        // The time manager's first two frames start the clock (the second
        // counts as one fixed step); the tests' frames come after.
        Frame(kStep);
        Frame(kStep);
    }

    // A one-second tween of the local x from 0 to 100.
    KiteTweenPosition* MakeMove(const char* name, TweenStyle style = TweenStyle::Once)
    {
        // The tween runs from its first frame without a play call. Every move made here reports to
        // the same s_Finished, so a test with several moves sees their sum.
        auto* move = Add<KiteTweenPosition>(MakeObject(name));
        move->from = Vector3(0.0f, 0.0f, 0.0f);
        move->to = Vector3(100.0f, 0.0f, 0.0f);
        move->duration = 1.0f;
        move->style = static_cast<int32_t>(style);
        EventDelegate::Add(move->onFinished, &CountFinished, nullptr);
        return move;
    }
    // Reads the transform, not the tween, so the tests check the position that was really applied.
    static float X(KiteTweener* tween) { return tween->get_transform()->get_localPosition().x; }
    // x after each of count frames of kStep.
    std::vector<float> Run(KiteTweener* tween, int count)
    {
        // A frame advances the whole scene, not just the given tween, so other enabled tweens move
        // along with it.
        std::vector<float> xs;
        for (int i = 0; i < count; ++i)
        {
            Frame(kStep);
            xs.push_back(X(tween));
        }
        return xs;
    }
};

TEST_F(KiteTweenerTest, StylesOverTime)
{
    struct Case
    {
        TweenStyle style;
        std::vector<float> xs;
        int finished;
    };
    // Each list has one entry per frame. Loop still shows 100 at exactly one second and wraps only
    // past it: frame 5 is at 1.25 and shows 25. PingPong turns at 100 on frame 4 and at 0 on frame
    // 8, so frame 9 is back at 25. Only Once raises its finished list.
    const Case cases[] = {
        {TweenStyle::Once, {25, 50, 75, 100, 100, 100}, 1},
        {TweenStyle::Loop, {25, 50, 75, 100, 25, 50}, 0},
        {TweenStyle::PingPong, {25, 50, 75, 100, 75, 50, 25, 0, 25}, 0},
    };
    for (const Case& c : cases)
    {
        // The cases share one test and one counter, so it must start from zero for each style.
        s_Finished = 0;
        KiteTweenPosition* move = MakeMove("Move", c.style);
        EXPECT_EQ(Run(move, static_cast<int>(c.xs.size())), c.xs) << static_cast<int>(c.style);
        EXPECT_EQ(s_Finished, c.finished) << static_cast<int>(c.style);
        // A Once tween switches itself off at its end, while the repeating styles stay enabled
        // until someone stops them.
        EXPECT_EQ(move->get_enabled(), c.style != TweenStyle::Once);
        // Without this, the Loop move would go on running during the frames of the next case.
        move->set_enabled(false);
    }
}

TEST_F(KiteTweenerTest, ReverseFromTheEndReachesTheStartAndFinishesOnce)
{
    KiteTweenPosition* move = MakeMove("Move");
    // Four frames reach 100 and the fifth leaves the tween at rest, so the reverse starts from a
    // finished, disabled tween.
    Run(move, 5);
    ASSERT_EQ(s_Finished, 1);
    move->PlayReverse();
    EXPECT_TRUE(move->get_enabled());
    // The first reverse frame already moves, to 75. The two frames after reaching 0 show that it
    // neither overshoots nor finishes again: the total of 2 is one finish per direction.
    EXPECT_EQ(Run(move, 6), (std::vector<float>{75, 50, 25, 0, 0, 0}));
    EXPECT_EQ(s_Finished, 2);
    EXPECT_FALSE(move->get_enabled());
}

TEST_F(KiteTweenerTest, ResetToBeginningThenPlayForwardReplays)
{
    KiteTweenPosition* move = MakeMove("Move");
    Run(move, 4);
    move->ResetToBeginning();
    // The start value is applied by the reset itself, as no frame runs in between.
    EXPECT_EQ(X(move), 0.0f);
    // SetOnFinished replaces the list: the counter is gone.
    s_Replaced = 0;
    move->SetOnFinished(EventDelegate::New(&CountReplaced, nullptr));
    move->PlayForward();
    EXPECT_EQ(Run(move, 5), (std::vector<float>{25, 50, 75, 100, 100}));
    // This one finish belongs to the first run; the replay reports only to the replacing delegate.
    EXPECT_EQ(s_Finished, 1);
    EXPECT_EQ(s_Replaced, 1);
}

TEST_F(KiteTweenerTest, ADelayHoldsTheStartValue)
{
    KiteTweenPosition* move = MakeMove("Move");
    move->delay = 0.5f;
    // A position that is neither from nor to proves that the start value is written during the
    // delay: x drops from 40 to 0 on the first frame. The delay of 0.5 takes two frames, then the
    // third shows 25.
    move->get_transform()->set_localPosition(Vector3(40.0f, 0.0f, 0.0f));
    EXPECT_EQ(Run(move, 4), (std::vector<float>{0, 0, 25, 50}));
}

TEST_F(KiteTweenerTest, IgnoringTimeScaleRunsAtTimeScaleZero)
{
    KiteTweenPosition* unscaled = MakeMove("Unscaled");
    unscaled->ignoreTimeScale = true;
    KiteTweenPosition* scaled = MakeMove("Scaled");
    SetTimeScale(0.0f);
    // Run reports only the unscaled move, but its two frames reach the scaled one too. Two steps
    // of 0.25 give 50 for the first and no progress for the second.
    Run(unscaled, 2);
    EXPECT_EQ(X(unscaled), 50.0f);
    EXPECT_EQ(X(scaled), 0.0f);
}

TEST_F(KiteTweenerTest, EachKindShowsItsValueHalfway)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<::Kite::ToolkitPanel>(root);
    ::KiteTests::QuadWidget* quad = AddQuad(root, "Quad", 0, 40, 20);
    auto* alpha = Add<::Kite::KiteTweenAlpha>(quad->get_gameObject());
    alpha->from = 1.0f;
    alpha->to = 0.0f;
    auto* colour = Add<::Kite::KiteTweenColor>(quad->get_gameObject());
    colour->from = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    colour->to = NuvraEngine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    auto* width = Add<::Kite::KiteTweenWidth>(quad->get_gameObject());
    width->from = 40;
    // The odd difference of 21 makes the halfway width fractional, which brings the rounding into
    // play.
    width->to = 61;
    auto* height = Add<::Kite::KiteTweenHeight>(quad->get_gameObject());
    height->from = 20;
    height->to = 40;
    auto* scale = Add<::Kite::KiteTweenScale>(quad->get_gameObject());
    // Only the end is set here and for the rotation. The results of 2 and 45 degrees rest on
    // default starts of scale one and angle zero.
    scale->to = Vector3(3.0f, 3.0f, 1.0f);
    auto* turn = Add<::Kite::KiteTweenRotation>(quad->get_gameObject());
    turn->to = Vector3(0.0f, 0.0f, 90.0f);

    // Setting the factor shows the value at once, so this test runs no frames.
    alpha->set_TweenFactor(0.5f);
    EXPECT_FLOAT_EQ(quad->get_Alpha(), 0.5f);
    colour->set_TweenFactor(0.5f);
    // The colour tween writes all four channels, so alpha is 1 again here although the alpha tween
    // had just left it at 0.5. The alpha check must therefore come first.
    EXPECT_EQ(quad->get_Color(), NuvraEngine::Color(0.5f, 0.0f, 0.5f, 1.0f));
    width->set_TweenFactor(0.5f);
    EXPECT_EQ(quad->get_Width(), 51); // 50.5 rounds away from zero
    height->set_TweenFactor(0.5f);
    EXPECT_EQ(quad->get_Height(), 30);
    scale->set_TweenFactor(0.5f);
    EXPECT_EQ(quad->get_transform()->get_localScale(), Vector3(2.0f, 2.0f, 1.0f));
    turn->set_TweenFactor(0.5f);
    EXPECT_NEAR(quad->get_transform()->get_localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(KiteTweenerTest, ThePlayMessageStartsEveryTweenOfTheObject)
{
    KiteTweenPosition* move = MakeMove("Move");
    // Disabled first, so that only the message can be what sets it running.
    move->set_enabled(false);
    move->get_gameObject()->SendMessage(Vorpex::NewString(KiteTweener::kPlayMessage));
    EXPECT_TRUE(move->get_enabled());
    EXPECT_EQ(Run(move, 1), (std::vector<float>{25}));
}

TEST_F(KiteTweenerTest, PlayTweenPlaysItsGroupAndDisablesTheTargetAfterReverse)
{
    NuvraEngine::GameObject* target = MakeObject("Target");
    auto* parentMove = Add<KiteTweenPosition>(target);
    parentMove->to = Vector3(100.0f, 0.0f, 0.0f);
    parentMove->tweenGroup = 1;
    auto* childMove = Add<KiteTweenPosition>(MakeObject("Child", target));
    childMove->to = Vector3(0.0f, 100.0f, 0.0f);
    childMove->duration = 0.5f;
    childMove->tweenGroup = 1;
    auto* otherGroup = Add<KiteTweenPosition>(MakeObject("Other", target));
    otherGroup->to = Vector3(0.0f, 0.0f, 100.0f);
    otherGroup->tweenGroup = 2;
    // All three start disabled, so the enabled flags checked after the click show which tweens
    // were played.
    for (KiteTweener* tween : {static_cast<KiteTweener*>(parentMove), static_cast<KiteTweener*>(childMove),
                               static_cast<KiteTweener*>(otherGroup)})
        tween->set_enabled(false);
    target->SetActive(false);

    auto* play = Add<KitePlayTween>(MakeObject("Button"));
    play->tweenTarget = target;
    play->tweenGroup = 1;
    // Both child objects are within reach of the search, so Other stays still only because its
    // group is 2.
    play->includeChildren = true;
    play->resetOnPlay = true;
    play->ifDisabledOnPlay = static_cast<int32_t>(::Kite::PlayTweenEnable::EnableThenPlay);
    play->disableWhenFinished = static_cast<int32_t>(::Kite::PlayTweenDisable::DisableAfterReverse);
    EventDelegate::Add(play->onFinished, &CountFinished, nullptr);

    // A click shows the hidden target and plays group 1 only.
    play->get_gameObject()->SendMessage(Vorpex::NewString("OnClick"));
    EXPECT_TRUE(target->get_activeSelf());
    EXPECT_TRUE(parentMove->get_enabled());
    EXPECT_TRUE(childMove->get_enabled());
    EXPECT_FALSE(otherGroup->get_enabled());
    // Five frames are 1.25 seconds, enough for both tweens of the group to end.
    for (int i = 0; i < 5; ++i)
        Frame(kStep);
    // Forward: the finished list once, after the slower tween; the target stays.
    EXPECT_EQ(s_Finished, 1);
    EXPECT_TRUE(target->get_activeSelf());
    EXPECT_EQ(X(parentMove), 100.0f);

    play->Play(false);
    for (int i = 0; i < 5; ++i)
        Frame(kStep);
    // The count rises by one per play, not per tween, though each play runs two tweens. The target
    // is hidden only now because the disable choice applies to reverse plays.
    EXPECT_EQ(s_Finished, 2);
    EXPECT_FALSE(target->get_activeSelf());
}
} // namespace
} // namespace Nuvra::KiteTests
