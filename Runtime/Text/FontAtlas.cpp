// A dynamic font's glyph texture: character requests, packing one glyph,
// resetting and growing the texture, and the glyphs still in use.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormatStack.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Requests made while text meshes rebuild after a texture rebuild; only the
// outermost request tells scripts.
int s_TextureRebuildDepth = 0;

// Spacing and padding come from the asset: negative values would let glyphs
// overlap, huge ones overflow the rectangle arithmetic.
int32_t ClampPixels(int32_t value)
{
    return std::clamp<int32_t>(value, 0, GlyphAtlas::kMaxSize);
}

// One buffer serves all fonts and is built on first use. Its contents last only until the next
// glyph that needs repacking, so a pointer into it must not be kept past the upload.
std::vector<uint8_t, STLAllocator<uint8_t, kMemFont>>& GlyphScratch()
{
    static std::vector<uint8_t, STLAllocator<uint8_t, kMemFont>> scratch;
    return scratch;
}
} // namespace

// Leaves the font with no packed characters and a texture of the atlas's current size. False means
// that the atlas was over the limit or that no texture could be prepared; a font that is not
// dynamic has nothing to reset and reports success.
bool Font::ResetTexture()
{
    if (!IsDynamic())
        return true;
    // Records hold coordinates in the old texture, so they go first, and none survive on the
    // failing paths either.
    m_CharacterRects.clear();
    RebuildCharacterLookup();

    FontServices& services = GetFontServices();
    const int32_t limit = std::clamp(services.GetMaxTextureSize(), 1, static_cast<int>(GlyphAtlas::kMaxSize));
    if (!m_GlyphAtlas.ClampToLimit(limit))
    {
        ErrorString(FormatString("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a "
                           "single texture (max size %i). Try using less text or a smaller font size.",
                           GetName(), limit).c_str());
        // The texture starts over empty at the limit, so that the atlas and
        // the texture agree on the size for the requests that follow.
        if (services.PrepareTexture(*this, m_GlyphAtlas.GetWidth(), m_GlyphAtlas.GetHeight()))
            m_GlyphAtlas.StartOver(m_FontSize);
        // Failure is reported even when an empty texture is ready, because this result is what
        // stops the retry loop in RequestCharacters.
        return false;
    }
    if (!services.PrepareTexture(*this, m_GlyphAtlas.GetWidth(), m_GlyphAtlas.GetHeight()))
        return false;
    m_GlyphAtlas.StartOver(m_FontSize);
    return true;
}

// The requested text comes first, at its original positions, with -1 for "size and style come from
// the format tags". Records used this frame follow with their own size and style. This has to run
// before ResetTexture, which discards the records.
void Font::CollectCharactersInUse(const uint16_t* characters, size_t count, CharactersInUse& inUse)
{
    inUse.m_Characters.assign(characters, characters + count);
    inUse.m_Sizes.assign(count, -1);
    inUse.m_Styles.assign(count, -1);
    const int32_t frame = GetTimeManagerInterface().GetFrameCount();
    const auto add = [&](const CharacterInfo& record) {
        if (record.m_LastUsedFrame != frame)
            return;
        // The record's index back to the character it was made for.
        inUse.m_Characters.push_back(record.m_Index + static_cast<uint32_t>(m_AsciiStartOffset));
        inUse.m_Sizes.push_back(record.m_Size);
        inUse.m_Styles.push_back(record.m_Style);
    };
    for (const CharacterInfo& record : m_IndexTable)
    {
        // An index of 0xFFFFFFFF marks a slot of the direct table that holds no character. The
        // sorted cache below has no such slots.
        if (record.m_Index != 0xFFFFFFFFu)
            add(record);
    }
    for (const CharacterInfo& record : m_CharacterCache)
        add(record);
}

// Returns false only when there is no room. A glyph that cannot be rendered still gets a record
// and returns true, since a bigger texture would not help it.
bool Font::AddCharacterToTexture(uint32_t character, int size, uint32_t style, float scale)
{
    FontGlyphRender glyph;
    // The glyph is drawn with the font's default style added, but the record below keeps the style
    // as requested, because look-ups use that one. A space has no pixels and no area, so it passes
    // the next test and keeps its advance.
    RenderGlyph(character, size, style | m_DefaultStyle, scale, glyph);
    if (glyph.m_Pixels == nullptr && static_cast<int64_t>(glyph.m_Width) * glyph.m_Rows != 0)
    {
        // Not rasterised: an empty record with no advance, asked for again later.
        glyph.m_Width = 0;
        glyph.m_Rows = 0;
        glyph.m_Advance = 0.0f;
    }

    // Wide glyphs are stored transposed about the anti-diagonal so that
    // blocks fill with tall rectangles.
    const bool flipped = glyph.m_Width > glyph.m_Rows;
    const int32_t storedWidth = flipped ? glyph.m_Rows : glyph.m_Width;
    const int32_t storedRows = flipped ? glyph.m_Width : glyph.m_Rows;
    const uint8_t* pixels = glyph.m_Pixels;
    // UploadGlyph is given no pitch, so rows must be tightly packed. A glyph that is already
    // packed and upright goes up without a copy.
    if (pixels != nullptr && (flipped || glyph.m_Pitch > glyph.m_Width))
    {
        auto& scratch = GlyphScratch();
        scratch.resize(static_cast<size_t>(storedWidth) * static_cast<size_t>(storedRows));
        for (int32_t y = 0; y < storedRows; ++y)
        {
            for (int32_t x = 0; x < storedWidth; ++x)
            {
                // For a glyph 3 wide and 2 high with pitch 3, the stored form is 2 wide and 3
                // high. Stored (0, 0) reads 1 * 3 + 2 = 5, the bottom right pixel, and stored (1,
                // 2) reads 0, the top left one.
                const size_t source = flipped ? static_cast<size_t>(glyph.m_Rows - 1 - x) * glyph.m_Pitch +
                                                    static_cast<size_t>(glyph.m_Width - 1 - y)
                                              : static_cast<size_t>(y) * glyph.m_Pitch + static_cast<size_t>(x);
                scratch[static_cast<size_t>(y) * storedWidth + x] = pixels[source];
            }
        }
        pixels = scratch.data();
    }

    const int32_t padding = ClampPixels(m_CharacterPadding);
    const int32_t spacing = ClampPixels(m_CharacterSpacing);
    // The height is negative, going down from the top edge, so padding is subtracted from it: with
    // padding 1, a top of 8 and a height of -10 become 9 and -12.
    const FontRect vert{glyph.m_Vert.x - padding, glyph.m_Vert.y + padding, glyph.m_Vert.width + 2 * padding,
                        glyph.m_Vert.height - 2 * padding};
    // Summed in 64 bits and checked against the maximum before the narrowing casts in the call to
    // Place.
    const int64_t needWidth = static_cast<int64_t>(storedWidth) + spacing + 2 * padding;
    const int64_t needHeight = static_cast<int64_t>(storedRows) + spacing + 2 * padding;
    if (needWidth > GlyphAtlas::kMaxSize || needHeight > GlyphAtlas::kMaxSize)
        return false; // larger than any texture: full at every size
    int32_t u = 0;
    int32_t v = 0;
    if (!m_GlyphAtlas.Place(static_cast<int32_t>(needWidth), static_cast<int32_t>(needHeight), u, v))
        return false;

    // The pixels start inside the padding. With padding 1, spacing 1 and a stored width of 10
    // placed at u = 0, they cover 1 to 10, the recorded rectangle spans 0 to 12, and the cell
    // takes 13.
    if (pixels != nullptr && storedWidth > 0 && storedRows > 0)
        GetFontServices().UploadGlyph(*this, pixels, u + padding, v + padding, storedWidth, storedRows);

    const float textureWidth = static_cast<float>(m_GlyphAtlas.GetWidth());
    const float textureHeight = static_cast<float>(m_GlyphAtlas.GetHeight());
    CharacterInfo record;
    record.m_Index = static_cast<uint32_t>(CharacterToIndex(character));
    // The rectangle starts at the far v edge and runs back with a negative height. It includes the
    // padding but not the spacing, and it is relative to the current texture size, so it means
    // nothing after a resize.
    record.m_UV = FontRect{u / textureWidth, (v + storedRows + 2 * padding) / textureHeight,
                           (storedWidth + 2 * padding) / textureWidth, -(storedRows + 2 * padding) / textureHeight};
    record.m_Vert = vert;
    record.m_Advance = glyph.m_Advance;
    // The default size is stored as 0, the same form RequestCharacters uses when it looks a
    // character up.
    record.m_Size = size == m_FontSize ? 0 : size;
    record.m_Style = static_cast<int32_t>(style);
    record.m_LastUsedFrame = GetTimeManagerInterface().GetFrameCount();
    record.m_Flipped = flipped;
    // The list and the look-up must both receive the record: RequestCharacters measures how full
    // the texture was by the length of the list.
    m_CharacterRects.push_back(record);
    StoreCharacterRecord(record);
    return true;
}

// Packs what is missing in one pass if it fits. When the texture fills up, the characters in use
// this frame are gathered once, the texture is emptied, perhaps grown, and the pass starts again
// over text and gathered characters together. The loop ends when a pass fits or ResetTexture
// fails.
bool Font::RequestCharacters(const uint16_t* characters, size_t count, int size, uint32_t style,
                             const RichTextTagList* formatChanges, float scale)
{
    if (!IsDynamic())
        return true;
    FontServices& services = GetFontServices();
    if (!services.HasTexture(*this) && !ResetTexture())
        return false;
    if (characters == nullptr)
        count = 0;

    CharactersInUse inUse;
    bool collected = false;
    bool added = false;
    int32_t largestSize = 0;
    const uint32_t* combined = nullptr;
    for (;;)
    {
        // Each pass starts from the first character, so the tags are replayed on a fresh stack.
        TextFormatStack formats(-1, size, static_cast<int32_t>(style));
        size_t change = 0;
        size_t e = 0;
        bool full = false;
        while (e < count)
        {
            bool ended = false;
            // Tags must be ordered by start. In "<b>ab" the tag at 0 has length 3, so e moves to 3
            // and the next character read is 'a'; a tag starting right there is applied in the
            // same loop.
            while (formatChanges != nullptr && change < formatChanges->size() &&
                   static_cast<int64_t>((*formatChanges)[change].m_Start) <= static_cast<int64_t>(e))
            {
                const RichTextTag& tag = (*formatChanges)[change++];
                ApplyTagToFormatStack(formats, tag);
                e += static_cast<size_t>(std::max<int32_t>(tag.m_Length, 0));
                if (e >= count)
                {
                    ended = true;
                    break;
                }
            }
            if (ended)
                break;

            int characterSize = formats.GetTop().GetSize();
            uint32_t characterStyle = formats.GetTop().GetStyle();
            if (collected)
            {
                if (inUse.m_Sizes[e] != -1)
                    characterSize = inUse.m_Sizes[e];
                if (inUse.m_Styles[e] != -1)
                    characterStyle = static_cast<uint32_t>(inUse.m_Styles[e]);
            }
            if (characterSize == m_FontSize)
                characterSize = 0;
            characterSize = std::min(characterSize, kMaxFontSize);
            largestSize = std::max(largestSize, characterSize);

            const uint32_t character = combined != nullptr ? combined[e] : characters[e];
            // Control characters such as tab and newline get no glyph. A repeated character is
            // found here the second time and is not packed twice.
            if (character >= 32 && !HasCharacterInTexture(character, characterSize, characterStyle))
            {
                if (!AddCharacterToTexture(character, characterSize, characterStyle, scale))
                {
                    full = true;
                    break;
                }
                added = true;
            }
            ++e;
        }
        if (!full)
            break;

        if (collected)
            GrowTexture(largestSize);
        else
        {
            // Read before the reset empties the list. With 100 glyphs packed, 90 wanted characters
            // grow the texture at once, while 50 are first tried again at the same size, as
            // dropping the unused glyphs may be enough.
            const size_t packed = m_CharacterRects.size();
            CollectCharactersInUse(characters, count, inUse);
            collected = true;
            // The pointer stays valid because the gathered lists are not changed after this point.
            combined = inUse.m_Characters.data();
            count = inUse.m_Characters.size();
            if (static_cast<double>(count) > 0.8 * static_cast<double>(packed))
                GrowTexture(largestSize);
        }
        if (!ResetTexture())
            return false;
    }

    if (added)
        services.ApplyTexture(*this);
    // A reset moved or dropped earlier glyphs, so meshes built on the old coordinates must be
    // rebuilt. A request nested in that rebuild brings the depth back to 1, not 0, and stays
    // silent.
    if (collected)
    {
        ++s_TextureRebuildDepth;
        services.RebuildAllTextMeshes();
        --s_TextureRebuildDepth;
        if (s_TextureRebuildDepth == 0)
            services.InvokeTextureRebuilt(*this);
    }
    return true;
}

// Resets all fonts before the single mesh rebuild, so that no mesh is built on a texture about to
// be emptied. One font failing does not stop the others.
void RebuildAllDynamicFonts()
{
    dynamic_array<Object*> fonts(kMemFont);
    FindAllObjectsOfClass(Font::kClassID, fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetTexture();
    GetFontServices().RebuildAllTextMeshes();
}
} // namespace Nuvra
