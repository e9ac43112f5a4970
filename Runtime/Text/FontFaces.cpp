// Dynamic fonts' faces: the font's own file, installed fonts and fallbacks,
// the choice of a face for a character, and rasterising a glyph into 8-bit
// coverage with synthetic bold and italic.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFallbacks.h"
#include "Runtime/Text/GlyphCoverage.h"
#include "Runtime/Text/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

namespace Nuvra
{
namespace
{
// Gives a face without a family name a key in m_Faces and an entry in m_FontNames, so that it can
// still be looked up.
constexpr const char* kUnreadableFamilyName = "Unreadeable font name.";
constexpr const char* kBoldSuffix = " Bold";
constexpr const char* kItalicSuffix = " Italic";
// Matrix entries are 16.16 fixed point, where 0x10000 is 1.0.
constexpr FT_Fixed kFixedOne = 0x10000;
constexpr FT_Fixed kSyntheticBoldScale = 81920;    // 1.25
constexpr FT_Fixed kSyntheticItalicShear = 16384;  // 0.25
constexpr FT_Int32 kLoadNoHinting = 2;
constexpr FT_Int32 kLoadHintedMonochrome = 0x20000;
// At 72 dots per inch a point is one pixel, so heights can be passed to FreeType as pixel sizes.
constexpr FT_UInt kDotsPerInch = 72;
constexpr float kMaxPixelSize = 65535.0f;

// Installed font files by family and style: an empty path records that
// nothing installed matches, so the machine is asked once per key.
struct SystemFontLocation
{
    EngineString m_Path;
    FT_Long m_FaceIndex = 0;
};
// Shared by all fonts until CleanupFontFaceState. The set of scanned files keeps a font file from
// being opened and listed again for each new key that leads to it.
struct SystemFontRegistry
{
    std::map<FontKey, SystemFontLocation> m_Locations;
    std::set<EngineString> m_ScannedFiles;
};
SystemFontRegistry* s_SystemFonts = nullptr;

// Reused for every glyph whose bitmap is not 8-bit grey.
FT_Bitmap s_ConvertedBitmap;
// Tells cleanup whether the bitmap was ever initialised and so has something to release.
bool s_ConvertedBitmapInitialized = false;
// The last rendered glyph's pixels, top-down and tightly packed.
dynamic_array<uint8_t>* s_GlyphPixels = nullptr;

uint32_t StyleOfFace(FT_Face face)
{
    uint32_t style = 0;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        style |= kFontStyleBold;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        style |= kFontStyleItalic;
    return style;
}

SystemFontRegistry& GetSystemFontRegistry()
{
    if (s_SystemFonts == nullptr)
        s_SystemFonts = new SystemFontRegistry();
    return *s_SystemFonts;
}

// An entry, once made, is never replaced.
void RecordLocation(SystemFontRegistry& registry, const FontKey& key, const SystemFontLocation& location)
{
    // emplace leaves an existing key alone, so the first face found for a family and style wins.
    // LocateSystemFont relies on this when it records a key as missing after a scan.
    registry.m_Locations.emplace(key, location);
}

// Registers the scalable faces of one file under their own family and style. Only the path and
// index are kept; the faces are closed again.
void ScanFontFile(SystemFontRegistry& registry, const EngineString& path)
{
    FT_Library library = GetFreeTypeLibrary();
    FT_Long faceCount = 1;
    for (FT_Long index = 0; index < faceCount; ++index)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0 || face == nullptr)
            continue;
        // The real count is known only once a face is open: a collection of four raises the limit
        // from 1 to 4. If face 0 cannot be opened, the loop ends there.
        faceCount = face->num_faces;
        if (face->family_name != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0)
            RecordLocation(registry, FontKey{EngineString(face->family_name), StyleOfFace(face)},
                           SystemFontLocation{path, index});
        FT_Done_Face(face);
    }
}

// The requested key takes the location of the family the machine answered
// with; when that has none, both are recorded as missing.
const SystemFontLocation& AliasKey(SystemFontRegistry& registry, const FontKey& key, const SystemFontInfo& found)
{
    // Built from the style the machine answered with, which may differ from the style requested.
    FontKey foundKey{EngineString(found.m_FamilyName.c_str()),
                     (found.m_Bold ? kFontStyleBold : 0u) | (found.m_Italic ? kFontStyleItalic : 0u)};
    auto existing = registry.m_Locations.find(foundKey);
    if (existing != registry.m_Locations.end())
    {
        const SystemFontLocation location = existing->second;
        RecordLocation(registry, key, location);
    }
    else
    {
        RecordLocation(registry, foundKey, SystemFontLocation{});
        RecordLocation(registry, key, SystemFontLocation{});
    }
    // Both branches have recorded the key, so the look-up finds it. References to map entries stay
    // valid when others are added.
    return registry.m_Locations.find(key)->second;
}

// Answers from the registry when it can, otherwise asks the machine once and remembers the
// outcome. An empty path in the result means that nothing usable is installed.
const SystemFontLocation& LocateSystemFont(const FontKey& key)
{
    SystemFontRegistry& registry = GetSystemFontRegistry();
    auto known = registry.m_Locations.find(key);
    if (known != registry.m_Locations.end())
        return known->second;

    const SystemFontInfo found = GetInstalledFonts().Find(key.m_Name.c_str(), (key.m_Style & kFontStyleBold) != 0,
                                                          (key.m_Style & kFontStyleItalic) != 0);
    if (found.m_Path.empty())
    {
        RecordLocation(registry, key, SystemFontLocation{});
        return registry.m_Locations.find(key)->second;
    }
    const EngineString path(found.m_Path.c_str());
    // When the names match, scanning the file registers the wanted key directly. When the machine
    // substituted another family, the key needs an alias.
    const bool sameFamily = key.m_Name.compare(found.m_FamilyName.c_str()) == 0;
    if (registry.m_ScannedFiles.count(path) == 0)
    {
        ScanFontFile(registry, path);
        // Marked even if the file could not be opened, so it is not tried again.
        registry.m_ScannedFiles.insert(path);
        if (!sameFamily)
            return AliasKey(registry, key, found);
    }
    else if (!sameFamily)
        return AliasKey(registry, key, found);
    // Every face of the file is registered: a style it lacks stays missing.
    RecordLocation(registry, key, SystemFontLocation{});
    // If the scan found the requested style, the empty location recorded just above was ignored
    // and this returns the real one.
    return registry.m_Locations.find(key)->second;
}

// " Bold" / " Italic" removed from a derived family name, with the bit.
void StripStyleWord(EngineString& name, uint32_t& style, const char* word, size_t minimumLength, uint32_t bit)
{
    // Names too short to hold the style word are left as they are. The word is removed wherever it
    // first occurs, not only at the end.
    if (name.size() <= minimumLength)
        return;
    const size_t position = name.find(word);
    if (position == EngineString::npos)
        return;
    name.erase(position, std::strlen(word));
    style |= bit;
}

// A face remembers the character height last set on it in its user slot
// (height + 1; 0: unknown), so that a run of glyphs at one size sets it
// once: setting a size recomputes the face's scaled metrics.
void ForgetCharacterHeight(FT_Face face)
{
    face->generic.data = nullptr;
}

bool SetCharacterHeight(FT_Face face, FT_F26Dot6 height)
{
    // Adding 1 keeps height 0 apart from "unknown": 16 pixels are 1024 in 26.6 form and are
    // remembered as 1025. Negative heights are not remembered.
    void* const remembered = height >= 0 ? reinterpret_cast<void*>(static_cast<intptr_t>(height) + 1) : nullptr;
    if (remembered != nullptr && face->generic.data == remembered)
        return true;
    // Forgotten before the call, so that a failure leaves the height unknown instead of a stale
    // value that would match later.
    ForgetCharacterHeight(face);
    if (FT_Set_Char_Size(face, 0, height, kDotsPerInch, kDotsPerInch) != 0)
        return false;
    face->generic.data = remembered;
    return true;
}

struct RenderModeFlags
{
    FT_Int32 m_LoadFlags;
    FT_Render_Mode m_RenderMode;
};

RenderModeFlags FlagsForRenderingMode(int mode)
{
    // An unknown mode logs an error and keeps this value, so the glyph is still drawn, unhinted.
    FT_Int32 loadFlags = kLoadNoHinting;
    switch (mode)
    {
    case 0:
    case 3:
        loadFlags = kLoadNoHinting;
        break;
    case 1:
        loadFlags = 0;
        break;
    case 2:
        loadFlags = kLoadHintedMonochrome;
        break;
    default:
        ErrorString("Unknown font rendering mode.");
        break;
    }
    // The render mode travels in bits 16-19 of the load flags.
    return RenderModeFlags{loadFlags, static_cast<FT_Render_Mode>((loadFlags >> 16) & 15)};
}

// The bitmap's coverage, top-down, in the shared pixel buffer; null when empty.
const uint8_t* CopyCoverage(const FT_Bitmap& bitmap)
{
    // The buffer is reused, so the returned pointer is good only until the next glyph is rendered.
    // AddCharacterToTexture uploads before it renders another.
    if (s_GlyphPixels == nullptr)
        s_GlyphPixels = new dynamic_array<uint8_t>(kMemFont);
    s_GlyphPixels->resize_uninitialized(static_cast<size_t>(bitmap.width) * bitmap.rows);
    // A space ends here: it has metrics but no pixels.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr)
        return nullptr;
    // The number of grey levels goes along because FreeType converts a one-bit bitmap to the
    // values 0 and 1, not 0 and 255.
    CopyGlyphCoverage(GlyphBitmapView{bitmap.buffer, bitmap.width, bitmap.rows, bitmap.pitch, bitmap.num_grays},
                      s_GlyphPixels->data());
    return s_GlyphPixels->data();
}
} // namespace

// Call while the FreeType library still exists, since the converted bitmap is released through it.
// The pointers and the flag are reset, so later use builds the state anew.
void CleanupFontFaceState()
{
    if (s_ConvertedBitmapInitialized && GetFreeTypeLibrary() != nullptr)
        FT_Bitmap_Done(GetFreeTypeLibrary(), &s_ConvertedBitmap);
    s_ConvertedBitmapInitialized = false;
    delete s_SystemFonts;
    s_SystemFonts = nullptr;
    delete s_GlyphPixels;
    s_GlyphPixels = nullptr;
}

void Font::CloseFaces()
{
    // Faces belong to the library: once it is gone they are gone with it.
    if (GetFreeTypeLibrary() != nullptr)
        for (auto& [key, face] : m_Faces)
            if (face != nullptr)
                FT_Done_Face(face);
    // Cleared in either case: no dangling face remains, and LoadFaces, which opens the font's own
    // file only when the map is empty, can do so again.
    m_Faces.clear();
}

// Opens the font's embedded file, then derives ascent and line spacing if they are not set yet.
// The second part also runs for a font without data, using installed or fallback families.
void Font::LoadFaces()
{
    FT_Library library = GetFreeTypeLibrary();
    if (library != nullptr && !m_FontData.empty() && m_Faces.empty())
    {
        // FreeType reads exactly the stored bytes.
        const FT_Byte* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
        // FreeType reads from these bytes for as long as the face is open and makes no copy, so
        // m_FontData must not change or move before CloseFaces.
        const FT_Long size = static_cast<FT_Long>(m_FontData.size());
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, bytes, size, 0, &face) != 0 || face == nullptr)
            ErrorString("Failed to load font from memory");
        else
        {
            const EngineString family(face->family_name != nullptr ? face->family_name : kUnreadableFamilyName);
            // The embedded family goes first, because FindFaceForCharacter tries the names in
            // order.
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const uint32_t style = StyleOfFace(face);
            m_Faces[FontKey{family, style}] = face;
            // A styled face also answers plain requests, through a second copy.
            FT_Face plain = nullptr;
            if (style != 0 && FT_New_Memory_Face(library, bytes, size, 0, &plain) == 0 && plain != nullptr)
            {
                auto [position, inserted] = m_Faces.emplace(FontKey{family, 0}, plain);
                if (!inserted)
                    FT_Done_Face(plain);
            }
        }
    }
    // A non-zero ascent counts as already known and is kept together with its line spacing.
    if (m_Ascent != 0.0f)
        return;

    FT_Face metricsFace = nullptr;
    for (const EngineString& name : m_FontNames)
        if ((metricsFace = FindFace(FontKey{name, 0})) != nullptr)
            break;
    if (metricsFace == nullptr)
        for (const EngineString& name : TextRendering::GetFallbackFontNames())
            if ((metricsFace = FindFace(FontKey{name, 0})) != nullptr)
                break;
    // A face without an EM size, such as a bitmap-only one, would divide by zero below.
    if (metricsFace == nullptr || metricsFace->units_per_EM == 0)
        return;
    // The size is set here without SetCharacterHeight. If the remembered height stayed, a later
    // glyph at that height would skip setting it and come out at the wrong size.
    ForgetCharacterHeight(metricsFace);
    if (FT_Set_Pixel_Sizes(metricsFace, static_cast<FT_UInt>(m_FontSize), 0) != 0)
        return;
    const float yPixelsPerEm = static_cast<float>(metricsFace->size->metrics.y_ppem);
    const float unitsPerEm = static_cast<float>(metricsFace->units_per_EM);
    // Font units to pixels: an ascender of 1900 at 16 pixels per EM and 2048 units per EM gives
    // 14.84, and a height of 2400 gives a line spacing of 18.75.
    m_Ascent = static_cast<float>(metricsFace->ascender) * yPixelsPerEm / unitsPerEm;
    m_LineSpacing = static_cast<float>(metricsFace->height) * yPixelsPerEm / unitsPerEm;
}

// Looks in the font's own faces, then in those its fallback fonts already have open, then among
// installed fonts. The face stays owned by the map it came from, so callers must not close it.
FT_FaceRec_* Font::FindFace(const FontKey& key)
{
    auto own = m_Faces.find(key);
    if (own != m_Faces.end())
        return own->second; // a failed open is remembered too
    for (const PPtr<Font>& reference : m_FallbackFonts)
    {
        Font* fallback = reference.Dereference();
        if (fallback == nullptr || fallback == this)
            continue;
        // Only the fallback's map is read, without calling its FindFace, so fonts that name each
        // other as fallbacks cannot recurse.
        auto theirs = fallback->m_Faces.find(key);
        if (theirs != fallback->m_Faces.end())
            return theirs->second;
    }
    return LoadSystemFace(key);
}

FT_FaceRec_* Font::FindFaceWithCharacter(const FontKey& key, uint32_t character)
{
    FT_Face face = FindFace(key);
    // Glyph index 0 is FreeType's answer for a character the face does not have.
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    if (key.m_Style == 0)
        return nullptr;
    // The plain face of the family is good enough when the styled one lacks the character:
    // RenderGlyph adds the missing bold or italic itself.
    face = FindFace(FontKey{key.m_Name, 0});
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    return nullptr;
}

// The names are tried in order, each as written and then with style words stripped, before the
// global fallback names. A family that lacks the character is passed over, so one text can mix
// faces.
FT_FaceRec_* Font::FindFaceForCharacter(uint32_t style, uint32_t character)
{
    style |= m_DefaultStyle;
    for (const EngineString& name : m_FontNames)
    {
        if (FT_Face face = FindFaceWithCharacter(FontKey{name, style}, character))
            return face;
        // "Family Bold Italic" names the styled face of the bare family.
        FontKey derived{name, style};
        // "Foo Bold Italic" becomes "Foo Italic" here and "Foo" on the next line, with both style
        // bits set.
        StripStyleWord(derived.m_Name, derived.m_Style, kBoldSuffix, 4, kFontStyleBold);
        StripStyleWord(derived.m_Name, derived.m_Style, kItalicSuffix, 6, kFontStyleItalic);
        if (FT_Face face = FindFaceWithCharacter(derived, character))
            return face;
    }
    for (const EngineString& name : TextRendering::GetFallbackFontNames())
        if (FT_Face face = FindFaceWithCharacter(FontKey{name, style}, character))
            return face;
    return nullptr;
}

// Reached from FindFace when no open face has the key. A missing font is remembered by the
// registry, a file that fails to open by a null entry in m_Faces.
FT_FaceRec_* Font::LoadSystemFace(const FontKey& key)
{
    if (GetFreeTypeLibrary() == nullptr)
        return nullptr;
    const SystemFontLocation location = LocateSystemFont(key);
    if (location.m_Path.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(GetFreeTypeLibrary(), location.m_Path.c_str(), location.m_FaceIndex, &face) != 0)
        face = nullptr;
    auto [position, inserted] = m_Faces.emplace(key, face);
    if (!inserted && face != nullptr)
    {
        FT_Done_Face(face);
        return position->second;
    }
    return face;
}

// Fills out with metrics divided by scale and with pixels at the scaled size. The result is false
// for a blank glyph too, although its advance is valid, which is why AddCharacterToTexture looks
// at out and not at the result.
bool Font::RenderGlyph(uint32_t character, int size, uint32_t style, float scale, FontGlyphRender& out)
{
    out = FontGlyphRender();
    if (GetFreeTypeLibrary() == nullptr)
        return false;
    // Size 0 means the font's own size: with a font size of 16 and a scale of 2 the glyph is
    // rasterised at 32 pixels.
    const float pixelSize = static_cast<float>(size == 0 ? m_FontSize : size) * scale;
    // FreeType takes at most 0xFFFF pixels per EM; a stored size or a scale
    // beyond that (or not a number) would not even convert to its 26.6 form.
    if (!(std::fabs(pixelSize) <= kMaxPixelSize))
        return false;

    FT_Face face = FindFaceForCharacter(style, character);
    if (face == nullptr)
    {
        Font* defaultFont = GetFontServices().GetBuiltinDefaultFont();
        if (defaultFont != nullptr && defaultFont != this)
            face = defaultFont->FindFaceForCharacter(style, character);
    }
    if (face == nullptr)
        return false;

    // Synthetic styles only where the face lacks them; the transform stays set.
    FT_Matrix matrix;
    matrix.xx = (style & kFontStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0 ? kSyntheticBoldScale
                                                                                                : kFixedOne;
    matrix.xy = (style & kFontStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0
                    ? kSyntheticItalicShear
                    : 0;
    matrix.yx = 0;
    matrix.yy = kFixedOne;
    // Set for each glyph, identity included, because the face may be shared and would otherwise
    // keep the slant or widening of the glyph before.
    FT_Set_Transform(face, &matrix, nullptr);

    if (!SetCharacterHeight(face, static_cast<FT_F26Dot6>(pixelSize * 64.0f)))
        return false;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    if (glyphIndex == 0)
        return false;
    const RenderModeFlags flags = FlagsForRenderingMode(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, flags.m_LoadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // A bitmap embedded in the font is already drawn and must not be rendered again.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, flags.m_RenderMode) != 0)
        return false;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!s_ConvertedBitmapInitialized)
        {
            FT_Bitmap_Init(&s_ConvertedBitmap);
            s_ConvertedBitmapInitialized = true;
        }
        // The last argument aligns rows to 4 bytes, so the converted pitch can exceed the width
        // until CopyCoverage packs the rows.
        if (FT_Bitmap_Convert(GetFreeTypeLibrary(), bitmap, &s_ConvertedBitmap, 4) != 0)
            return false;
        bitmap = &s_ConvertedBitmap;
    }

    const float k = 1.0f / scale;
    out.m_Width = static_cast<int32_t>(bitmap->width);
    out.m_Rows = static_cast<int32_t>(bitmap->rows);
    out.m_Pitch = out.m_Width;
    // Y points up from the baseline, so the height is negative: at scale 2, a bitmap top of 20
    // with 24 rows gives y = 10 and height -12.
    out.m_Vert = FontRect{k * static_cast<float>(slot->bitmap_left), k * static_cast<float>(slot->bitmap_top),
                          k * static_cast<float>(bitmap->width), -(k * static_cast<float>(bitmap->rows))};
    // The advance is 26.6 fixed point and is rounded to whole pixels after unscaling: 1184 / 64 =
    // 18.5, halved at scale 2 to 9.25, gives 9.
    out.m_Advance = std::floor(k * (static_cast<float>(slot->metrics.horiAdvance) / 64.0f) + 0.5f);
    out.m_Pixels = CopyCoverage(*bitmap);
    return out.m_Pixels != nullptr;
}
} // namespace Nuvra
