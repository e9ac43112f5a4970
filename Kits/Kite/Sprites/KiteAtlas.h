#pragma once
// KiteAtlas: a data asset holding one texture, the material that draws it
// and a table of named sprites (outer rectangle in texture pixels, the
// border a sliced sprite keeps unscaled, and the padding trimmed off when
// the atlas was packed). An atlas may name a replacement, followed to the
// end of the chain, so a whole set of widgets can switch atlases at once.
//
//   KiteSpriteData* sprite = atlas->GetSprite(NewString("button"));   // null when absent
//   System::Collections::Generic::List<System::String*>* names = atlas->GetSpriteNames();
//
// Sprite rectangles come from data files: one reaching outside the texture
// is clamped to it with one error line when it is first looked up, so
// nothing ever samples outside the texture.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Kite
{
class KiteSpriteData : public System::Object
{
    VORPEX_CLASS(KiteSpriteData, System::Object)
    static KiteSpriteData* New(System::String* name, int32_t x, int32_t y, int32_t width, int32_t height);
    void SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top);
    bool get_HasBorder() const { return (borderLeft | borderBottom | borderRight | borderTop) != 0; }
    bool get_HasPadding() const { return (paddingLeft | paddingBottom | paddingRight | paddingTop) != 0; }

    // Serialized, in this order. x and y: the top-left corner, rows counted
    // from the top of the texture.
    System::String* name;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t borderLeft;
    int32_t borderRight;
    int32_t borderTop;
    int32_t borderBottom;
    int32_t paddingLeft;
    int32_t paddingRight;
    int32_t paddingTop;
    int32_t paddingBottom;
    // Run time: the rectangle has been checked against the texture.
    bool checked;
};

class KiteAtlas : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(KiteAtlas, NuvraEngine::ScriptableObject)
    static KiteAtlas* New();

    // The end of the replacement chain (this atlas without one); a chain
    // that loops stops at the last atlas before the repeat, with one error.
    KiteAtlas* get_Resolved();
    void set_Replacement(KiteAtlas* value);
    KiteAtlas* get_Replacement() const { return replacement; }

    NuvraEngine::Texture* get_Texture();
    NuvraEngine::Object* get_SpriteMaterial();
    float get_PixelSize();
    // The sprite of that name, checked against the texture; null when absent.
    KiteSpriteData* GetSprite(System::String* spriteName);
    KiteSpriteData* GetSprite(const char* spriteName);
    // Every sprite's name, in table order.
    System::Collections::Generic::List<System::String*>* GetSpriteNames();
    // The texture's size in pixels; (0, 0) without a live texture.
    int32_t get_TextureWidth();
    int32_t get_TextureHeight();

    // Serialized, in this order.
    NuvraEngine::Texture* texture;
    NuvraEngine::Object* material;
    System::Collections::Generic::List<KiteSpriteData*>* sprites;
    float pixelSize;
    KiteAtlas* replacement;
    // Run time.
    bool chainLoopReported;

private:
    void CheckSprite(KiteSpriteData* sprite);
};
} // namespace Kite
