/*
 * Turns character codes into glyph records, and loads and saves the font data behind them.
 * Transfer fills the fields; AwakeAfterLoad must follow before glyphs are queried, as it sizes
 * legacy grid glyphs, fills the lookup and, for a dynamic font, opens the faces and starts the
 * texture over. A query normalises size and style, maps the code to an index, then takes the
 * record from a direct table (small indices at size 0, style 0) or from a keyed cache. Texture
 * work and rebuild notices go through one replaceable service slot that all fonts share.
 */
#include "Runtime/Text/Font.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Text/FontFallbacks.h"
#include "Runtime/Text/FreeTypeLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr uint32_t kFontFieldMeta = kMetaReferenceField;

// Reads give the array exactly the stored count: a shorter array is copied
// into a buffer of that size, a longer one grows in place when its capacity
// is the count. Surviving elements keep the members no transfer touches.
template <class Array> void FitExactly(Array& data)
{
    if (data.capacity() != data.size())
        data.shrink_to_fit();
}
FontServices s_NullFontServices;
// Set up at compile time with the null services, so code that runs during static construction in
// other files never meets an unfilled slot.
constinit ServiceSlot<FontServices> s_FontServices(s_NullFontServices);

// Stored versions with older layouts.
constexpr int kLastVersionWithLineSpacingLessOne = 1;
constexpr float kOldLineSpacingAddition = 1.0f;
constexpr int kLastVersionWithGridFonts = 3;
// Glyphs are addressed by 16-bit codes: a grid never needs more cells.
constexpr int64_t kMaxGridCells = 65536;
} // namespace

FontServices& GetFontServices()
{
    return s_FontServices.Get();
}

FontServices* SetFontServices(FontServices* services)
{
    return s_FontServices.Install(services);
}

int32_t FontSizeFromStored(float stored)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for a value
    // that does not fit an int.
    if (std::isnan(stored))
        return 0;
    // The bound is 2^31 because a float cannot hold 2147483647 exactly; values from 2^31 up
    // saturate, and 12.9 goes on to become 12.
    if (stored >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (stored <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(stored); // truncates toward zero
}

// The index table has its full size from construction, so a lookup made before loading ends finds
// an empty record instead of reading past the end.
Font::Font(MemLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_FontData(label), m_IndexTable(kIndexTableSize)
{
}

Font::~Font()
{
    // The face map holds raw FreeType pointers, which its own destructor would not release.
    CloseFaces();
}

void Font::InitializeClass()
{
    InitializeFreeTypeLibrary();
    // Lets stored glyphs that call the field "width" fill the one CharacterInfo transfers as
    // "advance".
    RegisterAllowedFieldRename("CharacterInfo", "width", "advance");
}

void Font::CleanupClass()
{
    // Faces go before the library that owns them.
    CloseAllFaces();
    CleanupFontFaceState();
    CleanupFreeTypeLibrary();
    CleanupFallbackFontNames();
}

void Font::CloseAllFaces()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    FindAllObjectsOfClass(kClassID, fonts, false);
    // The search was by this class's ID, which is what makes the unchecked cast hold.
    for (Object* font : fonts)
        static_cast<Font*>(font)->CloseFaces();
}

// Touches these four fields alone; the rest keep their values. Case mode 0 also makes the font a
// static one.
void Font::ResetToDefaults()
{
    m_Tracking = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

int Font::CharacterToIndex(uint32_t character) const
{
    // Case-converting fonts know only the low byte, taken as signed: codes
    // above 127 fall below any start offset and miss.
    if (m_ConvertCase == 1 || m_ConvertCase == 2)
    {
        // The high byte is lost, so U+0141 reads as 'A' (65): mode 1 keeps it, mode 2 makes it 97.
        // Code 0xE9 becomes -23, and the negative index turns into a huge key once callers cast it
        // to unsigned.
        int code = static_cast<int8_t>(static_cast<uint8_t>(character & 0xFF));
        if (m_ConvertCase == 2 && code >= 'A' && code <= 'Z')
            code += 'a' - 'A';
        else if (m_ConvertCase == 1 && code >= 'a' && code <= 'z')
            code -= 'a' - 'A';
        return code - m_AsciiStartOffset;
    }
    return static_cast<int>(character) - m_AsciiStartOffset;
}

void Font::NormalizeSizeAndStyle(int& size, uint32_t& style) const
{
    // The font's own size and 0 must share one key, or the same glyph would be recorded twice.
    // This also has to come before the static-font test: a static 16-pixel font asked for 16 has
    // size 0 by then and reports no error.
    if (size == m_FontSize)
        size = 0;
    if (size > kMaxFontSize)
        size = kMaxFontSize;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

CharacterInfo* Font::FindCharacterRecord(int index, int size, uint32_t style)
{
    const uint32_t key = static_cast<uint32_t>(index);
    // The unsigned key rejects negative indices with one comparison: -1 becomes 4294967295. A slot
    // never filled is still returned, and its default zeros give callers the same answer as no
    // record. Do not keep the pointer, since RebuildCharacterLookup overwrites the table and
    // empties the cache.
    if (key < kIndexTableSize && size == 0 && style == 0)
        return &m_IndexTable[key];
    auto found = m_CharacterCache.Find(FontCharacterKey{key, size, style});
    return found != m_CharacterCache.end() ? &*found : nullptr;
}

bool Font::HasCharacterInTexture(uint32_t character, int size, uint32_t style)
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t key = static_cast<uint32_t>(CharacterToIndex(character));
    CharacterInfo* record = nullptr;
    if (key < kIndexTableSize && size == 0 && style == 0 && m_IndexTable[key].m_Advance != 0.0f)
        record = &m_IndexTable[key];
    else
    {
        // An index-table record with no advance is an empty slot.
        auto found = m_CharacterCache.Find(FontCharacterKey{key, size, style});
        if (found != m_CharacterCache.end())
            record = &*found;
    }
    if (record == nullptr)
        return false;
    // The stamp is what marks a glyph as in use when a full texture drops unused ones. The render
    // info and advance queries below do not set it.
    record->m_LastUsedFrame = GetTimeManagerInterface().GetFrameCount();
    return true;
}

bool Font::HasCharacter(uint32_t character, int size, uint32_t style)
{
    // No face is asked and size and style are ignored, so true does not mean the glyph is packed
    // or has pixels: a tab (9) answers false, a space (32) true.
    if (IsDynamic())
        return character >= 32;
    return HasCharacterInTexture(character, size, style);
}

FontCharacterRenderInfo Font::GetCharacterRenderInfo(uint32_t character, int size, uint32_t style)
{
    NormalizeSizeAndStyle(size, style);
    FontCharacterRenderInfo info;
    if (const CharacterInfo* record = FindCharacterRecord(CharacterToIndex(character), size, style))
    {
        info.m_Vert = record->m_Vert;
        info.m_UV = record->m_UV;
        info.m_Flipped = record->m_Flipped;
    }
    return info;
}

float Font::GetCharacterAdvance(uint32_t character, int size, uint32_t style)
{
    NormalizeSizeAndStyle(size, style);
    // Tracking is applied on each query and not kept in the record, so a change to m_Tracking
    // needs no rebuild of the lookup.
    if (const CharacterInfo* record = FindCharacterRecord(CharacterToIndex(character), size, style))
        return record->m_Advance * m_Tracking;
    return 0.0f;
}

bool Font::GetKerning(uint16_t previous, uint16_t next, float& offset) const
{
    const std::pair<uint16_t, uint16_t> pair(previous, next);
    // The entries must be sorted by preceding, then following character: (65, 86) before (65, 87)
    // before (66, 0). Transfer keeps the stored order and nothing here sorts, so code that fills
    // the array has to keep it.
    auto found = std::lower_bound(m_KerningValues.begin(), m_KerningValues.end(), pair,
                                  [](const KerningEntry& entry, const std::pair<uint16_t, uint16_t>& wanted) {
                                      return entry.first < wanted;
                                  });
    // The search stops at the first entry not below the pair, which may be a later pair, hence the
    // second test. On false, offset is left as it was.
    if (found == m_KerningValues.end() || found->first != pair)
        return false;
    offset = found->second;
    return true;
}

void Font::StoreCharacterRecord(const CharacterInfo& record)
{
    // This split must match the test in FindCharacterRecord, or records would be stored where no
    // lookup goes. Index 65 at size 0 and style 0 takes slot 65; the same index at size 24, or
    // index 300, goes to the cache.
    if (record.m_Index < kIndexTableSize && record.m_Size == 0 && record.m_Style == 0)
        m_IndexTable[record.m_Index] = record; // a later record replaces an earlier one
    else
        m_CharacterCache.Insert(record); // the first record of a key stays
}

void Font::RebuildCharacterLookup()
{
    m_IndexTable.assign(kIndexTableSize, CharacterInfo());
    m_CharacterCache.clear();
    for (size_t position = 0; position < m_CharacterRects.size(); ++position)
    {
        CharacterInfo& record = m_CharacterRects[position];
        // The all-ones index is the default of a record that was given none; it takes its array
        // position, so the third record becomes 2. The record is a reference, so the number stays
        // in m_CharacterRects.
        if (record.m_Index == 0xFFFFFFFFu)
            record.m_Index = static_cast<uint32_t>(position);
        StoreCharacterRecord(record);
    }
}

void Font::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Legacy grid fonts store minus the glyph count per row: their quads and
    // advances become texture pixels.
    if (m_PixelScale < 0.0f)
    {
        const int textureWidth = GetFontServices().GetTextureDataWidth(*this);
        // With 16 glyphs per row and a 256-pixel texture, -16 becomes 0.0625, so a unit quad grows
        // to 16 by -16 pixels and an advance of 1 becomes 16. The scale is positive afterwards,
        // which keeps a second awake from converting again.
        m_PixelScale = textureWidth > 0 ? -m_PixelScale / static_cast<float>(textureWidth) : 1.0f;
        for (CharacterInfo& record : m_CharacterRects)
        {
            record.m_Vert = FontRect{0.0f, 0.0f, 1.0f / m_PixelScale, -1.0f / m_PixelScale};
            record.m_Advance = record.m_Advance / m_PixelScale;
        }
        m_LineSpacing = m_LineSpacing / m_PixelScale;
    }
    // The lookup holds copies of the records, so it is filled only after the conversion above has
    // changed them.
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        // Gives LoadFaces at least one family name to work with.
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.emplace_back("Arial");
        }
        LoadFaces();
        const bool invokeRebuilt = mode == kAwakeDefault || (static_cast<int32_t>(mode) & 1) != 0;
        // Comes before the script notice, so a handler that requests characters packs them into
        // the emptied atlas.
        ResetTexture();
        if (invokeRebuilt)
            GetFontServices().InvokeTextureRebuilt(*this);
    }
    // A font changed in place (not read from a file): text built with its
    // old glyphs builds again.
    if ((static_cast<int32_t>(mode) & 1) == 0)
        GetFontServices().RebuildAllTextMeshes();
}

// Fonts of the oldest layouts could be a grid of equal cells over the
// texture: each cell becomes a glyph record with index = cell number, and
// the negative pixel scale tells load-time processing to size them.
template <class TransferFunction> void Font::ReadLegacyGrid(TransferFunction& transfer)
{
    bool gridFont = false;
    int32_t countX = 0;
    int32_t countY = 0;
    std::vector<std::pair<int32_t, float>> perCharacterKerning;
    transfer.Transfer(gridFont, "m_GridFont");
    if (gridFont)
    {
        transfer.Transfer(countX, "m_FontCountX");
        transfer.Transfer(countY, "m_FontCountY");
    }
    transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");
    if (!gridFont)
        return;
    // Multiplied in 64 bits, since 70000 by 70000 would overflow an int before the limit could
    // reject it. Past this check the cell numbers fit the 32-bit loop counter.
    const int64_t cells = static_cast<int64_t>(countX) * countY;
    if (countX <= 0 || countY <= 0 || cells > kMaxGridCells)
    {
        ErrorString("Font grid size is out of range; the grid is ignored.");
        return;
    }
    m_PixelScale = -static_cast<float>(countX);
    const float a = 1.0f / static_cast<float>(countX);
    const float b = 1.0f / static_cast<float>(countY);
    for (int32_t i = 0; i < cells; ++i)
    {
        const int32_t column = i % countX;
        const int32_t row = i / countX;
        // Rows count down from the top while v runs upward. In a grid of 4 by 2, cell 5 is column
        // 1, row 1: t is 0.5, so its rectangle starts at (0.25, 0) and measures 0.25 by 0.5.
        const float t = 1.0f - static_cast<float>(row) * b;
        CharacterInfo record;
        record.m_Index = static_cast<uint32_t>(i);
        record.m_UV.x = static_cast<float>(column) * a;
        record.m_UV.y = t - b;
        // Equal to a on paper, but this is the rounded right edge less the left one; shortening it
        // can change the last bits of the result.
        record.m_UV.width = (a + record.m_UV.x) - record.m_UV.x;
        record.m_UV.height = t - record.m_UV.y;
        record.m_Vert = FontRect{0.0f, 0.0f, 1.0f, -1.0f};
        record.m_Advance = 1.0f;
        // The last entry for the cell's character wins.
        for (const auto& [character, advance] : perCharacterKerning)
            if (static_cast<int64_t>(character) - m_AsciiStartOffset == i)
                record.m_Advance = advance;
        m_CharacterRects.push_back(record);
    }
}

template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Tracking, "m_Tracking");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    // Has to come before the rectangles: IsDynamic() reads this field to decide where they go.
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.TransferWithTypeName(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<Material>");

    // A dynamic font's rectangles are made at run time: written empty, read
    // into a temporary that is dropped.
    if constexpr (TransferFunction::kIsReading)
    {
        std::vector<CharacterInfo> dropped;
        std::vector<CharacterInfo>& target = IsDynamic() ? dropped : m_CharacterRects;
        transfer.Transfer(target, "m_CharacterRects");
        FitExactly(target);
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        std::vector<CharacterInfo> none;
        transfer.Transfer(IsDynamic() ? none : m_CharacterRects, "m_CharacterRects");
    }
    else
    {
        // A transfer that neither reads nor writes visits the member itself, for dynamic fonts
        // too.
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }

    transfer.TransferWithTypeName(m_Texture, "m_Texture", "PPtr<Texture>", kFontFieldMeta);
    transfer.TransferWithTypeName(m_KerningValues, "m_KerningValues", "map", kFontFieldMeta);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // The first layout kept line spacing less one.
        if (transfer.IsStoredVersionAtMost(kLastVersionWithLineSpacingLessOne))
            m_LineSpacing += kOldLineSpacingAddition;
    }
    transfer.Transfer(m_PixelScale, "m_PixelScale", kFontFieldMeta);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Must follow the pixel scale, which a grid replaces with its negative column count; read
        // later, the stored value would wipe out that mark.
        if (transfer.IsStoredVersionAtMost(kLastVersionWithGridFonts))
            ReadLegacyGrid(transfer);
    }
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kFontFieldMeta);
    transfer.Align();

    // The size is stored as a float but kept as an int, so it passes through a local, and only a
    // read copies it back: a stored 24.7 gives 24.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kFontFieldMeta);
    if constexpr (TransferFunction::kIsReading)
        m_FontSize = FontSizeFromStored(fontSize);

    transfer.Transfer(m_Ascent, "m_Ascent", kFontFieldMeta);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kFontFieldMeta);
    transfer.Transfer(m_FontNames, "m_FontNames", kFontFieldMeta);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kFontFieldMeta);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        FitExactly(m_FontNames);
        FitExactly(m_FallbackFonts);
    }
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Font)
} // namespace Nuvra
