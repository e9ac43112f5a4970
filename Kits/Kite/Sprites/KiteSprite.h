#pragma once
// KiteSprite: a widget that draws one named sprite of an atlas. Simple
// stretches it over the widget; sliced keeps the sprite's border unscaled
// (a nine-patch: the corners stay as they are, the edges stretch along
// one axis, the middle along both; a widget smaller than its borders
// shrinks them in proportion); tiled repeats it at its pixel size; filled
// draws a part of it by fillAmount, horizontally, vertically or radially
// (90: about the bottom-left corner from the top edge, 180: about the
// bottom middle from the left, 360: about the centre from the top, all
// clockwise; invert runs the other way).
//
//   sprite->set_Atlas(atlas);
//   sprite->set_SpriteName(NewString("button"));   // the same name: nothing changes
//   sprite->type = KiteSprite::kFilled;  sprite->set_FillAmount(0.25f);
//   sprite->MakePixelPerfect();                    // the sprite's own size

#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/ToolkitWidget.h"

#include <cstdint>

namespace Kite
{
class KiteSprite : public ToolkitWidget
{
    VORPEX_CLASS(KiteSprite, ToolkitWidget)

    enum Type : int32_t
    {
        kSimple = 0,
        kSliced = 1,
        kTiled = 2,
        kFilled = 3,
    };
    enum FillDirection : int32_t
    {
        kHorizontal = 0,
        kVertical = 1,
        kRadial90 = 2,
        kRadial180 = 3,
        kRadial360 = 4,
    };

    void ManagedConstructor() override;

    System::String* get_SpriteName() const { return spriteName; }
    // Drops the cached sprite and marks the widget changed, unless the name is the same.
    void set_SpriteName(System::String* value);
    KiteAtlas* get_Atlas() const { return atlas; }
    void set_Atlas(KiteAtlas* value);
    float get_FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void set_FillAmount(float value);
    // The atlas's sprite of the widget's name; null when there is none.
    KiteSpriteData* GetAtlasSprite();

    NuvraEngine::Object* get_material() override;
    NuvraEngine::Object* get_mainTexture() override;
    void MakePixelPerfect() override;
    void OnFill(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                KiteList<NuvraEngine::Color32>* cols) override;

    // Serialized, in this order.
    KiteAtlas* atlas;
    System::String* spriteName;
    int32_t type;
    int32_t fillDirection;
    float fillAmount;
    bool invert;
    // Run time.
    KiteSpriteData* cachedSprite;
};
} // namespace Kite
