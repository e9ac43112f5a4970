#pragma once
// UIFont: the toolkit's font asset. Either a bitmap font (a glyph table
// over one sprite of an atlas: each glyph's rectangle inside that sprite,
// its offset from the line top, its advance and kerning pairs, plus symbol
// sequences drawn as atlas sprites) or a forward to a dynamic engine Font
// rasterised at run time. A font may name a replacement, followed to the
// end of the chain, so a whole language's texts switch fonts at once.
//
//   UIFont* font = label->bitmapFont->get_Resolved();
//   if (font->get_IsDynamic()) layoutFont = font->get_DynamicFont();
//   int32_t size = font->get_defaultSize();
//
// Glyph tables come from data files: the first glyph look-up checks them
// once (rectangles inside the font's sprite, sizes and advances not
// negative, kerning lists in pairs) and drops what is broken with one
// error line.

#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdint>
#include <string_view>

namespace Kite
{
class KiteGlyphData : public System::Object
{
    VORPEX_CLASS(KiteGlyphData, System::Object)
    static KiteGlyphData* New(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, int32_t offsetX,
                              int32_t offsetY, int32_t advance);
    // The kerning after `previous`; 0 without a pair.
    int32_t GetKerning(int32_t previous) const;
    void SetKerning(int32_t previous, int32_t amount);

    // Serialized, in this order; x, y from the top-left of the font's sprite.
    int32_t index;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t offsetX; // from the pen to the glyph's left
    int32_t offsetY; // from the line's top down to the glyph's top
    int32_t advance;
    int32_t channel; // 0: all channels; 1..4 one packed channel
    // Pairs: previous character, amount.
    System::Collections::Generic::List<int32_t>* kerning;
};

class KiteBitmapFont : public System::Object
{
    VORPEX_CLASS(KiteBitmapFont, System::Object)
    static KiteBitmapFont* New(int32_t size, int32_t textureWidth, int32_t textureHeight);
    KiteGlyphData* GetGlyph(int32_t index) const;

    // Serialized, in this order.
    int32_t size;       // the line height the glyphs were made for
    int32_t baseOffset; // moves every glyph down
    int32_t textureWidth;
    int32_t textureHeight;
    System::String* spriteName; // the atlas sprite holding the glyphs
    System::Collections::Generic::List<KiteGlyphData*>* glyphs;
};

// A sequence of characters drawn as one atlas sprite.
class KiteSymbolData : public System::Object
{
    VORPEX_CLASS(KiteSymbolData, System::Object)
    static KiteSymbolData* New(System::String* sequence, System::String* spriteName);

    System::String* sequence;
    System::String* spriteName;
};

class UIFont : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(UIFont, NuvraEngine::ScriptableObject)
    static constexpr int32_t kFallbackSize = 16;
    // Shader-name fragments that mark the two material kinds labels treat
    // apart: glyphs packed one per colour channel (no gradients or
    // effects), and premultiplied alpha.
    static constexpr const char* kPackedFontShaderFragment = "PackedFont";
    static constexpr const char* kPremultipliedShaderFragment = "Premultiplied";

    static UIFont* New();

    // The end of the replacement chain (this font without one).
    UIFont* get_Resolved();
    UIFont* get_Replacement() const { return replacement; }
    void set_Replacement(UIFont* value) { replacement = value == this ? nullptr : value; }

    bool get_IsDynamic();
    NuvraEngine::Font* get_DynamicFont();
    NuvraEngine::FontStyle get_DynamicFontStyle();
    // The dynamic font's size, else the bitmap font's size, else 16.
    int32_t get_defaultSize();
    // The font's own material, else its atlas's, else the dynamic font's.
    NuvraEngine::Object* get_Material();
    NuvraEngine::Texture* get_Texture();
    KiteAtlas* get_Atlas();
    KiteBitmapFont* get_BitmapFont();
    bool get_UsesPackedFontShader();
    bool get_UsesPremultipliedAlphaShader();

    // The font's sprite in its atlas (texels, rows from the top); false
    // without an atlas sprite, when the glyph rectangles are texture
    // rectangles of their own texture size.
    bool GetGlyphSpriteRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
    // A checked glyph of the resolved bitmap font; null when absent.
    KiteGlyphData* GetGlyph(int32_t index);
    // The symbol whose sequence starts text at offset (the longest one);
    // null when none. Only a bitmap font has symbols.
    KiteSymbolData* MatchSymbol(std::u16string_view text, size_t offset);

    // Serialized, in this order.
    KiteBitmapFont* bitmap;
    KiteAtlas* atlas;
    NuvraEngine::Object* material;
    NuvraEngine::Font* dynamicFont;
    int32_t dynamicFontSize;
    NuvraEngine::FontStyle dynamicFontStyle;
    UIFont* replacement;
    System::Collections::Generic::List<KiteSymbolData*>* symbols;
    // Run time.
    bool chainLoopReported;
    bool glyphsChecked;

private:
    void CheckGlyphs();
    bool ShaderNameContains(const char* fragment);
};
} // namespace Kite
