#pragma once
// GUILayer (class 92): the component that draws the screen-space GUI
// elements on top of its camera's image, after the camera's image filters,
// and answers which element lies under a screen position.
//
//   if (GUILayer* layer = go.QueryComponent<GUILayer>()) layer->Render();
//   GUIElement* under = layer->HitTest(Vector2f(mouse.x, mouse.y));
//
// Main thread only.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

namespace Nuvra
{
class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(GUILayer, Behaviour)
public:
    GUILayer(MemLabel label, ObjectCreationMode mode);
    // Empties the GUI element registry.
    static void CleanupClass();

    // Applies the registry's pending changes, then draws the elements in
    // the camera's culling mask, smallest transform z first, with sRGB
    // writes off.
    void Render();
    // The element under the position with the largest z (the smallest
    // instance ID among equals); layer 2 is never hit. Null for none.
    GUIElement* HitTest(const Vector2f& screenPosition);

protected:
    ~GUILayer() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// Called by a camera after its image filters: its game object's enabled
// GUI layer draws.
void RenderCameraGUILayer(Camera& camera);
} // namespace Nuvra
