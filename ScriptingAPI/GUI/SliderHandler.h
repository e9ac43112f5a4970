#pragma once
// NuvraEngine.SliderHandler and SliderState: the interaction behind the
// immediate-mode sliders and scrollbars. A handler is built anew for every
// call from the control's arguments and answers the control's value for the
// current event: it draws trough and thumb on repaint, drags the thumb,
// jumps or pages on a trough press and keeps paging while the trough is held
// (250 ms first, then every 30 ms, on the engine's injectable clock). The
// drag survives between events in the control's SliderState, kept by
// GUIUtility::GetStateObject; the trough press in two statics of GUI.
//
//   SliderHandler handler(area, value, 0.0f, 0.0f, 100.0f, trough, thumb, true, id);
//   value = handler.Handle();
//
// Main thread, inside a GUI pass.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class Event;
class GUIStyle;

class SliderState : public System::Object
{
    VORPEX_CLASS(SliderState, System::Object)

    float dragStartPosition;
    float dragStartValue;
    bool dragging;
};
VORPEX_MANAGED_NAME(SliderState, "NuvraEngine.SliderState")

// Holds references, so it never passes the generic native-call marshaller.
struct SliderHandler
{
    VORPEX_VALUE_TYPE(SliderHandler)

    SliderHandler() = default;
    SliderHandler(Rect area, float value, float visibleSize, float rangeStart, float rangeEnd, GUIStyle* slider,
                  GUIStyle* thumb, bool horizontal, int32_t controlId);

    float Handle();

    float OnMouseDown();
    float OnMouseDrag();
    float OnMouseUp();
    float OnRepaint();
    void BeginDrag(float startValue);

    float MinValue() const;
    float MaxValue() const;
    float Clamp(float v) const;
    float ClampedValue() const { return Clamp(value); }
    // An empty range has no pixels per value: such a slider never becomes
    // hot and draws no thumb.
    bool IsEmptyRange() const { return rangeStart == rangeEnd; }
    float ThumbLength() const;
    float PixelsPerValue() const;
    // False for an empty range or a trough with no room for the thumb to
    // move: there a division by the pixels per value would give an infinity
    // or a NaN, and the value stays where it is instead.
    bool HasPixelsPerValue() const;
    float MouseAlongAxis() const;
    Rect ThumbRect() const;
    Rect ThumbHitRect() const;
    float ThumbFarEdge() const;
    int32_t TroughSideOfMouse() const;
    bool AllowsPaging() const;
    float PagedValue() const;
    float ValueAtMouse() const;
    SliderState* DragState() const;
    Event* CurrentEvent() const;
    int32_t EventTypeForControl() const;

    Rect area;
    float value = 0.0f;
    float visibleSize = 0.0f;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    GUIStyle* slider = nullptr;
    GUIStyle* thumb = nullptr;
    bool horizontal = true;
    int32_t controlId = 0;
};
VORPEX_MANAGED_NAME(SliderHandler, "NuvraEngine.SliderHandler")

void RegisterSliderHandlerApiClasses();
} // namespace NuvraEngine
