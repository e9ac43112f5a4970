// The GUI clip stack and GUI matrix of one display's state: nested
// rectangles with their scroll offsets, the local mouse, unbalanced use,
// invalid matrices and the render state a repaint hands to drawing.

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::IMGUITests
{
namespace
{
class GUIClipTest : public ::testing::Test
{
protected:
    void SetUp() override { m_PreviousDrawing = SetGUIDrawing(&m_Drawing); }
    void TearDown() override { SetGUIDrawing(m_PreviousDrawing); }

    void Begin(int32_t type, Vector2f mouse = Vector2f(), Vector2f delta = Vector2f())
    {
        m_State.m_Event->SetType(type);
        m_State.m_Event->m_MousePosition = mouse;
        m_State.m_Event->m_MouseDelta = delta;
        GUIClip::Begin(m_State);
    }
    void Push(Rectf rect, Vector2f scroll = Vector2f()) { GUIClip::Push(m_State, rect, scroll, Vector2f(), false); }
    const GUIClipEntry& Top() const { return m_State.m_ClipState.m_Stack.back(); }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const LogCapture::Entry& entry : m_Log.Entries())
            errors.push_back(entry.m_Message);
        return errors;
    }

    RecordingDrawing m_Drawing;
    GUIDrawing* m_PreviousDrawing = nullptr;
    GUISharedState m_Shared;
    GUIState m_State{0, m_Shared};
    LogCapture m_Log;
};

TEST_F(GUIClipTest, APushAtTheRootIsWhereItWasPut)
{
    Begin(kGUIEventMouseDown, Vector2f(15.0f, 25.0f));
    EXPECT_EQ(GUIClip::Unclip(m_State, Vector2f(0.0f, 0.0f)), Vector2f(0.0f, 0.0f));
    Push(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    EXPECT_EQ(Top().m_Clipped, Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    EXPECT_EQ(GUIClip::Unclip(m_State, Vector2f(0.0f, 0.0f)), Vector2f(10.0f, 20.0f));
    // The event's mouse is now local to the entry.
    EXPECT_EQ(m_State.m_Event->m_MousePosition, Vector2f(5.0f, 5.0f));
    EXPECT_EQ(m_State.m_ClipState.m_MouseInside, 1);
    EXPECT_EQ(m_State.m_ClipState.m_VisibleRect, Rectf(0.0f, 0.0f, 100.0f, 50.0f));
}

TEST_F(GUIClipTest, ChildrenAreCutAtTheirParentsEdges)
{
    Begin(kGUIEventMouseDown, Vector2f(5.0f, 25.0f));
    Push(Rectf(10.0f, 20.0f, 100.0f, 50.0f));

    // Left of the parent: cut at its edge, the cut kept as scroll so content stays put.
    Push(Rectf(-30.0f, 0.0f, 60.0f, 10.0f));
    EXPECT_EQ(Top().m_Clipped, Rectf(10.0f, 20.0f, 30.0f, 10.0f));
    EXPECT_EQ(Top().m_Scroll, Vector2f(-30.0f, 0.0f));
    EXPECT_EQ(GUIClip::Unclip(m_State, Vector2f(30.0f, 0.0f)), Vector2f(10.0f, 20.0f));
    // The mouse at x 5 lies left of the clipped area.
    EXPECT_EQ(m_State.m_ClipState.m_MouseInside, 0);
    GUIClip::Pop(m_State);

    // Wider than the parent: cut at the right edge.
    Push(Rectf(50.0f, 10.0f, 500.0f, 10.0f));
    EXPECT_EQ(Top().m_Clipped, Rectf(60.0f, 30.0f, 50.0f, 10.0f));
    GUIClip::Pop(m_State);

    // Entirely outside: nothing left of it.
    Push(Rectf(200.0f, 0.0f, 30.0f, 10.0f));
    EXPECT_EQ(Top().m_Clipped.width, 0.0f);
    EXPECT_EQ(m_State.m_ClipState.m_MouseInside, 0);
    GUIClip::Pop(m_State);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GUIClipTest, ScrollOffsetsShiftAndAccumulate)
{
    Begin(kGUIEventMouseDown, Vector2f(40.0f, 40.0f));
    Push(Rectf(10.0f, 10.0f, 100.0f, 100.0f), Vector2f(-5.0f, 0.0f));
    Push(Rectf(0.0f, 0.0f, 50.0f, 50.0f), Vector2f(0.0f, -7.0f));
    // The parent's content is scrolled 5 to the left: the child at 0 starts
    // left of the parent, so it is cut and takes the cut as its own scroll.
    EXPECT_EQ(Top().m_Clipped, Rectf(10.0f, 10.0f, 45.0f, 50.0f));
    EXPECT_EQ(Top().m_Scroll, Vector2f(-5.0f, -7.0f));
    EXPECT_EQ(Top().m_AccumulatedScroll, Vector2f(-10.0f, -7.0f));
    EXPECT_EQ(GUIClip::Clip(m_State, Vector2f(40.0f, 40.0f)), Vector2f(35.0f, 37.0f));
    EXPECT_EQ(GUIClip::Unclip(m_State, Vector2f(35.0f, 37.0f)), Vector2f(40.0f, 40.0f));
}

TEST_F(GUIClipTest, UnbalancedUseIsReportedAndNeverCorruptsTheStack)
{
    Begin(kGUIEventMouseDown);
    GUIClip::Pop(m_State);
    EXPECT_EQ(m_State.m_ClipState.m_Stack.size(), 1u); // the root stays

    GUIClip::Push(m_State, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(), Vector2f(), false);
    GUIClip::End(m_State); // one entry too many: reported, one entry removed
    EXPECT_EQ(m_State.m_ClipState.m_Stack.size(), 1u);
    GUIClip::End(m_State); // the root, silently
    GUIClip::End(m_State); // nothing left
    GUIClip::Push(m_State, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(), Vector2f(), false);
    EXPECT_TRUE(m_State.m_ClipState.m_Stack.empty());

    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Invalid GUIClip stack popping",
                            "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)",
                            "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)",
                            "GUIClip pushing empty stack not allowed.",
                        }));
}

TEST_F(GUIClipTest, EndOfAnIgnoredOrUsedEventSkipsTheBalanceCheck)
{
    for (int32_t type : {kGUIEventIgnore, kGUIEventUsed})
    {
        Begin(type, Vector2f(50.0f, 60.0f), Vector2f(1.0f, 2.0f));
        Push(Rectf(10.0f, 10.0f, 100.0f, 100.0f));
        GUIClip::End(m_State);
        EXPECT_EQ(m_State.m_ClipState.m_Stack.size(), 1u) << type;
        // The absolute mouse is back in the event.
        EXPECT_EQ(m_State.m_Event->m_MousePosition, Vector2f(50.0f, 60.0f)) << type;
        EXPECT_EQ(m_State.m_Event->m_MouseDelta, Vector2f(1.0f, 2.0f)) << type;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GUIClipTest, AScrollEventKeepsItsDeltaOtherEventsGetItRecomputed)
{
    const Vector2f wheel(0.0f, 3.0f);
    Begin(kGUIEventScrollWheel, Vector2f(50.0f, 50.0f), wheel);
    Push(Rectf(10.0f, 10.0f, 100.0f, 100.0f));
    EXPECT_EQ(m_State.m_Event->m_MouseDelta, wheel);
    GUIClip::Pop(m_State);
    EXPECT_EQ(m_State.m_Event->m_MouseDelta, wheel);

    // A drag's delta follows the matrix: doubled by a scale of 0.5.
    Begin(kGUIEventMouseDrag, Vector2f(50.0f, 50.0f), Vector2f(4.0f, 2.0f));
    Matrix4x4f half;
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    GUIClip::SetMatrix(m_State, half);
    EXPECT_EQ(m_State.m_Event->m_MousePosition, Vector2f(100.0f, 100.0f));
    EXPECT_EQ(m_State.m_Event->m_MouseDelta, Vector2f(8.0f, 4.0f));
}

TEST_F(GUIClipTest, AMatrixThatCannotBeInvertedIsRefused)
{
    Begin(kGUIEventMouseDown, Vector2f(20.0f, 20.0f));
    Matrix4x4f twice;
    twice.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    GUIClip::SetMatrix(m_State, twice);
    Matrix4x4f flat;
    flat.SetScale(Vector3f(3.0f, 3.0f, 0.0f));
    GUIClip::SetMatrix(m_State, flat);
    EXPECT_EQ(GUIClip::GetMatrix(m_State).Get(0, 0), 2.0f);
    EXPECT_EQ(m_State.m_Event->m_MousePosition, Vector2f(10.0f, 10.0f)); // still through the inverse of twice
    EXPECT_EQ(GUIClip::Unclip(m_State, Vector2f(1.0f, 1.0f)), Vector2f(2.0f, 2.0f));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Ignoring invalid matrix assinged to GUI.matrix - the matrix needs "
                                                  "to be invertible. Did you scale by 0 on Z-axis?"}));
}

TEST_F(GUIClipTest, ResetOffsetMovesTheMatrixIntoTheEntry)
{
    Begin(kGUIEventMouseDown);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(30.0f, 40.0f, 0.0f));
    GUIClip::SetMatrix(m_State, moved);
    GUIClip::Push(m_State, Rectf(10.0f, 20.0f, 100.0f, 50.0f), Vector2f(7.0f, 7.0f), Vector2f(1.0f, 2.0f), true);
    // Scale 1 (within the epsilon): the translation becomes the scroll; the given scroll is not used.
    EXPECT_NEAR(Top().m_Scroll.x, 30.0f, 1e-3f);
    EXPECT_NEAR(Top().m_Scroll.y, 40.0f, 1e-3f);
    EXPECT_NEAR(Top().m_Clipped.x, 10.0f, 1e-3f);
    EXPECT_NEAR(Top().m_RenderOffset.x, 10.0f + 30.0f + 1.0f, 1e-3f);
    EXPECT_NEAR(Top().m_RenderOffset.y, 20.0f + 40.0f + 2.0f, 1e-3f);
}

// Where the repaint projection puts a local point, in pixels from the
// target's top-left corner.
Vector2f ToPixels(const Matrix4x4f& projection, Vector2f target, Vector2f local)
{
    const Vector3f ndc = projection.MultiplyPoint3(Vector3f(local.x, local.y, 0.0f));
    return Vector2f((ndc.x + 1.0f) * 0.5f * target.x, (1.0f - ndc.y) * 0.5f * target.y);
}

TEST_F(GUIClipTest, ARepaintPlacesLocalPointsOnTheTarget)
{
    Begin(kGUIEventRepaint);
    Push(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    Push(Rectf(5.0f, 5.0f, 40.0f, 30.0f), Vector2f(-2.0f, -3.0f));
    EXPECT_EQ(m_Drawing.m_Viewport, Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_EQ(m_Drawing.m_ClipRect, Rectf(2.0f, 3.0f, 40.0f, 30.0f));
    // p + clipped origin + scroll - render offset.
    const Vector2f pixel = ToPixels(m_Drawing.m_Projection, m_Drawing.m_TargetSize, Vector2f(6.0f, 8.0f));
    EXPECT_NEAR(pixel.x, 6.0f + 15.0f - 2.0f, 1e-3f);
    EXPECT_NEAR(pixel.y, 8.0f + 25.0f - 3.0f, 1e-3f);

    // Input events never touch the render state.
    const int before = m_Drawing.m_RenderStateCount;
    Begin(kGUIEventMouseDown);
    Push(Rectf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m_Drawing.m_RenderStateCount, before);
}
} // namespace
} // namespace Nuvra::IMGUITests
