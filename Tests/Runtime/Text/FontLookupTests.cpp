// A font's character lookup: case reduction and start offset, the index
// table and the cache, size and style normalisation, rebuilding from the
// stored records, measuring a string, and the load-time steps.

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Tests/Runtime/Player/GuidedReadSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
constexpr const char* kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

size_t CountMessages(const LogCapture& log, const char* message)
{
    size_t count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message == message ? 1 : 0;
    return count;
}

TEST(FontLookup, CharactersMapToGlyphIndices)
{
    struct Case
    {
        int32_t m_ConvertCase;
        int32_t m_Offset;
        uint32_t m_Character;
        int m_Index;
        bool m_Found; // a record for 'a' (index 97 - offset) and for index 33 exist
    };
    const Case cases[] = {
        {0, 32, 65, 33, true},       // the start offset is subtracted
        {0, 32, 20, -12, false},     // below the offset: a huge unsigned index, not in the cache
        {2, 0, 0x141, 97, true},     // lower case keeps the low byte: 0x41 'A' is looked up as 'a'
        {2, 0, 0xE9, -23, false},    // a low byte above 127 is negative as a signed byte
        {1, 0, 'a', 65, false},      // upper case: 'a' becomes 'A', which has no record
        {-2, 0, 0x141, 0x141, false} // a dynamic font converts nothing
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << test.m_ConvertCase << " char " << test.m_Character);
        ScopedFont font(test.m_ConvertCase);
        font->m_AsciiStartOffset = test.m_Offset;
        AddGlyph(*font, 33, 6.0f);
        AddGlyph(*font, 97 - static_cast<uint32_t>(test.m_Offset), 7.0f);
        font->RebuildCharacterLookup();
        EXPECT_EQ(font->CharacterToIndex(test.m_Character), test.m_Index);
        EXPECT_EQ(font->HasCharacterInTexture(test.m_Character, 0, 0), test.m_Found);
        EXPECT_EQ(font->GetCharacterAdvance(test.m_Character, 0, 0) != 0.0f, test.m_Found);
    }
}

TEST(FontLookup, SizesNormaliseAndStaticFontsRefuseOverrides)
{
    ScopedFont dynamic(Font::kDynamicConvertCase);
    dynamic->m_FontSize = 16;
    dynamic->m_Tracking = 2.0f;
    AddGlyph(*dynamic, 'A', 7.0f);
    AddGlyph(*dynamic, 'A', 9.0f, 500);
    AddGlyph(*dynamic, 'A', 11.0f, 24, 1);
    dynamic->RebuildCharacterLookup();
    LogCapture log;
    EXPECT_EQ(dynamic->GetCharacterAdvance('A', 16, 0), 14.0f) << "the font's own size is size 0";
    EXPECT_EQ(dynamic->GetCharacterAdvance('A', 800, 0), 18.0f) << "sizes above 500 are 500";
    EXPECT_EQ(dynamic->GetCharacterAdvance('A', 24, 1), 22.0f);
    EXPECT_EQ(dynamic->GetCharacterAdvance('A', 24, 0), 0.0f);
    EXPECT_EQ(CountMessages(log, kOverrideError), 0u);

    ScopedFont stat(0);
    AddGlyph(*stat, 'A', 7.0f);
    stat->RebuildCharacterLookup();
    EXPECT_EQ(stat->GetCharacterAdvance('A', 24, 1), 7.0f) << "asked as size 0 and style 0";
    EXPECT_TRUE(stat->HasCharacterInTexture('A', 0, 2));
    EXPECT_EQ(CountMessages(log, kOverrideError), 2u);
}

TEST(FontLookup, RebuildingKeepsTheLaterIndexRecordAndTheEarlierCacheRecord)
{
    ScopedFont font(Font::kDynamicConvertCase);
    AddGlyph(*font, 'a', 3.0f);
    AddGlyph(*font, 'a', 4.0f);          // index table: the later one
    AddGlyph(*font, 300, 5.0f);
    AddGlyph(*font, 300, 6.0f);          // cache: the earlier one
    AddGlyph(*font, 'b', 1.0f, 20);
    AddGlyph(*font, 'b', 2.0f, 20);      // cache (a size): the earlier one
    AddGlyph(*font, 0, 8.0f);            // position 6
    AddGlyph(*font, 0xFFFFFFFFu, 9.0f);  // position 7: index -1 takes its position
    font->RebuildCharacterLookup();
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 4.0f);
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 5.0f);
    EXPECT_EQ(font->GetCharacterAdvance('b', 20, 0), 1.0f);
    EXPECT_EQ(font->m_CharacterRects[7].m_Index, 7u) << "written back into the stored list";
    EXPECT_EQ(font->GetCharacterAdvance(7, 0, 0), 9.0f);

    // Rebuilding again starts from an empty lookup.
    font->m_CharacterRects.resize(1);
    font->RebuildCharacterLookup();
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 0.0f);
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 3.0f);
}

TEST(FontLookup, AZeroAdvanceIndexRecordIsMissing)
{
    ScopedFont font(0);
    AddGlyph(*font, 'q', 0.0f);
    font->RebuildCharacterLookup();
    EXPECT_FALSE(font->HasCharacterInTexture('q', 0, 0));
    EXPECT_FALSE(font->HasCharacter('q', 0, 0));
    EXPECT_FALSE(font->HasCharacterInTexture('r', 0, 0)) << "an untouched slot";
    const FontCharacterRenderInfo info = font->GetCharacterRenderInfo('r', 0, 0);
    EXPECT_EQ(info.m_Vert.width, 0.0f);
    EXPECT_EQ(info.m_UV.width, 0.0f);

    // Dynamic fonts can render every code from 32 up.
    ScopedFont dynamic(Font::kDynamicConvertCase);
    EXPECT_TRUE(dynamic->HasCharacter(32, 0, 0));
    EXPECT_FALSE(dynamic->HasCharacter(31, 0, 0));
}

TEST(FontLookup, CharacterCountInWidth)
{
    TextRenderingModule module;
    ScopedFont font(0);
    AddGlyph(*font, 'a', 5.0f);
    AddGlyph(*font, 'b', 5.0f);
    AddGlyph(*font, 'c', 5.0f);
    font->RebuildCharacterLookup();
    const std::vector<uint16_t> abc = Utf16("abc");
    const std::pair<float, int> widths[] = {{12.0f, 2}, {15.0f, 3}, {20.0f, 3}, {4.0f, 0}};
    for (const auto& [width, expected] : widths)
        EXPECT_EQ(module.GetCharacterCountInWidth(*font, abc.data(), abc.size(), 0, 0, width), expected) << width;
    const std::vector<uint16_t> withMissing = Utf16("abz");
    EXPECT_EQ(module.GetCharacterCountInWidth(*font, withMissing.data(), withMissing.size(), 0, 0, 100.0f), -1);
}

// The first stored layout of the font kept its line spacing less one.
struct StoredFontLayout
{
    int m_Version = 1;
    float m_LineSpacing = 0.5f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    }
};

TEST(FontLookup, VersionOneDataGainsOneLineOfSpacing)
{
    for (const auto& [version, expected] : {std::pair{1, 1.5f}, std::pair{2, 0.5f}, std::pair{4, 0.5f}})
    {
        StoredFontLayout layout;
        layout.m_Version = version;
        const StoredData stored = StoreWithTree(layout, "Font");
        ScopedFont font(0);
        ASSERT_TRUE(ReadManagerGuided(*font, stored.m_Tree, stored.m_Bytes));
        EXPECT_EQ(font->m_LineSpacing, expected) << "version " << version;
    }
}

// The oldest layouts: a grid of equal cells and per-character advances.
struct StoredGridFontLayout
{
    int32_t m_AsciiStartOffset = 32;
    float m_PixelScale = 0.1f;
    bool m_GridFont = true;
    int32_t m_FontCountX = 4;
    int32_t m_FontCountY = 2;
    std::vector<std::pair<int32_t, float>> m_PerCharacterKerning = {{33, 0.5f}, {33, 0.75f}, {39, 0.25f}};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(m_PixelScale, "m_PixelScale");
        transfer.Transfer(m_GridFont, "m_GridFont");
        transfer.Align();
        transfer.Transfer(m_FontCountX, "m_FontCountX");
        transfer.Transfer(m_FontCountY, "m_FontCountY");
        transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning");
    }
};

TEST(FontLookup, LegacyGridFontsBecomeGlyphRecords)
{
    StoredGridFontLayout layout;
    const StoredData stored = StoreWithTree(layout, "Font");
    ScopedFont font(0);
    ASSERT_TRUE(ReadManagerGuided(*font, stored.m_Tree, stored.m_Bytes));
    EXPECT_EQ(font->m_PixelScale, -4.0f);
    ASSERT_EQ(font->m_CharacterRects.size(), 8u);
    const CharacterInfo& cell5 = font->m_CharacterRects[5]; // column 1, row 1
    EXPECT_EQ(cell5.m_Index, 5u);
    EXPECT_EQ(cell5.m_UV.x, 0.25f);
    EXPECT_EQ(cell5.m_UV.y, 0.0f);
    EXPECT_EQ(cell5.m_UV.width, 0.25f);
    EXPECT_EQ(cell5.m_UV.height, 0.5f);
    EXPECT_EQ(font->m_CharacterRects[0].m_UV.y, 0.5f) << "row 0 is the top half";
    EXPECT_EQ(font->m_CharacterRects[1].m_Advance, 0.75f) << "the last entry for '!' wins";
    EXPECT_EQ(font->m_CharacterRects[7].m_Advance, 0.25f);
    EXPECT_EQ(font->m_CharacterRects[2].m_Advance, 1.0f);

    // Loaded without a texture the pixel scale is 1: glyphs are unit squares.
    font->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(font->GetCharacterAdvance('!', 0, 0), 0.75f);
    EXPECT_EQ(font->GetCharacterRenderInfo('"', 0, 0).m_Vert.height, -1.0f);

    // A grid larger than 16-bit codes can address is refused, not allocated.
    StoredGridFontLayout huge;
    huge.m_FontCountX = 1 << 20;
    huge.m_FontCountY = 1 << 20;
    const StoredData hugeData = StoreWithTree(huge, "Font");
    ScopedFont refused(0);
    LogCapture log;
    ASSERT_TRUE(ReadManagerGuided(*refused, hugeData.m_Tree, hugeData.m_Bytes));
    EXPECT_TRUE(refused->m_CharacterRects.empty());
    EXPECT_EQ(refused->m_PixelScale, 0.1f);
    EXPECT_EQ(CountMessages(log, "Font grid size is out of range; the grid is ignored."), 1u);
}

TEST(FontLookup, ADynamicFontWithoutNamesIsGivenArial)
{
    ScopedFont font(Font::kDynamicConvertCase);
    font->m_Ascent = 3.0f; // no metrics search
    LogCapture log;
    font->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(CountMessages(log, "Font does not contain font names!"), 1u);
    ASSERT_EQ(font->m_FontNames.size(), 1u);
    EXPECT_EQ(font->m_FontNames[0], "Arial");

    // A static font has no names to check.
    ScopedFont stat(0);
    stat->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_TRUE(stat->m_FontNames.empty());
}

TEST(FontLookup, LegacyGridDataWithoutATextureUsesPixelScaleOne)
{
    ScopedFont font(0);
    font->m_PixelScale = -8.0f;
    font->m_LineSpacing = 2.0f;
    AddGlyph(*font, 'a', 0.5f);
    font->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(font->m_PixelScale, 1.0f);
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 0.5f);
    const FontCharacterRenderInfo info = font->GetCharacterRenderInfo('a', 0, 0);
    EXPECT_EQ(info.m_Vert.width, 1.0f);
    EXPECT_EQ(info.m_Vert.height, -1.0f);
}
} // namespace
} // namespace Nuvra::Testing
