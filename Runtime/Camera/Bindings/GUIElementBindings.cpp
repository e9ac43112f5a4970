// Native bodies of NuvraEngine.GUIElement, GUITexture and GUILayer: the two
// hit tests and the texture's colour, texture and pixel inset. A null or
// destroyed receiver raises NullReferenceException with an empty message.

#include "Runtime/Camera/Bindings/CameraBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/Texture.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace Nuvra
{
namespace
{
// Only x and y of the position take part in the test. The z a script passes is dropped, so points
// that differ only in depth give the same answer.
bool GUIElement_HitTest(NuvraEngine::GUIElement* self, NuvraEngine::Vector3& screenPosition,
                        NuvraEngine::Camera* camera)
{
    // Resolved before the camera argument, so a bad receiver raises before the camera is looked
    // at.
    GUIElement& element = NativeReceiver<GUIElement>(self);
    // The native test takes the whole screen for a null camera.
    return element.HitTest(Vector2f(screenPosition.x, screenPosition.y),
                           static_cast<const Camera*>(NativeOrNull(camera)));
}

void GUITexture_INTERNAL_get_color(NuvraEngine::GUITexture* self, NuvraEngine::Color& color)
{
    // The value leaves through the reference parameter, component by component, because the native
    // and the script colour are separate types.
    const ColorRGBA& value = NativeReceiver<GUITexture>(self).GetColor();
    color = NuvraEngine::Color(value.r, value.g, value.b, value.a);
}
void GUITexture_INTERNAL_set_color(NuvraEngine::GUITexture* self, NuvraEngine::Color& color)
{
    NativeReceiver<GUITexture>(self).SetColor(ColorRGBA(color.r, color.g, color.b, color.a));
}
NuvraEngine::Texture* GUITexture_get_texture(NuvraEngine::GUITexture* self)
{
    Texture* texture = NativeReceiver<GUITexture>(self).GetTexture();
    // Script code must get a wrapper, not the native pointer. One is made if the texture has none
    // yet, and no texture becomes a plain null.
    return texture != nullptr ? static_cast<NuvraEngine::Texture*>(GetOrCreateScriptingWrapper(texture)) : nullptr;
}
void GUITexture_set_texture(NuvraEngine::GUITexture* self, NuvraEngine::Texture* texture)
{
    // NativeOrNull lets a null argument through where NativeReceiver would raise, so a null
    // texture reaches SetTexture as a null pointer.
    NativeReceiver<GUITexture>(self).SetTexture(static_cast<Texture*>(NativeOrNull(texture)));
}
void GUITexture_INTERNAL_get_pixelInset(NuvraEngine::GUITexture* self, NuvraEngine::Rect& inset)
{
    const Rectf& value = NativeReceiver<GUITexture>(self).GetPixelInset();
    inset = NuvraEngine::Rect(value.x, value.y, value.width, value.height);
}
void GUITexture_INTERNAL_set_pixelInset(NuvraEngine::GUITexture* self, NuvraEngine::Rect& inset)
{
    // m_XMin and m_YMin are the rectangle's origin. They land in the same x and y slots that the
    // getter reads, so a get followed by a set keeps the inset.
    NativeReceiver<GUITexture>(self).SetPixelInset(Rectf(inset.m_XMin, inset.m_YMin, inset.m_Width, inset.m_Height));
}

NuvraEngine::GUIElement* GUILayer_HitTest(NuvraEngine::GUILayer* self, NuvraEngine::Vector3& screenPosition)
{
    GUIElement* hit = NativeReceiver<GUILayer>(self).HitTest(Vector2f(screenPosition.x, screenPosition.y));
    // A miss comes back as null, so a script has to test the result before using it.
    return hit != nullptr ? static_cast<NuvraEngine::GUIElement*>(GetOrCreateScriptingWrapper(hit)) : nullptr;
}

// A plain flag without a lock is enough because installation happens on the main thread.
bool s_Installed = false;
} // namespace

void RegisterGUIElementBindings()
{
    // The string is the key by which a script method finds its native body, so renaming the method
    // or changing its parameters on one side needs the same change on the other.
    RegisterInternalCall("NuvraEngine.GUIElement::INTERNAL_CALL_HitTest", &GUIElement_HitTest);
    RegisterInternalCall("NuvraEngine.GUITexture::INTERNAL_get_color", &GUITexture_INTERNAL_get_color);
    RegisterInternalCall("NuvraEngine.GUITexture::INTERNAL_set_color", &GUITexture_INTERNAL_set_color);
    RegisterInternalCall("NuvraEngine.GUITexture::get_texture", &GUITexture_get_texture);
    RegisterInternalCall("NuvraEngine.GUITexture::set_texture", &GUITexture_set_texture);
    RegisterInternalCall("NuvraEngine.GUITexture::INTERNAL_get_pixelInset", &GUITexture_INTERNAL_get_pixelInset);
    RegisterInternalCall("NuvraEngine.GUITexture::INTERNAL_set_pixelInset", &GUITexture_INTERNAL_set_pixelInset);
    RegisterInternalCall("NuvraEngine.GUILayer::INTERNAL_CALL_HitTest", &GUILayer_HitTest);
}

void InstallCameraBindings()
{
    // Without this test a second call would put both registrars on the list again.
    if (s_Installed)
        return;
    AddInternalCallRegistrar(&RegisterCameraBindings);
    AddInternalCallRegistrar(&RegisterGUIElementBindings);
    s_Installed = true;
}
} // namespace Nuvra
