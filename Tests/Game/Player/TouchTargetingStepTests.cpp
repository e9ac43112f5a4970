// The touch screen's zones, control clamps and layouts, and the dash
// target selection: single points, refused points, the line of fixed
// length with its discarded short drags, and the pause after a press.

#include "Game/Player/Input/DashTargeting.h"
#include "Game/Player/Input/TouchZones.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Checks the touch and dash-targeting rules by direct calls on plain data, with no running arena.
// The zone, clamp and layout tests pass a fixed geometry or layout set to free functions and
// compare the results. The dash tests drive a DashTargeting one frame per Update call: the
// arguments are the number of points wanted, whether a point must be walkable, and that frame's
// input. Begin comes first, and since the frame after a taken press is a pause, the exact number
// of Update calls matters.
TouchGeometry Screen()
{
    TouchGeometry geometry;
    geometry.m_DeadBand = 100.0f;
    geometry.m_BandBottom = -700.0f;
    geometry.m_BandTop = 300.0f;
    geometry.m_ControlAreaInnerX = 200.0f;
    geometry.m_ControlAreaTop = 100.0f;
    geometry.m_ControlMargin = 50.0f;
    geometry.m_HalfExtents = Vector2(1024.0f, 768.0f);
    return geometry;
}

TEST(TouchZones, TheDeadBandTheBandEdgesAndTheHudFireNothing)
{
    const TouchGeometry screen = Screen();
    struct Case
    {
        float m_X, m_Y;
        bool m_OverHud;
        int32_t m_Zone;
    };
    // The edges themselves belong to no zone: x at exactly -100 or 100 and y at exactly 300 or
    // -700 fire nothing, while half a unit past the dead band does. The last row would be a right
    // tap but for the HUD flag.
    const Case cases[] = {
        {-100.0f, 0.0f, false, kNoZone},  {-100.5f, 0.0f, false, kLeftZone}, {100.0f, 0.0f, false, kNoZone},
        {100.5f, 0.0f, false, kRightZone}, {0.0f, 0.0f, false, kNoZone},     {-500.0f, 300.0f, false, kNoZone},
        {-500.0f, -700.0f, false, kNoZone}, {500.0f, 0.0f, true, kNoZone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchZone(screen, c.m_X, c.m_Y, c.m_OverHud), c.m_Zone) << c.m_X << " " << c.m_Y;
}

TEST(TouchZones, TheFirstBeganTapInAZoneDecidesTheFrame)
{
    const TouchGeometry screen = Screen();
    const TouchPoint centre{Vector2(0.0f, 0.0f), true, false};
    const TouchPoint right{Vector2(500.0f, 0.0f), true, false};
    const TouchPoint left{Vector2(-500.0f, 0.0f), true, false};
    const TouchPoint heldLeft{Vector2(-500.0f, 0.0f), false, false};
    // A tap that lands in no zone does not end the search: the centre one is passed over and the
    // second tap decides.
    EXPECT_EQ(FirstTappedZone(screen, {centre, right}), kRightZone);
    EXPECT_EQ(FirstTappedZone(screen, {left, right}), kLeftZone);
    // Position alone is not enough. The held touch lies in the left zone and comes first, but it
    // did not begin this frame.
    EXPECT_EQ(FirstTappedZone(screen, {heldLeft, right}), kRightZone);
    EXPECT_EQ(FirstTappedZone(screen, {heldLeft}), kNoZone);
    const TouchPartition halves = PartitionTouches({left, right, centre});
    // The halves hold indices into the list that was passed, not points. A touch at x 0 counts as
    // right, so index 2 joins index 1.
    EXPECT_EQ(halves.m_Left, (std::vector<int32_t>{0}));
    EXPECT_EQ(halves.m_Right, (std::vector<int32_t>{1, 2}));
}

TEST(TouchZones, ControlsAreClampedIntoTheirAreas)
{
    const TouchGeometry screen = Screen();
    EXPECT_FLOAT_EQ(ClampLeftControl(screen, Vector2(-5000.0f, 0.0f)).x, 50.0f - 1024.0f);
    // The inner limit is the area's edge plus the margin, -(200 + 50) = -250; the outer one is the
    // screen edge less the margin, 50 - 1024 = -974.
    EXPECT_FLOAT_EQ(ClampLeftControl(screen, Vector2(0.0f, 0.0f)).x, -200.0f - 50.0f);
    EXPECT_FLOAT_EQ(ClampRightControl(screen, Vector2(0.0f, 0.0f)).x, 250.0f);
    EXPECT_FLOAT_EQ(ClampRightControl(screen, Vector2(5000.0f, 0.0f)).x, 974.0f);
    EXPECT_FLOAT_EQ(ClampControlHeight(screen, Vector2(0.0f, -5000.0f)).y, 50.0f - 768.0f);
    // Upwards the clamp stops at the area's top, 100, with no margin taken off, unlike the bottom
    // at 50 - 768 = -718.
    EXPECT_FLOAT_EQ(ClampControlHeight(screen, Vector2(0.0f, 5000.0f)).y, 100.0f);
    EXPECT_TRUE(InLeftControlArea(screen, -300.0f, 0.0f));
    EXPECT_FALSE(InLeftControlArea(screen, -300.0f, 200.0f));
    EXPECT_TRUE(InRightControlArea(screen, 300.0f, 0.0f));
    EXPECT_FALSE(InRightControlArea(screen, 150.0f, 0.0f));
}

TEST(TouchLayouts, ToggleSwapsTheLayoutsAndEachMovesOneBandEdge)
{
    TouchLayouts layouts;
    layouts.m_LowerTop = 200.0f;
    layouts.m_LowerBottomMin = -700.0f;
    layouts.m_LowerBottomMax = -300.0f;
    layouts.m_LowerBottomOffset = 10.0f;
    layouts.m_UpperBottom = -100.0f;
    layouts.m_UpperTopMin = 300.0f;
    layouts.m_UpperTopMax = 700.0f;
    layouts.m_UpperTopOffset = -20.0f;
    int32_t layout = 0;
    layout = ToggledLayout(layout);
    ASSERT_EQ(layout, 1);
    // The band's x is its bottom and y its top. Layout 1 fixes the bottom at -100 and slides the
    // top: 300 + 0.5 * (700 - 300) - 20 = 480.
    Vector2 band = LayoutBand(layouts, layout, 0.5f, Vector2());
    EXPECT_FLOAT_EQ(band.x, -100.0f);
    EXPECT_FLOAT_EQ(band.y, 480.0f);
    layout = ToggledLayout(layout);
    ASSERT_EQ(layout, 0);
    // A slider of 2 is held to 1, so the bottom is -300 + 10 = -290. Without that limit it would
    // come out at 110.
    band = LayoutBand(layouts, layout, 2.0f, band);
    EXPECT_FLOAT_EQ(band.x, -290.0f);
    EXPECT_FLOAT_EQ(band.y, 200.0f);
    // A layout number other than 0 and 1 is handed back as it came, and its band stays untouched.
    EXPECT_EQ(ToggledLayout(7), 7);
    EXPECT_EQ(LayoutBand(layouts, 7, 0.5f, Vector2(1.0f, 2.0f)), Vector2(1.0f, 2.0f));
    // The slider alone moves the edge without the offset.
    EXPECT_EQ(AdjustBand(layouts, 0, 0.0f, Vector2(0.0f, 5.0f)), Vector2(-700.0f, 5.0f));
    EXPECT_EQ(AdjustBand(layouts, 1, 1.0f, Vector2(5.0f, 0.0f)), Vector2(5.0f, 700.0f));
}

TargetingInput Press(Vector3 point, bool walkable = true)
{
    TargetingInput input;
    input.m_Press = true;
    input.m_PressPoint = point;
    input.m_PressWalkable = walkable;
    input.m_PointerDown = true;
    input.m_DragPoint = point;
    // The player stands on the z axis behind the origin, which gives the marker its first
    // direction: for a tap at the origin the line from player to tap runs along z.
    input.m_PlayerPosition = Vector3(0.0f, 0.0f, -10.0f);
    return input;
}

TargetingInput Drag(Vector3 point, bool down)
{
    TargetingInput input;
    input.m_PointerDown = down;
    input.m_DragPoint = point;
    return input;
}

TEST(DashTargetSelection, AShortDragIsDiscardedAndTheNextPressAndDragCompleteACentredLine)
{
    DashTargeting targeting;
    targeting.Begin();
    const Vector3 tap(2.0f, 0.0f, 3.0f);
    const TargetingFrame pressed = targeting.Update(2, true, Press(tap));
    EXPECT_TRUE(pressed.m_MarkerPlaced);
    EXPECT_FALSE(pressed.m_Complete);
    // The pause after the press reads nothing.
    EXPECT_FALSE(targeting.Update(2, true, Press(Vector3(9.0f, 0.0f, 9.0f))).m_Complete);
    // Had the frame after the press been read, the point at (9, 0, 9) would have been the second
    // one and ended the selection.
    ASSERT_EQ(targeting.m_Points.size(), 1u);
    // Half a unit, under the minimum of 1: discarded on release.
    targeting.Update(2, true, Drag(tap + Vector3(0.5f, 0.0f, 0.0f), true));
    targeting.Update(2, true, Drag(tap + Vector3(0.5f, 0.0f, 0.0f), false));
    EXPECT_TRUE(targeting.m_AwaitNewPress);
    targeting.Update(2, true, TargetingInput{}); // the pause
    // Dragging without a new press does not restart it.
    targeting.Update(2, true, Drag(tap + Vector3(0.0f, 0.0f, 5.0f), false));
    // Five units would be long enough for a line, but after a discarded drag a release counts for
    // nothing until a new press arrives.
    ASSERT_EQ(targeting.m_Points.size(), 1u);
    TargetingInput again = Press(tap);
    again.m_DragPoint = tap + Vector3(0.0f, 0.0f, 3.0f);
    targeting.Update(2, true, again);
    // The restarted drag has no pause after its press: the release in the very next call already
    // completes the line.
    const TargetingFrame done = targeting.Update(2, true, Drag(tap + Vector3(0.0f, 0.0f, 3.0f), false));
    ASSERT_TRUE(done.m_Complete);
    ASSERT_EQ(targeting.m_Points.size(), 2u);
    // The drag gives only the direction. Three units along z still make a line of 8, laid 4 to
    // each side of the tap, so z runs from 3 - 4 = -1 to 3 + 4 = 7.
    EXPECT_FLOAT_EQ((targeting.m_Points[1] - targeting.m_Points[0]).get_magnitude(), 8.0f);
    const Vector3 middle = (targeting.m_Points[0] + targeting.m_Points[1]) * 0.5f;
    EXPECT_NEAR((middle - tap).get_magnitude(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(targeting.m_Points[1].z, 7.0f);
    EXPECT_FALSE(targeting.m_Marker.m_Exists);
}

TEST(DashTargetSelection, TheMarkerStartsAcrossThePlayersLineAndTinyDragsDoNotTurnIt)
{
    DashTargeting targeting;
    targeting.Begin();
    const Vector3 tap(0.0f, 0.0f, 0.0f);
    targeting.Update(2, false, Press(tap)); // player at (0, 0, -10)
    EXPECT_NEAR(targeting.m_Marker.m_Forward.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(targeting.m_Marker.m_Scale, 8.0f);
    // The marker's position is its start, not its middle: half of the 8 units before the tap, at 0
    // - 4.
    EXPECT_FLOAT_EQ(targeting.m_Marker.m_Position.x, -4.0f);
    targeting.Update(2, false, TargetingInput{});
    // A drag of 0.04 is too short to give a direction, so the marker keeps facing x; the 2 units
    // further down turn it to z.
    targeting.Update(2, false, Drag(Vector3(0.0f, 0.0f, 0.04f), true));
    EXPECT_NEAR(targeting.m_Marker.m_Forward.x, 1.0f, 1e-6f);
    targeting.Update(2, false, Drag(Vector3(0.0f, 0.0f, 2.0f), true));
    EXPECT_NEAR(targeting.m_Marker.m_Forward.z, 1.0f, 1e-6f);
}

TEST(DashTargetSelection, RefusedPointsAreNotAddedOneRefusalPerPressAndABlockStopsEveryFrame)
{
    DashTargeting targeting;
    targeting.Begin();
    const Vector3 wall(1.0f, 0.0f, 1.0f);
    int32_t refusals = 0;
    for (int32_t frame = 0; frame < 4; ++frame)
        refusals += targeting.Update(1, true, Press(wall, false)).m_Refused ? 1 : 0;
    // Two presses read (each followed by its pause), two refusals.
    EXPECT_EQ(refusals, 2);
    // The fourth call was a pause, so the next press is read at once and can show that the refusal
    // came from the walkable check alone.
    EXPECT_TRUE(targeting.m_Points.empty());
    // Unchecked, the same point is taken.
    EXPECT_TRUE(targeting.Update(1, false, Press(wall, false)).m_Complete);

    DashTargeting blocked;
    blocked.Begin();
    blocked.m_Blocked = true;
    EXPECT_FALSE(blocked.Update(1, false, Press(wall)).m_Complete);
    EXPECT_TRUE(blocked.m_Points.empty());
    // With no points wanted the selection is complete at once, even while blocked.
    EXPECT_TRUE(blocked.Update(0, false, TargetingInput{}).m_Complete);

    // A selection begun with its hint shown starts with the pause.
    DashTargeting hinted;
    hinted.Begin();
    hinted.m_TargetPicked = true;
    // The flag set by hand makes this first call the pause, so the press is lost and the same
    // press on the next call is taken.
    EXPECT_FALSE(hinted.Update(1, false, Press(wall)).m_Complete);
    EXPECT_TRUE(hinted.Update(1, false, Press(wall)).m_Complete);
}
} // namespace
} // namespace Game::Testing
