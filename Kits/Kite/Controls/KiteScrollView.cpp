/*
 * Scrolls a panel's content by wheel, drag, momentum or bars, all of which end in MoveRelative.
 * That call shifts the transform and the clip rectangle in opposite directions and then refreshes
 * the bars. Changes flow both ways between content and bars, and updatingBars stops one from
 * setting off the other. Dragging builds up momentum, which LateUpdate spends after release.
 * Throughout, clip x and y are the window's centre and z and w its width and height, in the same
 * space as the content's bounds.
 */
#include "Kits/Kite/Controls/KiteScrollView.h"

#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Kite
{
namespace
{
using NuvraEngine::Vector3;

bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// What momentum keeps per second after release: it dies out within about
// half a second, as a flick on a touch screen does.
constexpr float kMomentumKeptPerSecond = 0.0005f;
// Bars fade fully in or out in a sixth of a second.
constexpr float kBarFadePerSecond = 6.0f;
// Below this speed (units per frame) momentum stops.
constexpr float kMomentumRest = 0.0001f;

// How far [low, high] must move to cover [viewLow, viewHigh] as far as it
// can. Content shorter than the window lines up with its start: the left
// edge, or for a vertical list the top edge.
float Correction(float low, float high, float viewLow, float viewHigh, bool topAligned)
{
    const float size = high - low, view = viewHigh - viewLow;
    // Content from 0 to 50 in a window from 0 to 200 moves by 150 when top aligned and by 0
    // otherwise.
    if (size <= view)
        return topAligned ? viewHigh - high : viewLow - low;
    // Content longer than the window can leave a gap at one end at most, so the first match is
    // enough: 30 to 400 in a window from 0 to 200 moves by -30.
    if (low > viewLow)
        return viewLow - low;
    if (high < viewHigh)
        return viewHigh - high;
    return 0.0f;
}
} // namespace

void KiteScrollView::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    movement = static_cast<int32_t>(ScrollMovement::Vertical);
    restrictWithinPanel = true;
    momentumAmount = 35.0f;
    scrollWheelFactor = 25.0f;
    showScrollBars = static_cast<int32_t>(ScrollBarVisibility::OnlyIfNeeded);
}

ToolkitPanel* KiteScrollView::get_Panel()
{
    // Looked up again if the cached panel is no longer live. The result is then a live panel or a
    // plain null, so callers can compare with nullptr.
    if (!IsLive(panel))
        panel = GetComponent<ToolkitPanel>();
    return IsLive(panel) ? panel : nullptr;
}

Vector3 KiteScrollView::AlongAxes(Vector3 value) const
{
    switch (static_cast<ScrollMovement>(movement))
    {
    case ScrollMovement::Horizontal:
        return Vector3(value.x, 0.0f, 0.0f);
    case ScrollMovement::Vertical:
        return Vector3(0.0f, value.y, 0.0f);
    default:
        return Vector3(value.x, value.y, 0.0f);
    }
}

NuvraEngine::Bounds KiteScrollView::get_Bounds()
{
    NuvraEngine::Transform* own = get_transform();
    return KiteTools::CalculateRelativeWidgetBounds(own, own);
}

bool KiteScrollView::get_ShouldMoveHorizontally()
{
    ToolkitPanel* view = get_Panel();
    // The margin keeps rounding noise from counting as overflow.
    return view != nullptr && get_Bounds().get_size().x > view->baseClipRegion.z + 0.001f;
}

bool KiteScrollView::get_ShouldMoveVertically()
{
    ToolkitPanel* view = get_Panel();
    return view != nullptr && get_Bounds().get_size().y > view->baseClipRegion.w + 0.001f;
}

void KiteScrollView::MoveRelative(Vector3 relative)
{
    ToolkitPanel* view = get_Panel();
    if (view == nullptr || (relative.x == 0.0f && relative.y == 0.0f))
        return;
    // A NaN or infinity added here would stay in the position and the clip rectangle for good.
    if (!std::isfinite(relative.x) || !std::isfinite(relative.y))
        return;
    NuvraEngine::Transform* own = get_transform();
    own->set_localPosition(own->get_localPosition() + Vector3(relative.x, relative.y, 0.0f));
    // The window stays: the clip rectangle moves back by as much.
    view->baseClipRegion.x -= relative.x;
    view->baseClipRegion.y -= relative.y;
    view->SetDirty();
    UpdateScrollbars();
}

void KiteScrollView::Scroll(float delta)
{
    if (!get_enabled() || !std::isfinite(delta) || delta == 0.0f)
        return;
    // One notch down at the default factor gives -25, which moves vertical content up by 25.
    const float amount = delta * scrollWheelFactor;
    // The wheel turned down (negative) shows what lies below: the content moves up.
    if (static_cast<ScrollMovement>(movement) == ScrollMovement::Horizontal)
        MoveRelative(Vector3(amount, 0.0f, 0.0f));
    else
        MoveRelative(Vector3(0.0f, -amount, 0.0f));
    if (restrictWithinPanel)
        RestrictWithinBounds(true);
}

bool KiteScrollView::RestrictWithinBounds(bool instant)
{
    (void)instant;
    ToolkitPanel* view = get_Panel();
    if (view == nullptr)
        return false;
    const NuvraEngine::Bounds bounds = get_Bounds();
    const NuvraEngine::Vector4 clip = view->baseClipRegion;
    if (clip.z <= 0.0f || clip.w <= 0.0f)
        return false;
    const Vector3 low = bounds.get_min(), high = bounds.get_max();
    Vector3 offset(Correction(low.x, high.x, clip.x - clip.z * 0.5f, clip.x + clip.z * 0.5f, false),
                   Correction(low.y, high.y, clip.y - clip.w * 0.5f, clip.y + clip.w * 0.5f, true), 0.0f);
    // Done before the test below, so a gap on a locked axis neither moves the content nor reports
    // a correction.
    offset = AlongAxes(offset);
    if (std::fabs(offset.x) < 0.001f && std::fabs(offset.y) < 0.001f)
        return false;
    // Otherwise leftover momentum would push the content out again in the next frame.
    momentum = Vector3(0.0f, 0.0f, 0.0f);
    MoveRelative(offset);
    return true;
}

void KiteScrollView::UpdateScrollbars()
{
    ToolkitPanel* view = get_Panel();
    if (view == nullptr)
        return;
    const NuvraEngine::Bounds bounds = get_Bounds();
    const NuvraEngine::Vector4 clip = view->baseClipRegion;
    // set_Value runs the bar's change list, which leads to OnBarChanged; without the flag that
    // would move the content and come back here.
    updatingBars = true;
    auto place = [](KiteScrollBar* bar, float low, float high, float viewLow, float viewHigh, bool fromTop) {
        if (!IsLive(bar))
            return;
        const float size = high - low, view = viewHigh - viewLow;
        // Content that fits, or is empty, shows a full handle at the start; this also keeps the
        // divisions below away from zero.
        if (size <= view || size <= 0.0f)
        {
            bar->set_BarSize(1.0f);
            bar->set_Value(0.0f);
            return;
        }
        bar->set_BarSize(view / size);
        // 0 at the start (left, or top of a vertical list), 1 at the end.
        const float travelled = fromTop ? high - viewHigh : viewLow - low;
        // For content 400 high in a window of 100, with the content's top 100 above the window's,
        // the handle size is 0.25 and the value 100 / 300 = 0.33. Content dragged past an end is
        // clamped by set_Value.
        bar->set_Value(travelled / (size - view));
    };
    place(horizontalScrollBar, bounds.get_min().x, bounds.get_max().x, clip.x - clip.z * 0.5f, clip.x + clip.z * 0.5f,
          false);
    place(verticalScrollBar, bounds.get_min().y, bounds.get_max().y, clip.y - clip.w * 0.5f, clip.y + clip.w * 0.5f,
          true);
    updatingBars = false;
}

void KiteScrollView::OnBarChanged(System::Object* context)
{
    auto* view = static_cast<KiteScrollView*>(context);
    if (view == nullptr || !IsLive(view) || view->updatingBars)
        return;
    // A missing bar counts as 0, the start of its axis.
    const float x = IsLive(view->horizontalScrollBar) ? view->horizontalScrollBar->get_Value() : 0.0f;
    const float y = IsLive(view->verticalScrollBar) ? view->verticalScrollBar->get_Value() : 0.0f;
    view->SetDragAmount(x, y);
}

// The inverse of UpdateScrollbars: finds where the content's edge belongs for a share of 0 to 1
// and moves by the difference. With 300 to spare, the window's top at 50 and the content's at 150,
// a y of 0.5 wants the top at 50 + 150 = 200, a move of 50 up. An axis whose content fits stays
// put.
void KiteScrollView::SetDragAmount(float x, float y)
{
    ToolkitPanel* view = get_Panel();
    if (view == nullptr)
        return;
    const NuvraEngine::Bounds bounds = get_Bounds();
    const NuvraEngine::Vector4 clip = view->baseClipRegion;
    const float xSpace = bounds.get_size().x - clip.z, ySpace = bounds.get_size().y - clip.w;
    Vector3 relative(0.0f, 0.0f, 0.0f);
    if (xSpace > 0.0f)
        relative.x = (clip.x - clip.z * 0.5f - xSpace * x) - bounds.get_min().x;
    if (ySpace > 0.0f)
        relative.y = (clip.y + clip.w * 0.5f + ySpace * y) - bounds.get_max().y;
    MoveRelative(AlongAxes(relative));
}

void KiteScrollView::OnPress(bool isPressed)
{
    if (!get_enabled())
        return;
    pressed = isPressed;
    if (isPressed)
    {
        momentum = Vector3(0.0f, 0.0f, 0.0f);
        dragging = false;
    }
    else
    {
        dragging = false;
        // A fast release is left to LateUpdate, which corrects while the content glides. The limit
        // is compared with a squared length, so rest means below 0.01 units a frame.
        if (restrictWithinPanel && momentum.get_sqrMagnitude() < kMomentumRest)
            RestrictWithinBounds(false);
    }
}

void KiteScrollView::OnDrag(NuvraEngine::Vector2 delta)
{
    if (!get_enabled() || !pressed)
        return;
    dragging = true;
    // The content may pass its limits while held; they are applied after release. At the default
    // amount a first drag of 10 leaves momentum 3.5, a second 1.75 + 3.5 = 5.25, and steady
    // dragging nears 7.
    const Vector3 moved = AlongAxes(Vector3(delta.x, delta.y, 0.0f));
    MoveRelative(moved);
    // Momentum follows the latest drag, so a flick carries on after release.
    momentum = momentum * 0.5f + moved * (momentumAmount * 0.01f);
}

void KiteScrollView::FadeBar(KiteScrollBar* bar, bool needed, float delta)
{
    if (!IsLive(bar))
        return;
    float target = 1.0f;
    switch (static_cast<ScrollBarVisibility>(showScrollBars))
    {
    case ScrollBarVisibility::OnlyIfNeeded:
        target = needed ? 1.0f : 0.0f;
        break;
    case ScrollBarVisibility::WhenDragging:
        target = needed && dragging ? 1.0f : 0.0f;
        break;
    default:
        break;
    }
    const float alpha = bar->get_Alpha();
    // The limited step below lands exactly on the target, so this test ends the fade.
    if (alpha == target)
        return;
    const float step = kBarFadePerSecond * delta;
    bar->set_Alpha(alpha < target ? std::fmin(target, alpha + step) : std::fmax(target, alpha - step));
}

void KiteScrollView::LateUpdate()
{
    // Unscaled, so the glide and the fades do not follow the game's time scale.
    const float delta = NuvraEngine::Time::get_unscaledDeltaTime();
    if (!pressed && momentum.get_sqrMagnitude() > kMomentumRest)
    {
        MoveRelative(momentum);
        // Raising to the power of delta makes the decay independent of the frame rate: after 1/60
        // of a second about 0.88 of the momentum remains.
        momentum = momentum * std::pow(kMomentumKeptPerSecond, delta);
        if (restrictWithinPanel)
            RestrictWithinBounds(false);
    }
    else if (!pressed)
    {
        momentum = Vector3(0.0f, 0.0f, 0.0f);
    }
    FadeBar(horizontalScrollBar, get_ShouldMoveHorizontally(), delta);
    FadeBar(verticalScrollBar, get_ShouldMoveVertically(), delta);
}

void KiteScrollView::Start()
{
    // A bar the player moves scrolls the content.
    for (KiteScrollBar* bar : {horizontalScrollBar, verticalScrollBar})
        if (IsLive(bar))
            EventDelegate::Add(bar->onChange, &KiteScrollView::OnBarChanged, this);
    // Sets the bars from the content with the flag up, so the listeners just added do not scroll
    // it.
    UpdateScrollbars();
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteScrollView, "Kite", "KiteScrollView", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(movement, kFieldPublic)
    VORPEX_FIELD(restrictWithinPanel, kFieldPublic)
    VORPEX_FIELD(momentumAmount, kFieldPublic)
    VORPEX_FIELD(scrollWheelFactor, kFieldPublic)
    VORPEX_FIELD(horizontalScrollBar, kFieldPublic)
    VORPEX_FIELD(verticalScrollBar, kFieldPublic)
    VORPEX_FIELD(showScrollBars, kFieldPublic)
    VORPEX_FIELD(panel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(momentum, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dragging, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updatingBars, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Scroll)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnDrag)
    VORPEX_METHOD(OnScroll)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(RestrictWithinBounds)
    VORPEX_METHOD(UpdateScrollbars)
VORPEX_END_CLASS()
