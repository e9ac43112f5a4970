#pragma once
// GUIElement (class 133): the abstract base of the legacy screen-space GUI
// components. A camera's GUI layer asks every enabled element to draw and
// to report its screen rectangle for mouse hit tests; until that layer
// exists, callers ask the element directly.
//
//   element->RenderGUIElement(Rectf(0, 0, 640, 480));
//   Rectf hit = element->GetScreenRect(Rectf(0, 0, 640, 480));

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Objects/Behaviour.h"

namespace Nuvra
{
class GUIElement : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(GUIElement, Behaviour)
public:
    GUIElement(MemLabel label, ObjectCreationMode mode);

    // Draws the element for a camera with that pixel rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle on the screen, in pixels, height positive.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

protected:
    ~GUIElement() override;
    // The GUI layer finds its elements itself: no per-frame lists.
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
} // namespace Nuvra
