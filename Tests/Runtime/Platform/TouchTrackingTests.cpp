// Touch tracking: slots across frames, the published snapshot, view
// coordinates, the failure paths and the emulated mouse with its GUI events.

#include "Runtime/Platform/TouchTracking.h"
#include "Tests/Runtime/Platform/InputTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
class TouchTrackingTest : public InputWorldTest
{
protected:
    // Builds a touch as the platform would report it, in points of its view with y counted
    // downward. The previous position is passed in by the caller because movement is measured from
    // it. Without a view the touch belongs to the root view.
    PlatformTouch Finger(uint64_t identity, int32_t phase, float x, float y, float previousX, float previousY,
                         double timestamp, const TouchView* view = nullptr)
    {
        PlatformTouch touch;
        touch.m_Identity = identity;
        touch.m_View = view != nullptr ? view : &m_Root;
        touch.m_Phase = phase;
        touch.m_X = x;
        touch.m_Y = y;
        touch.m_PreviousX = previousX;
        touch.m_PreviousY = previousY;
        touch.m_Timestamp = timestamp;
        touch.m_TapCount = 1;
        return touch;
    }

    // One callback for one touch; every touch in `down` is still on the screen.
    void Report(const PlatformTouch& touch, std::vector<PlatformTouch> down = {})
    {
        // The reported touch is added to the list as well, because a tracked touch that the list
        // leaves out is treated as stale and cancelled.
        down.push_back(touch);
        ProcessTouchEvents({&touch, 1}, down);
    }

    // Reads the current snapshot without publishing a new one, so it can be called repeatedly
    // between two PublishTouches calls.
    std::vector<Touch> Published()
    {
        std::vector<Touch> touches(GetTouchCount());
        for (int32_t i = 0; i < GetTouchCount(); ++i)
            EXPECT_TRUE(GetTouchRecord(i, touches[i]));
        return touches;
    }
};

TEST_F(TouchTrackingTest, QuickTapIsPublishedBeganThenEndedAndFreesItsId)
{
    Report(Finger(1, kTouchBegan, 160, 240, 160, 240, 1.0));
    // Both events arrive before any publish. If Ended simply replaced Began, the game would never
    // see the tap start, so the end is held back for the next publish.
    Report(Finger(1, kTouchEnded, 160, 240, 160, 240, 1.05));
    PublishTouches();
    std::vector<Touch> first = Published();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].m_Phase, kTouchBegan);
    EXPECT_EQ(first[0].m_FingerId, 0);
    EXPECT_FLOAT_EQ(first[0].m_PositionX, 320.0f);
    EXPECT_EQ(first[0].m_TapCount, 1);

    // No event came in between; this publish brings out the held Ended, with no movement of its
    // own.
    PublishTouches();
    std::vector<Touch> second = Published();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].m_Phase, kTouchEnded);
    EXPECT_EQ(second[0].m_DeltaPositionX, 0.0f);
    EXPECT_EQ(second[0].m_DeltaPositionY, 0.0f);

    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0);
    // The slot became free once Ended had been shown, so a finger with a new identity gets id 0
    // again.
    Report(Finger(2, kTouchBegan, 10, 10, 10, 10, 2.0));
    PublishTouches();
    ASSERT_EQ(GetTouchCount(), 1);
    EXPECT_EQ(Published()[0].m_FingerId, 0);
}

TEST_F(TouchTrackingTest, MovesWithinAFrameAddUpAndAStillFingerIsStationary)
{
    Report(Finger(1, kTouchBegan, 100, 100, 100, 100, 1.0));
    PublishTouches();
    Report(Finger(1, kTouchMoved, 110, 100, 100, 100, 1.25));
    Report(Finger(1, kTouchMoved, 130, 90, 110, 100, 1.75));
    PublishTouches();
    Touch moved = Published()[0];
    EXPECT_EQ(moved.m_Phase, kTouchMoved);
    // 30 points right and 10 up on a screen of 2 pixels per point.
    EXPECT_FLOAT_EQ(moved.m_DeltaPositionX, 60.0f);
    EXPECT_FLOAT_EQ(moved.m_DeltaPositionY, 20.0f);
    // The time runs from the Began at 1.0 to the last move at 1.75. It is not the 0.5 between the
    // two moves.
    EXPECT_FLOAT_EQ(moved.m_DeltaTime, 0.75f);

    // A publish without new events turns Moved into Stationary and clears the movement.
    PublishTouches();
    Touch still = Published()[0];
    EXPECT_EQ(still.m_Phase, kTouchStationary);
    EXPECT_EQ(still.m_DeltaPositionX, 0.0f);
    EXPECT_EQ(still.m_DeltaPositionY, 0.0f);
    EXPECT_FLOAT_EQ(still.m_DeltaTime, 0.75f) << "a still finger keeps the delta time of its last event";
}

TEST_F(TouchTrackingTest, PhasesMergeWithinAFrame)
{
    // Moved after Began stays Began.
    Report(Finger(1, kTouchBegan, 100, 100, 100, 100, 1.0));
    Report(Finger(1, kTouchMoved, 120, 100, 100, 100, 1.1));
    PublishTouches();
    EXPECT_EQ(Published()[0].m_Phase, kTouchBegan);
    // Ended after Moved ends at once, with no frame in between.
    Report(Finger(1, kTouchMoved, 130, 100, 120, 100, 1.2));
    // Began was already published above, so nothing is lost by ending at once. Only a Began that
    // no frame has seen delays the end.
    Report(Finger(1, kTouchEnded, 130, 100, 130, 100, 1.3));
    PublishTouches();
    EXPECT_EQ(Published()[0].m_Phase, kTouchEnded);
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0);
}

TEST_F(TouchTrackingTest, FingerIdsAreTheLowestFreeSlots)
{
    const PlatformTouch a = Finger(1, kTouchBegan, 10, 10, 10, 10, 1.0);
    const PlatformTouch b = Finger(2, kTouchBegan, 20, 20, 20, 20, 1.0);
    const PlatformTouch both[] = {a, b};
    // Both fingers go into one callback, so each finds the other in the list and neither counts as
    // stale.
    ProcessTouchEvents(both, both);
    PublishTouches();
    std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].m_FingerId, 0);
    EXPECT_EQ(touches[1].m_FingerId, 1);

    // Finger 2 is listed as stationary in both callbacks to keep slot 1. Finger 1's end is
    // published in between, which frees slot 0 for finger 3.
    Report(Finger(1, kTouchEnded, 10, 10, 10, 10, 1.1), {Finger(2, kTouchStationary, 20, 20, 20, 20, 1.0)});
    PublishTouches();
    Report(Finger(3, kTouchBegan, 30, 30, 30, 30, 1.2), {Finger(2, kTouchStationary, 20, 20, 20, 20, 1.0)});
    PublishTouches();
    touches = Published();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].m_FingerId, 0);
    EXPECT_FLOAT_EQ(touches[0].m_RawPositionX, 30.0f) << "the third finger took id 0";
    EXPECT_EQ(touches[1].m_FingerId, 1);
}

TEST_F(TouchTrackingTest, The129thTouchFindsNoSlotAndTheOthersKeepWorking)
{
    std::vector<PlatformTouch> down;
    // One touch more than the 128 slots. All arrive in one callback, and only the last is turned
    // away, with a single log entry.
    for (uint64_t id = 1; id <= 129; ++id)
        down.push_back(Finger(id, kTouchBegan, 1, 1, 1, 1, 1.0));
    LogCapture log;
    ProcessTouchEvents(down, down);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Out of free touches!");
    EXPECT_EQ(entries[0].m_LogType, kLogTypeError);
    EXPECT_EQ(entries[0].m_File, "");
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), kMaxTouchSlots);

    // The list must match what is tracked: the touch without a slot is dropped, and the entry of
    // finger 128 is replaced by its moved version.
    down.pop_back();
    PlatformTouch move = Finger(128, kTouchMoved, 5, 1, 1, 1, 1.1);
    down.back() = move;
    ProcessTouchEvents({&move, 1}, down);
    PublishTouches();
    Touch last;
    ASSERT_TRUE(GetTouchRecord(127, last));
    EXPECT_EQ(last.m_Phase, kTouchMoved);
    // Valid indices run from 0 to the count minus one; both neighbours of that range return false.
    EXPECT_FALSE(GetTouchRecord(GetTouchCount(), last));
    EXPECT_FALSE(GetTouchRecord(-1, last));
}

TEST_F(TouchTrackingTest, ATouchTheEventNoLongerListsIsCancelled)
{
    Report(Finger(1, kTouchBegan, 10, 10, 10, 10, 1.0));
    PublishTouches();
    LogCapture log;
    // Finger 2's callback no longer lists finger 1.
    Report(Finger(2, kTouchBegan, 20, 20, 20, 20, 1.1));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Stale touch detected!");
    PublishTouches();
    std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 2u);
    // The cancelled finger still appears in one snapshot, so the game learns that it ended. The
    // publish after that leaves finger 2 alone.
    EXPECT_EQ(touches[0].m_Phase, kTouchCancelled);
    EXPECT_EQ(touches[1].m_Phase, kTouchBegan);
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 1);
}

TEST_F(TouchTrackingTest, ViewsMapToScreenPixels)
{
    struct Case
    {
        float m_X, m_Y;
        float m_ScreenX, m_ScreenY;
    };
    // Points scale by 2 to pixels, and y is turned over because screen pixels count from the
    // bottom: the view's top left (0, 0) becomes (0, 960), and its bottom right (320, 480) becomes
    // (640, 0).
    for (const Case& c : {Case{0, 0, 0, 960}, Case{160, 240, 320, 480}, Case{320, 480, 640, 0}})
    {
        // The outputs start at -1, so a call that left them unwritten would fail the checks.
        float x = -1, y = -1;
        ViewPointToScreen(c.m_X, c.m_Y, m_Root, x, y);
        EXPECT_FLOAT_EQ(x, c.m_ScreenX) << c.m_X << "," << c.m_Y;
        EXPECT_FLOAT_EQ(y, c.m_ScreenY) << c.m_X << "," << c.m_Y;
    }
    Report(Finger(1, kTouchBegan, 160, 240, 160, 240, 1.0));
    PublishTouches();
    const Touch touch = Published()[0];
    EXPECT_FLOAT_EQ(touch.m_PositionX, 320.0f);
    EXPECT_FLOAT_EQ(touch.m_PositionY, 480.0f);
    // The raw position stays in view points with y from the top, without scaling or turning over.
    EXPECT_FLOAT_EQ(touch.m_RawPositionX, 160.0f);
    EXPECT_FLOAT_EQ(touch.m_RawPositionY, 240.0f);
}

TEST_F(TouchTrackingTest, AViewWithoutAreaMapsToTheOrigin)
{
    // One missing dimension is enough to send both coordinates to 0: the 320 x 0 view gives x 0
    // even though it has a width.
    for (const TouchView& view : {TouchView{0, 0, 0, 0}, TouchView{0, 0, 320, 0}, TouchView{0, 0, 0, 480}})
    {
        float x = -1, y = -1;
        ViewPointToScreen(160, 240, view, x, y);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
    }
    // The touch and the tracker both refer to m_Root by address, so the change takes effect at
    // once. The touch also carries a movement from (0, 0) to (10, 10), which must come out as 0
    // and not as the result of a division by zero.
    m_Root.m_Width = 0;
    m_Root.m_Height = 0;
    Report(Finger(1, kTouchBegan, 10, 10, 0, 0, 1.0));
    PublishTouches();
    const Touch touch = Published()[0];
    EXPECT_EQ(touch.m_PositionX, 0.0f);
    EXPECT_EQ(touch.m_DeltaPositionX, 0.0f);
    EXPECT_EQ(m_Input->GetMousePosition()[1], 0.0f) << "no infinity reaches the emulated mouse";
}

TEST_F(TouchTrackingTest, IgnoredViewsAreNotRecordedAndPassThroughViewsUseRootCoordinates)
{
    const TouchView toolbar{0, 400, 320, 64};
    const TouchView banner{0, 100, 320, 50};
    // Mode 0 makes the view's touches ignored; mode 1 passes them through in root coordinates.
    RegisterTouchView(&toolbar, 0);
    RegisterTouchView(&banner, 1);
    Report(Finger(1, kTouchBegan, 10, 10, 10, 10, 1.0, &toolbar));
    Report(Finger(2, kTouchBegan, 160, 25, 160, 25, 1.0, &banner));
    PublishTouches();
    std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    // The banner starts at y 100 in the root, so its local 25 becomes 125. In pixels from the
    // bottom that is 960 * (1 - 125 / 480) = 710.
    EXPECT_FLOAT_EQ(touches[0].m_RawPositionY, 125.0f);
    EXPECT_FLOAT_EQ(touches[0].m_PositionY, 960.0f * (1.0f - 125.0f / 480.0f));

    // Any other mode only removes: the toolbar's touches count again, in its own points.
    RegisterTouchView(&toolbar, 5);
    UnregisterTouchView(&banner);
    Report(Finger(3, kTouchBegan, 10, 32, 10, 32, 1.1, &toolbar), {Finger(2, kTouchStationary, 0, 0, 0, 0, 1.0)});
    PublishTouches();
    touches = Published();
    ASSERT_EQ(touches.size(), 2u);
    // Finger 3 lies at 32 of the toolbar's 64 points. Half of the view maps to half of the screen,
    // 480 pixels, wherever the toolbar itself sits.
    EXPECT_FLOAT_EQ(touches[1].m_PositionY, 480.0f);
}

TEST_F(TouchTrackingTest, TwoFingersHoldTwoMouseButtonsAtTheirMean)
{
    const PlatformTouch a = Finger(1, kTouchBegan, 100, 100, 100, 100, 1.0);
    const PlatformTouch b = Finger(2, kTouchBegan, 200, 300, 200, 300, 1.0);
    const PlatformTouch both[] = {a, b};
    ProcessTouchEvents(both, both);
    PublishTouches();
    EXPECT_TRUE(m_Input->GetMouseButton(0));
    EXPECT_TRUE(m_Input->GetMouseButton(1));
    EXPECT_FALSE(m_Input->GetMouseButton(2));
    // The mean of (100, 100) and (200, 300) is (150, 200) points, or (300, 400) pixels from the
    // top. The input manager counts y from the bottom, hence 960 - 400 = 560.
    EXPECT_FLOAT_EQ(m_Input->GetMousePosition()[0], 300.0f);
    EXPECT_FLOAT_EQ(m_Input->GetMousePosition()[1], 960.0f - 400.0f);
    std::vector<InputEvent> events = TakeGUIEvents();
    // One move to the shared position comes first, then one press per finger, with the button
    // number following the finger.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].GetType(), InputEvent::kTypeMouseMove);
    EXPECT_EQ(events[1].GetType(), InputEvent::kTypeMouseDown);
    EXPECT_EQ(events[1].m_Button, 0);
    EXPECT_FLOAT_EQ(events[1].m_MousePosition.y, 400.0f) << "GUI events count y from the top";
    EXPECT_EQ(events[2].GetType(), InputEvent::kTypeMouseDown);
    EXPECT_EQ(events[2].m_Button, 1);
    EndFrame();

    // Lifting one finger releases button 1 only.
    Report(Finger(2, kTouchEnded, 200, 300, 200, 300, 1.1), {a});
    PublishTouches();
    EXPECT_TRUE(m_Input->GetMouseButton(0));
    EXPECT_FALSE(m_Input->GetMouseButton(1));
    events = TakeGUIEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].GetType(), InputEvent::kTypeMouseUp);
    EXPECT_EQ(events[0].m_Button, 1);
    // A lift queues two events: the release of its button, then one at FLT_MAX, which lies outside
    // any screen.
    EXPECT_EQ(events[1].m_MousePosition.x, FLT_MAX);
    EndFrame();

    // A drag of the last finger, then its lift.
    Report(Finger(1, kTouchMoved, 110, 100, 100, 100, 1.2));
    PublishTouches();
    events = TakeGUIEvents();
    ASSERT_EQ(events.size(), 1u);
    // It is a drag and not a plain move because button 0 is still held. The mouse stood at x 300,
    // the mean of both fingers, and jumps to the remaining finger at 110 points = 220 pixels, a
    // delta of -80.
    EXPECT_EQ(events[0].GetType(), InputEvent::kTypeMouseDrag);
    // The lifted finger still counted for the mean in the frame it ended.
    EXPECT_FLOAT_EQ(events[0].m_MouseDelta.x, 220.0f - 300.0f);
    EndFrame();
    Report(Finger(1, kTouchEnded, 110, 100, 110, 100, 1.3));
    PublishTouches();
    EXPECT_FALSE(m_Input->GetMouseButton(0));
    events = TakeGUIEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].GetType(), InputEvent::kTypeMouseUp);
    EXPECT_EQ(events[0].m_Button, 0);
    EXPECT_EQ(events[1].GetType(), InputEvent::kTypeMouseUp);
    EXPECT_EQ(events[1].m_MousePosition.x, FLT_MAX);
    EXPECT_EQ(events[1].m_MousePosition.y, FLT_MAX);
    // The event at FLT_MAX also carries no clicks and no pressure, so it cannot pass for a real
    // click.
    EXPECT_EQ(events[1].m_ClickCount, 0);
    EXPECT_EQ(events[1].m_Pressure, 0.0f);
}

TEST_F(TouchTrackingTest, TheMouseSettingGatesOnlyTheButtons)
{
    m_Input->SetSimulateMouseWithTouches(false);
    Report(Finger(1, kTouchBegan, 100, 100, 100, 100, 1.0));
    PublishTouches();
    EXPECT_FALSE(m_Input->GetMouseButton(0));
    // The position still follows the finger, 100 points becoming 200 pixels, and the GUI queue
    // still gets its move and press. Only the input manager's buttons stay up.
    EXPECT_FLOAT_EQ(m_Input->GetMousePosition()[0], 200.0f);
    const std::vector<InputEvent> events = TakeGUIEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].GetType(), InputEvent::kTypeMouseDown);
}
} // namespace
} // namespace Nuvra::Testing
