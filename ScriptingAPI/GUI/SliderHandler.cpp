/*
 * Works out a slider's or scrollbar's value from the current GUI event and draws the control.
 * Handle picks one method by event type, and each returns the value the control should have
 * afterwards. A press inside the area makes the control hot, and dragging, releasing and paging
 * under a held button act only while it is. OnMouseDrag relies on what BeginDrag stored in the
 * SliderState at the press. On the geometry side, PixelsPerValue feeds ThumbRect, and hit testing
 * and paging are built on that rectangle.
 */
#include "ScriptingAPI/GUI/SliderHandler.h"

#include "Platform/Vorpex/CustomAttributes.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"

#include <algorithm>
#include <cmath>

namespace NuvraEngine
{
namespace
{
constexpr double kFirstScrollStepDelay = 0.25;
constexpr double kScrollStepInterval = 0.03;
// A thumb smaller than this is grabbed within a centred box of this size.
constexpr float kMinThumbHitSize = 12.0f;

// Minimum edges inclusive, maximum edges exclusive.
bool Contains(const Rect& r, Vector2 p)
{
    return p.x >= r.get_x() && p.x < r.get_x() + r.get_width() && p.y >= r.get_y() &&
           p.y < r.get_y() + r.get_height();
}

double Now() { return Nuvra::GetTimeSinceStartup(); }

void SetChanged() { GUI::set_changed(true); }
} // namespace

SliderHandler::SliderHandler(Rect area_, float value_, float visibleSize_, float rangeStart_, float rangeEnd_,
                             GUIStyle* slider_, GUIStyle* thumb_, bool horizontal_, int32_t controlId_)
    : area(area_), value(value_), visibleSize(visibleSize_), rangeStart(rangeStart_), rangeEnd(rangeEnd_),
      slider(slider_), thumb(thumb_), horizontal(horizontal_), controlId(controlId_)
{
}

Event* SliderHandler::CurrentEvent() const { return Event::get_current(); }

int32_t SliderHandler::EventTypeForControl() const
{
    return static_cast<int32_t>(CurrentEvent()->GetTypeForControl(controlId));
}

float SliderHandler::Handle()
{
    // Returning here lets the methods below use both styles without a check of their own.
    if (slider == nullptr || thumb == nullptr)
        return value;
    switch (EventTypeForControl())
    {
    case 0:
        return OnMouseDown();
    case 1:
        return OnMouseUp();
    case 3:
        return OnMouseDrag();
    case 7:
        return OnRepaint();
    default:
        return value;
    }
}

float SliderHandler::OnMouseDown()
{
    Event* current = CurrentEvent();
    // A press outside the area or on an empty range returns without using the event, which leaves
    // it for other controls.
    if (!Contains(area, current->get_mousePosition()) || IsEmptyRange())
        return value;
    // The side is reset first because OnRepaint gives up the hot control when the mouse is on the
    // thumb and the side is not 0. A side left from an earlier trough press would end a new thumb
    // drag at once.
    GUI::set_troughSide(0);
    GUIUtility::set_hotControl(controlId);
    current->Use();
    if (Contains(ThumbHitRect(), current->get_mousePosition()))
    {
        // The drag starts from the clamped value, but the caller gets its own value back: grabbing
        // the thumb alone changes nothing and does not set the changed flag.
        BeginDrag(ClampedValue());
        return value;
    }
    SetChanged();
    if (AllowsPaging())
    {
        // With the flag off, OnMouseDrag ignores mouse moves while the trough is held, so only the
        // timed paging moves the value.
        DragState()->dragging = false;
        GUI::set_nextScrollStepTime(Now() + kFirstScrollStepDelay);
        GUI::set_troughSide(TroughSideOfMouse());
        return PagedValue();
    }
    // The drag keeps the unclamped value while the caller gets the clamped one. If the press gives
    // 105 on a range ending at 100, moving back must first use up the extra 5 before the value
    // leaves 100.
    const float v = ValueAtMouse();
    BeginDrag(v);
    return Clamp(v);
}

float SliderHandler::OnMouseDrag()
{
    if (GUIUtility::get_hotControl() != controlId)
        return value;
    SliderState* state = DragState();
    if (!state->dragging)
        return value;
    SetChanged();
    CurrentEvent()->Use();
    if (!HasPixelsPerValue())
        return ClampedValue();
    // The value is reckoned from the start of the drag, not from the last event, so rounding and
    // clamping do not add up. With 2 pixels per value, a start value of 10 at position 50 and the
    // mouse at 70, the result is 10 + 20 / 2 = 20.
    return Clamp(state->dragStartValue + (MouseAlongAxis() - state->dragStartPosition) / PixelsPerValue());
}

float SliderHandler::OnMouseUp()
{
    // The state's dragging flag stays as it was; releasing the hot control is enough, because
    // OnMouseDrag checks that first.
    if (GUIUtility::get_hotControl() == controlId)
    {
        CurrentEvent()->Use();
        GUIUtility::set_hotControl(0);
    }
    return value;
}

float SliderHandler::OnRepaint()
{
    slider->Draw(area, GUIContent::get_none(), controlId);
    if (!IsEmptyRange())
        thumb->Draw(ThumbRect(), GUIContent::get_none(), controlId);
    const Vector2 mouse = CurrentEvent()->get_mousePosition();
    if (GUIUtility::get_hotControl() != controlId || !Contains(area, mouse) || IsEmptyRange())
        return value;
    if (Contains(ThumbRect(), mouse))
    {
        // The trough press ends once the thumb has reached the mouse.
        if (GUI::get_troughSide() != 0)
            GUIUtility::set_hotControl(0);
        return value;
    }
    // Paging under a held button advances only inside repaints, hence the request for another one
    // before the time is checked.
    GUI::InternalRepaintEditorWindow();
    const double now = Now();
    if (now < GUI::get_nextScrollStepTime())
        return value;
    // Paging stops when the thumb has passed the mouse. A thumb drag also leaves here, since its
    // stored side is 0 and TroughSideOfMouse answers 1 or -1.
    if (TroughSideOfMouse() != GUI::get_troughSide())
        return value;
    // The next step is timed from now, so a late repaint causes one step and not a burst of missed
    // ones.
    GUI::set_nextScrollStepTime(now + kScrollStepInterval);
    if (AllowsPaging())
    {
        DragState()->dragging = false;
        SetChanged();
        return PagedValue();
    }
    return ClampedValue();
}

void SliderHandler::BeginDrag(float startValue)
{
    SliderState* state = DragState();
    state->dragStartPosition = MouseAlongAxis();
    state->dragStartValue = startValue;
    state->dragging = true;
}

float SliderHandler::MinValue() const { return std::min(rangeStart, rangeEnd); }

// The value marks the low end of the visible part, so its size comes off the top: a range of 0 to
// 100 with a visible size of 20 allows 0 to 80.
float SliderHandler::MaxValue() const { return std::max(rangeStart, rangeEnd) - visibleSize; }

float SliderHandler::Clamp(float v) const
{
    if (v < MinValue())
        v = MinValue();
    else if (v > MaxValue())
        v = MaxValue();
    return v;
}

float SliderHandler::ThumbLength() const
{
    // The style's fixed size, or its padding when that is 0, is the thumb's length before
    // ThumbRect adds the share for the visible size.
    if (horizontal)
    {
        const float fixed = thumb->get_fixedWidth();
        return fixed != 0.0f ? fixed : static_cast<float>(thumb->get_padding()->get_horizontal());
    }
    const float fixed = thumb->get_fixedHeight();
    return fixed != 0.0f ? fixed : static_cast<float>(thumb->get_padding()->get_vertical());
}

float SliderHandler::PixelsPerValue() const
{
    RectOffset* padding = slider->get_padding();
    const float length = horizontal ? area.get_width() - static_cast<float>(padding->get_horizontal())
                                    : area.get_height() - static_cast<float>(padding->get_vertical());
    // The sign follows the range's direction. A 220 pixel area with 20 of padding and a thumb of
    // 20 gives (200 - 20) / 100 = 1.8 for the range 0 to 100, and -1.8 for 100 to 0.
    return (length - ThumbLength()) / (rangeEnd - rangeStart);
}

bool SliderHandler::HasPixelsPerValue() const
{
    const float p = PixelsPerValue();
    return !IsEmptyRange() && p != 0.0f && std::isfinite(p);
}

float SliderHandler::MouseAlongAxis() const
{
    const Vector2 mouse = CurrentEvent()->get_mousePosition();
    return horizontal ? mouse.x - area.get_x() : mouse.y - area.get_y();
}

Rect SliderHandler::ThumbRect() const
{
    const float p = PixelsPerValue();
    const float c = ClampedValue();
    const float t = ThumbLength();
    RectOffset* s = slider->get_padding();
    const float left = static_cast<float>(s->get_left());
    const float right = static_cast<float>(s->get_right());
    const float top = static_cast<float>(s->get_top());
    const float bottom = static_cast<float>(s->get_bottom());
    if (horizontal)
    {
        if (rangeStart < rangeEnd)
            return Rect(area.get_x() + p * (c - rangeStart) + left, area.get_y() + top, p * visibleSize + t,
                        area.get_height() - (top + bottom));
        // In a reversed range p is negative, so the thumb's near edge belongs to the high end of
        // the visible part and subtracting p * visibleSize lengthens it. For 100 to 0 with p =
        // -1.8, value 30, visible size 20 and t = 20, the offset is -1.8 * (50 - 100) = 90 and the
        // length 56.
        return Rect(area.get_x() + p * (c + visibleSize - rangeStart) + left, area.get_y(), t - p * visibleSize,
                    area.get_height());
    }
    if (rangeStart < rangeEnd)
        return Rect(area.get_x() + left, area.get_y() + p * (c - rangeStart) + top, area.get_width() - (left + right),
                    p * visibleSize + t);
    return Rect(area.get_x() + left, area.get_y() + p * (c + visibleSize - rangeStart) + top,
                area.get_width() - (left + right), t - p * visibleSize);
}

Rect SliderHandler::ThumbHitRect() const
{
    Rect r = ThumbRect();
    // A thumb 4 wide at x = 50 is grabbed from 46 to 58. Drawing still uses the plain ThumbRect.
    if (r.get_width() < kMinThumbHitSize)
    {
        r.set_x(r.get_x() - (kMinThumbHitSize - r.get_width()) / 2.0f);
        r.set_width(kMinThumbHitSize);
    }
    if (r.get_height() < kMinThumbHitSize)
    {
        r.set_y(r.get_y() - (kMinThumbHitSize - r.get_height()) / 2.0f);
        r.set_height(kMinThumbHitSize);
    }
    return r;
}

float SliderHandler::ThumbFarEdge() const
{
    const Rect r = ThumbRect();
    // Measured from the area's edge, so that it can be compared with MouseAlongAxis.
    return horizontal ? r.get_x() + r.get_width() - area.get_x() : r.get_y() + r.get_height() - area.get_y();
}

int32_t SliderHandler::TroughSideOfMouse() const
{
    const Vector2 mouse = CurrentEvent()->get_mousePosition();
    const Rect r = ThumbRect();
    // Only the thumb's near edge is compared, so a mouse on the thumb would answer 1. Both callers
    // have ruled the thumb out before they ask.
    return (horizontal ? mouse.x > r.get_x() : mouse.y > r.get_y()) ? 1 : -1;
}

// With a visible size of 0 a page step would be 0 as well, so such a slider jumps to the mouse
// instead.
bool SliderHandler::AllowsPaging() const { return visibleSize != 0.0f && GUI::get_usePageScrollbars(); }

float SliderHandler::PagedValue() const
{
    const float sign = rangeStart > rangeEnd ? -1.0f : 1.0f;
    // A tenth of the old view stays visible: a visible size of 20 steps by 18, from 40 to 58. In a
    // reversed range the sign flips, so a press beyond the thumb lowers the value.
    const float step = sign * visibleSize * 0.9f;
    const float v = MouseAlongAxis() > ThumbFarEdge() ? value + step : value - step;
    return Clamp(v);
}

float SliderHandler::ValueAtMouse() const
{
    if (!HasPixelsPerValue())
        return ClampedValue();
    const Rect r = ThumbRect();
    const float thumbOnScreen = horizontal ? r.get_width() : r.get_height();
    // The result is not clamped; OnMouseDown does that. For the range 0 to 100, a visible size of
    // 0, 1.8 pixels per value, a thumb of 20 and the mouse at 100, it is (100 - 10) / 1.8 = 50.
    return rangeStart + (MouseAlongAxis() - thumbOnScreen / 2.0f) / PixelsPerValue() - visibleSize / 2.0f;
}

SliderState* SliderHandler::DragState() const
{
    // The cache replaces a control's object asked for with another class,
    // so the answer is always a SliderState.
    return static_cast<SliderState*>(GUIUtility::GetStateObject(Nuvra::Vorpex::TypeOf<SliderState>(), controlId));
}

VORPEX_BEGIN_CLASS(SliderState, "NuvraEngine", "SliderState", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(dragStartPosition, kFieldPublic)
    VORPEX_FIELD(dragStartValue, kFieldPublic)
    VORPEX_FIELD(dragging, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(SliderHandler, "NuvraEngine", "SliderHandler", kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(area, kFieldPrivate)
    VORPEX_FIELD(value, kFieldPrivate)
    VORPEX_FIELD(visibleSize, kFieldPrivate)
    VORPEX_FIELD(rangeStart, kFieldPrivate)
    VORPEX_FIELD(rangeEnd, kFieldPrivate)
    VORPEX_FIELD(slider, kFieldPrivate)
    VORPEX_FIELD(thumb, kFieldPrivate)
    VORPEX_FIELD(horizontal, kFieldPrivate)
    VORPEX_FIELD(controlId, kFieldPrivate)
VORPEX_END_CLASS()

void RegisterSliderHandlerApiClasses()
{
    SliderState::VorpexClass();
    SliderHandler::VorpexClass();
}
} // namespace NuvraEngine
