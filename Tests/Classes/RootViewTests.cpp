// The root view's size reports and surface rebuilds, the orientation
// arithmetic, and the controller's switch of root view controllers.

#include "Classes/NotificationCenter.h"
#include "Classes/ShellInfo.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/ViewControllerListeners.h"
#include "Tests/Classes/ShellTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>

namespace Nuvra::Testing
{
namespace
{
// These tests go from bare orientation arithmetic up to a launched shell. The Orientation tests
// need no shell and pass matrices and a plain ViewGeometry straight to the functions. The RootView
// tests call Launch, act on the view or a controller, and then read the result from m_Engine
// (reported sizes and recorded calls), m_Platform (surface rebuilds) and m_Controller (current
// orientation). Launching may already move the counters, so they are read before the step and
// compared as differences. Reported sizes are twice the view's bounds: 375 by 667 is reported as
// 750 by 1334.
constexpr float kHalfPi = 1.57079632679489661923f;

// The fields are filled in the order cos, sin, -sin, cos, then a zero translation, so a quarter
// turn is about {0, 1, -1, 0, 0, 0}. The cosine of a float half pi is not exactly zero, so code
// that reads the matrix must allow for a small error.
AffineTransform Rotation(float angle)
{
    return AffineTransform{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0.0f, 0.0f};
}

TEST(Orientation, TurnsOfPortraitContentAndUnhandledValues)
{
    // A positive quarter turn steps through 1, 3, 2, 4 and back to 1, and a negative one goes the
    // other way. That is why 4 turned by +90 degrees and 3 turned by -90 both give 1, and why a
    // half turn of either sign takes 1 to 2.
    const struct
    {
        float m_Angle;
        int32_t m_From;
        int32_t m_To;
    } cases[] = {
        {kHalfPi, 1, 3}, {-kHalfPi, 1, 4}, {2.0f * kHalfPi, 1, 2}, {-2.0f * kHalfPi, 1, 2},
        {kHalfPi, 4, 1}, {-kHalfPi, 3, 1}, {0.0f, 2, 2},
    };
    for (const auto& test : cases)
        EXPECT_EQ(OrientationAfterTransform(test.m_From, Rotation(test.m_Angle)), test.m_To) << test.m_Angle;

    // The capture starts after the table, so the two prints counted below come from the values 7
    // and 0. Both are outside 1 to 4 and are returned unchanged, with the angle printed in
    // degrees.
    ConsoleCapture console;
    EXPECT_EQ(OrientationAfterTransform(7, Rotation(kHalfPi)), 7);
    EXPECT_EQ(OrientationAfterTransform(0, Rotation(-kHalfPi)), 0);
    ASSERT_EQ(console.Prints().size(), 2u);
    EXPECT_EQ(console.Prints()[0].m_Text, "rotation unhandled: 90\n");
    EXPECT_EQ(console.Prints()[1].m_Text, "rotation unhandled: -90\n");
    // A zero matrix (no transition coordinator) is no turn.
    EXPECT_EQ(OrientationAfterTransform(3, AffineTransform{0, 0, 0, 0, 0, 0}), 3);
}

TEST(Orientation, BetweenTwoOrientationsUndoesTheFirst)
{
    // From one landscape to the other is a half turn; from landscape to
    // upside down a quarter turn onward.
    EXPECT_EQ(OrientationAfterTransform(1, TransformBetween(4, 3)), 2);
    EXPECT_EQ(OrientationAfterTransform(3, TransformBetween(3, 2)), 2);
    EXPECT_EQ(OrientationAfterTransform(1, TransformBetween(2, 2)), 1);
    // 5, one past the last orientation, falls back to portrait, while 0 for an unknown orientation
    // is kept.
    EXPECT_EQ(ClampOrientation(5), 1);
    EXPECT_EQ(ClampOrientation(0), 0);
}

TEST(Orientation, RotatingAPortraitViewToLandscapeSwapsItsBounds)
{
    // The version flags are globals, so setting them here keeps the result from depending on what
    // an earlier test left.
    SetSystemVersionFlags("10.0");
    ViewGeometry view;
    view.m_Width = 320.0f;
    view.m_Height = 568.0f;
    RotateViewToOrientation(kOrientationPortrait, view, kOrientationLandscapeLeft);
    EXPECT_NEAR(view.m_Width, 568.0f, 1e-3f);
    EXPECT_NEAR(view.m_Height, 320.0f, 1e-3f);
    // Turned again to where it already is: unchanged.
    RotateViewToOrientation(kOrientationPortrait, view, kOrientationLandscapeLeft);
    // The first argument is still portrait, so the turn already made has to be found in the view
    // itself. Applying the quarter turn a second time would bring back 320 by 568.
    EXPECT_NEAR(view.m_Width, 568.0f, 1e-3f);
    EXPECT_NEAR(view.m_Height, 320.0f, 1e-3f);
}

class RootView : public ShellTest
{
};

TEST_F(RootView, LayoutWithUnchangedSizeReportsAgainWithoutARebuild)
{
    Launch();
    NuvraView& view = *m_Controller->nuvraView();
    const int32_t reports = m_Engine.m_ResizeReports;
    const int32_t rebuilds = m_Platform->GetSurfaceRebuildCount();
    view.layoutSubviews();
    EXPECT_EQ(m_Engine.m_ResizeReports, reports + 1);
    EXPECT_EQ(m_Engine.m_ReportedWidth, 750);
    EXPECT_EQ(m_Engine.m_ReportedHeight, 1334);
    EXPECT_FALSE(view.NeedsRecreate());
    // The end of a rotation rebuilds the surface only if a layout has marked it for that, and the
    // unchanged size did not.
    view.didRotate();
    EXPECT_EQ(m_Platform->GetSurfaceRebuildCount(), rebuilds);
}

TEST_F(RootView, RotationWithASizeChangeRebuildsOnceAtItsEnd)
{
    Launch();
    NuvraView& view = *m_Controller->nuvraView();
    const int32_t rebuilds = m_Platform->GetSurfaceRebuildCount();
    view.SetBoundsSize(667.0f, 375.0f);
    // The layout only notes that the surface no longer fits. The rebuild waits for
    // interfaceDidChangeOrientationFrom.
    view.layoutSubviews();
    EXPECT_TRUE(view.NeedsRecreate());
    EXPECT_EQ(m_Platform->GetSurfaceRebuildCount(), rebuilds) << "nothing is rebuilt before the rotation ends";
    m_Controller->interfaceWillChangeOrientationTo(kOrientationLandscapeLeft);
    m_Controller->interfaceDidChangeOrientationFrom(kOrientationPortrait);
    EXPECT_EQ(m_Platform->GetSurfaceRebuildCount(), rebuilds + 1);
    // The list holds just the frame's calls because the test engine counts size reports and
    // deferred deliveries without recording them by name.
    EXPECT_EQ(m_Engine.Take(), (std::vector<std::string>{"UpdateInputs", "PlayerLoop"})) << "one frame at the new size";
    // The first call used up the mark, so a repeated end of rotation does not build the surface
    // again.
    m_Controller->interfaceDidChangeOrientationFrom(kOrientationPortrait);
    EXPECT_EQ(m_Platform->GetSurfaceRebuildCount(), rebuilds + 1);
    EXPECT_EQ(view.contentOrientation(), kOrientationLandscapeLeft);
}

TEST_F(RootView, TransitionToAnOrientationNotAllowedCallsNothing)
{
    // Both engine fields are set before Launch, which picks the root controller: with autorotation
    // on it is the autorotating one.
    m_Engine.m_Autorotating = true;
    m_Engine.m_AllowedMask = 1; // portrait only
    Launch();
    NuvraViewControllerBase* root = m_Controller->rootViewController();
    ASSERT_EQ(root, m_Controller->GetAutorotatingController());
    const int32_t reports = m_Engine.m_ResizeReports;
    const AffineTransform halfTurn = Rotation(2.0f * kHalfPi);
    // A half turn from portrait leads to orientation 2, whose bit is 1 << 1 = 2. The mask 1 lacks
    // it, so the transition must end before any pause, frame or size report.
    root->viewWillTransitionToSize(375.0f, 667.0f, &halfTurn);
    EXPECT_TRUE(m_Engine.Take().empty());
    EXPECT_EQ(m_Engine.m_ResizeReports, reports);
    EXPECT_EQ(m_Controller->interfaceOrientation(), kOrientationPortrait);

    // A turn the engine allows goes through to the controller.
    m_Engine.m_AllowedMask = 1 | 4;
    // The quarter turn leads to orientation 3 with bit 1 << 2 = 4, which the mask 1 | 4 contains.
    // The new width of 667 is then reported as 1334.
    const AffineTransform quarterTurn = Rotation(kHalfPi);
    root->viewWillTransitionToSize(667.0f, 375.0f, &quarterTurn);
    EXPECT_EQ(m_Controller->interfaceOrientation(), kOrientationLandscapeLeft);
    EXPECT_EQ(m_Engine.m_ReportedWidth, 1334);
}

TEST_F(RootView, OrientInterfaceWithTheSameOrientationLeavesTheAutorotatingController)
{
    m_Engine.m_Autorotating = true;
    Launch();
    ASSERT_EQ(m_Controller->rootViewController(), m_Controller->GetAutorotatingController());
    const int32_t current = m_Controller->interfaceOrientation();
    // Asking for a definite orientation ends autorotation even if the interface already has it, so
    // equal orientations alone are no reason to return early. The kind of the current root
    // controller matters too.
    m_Controller->orientInterface(current);
    EXPECT_NE(m_Controller->rootViewController(), m_Controller->GetAutorotatingController());
    // Comparing pointers works because asking for a controller for the same orientation again
    // returns the same object.
    EXPECT_EQ(m_Controller->rootViewController(), m_Controller->createRootViewControllerForOrientation(current));
    // From a fixed controller the same request is free.
    m_Engine.Take();
    m_Controller->orientInterface(current);
    EXPECT_TRUE(m_Engine.Take().empty());
}

TEST_F(RootView, HeadlessOrientationRequestTurnsTheVirtualView)
{
    Launch();
    NuvraView& view = *m_Controller->nuvraView();
    ASSERT_EQ(view.GetBoundsWidth(), 375.0f);
    const int32_t rebuilds = m_Platform->GetSurfaceRebuildCount();
    m_Engine.m_TargetOrientation = kOrientationLandscapeRight;
    // One tick notices that the engine's target differs from the interface and completes the whole
    // turn: bounds swapped, new size reported, orientation updated and the surface rebuilt once.
    Tick();
    EXPECT_EQ(view.GetBoundsWidth(), 667.0f);
    EXPECT_EQ(view.GetBoundsHeight(), 375.0f);
    EXPECT_EQ(m_Engine.m_ReportedWidth, 1334);
    EXPECT_EQ(m_Engine.m_ReportedHeight, 750);
    EXPECT_EQ(m_Controller->interfaceOrientation(), kOrientationLandscapeRight);
    EXPECT_EQ(m_Platform->GetSurfaceRebuildCount(), rebuilds + 1);
}

TEST_F(RootView, StatusBarFollowsTheInformationFileOnceRead)
{
    Launch();
    NuvraViewControllerBase& controller = *m_Controller->rootViewController();
    // Both black styles map to 1. Text that cannot be parsed gives the same answers as an empty
    // object.
    const struct
    {
        const char* m_Info;
        bool m_Hidden;
        int64_t m_Style;
    } cases[] = {
        {"{}", true, 0}, // absent keys: hidden, default style
        {R"({"UIStatusBarHidden": false, "UIStatusBarStyle": "UIStatusBarStyleBlackOpaque"})", false, 1},
        {R"({"UIStatusBarHidden": true, "UIStatusBarStyle": "UIStatusBarStyleBlackTranslucent"})", true, 1},
        {R"({"UIStatusBarStyle": "UIStatusBarStyleDefault"})", true, 0},
        {"not json", true, 0},
    };
    for (const auto& test : cases)
    {
        LogCapture log;
        GetShellInfo().LoadFromText(test.m_Info, "Info.json");
        // The answers are cached, so the reset has to come after each load. Without it every row
        // would see the values of the first one read.
        ResetStatusBarCache();
        EXPECT_EQ(controller.prefersStatusBarHidden(), test.m_Hidden) << test.m_Info;
        EXPECT_EQ(controller.preferredStatusBarStyle(), test.m_Style) << test.m_Info;
    }
    // Read once: a later change of the file is not seen.
    GetShellInfo().LoadFromText(R"({"UIStatusBarHidden": false})", "Info.json");
    EXPECT_TRUE(controller.prefersStatusBarHidden());
    // The information is shared, so the changed key is removed for later tests. The cached
    // answers, hidden and style 0, already match an empty object.
    GetShellInfo().LoadFromText("{}", "Info.json");
}

TEST_F(RootView, ListenersHearOnlyTheEventsTheyAnswer)
{
    Launch();
    int changes = 0;
    // Only the address of this variable matters: it is the key under which the listener is
    // registered and removed.
    int owner = 0;
    ViewControllerListener listener;
    // Only this callback is set, and registration observes just the events that have one. That is
    // why kNuvraViewDidAppear below has no observer and leaves the count at 1.
    listener.m_InterfaceDidChangeOrientation = [&changes](const void*) { ++changes; };
    RegisterViewControllerListener(&owner, listener);
    EXPECT_TRUE(GetNotificationCenter().IsObserving(&owner, kNuvraInterfaceDidChangeOrientation));
    EXPECT_FALSE(GetNotificationCenter().IsObserving(&owner, kNuvraViewDidAppear));
    m_Controller->PostViewControllerNotification(kNuvraInterfaceDidChangeOrientation);
    m_Controller->PostViewControllerNotification(kNuvraViewDidAppear);
    EXPECT_EQ(changes, 1);
    // The callback holds a reference to a local variable, so it has to be removed before the test
    // returns. The second call shows that removing an owner who is no longer registered does
    // nothing.
    UnregisterViewControllerListener(&owner);
    UnregisterViewControllerListener(&owner);
    m_Controller->PostViewControllerNotification(kNuvraInterfaceDidChangeOrientation);
    EXPECT_EQ(changes, 1);
}
} // namespace
} // namespace Nuvra::Testing
