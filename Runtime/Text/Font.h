#pragma once
// Font (class 128): the glyph source of everything that draws text. A static
// font holds a prepared texture and a table of glyph records; a dynamic font
// (m_ConvertCase -2) holds the font file itself and has FreeType rasterise
// its glyphs on demand (FontFaces.cpp). Both answer the same per-character
// queries, which text layout calls:
//
//   Font* font = ...;                                  // loaded from a file
//   font->IsDynamic();                                 // m_ConvertCase == -2
//   float advance = font->GetCharacterAdvance('A', 0, 0);   // 0 size: the font's own
//   FontGlyphRender glyph;
//   font->RenderGlyph('A', 24, kFontStyleBold, 1.0f, glyph); // dynamic fonts only
//
// A dynamic font never stores its character rectangles: they are written
// as an empty array and, read, dropped. Reads give the rectangle, name and
// fallback arrays exactly the stored count (no spare capacity); rectangles
// that stay keep the members no transfer touches.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Text/FontCharacterTable.h"
#include "Runtime/Text/GlyphAtlas.h"
#include "Runtime/Text/RichTextTags.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct FT_FaceRec_; // FreeType's face; its headers stay in the .cpp files

namespace Nuvra
{
// FontStyle bits of a glyph request.
constexpr uint32_t kFontStyleBold = 1;
constexpr uint32_t kFontStyleItalic = 2;
// Requested sizes above this are clamped to it.
constexpr int32_t kMaxFontSize = 500;

struct FontRect
{
    static constexpr const char* kTypeName = "Rectf";
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};

// One glyph.
struct CharacterInfo
{
    static constexpr const char* kTypeName = "CharacterInfo";
    // index, two rectangles, advance and flipped.
    static constexpr uint64_t kMinimumStoredSize = 4 + 16 + 16 + 4 + 1;

    uint32_t m_Index = 0xFFFFFFFFu;
    FontRect m_UV;
    FontRect m_Vert;
    float m_Advance = 0.0f;
    int32_t m_Size = 0;          // not stored
    int32_t m_Style = 0;         // not stored
    int32_t m_LastUsedFrame = 0; // not stored
    bool m_Flipped = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Index, "index");
        transfer.Transfer(m_UV, "uv");
        transfer.Transfer(m_Vert, "vert");
        transfer.Transfer(m_Advance, "advance");
        transfer.Transfer(m_Flipped, "flipped");
        transfer.Align();
    }
};

template <> struct SerializeTraits<CharacterInfo, void>
{
    static constexpr TransferKind kKind = TransferKind::kStruct;
    static constexpr uint64_t kMinimumStoredSize = CharacterInfo::kMinimumStoredSize;
    static const char* GetTypeString() { return CharacterInfo::kTypeName; }
    static constexpr bool AcceptsAnyStoredType() { return false; }
};

// A kerning entry: (preceding, following) character and the offset.
using KerningEntry = std::pair<std::pair<uint16_t, uint16_t>, float>;

// A family name and style bits: the key of a face. Ordered by name byte-wise
// (a prefix first), then by style.
struct FontKey
{
    EngineString m_Name;
    uint32_t m_Style = 0;

    friend bool operator<(const FontKey& a, const FontKey& b)
    {
        const int order = a.m_Name.compare(b.m_Name);
        if (order != 0)
            return order < 0;
        return a.m_Style < b.m_Style;
    }
};

// One rasterised glyph (RenderGlyph). m_Pixels is null when nothing was
// drawn; it points into a buffer shared by every font and stays valid only
// until the next RenderGlyph. Rows are top-down, m_Pitch (> 0) bytes apart.
struct FontGlyphRender
{
    const uint8_t* m_Pixels = nullptr;
    int32_t m_Width = 0;
    int32_t m_Rows = 0;
    int32_t m_Pitch = 0;
    FontRect m_Vert;
    float m_Advance = 0.0f;
};

// What layout draws a glyph with.
struct FontCharacterRenderInfo
{
    FontRect m_Vert;
    FontRect m_UV;
    bool m_Flipped = false;
};

class Font : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Font, NamedObject)
public:
    static constexpr int32_t kDynamicConvertCase = -2;
    static constexpr int32_t kIndexTableSize = 256;

    Font(MemLabel label, ObjectCreationMode mode);

    // Class start-up (FreeType, the field rename, the fallback names) and clean-up.
    static void InitializeClass();
    static void CleanupClass();
    // Closes the open faces of every font; they reopen on the next request.
    static void CloseAllFaces();

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;

    // The glyph index of a character code (case reduction, start offset).
    int CharacterToIndex(uint32_t character) const;
    // A record exists for the glyph (an index-table record with advance 0
    // counts as absent); marks it used in the current frame.
    bool HasCharacterInTexture(uint32_t character, int size, uint32_t style);
    // Dynamic fonts: every code from 32 up; static fonts: HasCharacterInTexture.
    bool HasCharacter(uint32_t character, int size, uint32_t style);
    // Zeros when the glyph has no record.
    FontCharacterRenderInfo GetCharacterRenderInfo(uint32_t character, int size, uint32_t style);
    // The record's advance times m_Tracking; 0 without a record.
    float GetCharacterAdvance(uint32_t character, int size, uint32_t style);
    // Static fonts hold every glyph they have: true at once. Dynamic fonts
    // render every missing character from 32 up and pack it into their
    // texture (FontAtlas.cpp); when the texture is full they drop the glyphs
    // not used this frame, growing it first when most are still in use, and
    // tell text meshes and scripts that it was rebuilt. Tags give characters
    // their sizes and styles; scale multiplies the pixel size. False when
    // the glyphs do not fit in the largest texture or there is no texture.
    bool RequestCharacters(const uint16_t* characters, size_t count, int size, uint32_t style,
                           const RichTextTagList* formatChanges = nullptr, float scale = 1.0f);
    // Renders and packs one glyph; false when the texture is full.
    bool AddCharacterToTexture(uint32_t character, int size, uint32_t style, float scale);
    // Empties the atlas and clears the texture; false past the size limit
    // (logged; the size becomes the limit) or without a usable texture.
    bool ResetTexture();
    // Doubles one side; a non-zero size raises the block size to fit it.
    void GrowTexture(int size) { m_GlyphAtlas.Grow(size); }
    const GlyphAtlas& GetGlyphAtlas() const { return m_GlyphAtlas; }
    // The kerning offset of the pair, in stored order by binary search.
    bool GetKerning(uint16_t previous, uint16_t next, float& offset) const;

    // Empties and refills the index table and the character cache from m_CharacterRects.
    void RebuildCharacterLookup();
    // Index-table slot or cache record for the normalised key; null when none.
    CharacterInfo* FindCharacterRecord(int index, int size, uint32_t style);
    // Puts a record into the lookup (the glyph atlas adds what it packs).
    void StoreCharacterRecord(const CharacterInfo& record);

    // Dynamic fonts (FontFaces.cpp).
    void LoadFaces();
    FT_FaceRec_* FindFace(const FontKey& key);
    FT_FaceRec_* FindFaceWithCharacter(const FontKey& key, uint32_t character);
    FT_FaceRec_* FindFaceForCharacter(uint32_t style, uint32_t character);
    FT_FaceRec_* LoadSystemFace(const FontKey& key);
    // Rasterises the glyph (size 0: m_FontSize; scale multiplies the pixel
    // size). True when it has pixels; a blank glyph (a space) answers false
    // with its metrics and advance set; no face: false, all outputs zero.
    bool RenderGlyph(uint32_t character, int size, uint32_t style, float scale, FontGlyphRender& out);
    size_t GetFaceCount() const { return m_Faces.size(); }

    int32_t m_AsciiStartOffset = 0;
    float m_Tracking = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Object> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Object> m_Texture;
    std::vector<KerningEntry> m_KerningValues; // in stored order
    float m_PixelScale = 0.1f;
    dynamic_array<char> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    std::vector<EngineString> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

protected:
    ~Font() override;

private:
    // Size and style as every per-character query takes them.
    void NormalizeSizeAndStyle(int& size, uint32_t& style) const;
    void CloseFaces();
    template <class TransferFunction> void ReadLegacyGrid(TransferFunction& transfer);

    using FaceMap = std::map<FontKey, FT_FaceRec_*, std::less<FontKey>,
                             STLAllocator<std::pair<const FontKey, FT_FaceRec_*>, kMemFont>>;

    // The request's characters followed by the glyphs used this frame,
    // each with its own size and style (-1: the request's).
    struct CharactersInUse
    {
        std::vector<uint32_t, STLAllocator<uint32_t, kMemFont>> m_Characters;
        std::vector<int32_t, STLAllocator<int32_t, kMemFont>> m_Sizes;
        std::vector<int32_t, STLAllocator<int32_t, kMemFont>> m_Styles;
    };
    void CollectCharactersInUse(const uint16_t* characters, size_t count, CharactersInUse& inUse);

    GlyphAtlas m_GlyphAtlas;
    std::vector<CharacterInfo, STLAllocator<CharacterInfo, kMemFont>> m_IndexTable;
    FontCharacterTable<CharacterInfo> m_CharacterCache;
    FaceMap m_Faces;
};

// What the text module asks of later modules: the dynamic fonts' texture
// (made and cleared at a size, glyph uploads), what is told of a rebuild,
// and the default font. The null services have no texture, so dynamic
// fonts pack nothing, and no default font.
class FontServices
{
public:
    virtual ~FontServices() = default;
    // The built-in "Arial.ttf", null when there is none.
    virtual Font* GetBuiltinDefaultFont() { return nullptr; }
    // The data width of the font's texture (0 when it has none): legacy grid data's pixel scale.
    virtual int GetTextureDataWidth(Font& font) { return 0; }

    // The device's largest texture side (the atlas never exceeds 4096 either).
    virtual int GetMaxTextureSize() { return GlyphAtlas::kMaxSize; }
    // The font's texture exists.
    virtual bool HasTexture(Font& font) { return false; }
    // Makes the font's texture width x height of one byte per pixel, all
    // zero; false when it has none or it cannot be made.
    virtual bool PrepareTexture(Font& font, int width, int height) { return false; }
    // Writes width x height tightly packed bytes at (x, y).
    virtual void UploadGlyph(Font& font, const uint8_t* pixels, int x, int y, int width, int height) {}
    // Glyphs were written in this request: a texture updated through its
    // CPU-side copy goes up now, once.
    virtual void ApplyTexture(Font& font) {}
    // The texture was rebuilt: text meshes build again (they may request
    // characters again; those requests do not reach scripts).
    virtual void RebuildAllTextMeshes() {}
    // The script callback of a rebuilt texture.
    virtual void InvokeTextureRebuilt(Font& font) {}
};
// Every live font's glyph texture starts over (glyphs come back with the
// next requests), then text meshes build again.
void RebuildAllDynamicFonts();

FontServices& GetFontServices();
// Installs services (null: the null ones); answers the previous.
FontServices* SetFontServices(FontServices* services);

// A stored size: truncated toward zero, saturated to the int range, NaN 0.
int32_t FontSizeFromStored(float stored);
} // namespace Nuvra
