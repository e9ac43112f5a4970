// Native bodies of NuvraEngine.Sprite: its rectangle, its texture, and the
// rectangle and offset it occupies in that texture (an atlas, possibly). A
// tightly packed sprite has no texture rectangle: asking raises
// NuvraException. A null or destroyed receiver raises NullReferenceException.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/Bindings/BoundObjects.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace Nuvra
{
namespace
{
using ManagedSprite = NuvraEngine::Sprite;

NuvraEngine::Rect ToManaged(const Rectf& rect) { return NuvraEngine::Rect(rect.x, rect.y, rect.width, rect.height); }

void Sprite_INTERNAL_get_rect(ManagedSprite* self, NuvraEngine::Rect& value)
{
    value = ToManaged(NativeReceiver<Sprite>(self).GetRect());
}

NuvraEngine::Texture2D* Sprite_get_texture(ManagedSprite* self)
{
    return WrapperOf<NuvraEngine::Texture2D>(NativeReceiver<Sprite>(self).GetRenderData().m_Texture.Dereference());
}

void Sprite_INTERNAL_get_textureRect(ManagedSprite* self, NuvraEngine::Rect& value)
{
    const SpriteRenderData& data = NativeReceiver<Sprite>(self).GetRenderData();
    if (!data.IsRectanglePacked())
        RaiseNuvraException("Sprite is not rectangle-packed. TextureRect is invalid.");
    value = ToManaged(data.m_TextureRect);
}

void Sprite_Internal_GetTextureRectOffset(ManagedSprite* sprite, NuvraEngine::Vector2& output)
{
    const SpriteRenderData& data = NativeReceiver<Sprite>(sprite).GetRenderData();
    if (!data.IsRectanglePacked())
        RaiseNuvraException("Sprite is not rectangle-packed. TextureRectOffset is invalid.");
    output = NuvraEngine::Vector2(data.m_TextureRectOffset.x, data.m_TextureRectOffset.y);
}
} // namespace

void RegisterSpriteBindings()
{
    RegisterInternalCall("NuvraEngine.Sprite::INTERNAL_get_rect", &Sprite_INTERNAL_get_rect);
    RegisterInternalCall("NuvraEngine.Sprite::get_texture", &Sprite_get_texture);
    RegisterInternalCall("NuvraEngine.Sprite::INTERNAL_get_textureRect", &Sprite_INTERNAL_get_textureRect);
    RegisterInternalCall("NuvraEngine.Sprite::Internal_GetTextureRectOffset", &Sprite_Internal_GetTextureRectOffset);
}
} // namespace Nuvra
