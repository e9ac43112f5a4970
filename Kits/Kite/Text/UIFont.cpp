/*
 * Creates font data and answers label and layout queries about it. Most queries first follow the
 * replacement chain through get_Resolved and read the font found there, so the asset a caller
 * holds and the one it measures with may differ. A glyph look-up goes to the resolved font, checks
 * its table on the first call, then scans it in KiteBitmapFont. Where a live dynamic font is set,
 * it decides the size and turns symbols off, even if bitmap data is present too.
 */
#include "Kits/Kite/Text/UIFont.h"

#include "Kits/Kite/KiteReplacementChain.h"
#include "Kits/Kite/Render/KiteMaterialInfo.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"

#include <string>

namespace Kite
{
namespace
{
using System::Collections::Generic::List;

// Asks the engine instead of comparing pointers: a reference can be non-null after its object was
// destroyed, and such a font, atlas or material must count as absent.
bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

KiteGlyphData* KiteGlyphData::New(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, int32_t offsetX,
                                  int32_t offsetY, int32_t advance)
{
    KiteGlyphData* glyph = Nuvra::Vorpex::New<KiteGlyphData>();
    glyph->index = index;
    glyph->x = x;
    glyph->y = y;
    glyph->width = width;
    glyph->height = height;
    glyph->offsetX = offsetX;
    glyph->offsetY = offsetY;
    glyph->advance = advance;
    return glyph;
}

// Walks the flat list two entries at a time. With 65, -2, 86, -1 in it, a previous character of 86
// gives -1 and one of 70 gives 0. Testing i + 1 keeps an odd-length list from being read past its
// end.
int32_t KiteGlyphData::GetKerning(int32_t previous) const
{
    if (kerning == nullptr)
        return 0;
    for (int32_t i = 0; i + 1 < kerning->GetCount(); i += 2)
        if ((*kerning)[i] == previous)
            return (*kerning)[i + 1];
    return 0;
}

// Overwrites the amount in place when the character already has a pair. A new character appends
// both values together, so the list keeps the even length that CheckGlyphs demands.
void KiteGlyphData::SetKerning(int32_t previous, int32_t amount)
{
    if (kerning == nullptr)
        kerning = Nuvra::Vorpex::New<List<int32_t>>();
    for (int32_t i = 0; i + 1 < kerning->GetCount(); i += 2)
        if ((*kerning)[i] == previous)
        {
            (*kerning)[i + 1] = amount;
            return;
        }
    kerning->Add(previous);
    kerning->Add(amount);
}

KiteBitmapFont* KiteBitmapFont::New(int32_t size, int32_t textureWidth, int32_t textureHeight)
{
    KiteBitmapFont* font = Nuvra::Vorpex::New<KiteBitmapFont>();
    font->size = size;
    font->textureWidth = textureWidth;
    font->textureHeight = textureHeight;
    font->glyphs = Nuvra::Vorpex::New<List<KiteGlyphData*>>();
    return font;
}

// A linear search in which the first entry with the index wins and null entries are passed over.
// It checks no rectangles; UIFont::GetGlyph runs CheckGlyphs before coming here.
KiteGlyphData* KiteBitmapFont::GetGlyph(int32_t index) const
{
    if (glyphs == nullptr)
        return nullptr;
    for (int32_t i = 0; i < glyphs->GetCount(); ++i)
        if (KiteGlyphData* glyph = (*glyphs)[i]; glyph != nullptr && glyph->index == index)
            return glyph;
    return nullptr;
}

KiteSymbolData* KiteSymbolData::New(System::String* sequence, System::String* spriteName)
{
    KiteSymbolData* symbol = Nuvra::Vorpex::New<KiteSymbolData>();
    symbol->sequence = sequence;
    symbol->spriteName = spriteName;
    return symbol;
}

UIFont* UIFont::New()
{
    UIFont* font = NuvraEngine::ScriptableObject::CreateInstance<UIFont>();
    if (font == nullptr)
        return nullptr;
    font->symbols = Nuvra::Vorpex::New<List<KiteSymbolData*>>();
    return font;
}

UIFont* UIFont::get_Resolved()
{
    return ResolveReplacementChain<UIFont>(this, [](UIFont* font) { return font->replacement; }, "font",
                                           chainLoopReported);
}

bool UIFont::get_IsDynamic()
{
    return IsLive(get_Resolved()->dynamicFont);
}

NuvraEngine::Font* UIFont::get_DynamicFont()
{
    UIFont* font = get_Resolved();
    return IsLive(font->dynamicFont) ? font->dynamicFont : nullptr;
}

NuvraEngine::FontStyle UIFont::get_DynamicFontStyle()
{
    return get_Resolved()->dynamicFontStyle;
}

// A live dynamic font decides alone: if its size is 0 the answer is 16, even with a bitmap of size
// 32 beside it. The result is therefore above zero in each case.
int32_t UIFont::get_defaultSize()
{
    UIFont* font = get_Resolved();
    if (IsLive(font->dynamicFont))
        return font->dynamicFontSize > 0 ? font->dynamicFontSize : kFallbackSize;
    if (font->bitmap != nullptr && font->bitmap->size > 0)
        return font->bitmap->size;
    return kFallbackSize;
}

NuvraEngine::Object* UIFont::get_Material()
{
    UIFont* font = get_Resolved();
    if (IsLive(font->material))
        return font->material;
    // An atlas that has no material does not end the search; the dynamic font is still asked
    // below.
    if (font->atlas != nullptr && IsLive(font->atlas))
        if (NuvraEngine::Object* atlasMaterial = font->atlas->get_SpriteMaterial())
            return atlasMaterial;
    if (IsLive(font->dynamicFont))
        return font->dynamicFont->get_material();
    return nullptr;
}

NuvraEngine::Texture* UIFont::get_Texture()
{
    UIFont* font = get_Resolved();
    return font->atlas != nullptr && IsLive(font->atlas) ? font->atlas->get_Texture() : nullptr;
}

KiteAtlas* UIFont::get_Atlas()
{
    UIFont* font = get_Resolved();
    return font->atlas != nullptr && IsLive(font->atlas) ? font->atlas : nullptr;
}

KiteBitmapFont* UIFont::get_BitmapFont()
{
    return get_Resolved()->bitmap;
}

// A case-sensitive search in the shader's name, done anew on each call. A font without any
// material answers false, so it counts as neither packed nor premultiplied.
bool UIFont::ShaderNameContains(const char* fragment)
{
    NuvraEngine::Object* used = get_Material();
    if (used == nullptr)
        return false;
    return Nuvra::KiteShaderNameOfMaterial(used->GetInstanceID()).find(fragment) != std::string::npos;
}

bool UIFont::get_UsesPackedFontShader()
{
    return ShaderNameContains(kPackedFontShaderFragment);
}

bool UIFont::get_UsesPremultipliedAlphaShader()
{
    return ShaderNameContains(kPremultipliedShaderFragment);
}

// On false the four outputs keep whatever the caller put in them. CheckGlyphs relies on that: it
// fills in the texture size first and lets a sprite replace it.
bool UIFont::GetGlyphSpriteRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    UIFont* font = get_Resolved();
    KiteAtlas* fontAtlas = font->get_Atlas();
    if (fontAtlas == nullptr || font->bitmap == nullptr || font->bitmap->spriteName == nullptr)
        return false;
    KiteSpriteData* sprite = fontAtlas->GetSprite(font->bitmap->spriteName);
    if (sprite == nullptr)
        return false;
    x = sprite->x;
    y = sprite->y;
    width = sprite->width;
    height = sprite->height;
    return true;
}

KiteGlyphData* UIFont::GetGlyph(int32_t index)
{
    UIFont* font = get_Resolved();
    // Handing the call on makes the check run on the font that owns the table, so the
    // glyphsChecked flag and the name in the error line are that font's.
    if (font != this)
        return font->GetGlyph(index);
    if (bitmap == nullptr)
        return nullptr;
    CheckGlyphs();
    return bitmap->GetGlyph(index);
}

void UIFont::CheckGlyphs()
{
    if (glyphsChecked || bitmap == nullptr || bitmap->glyphs == nullptr)
        return;
    // Set only once a glyph list exists, so a font that gets its table later is still checked
    // then. Glyphs added after this point are not looked at again.
    glyphsChecked = true;
    int32_t areaX = 0;
    int32_t areaY = 0;
    int32_t areaWidth = bitmap->textureWidth;
    int32_t areaHeight = bitmap->textureHeight;
    GetGlyphSpriteRect(areaX, areaY, areaWidth, areaHeight);
    if (bitmap->size < 0)
        bitmap->size = 0;
    int32_t dropped = 0;
    List<KiteGlyphData*>* kept = Nuvra::Vorpex::New<List<KiteGlyphData*>>();
    for (int32_t i = 0; i < bitmap->glyphs->GetCount(); ++i)
    {
        KiteGlyphData* glyph = (*bitmap->glyphs)[i];
        // The sums use 64 bits so that a huge x plus a width cannot wrap round and pass. In an
        // area 256 wide, x 246 with width 10 ends at 256 and stays, while x 250 ends at 260 and is
        // dropped. Zero width or height is allowed.
        const bool inside = glyph != nullptr && glyph->index >= 0 && glyph->index <= 0x10FFFF && glyph->width >= 0 &&
                            glyph->height >= 0 && glyph->advance >= 0 && glyph->x >= 0 && glyph->y >= 0 &&
                            glyph->channel >= 0 && glyph->channel <= 4 &&
                            static_cast<int64_t>(glyph->x) + glyph->width <= areaWidth &&
                            static_cast<int64_t>(glyph->y) + glyph->height <= areaHeight &&
                            (glyph->kerning == nullptr || glyph->kerning->GetCount() % 2 == 0);
        if (inside)
            kept->Add(glyph);
        else
            ++dropped;
    }
    if (dropped == 0)
        return;
    bitmap->glyphs = kept;
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
        ("Font '" + std::string(Nuvra::Vorpex::StringToUtf8(get_name()).c_str()) + "': " + std::to_string(dropped) +
         " glyph(s) with a rectangle outside the font's texture area or broken sizes were dropped")
            .c_str()));
}

// Tries each sequence and keeps the longest match. With ":)" and ":))" both listed, the text ":))"
// at offset 0 gives the second, whatever their order; between equal lengths the earlier entry
// stays.
KiteSymbolData* UIFont::MatchSymbol(std::u16string_view text, size_t offset)
{
    UIFont* font = get_Resolved();
    if (font->symbols == nullptr || IsLive(font->dynamicFont))
        return nullptr;
    KiteSymbolData* best = nullptr;
    int32_t bestLength = 0;
    for (int32_t i = 0; i < font->symbols->GetCount(); ++i)
    {
        KiteSymbolData* symbol = (*font->symbols)[i];
        if (symbol == nullptr || symbol->sequence == nullptr)
            continue;
        const int32_t length = symbol->sequence->GetLength();
        // As bestLength starts at 0, this also skips empty sequences. The bounds test lets the
        // comparison below read the full length from the text.
        if (length <= bestLength || offset + length > text.size())
            continue;
        if (text.substr(offset, length) == std::u16string_view(symbol->sequence->GetChars(), length))
        {
            best = symbol;
            bestLength = length;
        }
    }
    return best;
}
} // namespace Kite

// Fields are listed in the header's member order. The two run-time flags of UIFont are marked not
// serialized, so a saved font carries no result of an earlier check.
VORPEX_BEGIN_CLASS(Kite::KiteGlyphData, "Kite", "KiteGlyphData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(width, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
    VORPEX_FIELD(offsetX, kFieldPublic)
    VORPEX_FIELD(offsetY, kFieldPublic)
    VORPEX_FIELD(advance, kFieldPublic)
    VORPEX_FIELD(channel, kFieldPublic)
    VORPEX_FIELD(kerning, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::KiteBitmapFont, "Kite", "KiteBitmapFont", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(size, kFieldPublic)
    VORPEX_FIELD(baseOffset, kFieldPublic)
    VORPEX_FIELD(textureWidth, kFieldPublic)
    VORPEX_FIELD(textureHeight, kFieldPublic)
    VORPEX_FIELD(spriteName, kFieldPublic)
    VORPEX_FIELD(glyphs, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::KiteSymbolData, "Kite", "KiteSymbolData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sequence, kFieldPublic)
    VORPEX_FIELD(spriteName, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::UIFont, "Kite", "UIFont", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(bitmap, kFieldPublic)
    VORPEX_FIELD(atlas, kFieldPublic)
    VORPEX_FIELD(material, kFieldPublic)
    VORPEX_FIELD(dynamicFont, kFieldPublic)
    VORPEX_FIELD(dynamicFontSize, kFieldPublic)
    VORPEX_FIELD(dynamicFontStyle, kFieldPublic)
    VORPEX_FIELD(replacement, kFieldPublic)
    VORPEX_FIELD(symbols, kFieldPublic)
    VORPEX_FIELD(chainLoopReported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(glyphsChecked, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
