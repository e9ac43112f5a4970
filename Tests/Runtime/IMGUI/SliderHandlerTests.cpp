// The slider handler inside a GUI pass: jumps, thumb grabs and drags, paging
// held on the trough with the engine's clock, reversed ranges, the small
// thumb's hit box, mouse up elsewhere, missing styles and the empty range.

#include "Platform/Vorpex/CustomAttributes.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/SliderHandler.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::GUI;
using NuvraEngine::GUIUtility;
using NuvraEngine::Rect;
using NuvraEngine::SliderHandler;
using NuvraEngine::SliderState;
using ManagedStyle = NuvraEngine::GUIStyle;

constexpr int32_t kMouseDown = 0;
constexpr int32_t kMouseUp = 1;
constexpr int32_t kMouseDrag = 3;
constexpr int32_t kRepaint = 7;
constexpr int32_t kUsed = 12;
constexpr int32_t kID = 7;

class SliderHandlerTest : public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        m_PreviousClock = SetPlayerClock(&m_Clock);
        GUI::s_TroughSide = 0;
        GUI::s_NextScrollStepTime = 0.0;
        AddProbe(1, false);
    }
    void TearDown() override
    {
        SetPlayerClock(m_PreviousClock);
        GUIPassTest::TearDown();
    }

    // Runs the body once inside a repaint pass of the probe.
    void InPass(std::function<void(GUIState&)> body)
    {
        bool ran = false;
        SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
            if (ran || state.m_Event->GetType() != kGUIEventRepaint)
                return;
            ran = true;
            m_Trough = Vorpex::New<ManagedStyle>();
            m_Thumb = Vorpex::New<ManagedStyle>();
            body(state);
            GUIUtility::set_hotControl(0);
        });
        GUIManager::RepaintDisplay(0);
        ASSERT_TRUE(ran);
    }

    // One event of the given type at the mouse position, through the handler.
    static float Send(GUIState& state, SliderHandler handler, int32_t type, float x, float y = 10.0f)
    {
        state.m_Event->SetType(type);
        state.m_Event->m_MousePosition = Vector2f(x, y);
        return handler.Handle();
    }

    SliderHandler Horizontal(float value, float visibleSize, float start, float end, float width = 100.0f)
    {
        return SliderHandler(Rect(0.0f, 0.0f, width, 20.0f), value, visibleSize, start, end, m_Trough, m_Thumb, true,
                             kID);
    }

    static SliderState* Drag()
    {
        return static_cast<SliderState*>(GUIUtility::GetStateObject(Vorpex::TypeOf<SliderState>(), kID));
    }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    ManagedStyle* m_Trough = nullptr;
    ManagedStyle* m_Thumb = nullptr;
};

TEST_F(SliderHandlerTest, ATroughPressJumpsAndDragsAThumbPressKeepsTheValue)
{
    InPass([&](GUIState& state) {
        // 0..100 over 100 pixels: a press at 30 jumps to 30 and starts a drag.
        EXPECT_FLOAT_EQ(Send(state, Horizontal(0.0f, 0.0f, 0.0f, 100.0f), kMouseDown, 30.0f), 30.0f);
        EXPECT_EQ(state.m_Event->GetType(), kUsed);
        EXPECT_EQ(GUIUtility::get_hotControl(), kID);
        EXPECT_EQ(state.m_Changed, 1);
        ASSERT_TRUE(Drag()->dragging);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(30.0f, 0.0f, 0.0f, 100.0f), kMouseDrag, 55.0f), 55.0f);
        // Dragged past the end, clamped.
        EXPECT_FLOAT_EQ(Send(state, Horizontal(55.0f, 0.0f, 0.0f, 100.0f), kMouseDrag, 180.0f), 100.0f);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(100.0f, 0.0f, 0.0f, 100.0f), kMouseUp, 180.0f), 100.0f);
        EXPECT_EQ(GUIUtility::get_hotControl(), 0);

        // A press on the thumb answers the value given, and the drag is
        // relative to where the thumb was grabbed.
        state.m_Changed = 0;
        EXPECT_FLOAT_EQ(Send(state, Horizontal(40.0f, 0.0f, 0.0f, 100.0f), kMouseDown, 43.0f), 40.0f);
        EXPECT_EQ(state.m_Changed, 0);
        EXPECT_FLOAT_EQ(Drag()->dragStartValue, 40.0f);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(40.0f, 0.0f, 0.0f, 100.0f), kMouseDrag, 53.0f), 50.0f);
        // A press outside the area changes nothing.
        GUIUtility::set_hotControl(0);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(40.0f, 0.0f, 0.0f, 100.0f), kMouseDown, 30.0f, 25.0f), 40.0f);
        EXPECT_EQ(GUIUtility::get_hotControl(), 0);
    });
}

TEST_F(SliderHandlerTest, AHeldTroughPagesByNineTenthsAfterTheFirstDelayThenEveryInterval)
{
    InPass([&](GUIState& state) {
        // A scrollbar showing 10 of 0..100: the thumb covers 0..10.
        float value = Send(state, Horizontal(0.0f, 10.0f, 0.0f, 100.0f), kMouseDown, 60.0f);
        EXPECT_FLOAT_EQ(value, 9.0f);
        EXPECT_EQ(GUI::s_TroughSide, 1);
        EXPECT_FALSE(Drag()->dragging);
        const struct
        {
            double m_Advance;
            float m_Expected;
        } steps[] = {{0.2499, 9.0f}, {0.0001, 18.0f}, {0.029, 18.0f}, {0.001, 27.0f}, {0.03, 36.0f}};
        for (const auto& step : steps)
        {
            m_Clock.Advance(step.m_Advance);
            value = Send(state, Horizontal(value, 10.0f, 0.0f, 100.0f), kRepaint, 60.0f);
            EXPECT_FLOAT_EQ(value, step.m_Expected) << m_Clock.GetSeconds();
        }
        // Once the thumb reaches the mouse the press ends.
        m_Clock.Advance(1.0);
        value = Send(state, Horizontal(55.0f, 10.0f, 0.0f, 100.0f), kRepaint, 60.0f);
        EXPECT_FLOAT_EQ(value, 55.0f);
        EXPECT_EQ(GUIUtility::get_hotControl(), 0);
    });
}

TEST_F(SliderHandlerTest, AReversedRangeStepsBackwardsAndClampsToItsVisibleEnd)
{
    InPass([&](GUIState& state) {
        // 100..0 showing 10: values run 0..90; at 50 the thumb covers 40..50.
        const SliderHandler handler = Horizontal(50.0f, 10.0f, 100.0f, 0.0f);
        EXPECT_FLOAT_EQ(handler.MinValue(), 0.0f);
        EXPECT_FLOAT_EQ(handler.MaxValue(), 90.0f);
        EXPECT_FLOAT_EQ(Horizontal(95.0f, 10.0f, 100.0f, 0.0f).ClampedValue(), 90.0f);
        EXPECT_FLOAT_EQ(Horizontal(-5.0f, 10.0f, 100.0f, 0.0f).ClampedValue(), 0.0f);
        const Rect thumb = handler.ThumbRect();
        EXPECT_FLOAT_EQ(thumb.get_x(), 40.0f);
        EXPECT_FLOAT_EQ(thumb.get_width(), 10.0f);
        EXPECT_FLOAT_EQ(Send(state, handler, kMouseDown, 80.0f), 41.0f);
        GUIUtility::set_hotControl(0);
        EXPECT_FLOAT_EQ(Send(state, handler, kMouseDown, 10.0f), 59.0f);
        GUIUtility::set_hotControl(0);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(5.0f, 10.0f, 100.0f, 0.0f), kMouseDown, 99.0f), 0.0f);
    });
}

TEST_F(SliderHandlerTest, ANarrowThumbIsGrabbedWithinACentredTwelvePixelBox)
{
    InPass([&](GUIState& state) {
        // A 4-pixel thumb over 104 pixels: one pixel per value, at 50 it
        // covers 50..54 and is grabbed within 46..58.
        m_Thumb->set_fixedWidth(4.0f);
        const SliderHandler handler = Horizontal(50.0f, 0.0f, 0.0f, 100.0f, 104.0f);
        const Rect hit = handler.ThumbHitRect();
        EXPECT_FLOAT_EQ(hit.get_x(), 46.0f);
        EXPECT_FLOAT_EQ(hit.get_width(), 12.0f);
        EXPECT_FLOAT_EQ(hit.get_height(), 20.0f);
        const struct
        {
            float m_X;
            float m_Expected;
        } presses[] = {{46.0f, 50.0f}, {57.9f, 50.0f}, {45.0f, 43.0f}, {58.0f, 56.0f}};
        for (const auto& press : presses)
        {
            GUIUtility::set_hotControl(0);
            EXPECT_FLOAT_EQ(Send(state, handler, kMouseDown, press.m_X), press.m_Expected) << press.m_X;
        }
    });
}

TEST_F(SliderHandlerTest, MouseUpOnAnotherControlKeepsTheHotControl)
{
    InPass([&](GUIState& state) {
        GUIUtility::set_hotControl(kID + 1);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(20.0f, 0.0f, 0.0f, 100.0f), kMouseUp, 30.0f), 20.0f);
        EXPECT_EQ(GUIUtility::get_hotControl(), kID + 1);
        EXPECT_EQ(state.m_Event->GetType(), kMouseUp);
        // Nor does it drag the other control's value.
        EXPECT_FLOAT_EQ(Send(state, Horizontal(20.0f, 0.0f, 0.0f, 100.0f), kMouseDrag, 30.0f), 20.0f);
    });
}

TEST_F(SliderHandlerTest, MissingStylesAndAnEmptyRangeLeaveTheValueAlone)
{
    InPass([&](GUIState& state) {
        for (int32_t type : {kMouseDown, kMouseDrag, kRepaint})
        {
            SliderHandler noTrough = Horizontal(20.0f, 0.0f, 0.0f, 100.0f);
            noTrough.slider = nullptr;
            SliderHandler noThumb = Horizontal(20.0f, 0.0f, 0.0f, 100.0f);
            noThumb.thumb = nullptr;
            EXPECT_FLOAT_EQ(Send(state, noTrough, type, 30.0f), 20.0f) << type;
            EXPECT_FLOAT_EQ(Send(state, noThumb, type, 30.0f), 20.0f) << type;
        }
        EXPECT_EQ(GUIUtility::get_hotControl(), 0);

        // 5..5 never becomes hot.
        EXPECT_FLOAT_EQ(Send(state, Horizontal(5.0f, 0.0f, 5.0f, 5.0f), kMouseDown, 30.0f), 5.0f);
        EXPECT_EQ(GUIUtility::get_hotControl(), 0);
        EXPECT_EQ(state.m_Event->GetType(), kMouseDown);
        // Made hot by someone else with a drag left over, it still answers
        // a number, and a held repaint neither pages nor lets go.
        Drag()->dragging = true;
        GUIUtility::set_hotControl(kID);
        EXPECT_FLOAT_EQ(Send(state, Horizontal(5.0f, 0.0f, 5.0f, 5.0f), kRepaint, 30.0f), 5.0f);
        EXPECT_EQ(GUIUtility::get_hotControl(), kID);
        // A zero-length trough makes the pixels per value 0 / 0.
        const float dragged = Send(state, Horizontal(5.0f, 0.0f, 5.0f, 5.0f, 0.0f), kMouseDrag, 60.0f);
        EXPECT_FALSE(std::isnan(dragged));
        EXPECT_FLOAT_EQ(dragged, 5.0f);
        // A range with no room to move in keeps its value when dragged.
        EXPECT_FLOAT_EQ(Send(state, Horizontal(30.0f, 0.0f, 0.0f, 100.0f, 0.0f), kMouseDrag, 0.0f), 30.0f);
    });
}
} // namespace
} // namespace Nuvra::IMGUITests
