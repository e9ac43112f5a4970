#include "ScriptingAPI/Graphics/Sprite.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

Rect Sprite::get_rect()
{
    Rect value{};
    INTERNAL_get_rect(value);
    return value;
}
Texture2D* Sprite::get_texture()
{
    return InstanceInternalCall<"NuvraEngine.Sprite::get_texture", Texture2D*(Sprite*)>::Invoke(this);
}
Rect Sprite::get_textureRect()
{
    Rect value{};
    INTERNAL_get_textureRect(value);
    return value;
}
Vector2 Sprite::get_textureRectOffset()
{
    Vector2 value{};
    Internal_GetTextureRectOffset(this, value);
    return value;
}
void Sprite::INTERNAL_get_rect(Rect& value)
{
    InstanceInternalCall<"NuvraEngine.Sprite::INTERNAL_get_rect", void(Sprite*, Rect&)>::Invoke(this, value);
}
void Sprite::INTERNAL_get_textureRect(Rect& value)
{
    InstanceInternalCall<"NuvraEngine.Sprite::INTERNAL_get_textureRect", void(Sprite*, Rect&)>::Invoke(this, value);
}
void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2& output)
{
    InternalCall<"NuvraEngine.Sprite::Internal_GetTextureRectOffset", void(Sprite*, Vector2&)>::Invoke(sprite, output);
}

VORPEX_BEGIN_CLASS(Sprite, "NuvraEngine", "Sprite", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_rect)
    VORPEX_METHOD(get_texture)
    VORPEX_METHOD(get_textureRect)
VORPEX_END_CLASS()

void RegisterSpriteApiClasses() { Sprite::VorpexClass(); }
} // namespace NuvraEngine
