#pragma once
// KiteScrollView: on a clipped panel, moves the panel's content under its
// clip rectangle: by dragging (with momentum after release), by the scroll
// wheel (`Scroll`) or by its scroll bars. Content moves by moving the
// panel's transform while its clip rectangle moves the other way, so the
// window stays where it is. Restricted within the panel, content never
// leaves a gap inside the window it could fill. The bars' values and sizes
// follow the content; bars shown only when needed fade in and out.
//
//   view->Scroll(-1.0f);           // one wheel notch down
//   view->RestrictWithinBounds(true);

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class ToolkitPanel;
class KiteScrollBar;

enum class ScrollMovement : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Unrestricted = 2,
};

enum class ScrollBarVisibility : int32_t
{
    Always = 0,
    OnlyIfNeeded = 1,
    WhenDragging = 2,
};

class KiteScrollView : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteScrollView, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    // The wheel: delta notches along the movement axis (vertical for unrestricted).
    void Scroll(float delta);
    // Moves the content by relative (panel units) now.
    void MoveRelative(NuvraEngine::Vector3 relative);
    // Pulls the content back so it covers the window as far as it can;
    // false when it was already in place.
    bool RestrictWithinBounds(bool instant);
    // The content's bounds in the panel's space.
    NuvraEngine::Bounds get_Bounds();
    // The content is larger than the window along an axis.
    bool get_ShouldMoveHorizontally();
    bool get_ShouldMoveVertically();
    // The bars' values and sizes from the content now.
    void UpdateScrollbars();
    // A bar moved by the player: the content follows.
    void SetDragAmount(float x, float y);
    ToolkitPanel* get_Panel();

    void OnPress(bool isPressed);
    void OnDrag(NuvraEngine::Vector2 delta);
    void OnScroll(float delta) { Scroll(delta); }
    void LateUpdate();
    void Start();

    // Serialized, in this order.
    int32_t movement;
    bool restrictWithinPanel;
    float momentumAmount;
    float scrollWheelFactor;
    KiteScrollBar* horizontalScrollBar;
    KiteScrollBar* verticalScrollBar;
    int32_t showScrollBars;

    // Run time.
    ToolkitPanel* panel;
    NuvraEngine::Vector3 momentum;
    bool pressed;
    bool dragging;
    // The bars are being set from the content: their change lists must not move it back.
    bool updatingBars;

private:
    static void OnBarChanged(System::Object* context);
    NuvraEngine::Vector3 AlongAxes(NuvraEngine::Vector3 value) const;
    void FadeBar(KiteScrollBar* bar, bool needed, float delta);
};
} // namespace Kite
