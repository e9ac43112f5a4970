#pragma once
// KiteProgressBar: a value from 0 to 1 shown by a foreground widget (a
// filled sprite's fill amount, else the foreground's length against the
// background's) and an optional thumb at the end of the fill. With a number
// of steps the value snaps to them. A change runs the change list, with the
// bar as the class-wide current bar; setting the value it already has runs
// nothing. Sliders and scroll bars build on it.
//
//   bar->numberOfSteps = 5;
//   bar->set_Value(0.33f);   // 0.25
//   bar->set_Alpha(0.0f);    // foreground and background

#include "Kits/Kite/Events/EventDelegate.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Kite
{
class ToolkitWidget;

enum class ProgressFillDirection : int32_t
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

class KiteProgressBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteProgressBar, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    // The value snapped to the steps.
    float get_Value();
    // Clamped to 0..1 (NaN gives 0), snapped; runs the change list when the
    // shown value changed.
    void set_Value(float value);
    // The foreground's alpha, else the background's; 1 without either.
    float get_Alpha();
    void set_Alpha(float value);
    bool get_IsHorizontal() const { return fillDirection <= static_cast<int32_t>(ProgressFillDirection::RightToLeft); }
    bool get_IsInverted() const
    {
        return fillDirection == static_cast<int32_t>(ProgressFillDirection::RightToLeft) ||
               fillDirection == static_cast<int32_t>(ProgressFillDirection::TopToBottom);
    }
    // The value snapped to the bar's steps.
    float Snap(float value) const;
    // Shows the value on the foreground and thumb now.
    virtual void ForceUpdate();

    // The bar whose change list is running; null outside it.
    static KiteProgressBar* current;

    void Start();

    // Serialized, in this order.
    ToolkitWidget* foregroundWidget;
    ToolkitWidget* backgroundWidget;
    NuvraEngine::Transform* thumb;
    float rawValue;
    int32_t fillDirection;
    int32_t numberOfSteps;
    EventDelegate::List* onChange;

    // Run time: the foreground's full length when there is no background.
    int32_t fullLength;

protected:
    void Changed();
};

// A progress bar the player drags or moves with keys (by one step, or an
// eighth without steps).
class KiteSlider : public KiteProgressBar
{
    VORPEX_CLASS(KiteSlider, KiteProgressBar)
    // The value where a world point lies along the bar.
    float ValueAt(NuvraEngine::Vector3 worldPoint);
    void OnKey(NuvraEngine::KeyCode key);
    void OnDragThumb(NuvraEngine::Vector3 worldPoint) { set_Value(ValueAt(worldPoint)); }
    // A press on the bar, and each drag after it, moves the value to the
    // point of the bar under the pointer (where the event camera's ray meets
    // the bar's plane).
    void OnPress(bool pressed);
    void OnDrag(NuvraEngine::Vector2 delta);

private:
    void FollowPointer();
};

// A progress bar that shows and sets a scroll position: the value places a
// handle of barSize (the visible share, 0..1) along the bar.
class KiteScrollBar : public KiteProgressBar
{
    VORPEX_CLASS(KiteScrollBar, KiteProgressBar)
    void ManagedConstructor() override;
    float get_BarSize() const { return barSize; }
    void set_BarSize(float value);
    void ForceUpdate() override;

    // Serialized, after the bar's.
    float barSize;
};
} // namespace Kite
