/*
 * Keeps a value between 0 and 1, draws it on widgets and lets the pointer or keys change it.
 * Slider input ends in set_Value, which stores the value, redraws through the virtual ForceUpdate
 * and then runs the change list. Reads go through Snap, so rawValue may hold a finer value than
 * the one shown. The scroll bar brings its own drawing, which uses the foreground as a handle
 * instead of a fill.
 */
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Events/KiteEventSystem.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Kite
{
KiteProgressBar* KiteProgressBar::current;

namespace
{
using NuvraEngine::Vector3;

bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

float Clamp01(float value)
{
    // NaN fails both comparisons below and would otherwise come out unchanged.
    if (std::isnan(value))
        return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// The point a share of the way along the widget's middle line.
Vector3 AlongWidget(ToolkitWidget* widget, bool horizontal, float share)
{
    // Share 0 is the middle of the left or bottom edge, 1 the middle of the opposite one. Working
    // from world corners keeps this right for rotated or scaled widgets.
    System::ArrayOf<Vector3>* corners = widget->get_WorldCorners();
    // Corners: bottom left, top left, top right, bottom right.
    const Vector3 bl = (*corners)[0], tl = (*corners)[1], tr = (*corners)[2], br = (*corners)[3];
    const Vector3 start = horizontal ? (bl + tl) * 0.5f : (bl + br) * 0.5f;
    const Vector3 end = horizontal ? (br + tr) * 0.5f : (tl + tr) * 0.5f;
    return start + (end - start) * share;
}
} // namespace

void KiteProgressBar::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    rawValue = 1.0f;
    onChange = EventDelegate::NewList();
}

float KiteProgressBar::Snap(float value) const
{
    value = Clamp01(value);
    // N steps leave N - 1 intervals: with 5 steps, 0.33 * 4 = 1.32 rounds to 1 and gives 0.25. One
    // step or none skips this, which also avoids dividing by zero.
    if (numberOfSteps > 1)
    {
        const float intervals = static_cast<float>(numberOfSteps - 1);
        value = std::round(value * intervals) / intervals;
    }
    return value;
}

float KiteProgressBar::get_Value()
{
    return Snap(rawValue);
}

void KiteProgressBar::set_Value(float value)
{
    const float before = get_Value();
    const float clamped = Clamp01(value);
    // Both sides come out of Snap, so an exact comparison works. With 5 steps, going from 0.25 to
    // 0.3 still shows 0.25: the finer value is kept, but nothing is redrawn or reported.
    if (Snap(clamped) == before)
    {
        rawValue = clamped;
        return;
    }
    rawValue = clamped;
    // Redraws before the change list runs, so listeners find the widgets already up to date.
    ForceUpdate();
    Changed();
}

void KiteProgressBar::Changed()
{
    // A listener may set another bar and so nest this call; restoring the earlier bar, not null,
    // keeps current right for the rest of the outer list.
    KiteProgressBar* previous = current;
    current = this;
    EventDelegate::ExecuteList(onChange);
    current = previous;
}

float KiteProgressBar::get_Alpha()
{
    if (IsLive(foregroundWidget))
        return foregroundWidget->get_Alpha();
    if (IsLive(backgroundWidget))
        return backgroundWidget->get_Alpha();
    return 1.0f;
}

void KiteProgressBar::set_Alpha(float value)
{
    if (IsLive(foregroundWidget))
        foregroundWidget->set_Alpha(value);
    if (IsLive(backgroundWidget))
        backgroundWidget->set_Alpha(value);
    if (IsLive(thumb))
        if (ToolkitWidget* widget = thumb->GetComponent<ToolkitWidget>(); IsLive(widget))
            widget->set_Alpha(value);
}

void KiteProgressBar::ForceUpdate()
{
    const float value = get_Value();
    if (IsLive(foregroundWidget))
    {
        KiteSprite* sprite = foregroundWidget->GetScriptingClass()->DerivesFrom(KiteSprite::VorpexClass())
                                 ? static_cast<KiteSprite*>(foregroundWidget)
                                 : nullptr;
        if (sprite != nullptr && sprite->type == KiteSprite::kFilled)
        {
            sprite->set_FillAmount(value);
        }
        else
        {
            // Measured before the first resize, because afterwards the foreground holds just the
            // filled part. A 200 wide foreground at 0.25 becomes 50 wide, and the next update must
            // still scale from 200.
            if (fullLength <= 0)
                fullLength = get_IsHorizontal() ? foregroundWidget->get_Width() : foregroundWidget->get_Height();
            const int32_t full = IsLive(backgroundWidget)
                                     ? (get_IsHorizontal() ? backgroundWidget->get_Width() : backgroundWidget->get_Height())
                                     : fullLength;
            const int32_t length = static_cast<int32_t>(std::lround(full * value));
            if (get_IsHorizontal())
                foregroundWidget->set_Width(length);
            else
                foregroundWidget->set_Height(length);
        }
    }
    if (IsLive(thumb))
    {
        ToolkitWidget* along = IsLive(backgroundWidget) ? backgroundWidget : foregroundWidget;
        if (IsLive(along))
            thumb->set_position(AlongWidget(along, get_IsHorizontal(), get_IsInverted() ? 1.0f - value : value));
    }
}

void KiteProgressBar::Start()
{
    ForceUpdate();
}

// Projects the point onto the bar's middle line, so its distance to the side does not count: on a
// line from x 0 to 200, the point (50, 30) gives 50 * 200 / 40000 = 0.25. Points past the ends
// clamp to 0 or 1. Without a widget, or with a bar of no length, the current value comes back.
float KiteSlider::ValueAt(Vector3 worldPoint)
{
    ToolkitWidget* along = IsLive(backgroundWidget) ? backgroundWidget : foregroundWidget;
    if (!IsLive(along))
        return get_Value();
    const Vector3 start = AlongWidget(along, get_IsHorizontal(), 0.0f);
    const Vector3 end = AlongWidget(along, get_IsHorizontal(), 1.0f);
    const Vector3 span = end - start;
    const float lengthSquared = Vector3::Dot(span, span);
    if (lengthSquared <= 0.0f)
        return get_Value();
    const float share = Clamp01(Vector3::Dot(worldPoint - start, span) / lengthSquared);
    return get_IsInverted() ? 1.0f - share : share;
}

void KiteSlider::OnPress(bool pressed)
{
    if (pressed)
        FollowPointer();
}

// Ignores the drag delta and reads the pointer's position again, so errors cannot add up over a
// long drag.
void KiteSlider::OnDrag(NuvraEngine::Vector2)
{
    FollowPointer();
}

void KiteSlider::FollowPointer()
{
    ToolkitWidget* along = IsLive(backgroundWidget) ? backgroundWidget : foregroundWidget;
    Vector3 origin, direction;
    if (!get_enabled() || !IsLive(along) || !GetKiteEventSystem().GetCurrentPointerRay(origin, direction))
        return;
    // The bar's plane: through its corners, facing along its forward.
    const Vector3 start = AlongWidget(along, get_IsHorizontal(), 0.0f);
    const Vector3 normal = along->get_transform()->get_forward();
    const float facing = Vector3::Dot(direction, normal);
    // A ray along the plane never meets it.
    if (std::fabs(facing) < 1e-6f)
        return;
    // Solves for the distance at which the ray's offset from the plane, measured along the normal,
    // is zero: 10 units in front with facing 1 gives 10. The direction need not have unit length,
    // as the same vector is scaled by the result.
    const float distance = Vector3::Dot(start - origin, normal) / facing;
    set_Value(ValueAt(origin + direction * distance));
}

void KiteSlider::OnKey(NuvraEngine::KeyCode key)
{
    if (!get_enabled())
        return;
    const float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.125f;
    const bool horizontal = get_IsHorizontal();
    float direction = 0.0f;
    if (horizontal && key == NuvraEngine::KeyCode::LeftArrow)
        direction = -1.0f;
    else if (horizontal && key == NuvraEngine::KeyCode::RightArrow)
        direction = 1.0f;
    else if (!horizontal && key == NuvraEngine::KeyCode::DownArrow)
        direction = -1.0f;
    else if (!horizontal && key == NuvraEngine::KeyCode::UpArrow)
        direction = 1.0f;
    // Arrows across the bar's axis leave direction at 0. On an inverted bar the step changes sign,
    // so the right arrow still moves the thumb right. set_Value clamps moves past either end.
    if (direction != 0.0f)
        set_Value(rawValue + direction * (get_IsInverted() ? -step : step));
}

void KiteScrollBar::ManagedConstructor()
{
    KiteProgressBar::ManagedConstructor();
    // Must follow the base constructor, which sets 1; a scroll bar begins at the start with a
    // handle that fills it.
    rawValue = 0.0f;
    barSize = 1.0f;
}

void KiteScrollBar::set_BarSize(float value)
{
    value = Clamp01(value);
    if (value == barSize)
        return;
    barSize = value;
    // A new size redraws but leaves the value alone, so the change list does not run.
    ForceUpdate();
}

void KiteScrollBar::ForceUpdate()
{
    // The handle (foreground) covers barSize of the background, placed by the value.
    if (!IsLive(foregroundWidget) || !IsLive(backgroundWidget))
    {
        KiteProgressBar::ForceUpdate();
        return;
    }
    const bool horizontal = get_IsHorizontal();
    const int32_t full = horizontal ? backgroundWidget->get_Width() : backgroundWidget->get_Height();
    const int32_t handle = static_cast<int32_t>(std::lround(full * barSize));
    if (horizontal)
        foregroundWidget->set_Width(handle);
    else
        foregroundWidget->set_Height(handle);
    const float value = get_IsInverted() ? 1.0f - get_Value() : get_Value();
    // The handle's centre moves over the part of the bar it does not cover.
    const float free = 1.0f - barSize;
    // With barSize 0.25 the centre runs from 0.125 to 0.875, so the handle reaches both ends
    // without passing them. At barSize 1 it stays at 0.5 whatever the value.
    const float centre = barSize * 0.5f + free * value;
    foregroundWidget->get_transform()->set_position(AlongWidget(backgroundWidget, horizontal, centre));
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteProgressBar, "Kite", "KiteProgressBar", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(foregroundWidget, kFieldPublic)
    VORPEX_FIELD(backgroundWidget, kFieldPublic)
    VORPEX_FIELD(thumb, kFieldPublic)
    VORPEX_FIELD(rawValue, kFieldPublic)
    VORPEX_FIELD(fillDirection, kFieldPublic)
    VORPEX_FIELD(numberOfSteps, kFieldPublic)
    VORPEX_FIELD(onChange, kFieldPublic)
    VORPEX_FIELD(fullLength, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(get_Value)
    VORPEX_METHOD(set_Value)
    VORPEX_METHOD(get_Alpha)
    VORPEX_METHOD(set_Alpha)
    VORPEX_METHOD(ForceUpdate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::KiteSlider, "Kite", "KiteSlider", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnKey)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnDrag)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::KiteScrollBar, "Kite", "KiteScrollBar", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(barSize, kFieldPublic)
    VORPEX_METHOD(get_BarSize)
    VORPEX_METHOD(set_BarSize)
VORPEX_END_CLASS()
