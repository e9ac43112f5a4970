/*
 * Forwards hit tests and the colour, texture and inset properties to the engine's native code,
 * keeping no state on this side. Each call goes through a slot identified by the full managed name
 * of the method, so that string has to match the name the engine binds. Vectors, colours and
 * rectangles cross by reference in the INTERNAL_ methods, and the public methods wrap these to
 * take and return plain values.
 */
#include "ScriptingAPI/GUI/GUIElement.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
} // namespace

// The overload without a camera passes null for it, so both overloads end in the same internal
// call.
bool GUIElement::HitTest(Vector3 screenPosition) { return INTERNAL_CALL_HitTest(this, screenPosition, nullptr); }
bool GUIElement::HitTest(Vector3 screenPosition, Camera* camera)
{
    return INTERNAL_CALL_HitTest(this, screenPosition, camera);
}
// Static, so the element travels as an explicit first argument through InternalCall; the property
// accessors below use InstanceInternalCall with this instead.
bool GUIElement::INTERNAL_CALL_HitTest(GUIElement* self, Vector3& screenPosition, Camera* camera)
{
    return InternalCall<"NuvraEngine.GUIElement::INTERNAL_CALL_HitTest",
                        bool(GUIElement*, Vector3&, Camera*)>::Invoke(self, screenPosition, camera);
}

Color GUITexture::get_color()
{
    // The result comes back through the reference: the engine writes into this local, which is
    // then returned by value.
    Color value;
    INTERNAL_get_color(value);
    return value;
}
// The by-value parameter gives the reference something to bind to, even when the caller passes a
// temporary, and keeps the caller's own colour out of the engine's reach.
void GUITexture::set_color(Color value) { INTERNAL_set_color(value); }
// A texture is already a pointer, so it needs no INTERNAL_ step and is returned directly.
Texture* GUITexture::get_texture()
{
    return InstanceInternalCall<"NuvraEngine.GUITexture::get_texture", Texture*(GUITexture*)>::Invoke(this);
}
void GUITexture::set_texture(Texture* value)
{
    InstanceInternalCall<"NuvraEngine.GUITexture::set_texture", void(GUITexture*, Texture*)>::Invoke(this, value);
}
Rect GUITexture::get_pixelInset()
{
    Rect value;
    INTERNAL_get_pixelInset(value);
    return value;
}
void GUITexture::set_pixelInset(Rect value) { INTERNAL_set_pixelInset(value); }
void GUITexture::INTERNAL_get_color(Color& value)
{
    InstanceInternalCall<"NuvraEngine.GUITexture::INTERNAL_get_color", void(GUITexture*, Color&)>::Invoke(this, value);
}
void GUITexture::INTERNAL_set_color(Color& value)
{
    InstanceInternalCall<"NuvraEngine.GUITexture::INTERNAL_set_color", void(GUITexture*, Color&)>::Invoke(this, value);
}
void GUITexture::INTERNAL_get_pixelInset(Rect& value)
{
    InstanceInternalCall<"NuvraEngine.GUITexture::INTERNAL_get_pixelInset", void(GUITexture*, Rect&)>::Invoke(this,
                                                                                                          value);
}
void GUITexture::INTERNAL_set_pixelInset(Rect& value)
{
    InstanceInternalCall<"NuvraEngine.GUITexture::INTERNAL_set_pixelInset", void(GUITexture*, Rect&)>::Invoke(this,
                                                                                                          value);
}

// Answers with an element where GUIElement's test answers with a bool, and takes no camera.
GUIElement* GUILayer::HitTest(Vector3 screenPosition) { return INTERNAL_CALL_HitTest(this, screenPosition); }
GUIElement* GUILayer::INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition)
{
    return InternalCall<"NuvraEngine.GUILayer::INTERNAL_CALL_HitTest", GUIElement*(GUILayer*, Vector3&)>::Invoke(
        self, screenPosition);
}

// Abstract, so the object a hit test runs on is an instance of a derived class.
VORPEX_BEGIN_CLASS(GUIElement, "NuvraEngine", "GUIElement", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUITexture, "NuvraEngine", "GUITexture", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUILayer, "NuvraEngine", "GUILayer", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterGUIElementApiClasses()
{
    GUIElement::VorpexClass();
    GUITexture::VorpexClass();
    GUILayer::VorpexClass();
}
} // namespace NuvraEngine
