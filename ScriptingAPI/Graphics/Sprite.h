#pragma once
// A sprite: a rectangle of a texture, drawn by sprite renderers. Its
// texture rectangle and offset exist only for rectangle-packed sprites:
// asking a tightly packed one raises NuvraException.
//
//   Rect pixels = sprite->get_rect();
//   Rect inAtlas = sprite->get_textureRect();

#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

namespace NuvraEngine
{
class Texture2D;

class Sprite : public Object
{
    VORPEX_CLASS(Sprite, Object)
public:
    Rect get_rect();
    Texture2D* get_texture();
    Rect get_textureRect();
    Vector2 get_textureRectOffset();

    // Internal calls.
    void INTERNAL_get_rect(Rect& value);
    void INTERNAL_get_textureRect(Rect& value);
    static void Internal_GetTextureRectOffset(Sprite* sprite, Vector2& output);
};
VORPEX_MANAGED_NAME(Sprite, "NuvraEngine.Sprite")

void RegisterSpriteApiClasses();
} // namespace NuvraEngine
