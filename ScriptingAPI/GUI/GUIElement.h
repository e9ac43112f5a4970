#pragma once
// The retained screen-space GUI components as scripts see them: the element
// base with its hit test, the textured rectangle and the per-camera layer
// whose hit test finds the topmost element under a screen point.
//
//   GUILayer* layer = camera->GetComponent<GUILayer>();
//   GUIElement* under = layer->HitTest(Input::get_mousePosition());
//
// A null or destroyed receiver raises NullReferenceException.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Camera;
class Texture;

class GUIElement : public Behaviour
{
    VORPEX_CLASS(GUIElement, Behaviour)

    // Against the whole screen.
    bool HitTest(Vector3 screenPosition);
    // Against the camera's pixel rectangle (the whole screen for null).
    bool HitTest(Vector3 screenPosition, Camera* camera);

    static bool INTERNAL_CALL_HitTest(GUIElement* self, Vector3& screenPosition, Camera* camera);
};
VORPEX_MANAGED_NAME(GUIElement, "NuvraEngine.GUIElement")

class GUITexture : public GUIElement
{
    VORPEX_CLASS(GUITexture, GUIElement)

    Color get_color();
    void set_color(Color value);
    Texture* get_texture();
    // Null clears the texture.
    void set_texture(Texture* value);
    Rect get_pixelInset();
    void set_pixelInset(Rect value);

    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
    void INTERNAL_get_pixelInset(Rect& value);
    void INTERNAL_set_pixelInset(Rect& value);
};
VORPEX_MANAGED_NAME(GUITexture, "NuvraEngine.GUITexture")

class GUILayer : public Behaviour
{
    VORPEX_CLASS(GUILayer, Behaviour)

    // Null outside the layer camera's viewport or over no element.
    GUIElement* HitTest(Vector3 screenPosition);

    static GUIElement* INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition);
};
VORPEX_MANAGED_NAME(GUILayer, "NuvraEngine.GUILayer")

void RegisterGUIElementApiClasses();
} // namespace NuvraEngine
