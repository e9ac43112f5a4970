// Native bodies of NuvraEngine.SpriteRenderer: the sprite drawn and the
// tint. A null or destroyed receiver raises NullReferenceException; a null
// or destroyed sprite leaves the renderer drawing nothing.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/Bindings/BoundObjects.h"
#include "Runtime/Meshes/SpriteRenderer.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Nuvra
{
namespace
{
using ManagedSpriteRenderer = NuvraEngine::SpriteRenderer;

void SpriteRenderer_SetSprite_INTERNAL(ManagedSpriteRenderer* self, NuvraEngine::Sprite* sprite)
{
    NativeReceiver<SpriteRenderer>(self).SetSprite(InstanceIDOf(sprite));
}

void SpriteRenderer_INTERNAL_get_color(ManagedSpriteRenderer* self, NuvraEngine::Color& value)
{
    const ColorRGBA& color = NativeReceiver<SpriteRenderer>(self).GetColor();
    value = NuvraEngine::Color(color.r, color.g, color.b, color.a);
}

void SpriteRenderer_INTERNAL_set_color(ManagedSpriteRenderer* self, NuvraEngine::Color& value)
{
    NativeReceiver<SpriteRenderer>(self).SetColor(ColorRGBA(value.r, value.g, value.b, value.a));
}
} // namespace

void RegisterSpriteRendererBindings()
{
    RegisterInternalCall("NuvraEngine.SpriteRenderer::SetSprite_INTERNAL", &SpriteRenderer_SetSprite_INTERNAL);
    RegisterInternalCall("NuvraEngine.SpriteRenderer::INTERNAL_get_color", &SpriteRenderer_INTERNAL_get_color);
    RegisterInternalCall("NuvraEngine.SpriteRenderer::INTERNAL_set_color", &SpriteRenderer_INTERNAL_set_color);
}
} // namespace Nuvra
