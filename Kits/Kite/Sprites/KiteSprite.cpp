/*
 * Draws a widget from one named sprite of an atlas. The setters store a value and mark the widget
 * changed, and OnFill turns the current state into quads through the sprite geometry functions.
 * The sprite found by GetAtlasSprite is cached until set_SpriteName or set_Atlas drops it, so
 * those two fields should be changed through their setters. Material and texture are not cached
 * here but asked of the atlas on each call.
 */
#include "Kits/Kite/Sprites/KiteSprite.h"

#include "Kits/Kite/Sprites/KiteSpriteGeometry.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Kite
{
namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector4;

// Compares contents, not just pointers, and treats null and the empty string as the same, so going
// from one to the other counts as no change.
bool SameText(System::String* a, System::String* b)
{
    if (a == b)
        return true;
    const std::u16string_view left = a != nullptr ? std::u16string_view(a->GetChars(), a->GetLength()) : u"";
    const std::u16string_view right = b != nullptr ? std::u16string_view(b->GetChars(), b->GetLength()) : u"";
    return left == right;
}
} // namespace

void KiteSprite::ManagedConstructor()
{
    ToolkitWidget::ManagedConstructor();
    // A filled sprite with amount 0 draws nothing, so a new widget starts full.
    fillAmount = 1.0f;
}

void KiteSprite::set_SpriteName(System::String* value)
{
    if (SameText(spriteName, value))
        return;
    spriteName = value;
    cachedSprite = nullptr;
    MarkChanged();
}

void KiteSprite::set_Atlas(KiteAtlas* value)
{
    if (atlas == value)
        return;
    atlas = value;
    cachedSprite = nullptr;
    MarkChanged();
}

void KiteSprite::set_FillAmount(float value)
{
    // NaN is turned into 0 first, because std::clamp would let it through, and as NaN never equals
    // itself each later set would then mark the widget changed.
    const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    if (clamped == fillAmount)
        return;
    fillAmount = clamped;
    MarkChanged();
}

KiteSpriteData* KiteSprite::GetAtlasSprite()
{
    if (atlas == nullptr || !NuvraEngine::Object::op_Implicit(atlas) || spriteName == nullptr)
        return nullptr;
    // Just a hit is cached. A name that is absent is searched for again on each call, so it is
    // found once the table has it.
    if (cachedSprite == nullptr)
        cachedSprite = atlas->GetSprite(spriteName);
    return cachedSprite;
}

NuvraEngine::Object* KiteSprite::get_material()
{
    return atlas != nullptr && NuvraEngine::Object::op_Implicit(atlas) ? atlas->get_SpriteMaterial() : nullptr;
}

NuvraEngine::Object* KiteSprite::get_mainTexture()
{
    return atlas != nullptr && NuvraEngine::Object::op_Implicit(atlas) ? atlas->get_Texture() : nullptr;
}

void KiteSprite::MakePixelPerfect()
{
    ToolkitWidget::MakePixelPerfect();
    KiteSpriteData* sprite = GetAtlasSprite();
    // Sliced and tiled sprites are meant to be any size.
    if (sprite == nullptr || type == kSliced || type == kTiled)
        return;
    // Padding counts towards the size, so a trimmed sprite gets back its size from before packing:
    // padding 2 and 2 around width 60 at pixel size 0.5 gives 32. Halves round away from zero.
    const float pixelSize = atlas->get_PixelSize();
    int32_t newWidth = static_cast<int32_t>(
        std::lround((sprite->paddingLeft + sprite->width + sprite->paddingRight) * pixelSize));
    int32_t newHeight = static_cast<int32_t>(
        std::lround((sprite->paddingBottom + sprite->height + sprite->paddingTop) * pixelSize));
    SetDimensions(newWidth, newHeight);
}

void KiteSprite::OnFill(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                        KiteList<NuvraEngine::Color32>* cols)
{
    KiteSpriteData* sprite = GetAtlasSprite();
    const float textureWidth = atlas != nullptr ? static_cast<float>(atlas->get_TextureWidth()) : 0.0f;
    const float textureHeight = atlas != nullptr ? static_cast<float>(atlas->get_TextureHeight()) : 0.0f;
    // Without a sprite or a texture size the lists are left as they were; this also keeps the
    // divisions below from dividing by zero.
    if (sprite == nullptr || textureWidth <= 0.0f || textureHeight <= 0.0f)
        return;
    // Texture rows count from the top, UVs from the bottom.
    const Vector4 outer(sprite->x / textureWidth, 1.0f - (sprite->y + sprite->height) / textureHeight,
                        (sprite->x + sprite->width) / textureWidth, 1.0f - sprite->y / textureHeight);
    // outer holds left, bottom, right, top. In a texture 256 high, a sprite at y 0 with height 64
    // has its bottom at 0.75 and its top at 1.
    Vector4 rect = get_DrawingDimensions();
    const SpriteQuadSink sink{verts, uvs, cols, get_DrawColor()};
    const float pixelSize = atlas->get_PixelSize();
    // A sliced sprite without borders falls through to the plain quad below. The sliced and tiled
    // branches return before the padding step, so padding does not inset them.
    if (type == kSliced && sprite->get_HasBorder())
    {
        SpriteBorder border;
        border.local = Vector4(sprite->borderLeft * pixelSize, sprite->borderBottom * pixelSize,
                               sprite->borderRight * pixelSize, sprite->borderTop * pixelSize);
        // The same border in two measures: 8 pixels at pixel size 2 cover 16 local units on the
        // widget, but 8 / 256 = 0.03125 of a texture 256 wide.
        border.uv = Vector4(sprite->borderLeft / textureWidth, sprite->borderBottom / textureHeight,
                            sprite->borderRight / textureWidth, sprite->borderTop / textureHeight);
        AddSlicedQuads(sink, rect, outer, border);
        return;
    }
    if (type == kTiled)
    {
        AddTiledQuads(sink, rect, outer, Vector2(sprite->width * pixelSize, sprite->height * pixelSize));
        return;
    }
    // The padding trimmed off when the atlas was packed stays empty.
    if (sprite->get_HasPadding())
    {
        const float fullWidth = static_cast<float>(sprite->paddingLeft + sprite->width + sprite->paddingRight);
        const float fullHeight = static_cast<float>(sprite->paddingBottom + sprite->height + sprite->paddingTop);
        // The inset scales with the widget: padding 10 and 10 around width 80 makes 100, so on a
        // widget 200 wide the quad runs from 20 to 180.
        const float w = rect.z - rect.x;
        const float h = rect.w - rect.y;
        rect = Vector4(rect.x + w * sprite->paddingLeft / fullWidth, rect.y + h * sprite->paddingBottom / fullHeight,
                       rect.z - w * sprite->paddingRight / fullWidth, rect.w - h * sprite->paddingTop / fullHeight);
    }
    // The fill works on the inset rectangle, so an amount of 0.5 is half of the visible sprite,
    // not of the widget. Type values outside the enumeration end in the plain quad.
    if (type == kFilled)
        AddFilledQuads(sink, rect, outer, fillDirection, fillAmount, invert);
    else
        AddSimpleQuad(sink, rect, outer);
}
} // namespace Kite

// cachedSprite is not serialized; after loading, the first GetAtlasSprite call looks it up again.
VORPEX_BEGIN_CLASS(Kite::KiteSprite, "Kite", "KiteSprite", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(atlas, kFieldPublic)
    VORPEX_FIELD(spriteName, kFieldPublic)
    VORPEX_FIELD(type, kFieldPublic)
    VORPEX_FIELD(fillDirection, kFieldPublic)
    VORPEX_FIELD(fillAmount, kFieldPublic)
    VORPEX_FIELD(invert, kFieldPublic)
    VORPEX_FIELD(cachedSprite, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(set_SpriteName)
    VORPEX_METHOD(set_FillAmount)
    VORPEX_METHOD(get_Atlas)
    VORPEX_METHOD(set_Atlas)
VORPEX_END_CLASS()
