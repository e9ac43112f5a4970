// The font record's stored form: the dynamic-font rule, exact resizing of
// the arrays, kerning in stored order, the stored float size, and counts
// checked against the data, for the byte-swapped read and the write.

#include "Runtime/Text/Font.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Serialize/StoredFieldTreeSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using Bytes = std::vector<uint8_t>;

// Big-endian stream bytes, built field by field.
class BigEndian
{
public:
    // Copies the value's bytes and appends them last to first, which turns a little-endian host's
    // order into the stream's: int32_t(4) goes out as 00 00 00 04. The argument's type sets how
    // many bytes are written, so callers spell out int32_t, uint32_t or the f suffix.
    template <class T> BigEndian& Put(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (size_t i = sizeof(T); i > 0; --i)
            m_Bytes.push_back(bytes[i - 1]);
        return *this;
    }
    BigEndian& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    // Pads with zeros to the next multiple of 4, counted from the start of the stream, and adds
    // nothing when already there: 97 bytes become 100.
    BigEndian& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    // A null reference is 12 zero bytes, a 4-byte part and then an 8-byte one.
    BigEndian& Reference() { return Put(int32_t(0)).Put(int64_t(0)); }
    Bytes m_Bytes;
};

// The parts of a stored font that the tests vary. The defaults give a readable record with no
// rects, kerning or font data, so a test sets only what it is about.
struct Record
{
    int32_t m_ConvertCase = 0;
    int32_t m_RectCount = 0;
    std::vector<std::pair<std::pair<uint16_t, uint16_t>, float>> m_Kerning;
    // Held in 64 bits so that a count with the top bit set, such as 0x80000001, stays positive
    // here and can't be taken for the -1 mark.
    int64_t m_KerningCount = -1; // -1: the entries' count
    // Raw stream bytes instead of a float, because the tests need exact bit patterns such as
    // infinity and NaN. StoredFont appends them unreversed, so they are given in big-endian order.
    std::array<uint8_t, 4> m_FontSize = {0x41, 0x4C, 0x00, 0x00};
    int32_t m_FontDataCount = 0;
    // Governs the rects and the font bytes. Kerning entries are written whenever m_Kerning holds
    // some, so a bare kerning count needs m_KerningCount set and m_Kerning left empty.
    bool m_WriteElements = true; // false: counts without their elements
};

// A font record in the other byte order; rects hold index i and advance i.
Bytes StoredFont(const Record& record)
{
    // Fields go out in the order of the stored field list checked by FontStoredTree, and a change
    // of width or order shifts everything behind it. A default Record makes 108 bytes, 60 of them
    // after the rect count.
    BigEndian stream;
    stream.Put(int32_t(4)).Raw({'f', 'o', 'n', 't'});
    stream.Put(int32_t(32)).Put(1.0f).Put(0.1f).Put(int32_t(1)).Put(int32_t(0)).Put(record.m_ConvertCase);
    stream.Reference();
    stream.Put(record.m_RectCount);
    for (int32_t i = 0; record.m_WriteElements && i < record.m_RectCount; ++i)
    {
        stream.Put(uint32_t(i));
        for (int f = 0; f < 8; ++f)
            stream.Put(0.5f);
        // The flag takes one byte and three of padding, so a rect is 4 + 32 + 4 + 4 = 44 bytes.
        stream.Put(float(i)).Raw({1}).Align();
    }
    stream.Reference();
    // The cast keeps the low 32 bits, so 0x80000001 is stored as 80 00 00 01.
    stream.Put(static_cast<int32_t>(record.m_KerningCount != -1 ? record.m_KerningCount
                                                                : static_cast<int64_t>(record.m_Kerning.size())));
    for (const auto& entry : record.m_Kerning)
        stream.Put(entry.first.first).Put(entry.first.second).Put(entry.second);
    stream.Put(0.25f).Align();
    stream.Put(record.m_FontDataCount);
    for (int32_t i = 0; record.m_WriteElements && i < record.m_FontDataCount; ++i)
        stream.Raw({0xAB});
    stream.Align();
    stream.m_Bytes.insert(stream.m_Bytes.end(), record.m_FontSize.begin(), record.m_FontSize.end());
    stream.Put(8.0f).Put(uint32_t(2));
    stream.Put(int32_t(1)).Put(int32_t(5)).Raw({'S', 'e', 'r', 'i', 'f'}).Align();
    stream.Put(int32_t(0)).Align();
    stream.Put(int32_t(3));
    return stream.m_Bytes;
}

// Reads the stored bytes into the font and answers true only if the reader met no error and
// stopped exactly at the end. A field read with the wrong width therefore fails even when its
// value looks right. The font is filled in place, which lets the tests see what a read leaves
// alone.
bool ReadSwapped(Font& font, const Bytes& stored)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader provider(bytes);
    SwappedBinaryStreamReader reader(kTransferNoFlags);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    font.Transfer(reader);
    const uint64_t end = reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError() && end == bytes.size();
}

class FontRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Font, nullptr);
    }
    void TearDown() override { DestroySingleObject(m_Font); }
    Font* m_Font = nullptr;
};

TEST_F(FontRecordTest, DynamicFontsSkipTheirStoredRectsAndWriteNone)
{
    m_Font->m_CharacterRects.resize(1);
    // A mark that the stored rects can't produce, since theirs are numbered 0 and 1. Finding 77
    // afterwards shows that the old array was kept.
    m_Font->m_CharacterRects[0].m_Index = 77;
    Record dynamic;
    dynamic.m_ConvertCase = Font::kDynamicConvertCase;
    dynamic.m_RectCount = 2; // 88 bytes passed over
    ASSERT_TRUE(ReadSwapped(*m_Font, StoredFont(dynamic)));
    ASSERT_EQ(m_Font->m_CharacterRects.size(), 1u);
    EXPECT_EQ(m_Font->m_CharacterRects[0].m_Index, 77u);
    EXPECT_EQ(m_Font->m_FontRenderingMode, 3); // the fields after the rects line up
    ASSERT_EQ(m_Font->m_FontNames.size(), 1u);
    EXPECT_STREQ(m_Font->m_FontNames[0].c_str(), "Serif");

    // Written: no rects for a dynamic font, all five (44 bytes each) otherwise.
    m_Font->m_CharacterRects.resize(5);
    const size_t dynamicSize = Testing::WriteFieldsToBytes(*m_Font, kTransferNoFlags).size();
    // Only the convert case changes between the two writes, and it takes the same space either
    // way, so the sizes differ by the rects alone: 5 x 44 = 220 bytes.
    m_Font->m_ConvertCase = 0;
    const size_t staticSize = Testing::WriteFieldsToBytes(*m_Font, kTransferNoFlags).size();
    EXPECT_EQ(staticSize - dynamicSize, 5u * 44u);
}

TEST_F(FontRecordTest, KerningAndTheStoredSize)
{
    Record record;
    record.m_Kerning = {{{0x41, 0x56}, 1.0f}, {{0x41, 0x56}, -2.0f}, {{0x20, 0x41}, 0.5f}};
    ASSERT_TRUE(ReadSwapped(*m_Font, StoredFont(record)));
    // Stored order, repeated keys kept: 00 41 00 56 3F 80 00 00 is (0x41, 0x56) 1.0.
    EXPECT_EQ(m_Font->m_KerningValues, record.m_Kerning);
    EXPECT_EQ(m_Font->m_FontSize, 12); // 41 4C 00 00 is 12.75, truncated

    m_Font->m_FontSize = 14;
    const Bytes written = Testing::WriteFieldsToBytes(*m_Font, kTransferNoFlags);
    // This write isn't swapped, so 14.0f (0x41600000) appears low byte first. The int member is
    // stored as a float, and an int 14 would be 0E 00 00 00.
    const uint8_t fourteen[4] = {0x00, 0x00, 0x60, 0x41};
    EXPECT_NE(std::search(written.begin(), written.end(), fourteen, fourteen + 4), written.end());

    struct SizeCase
    {
        std::array<uint8_t, 4> m_Stored;
        int32_t m_Expected;
    };
    // Fractions are cut towards zero, so -3.5 gives -3 and not -4. The other values don't fit an
    // int32_t, where a plain C++ cast is undefined, so the read has to clamp them or turn NaN into
    // 0.
    const SizeCase sizes[] = {{{0xC0, 0x60, 0x00, 0x00}, -3},       // -3.5
                              {{0x7F, 0x80, 0x00, 0x00}, INT32_MAX}, // +inf
                              {{0xCF, 0x80, 0x00, 0x00}, INT32_MIN}, // -4294967296
                              {{0x7F, 0xC0, 0x00, 0x00}, 0}};        // NaN
    for (const SizeCase& size : sizes)
    {
        Record stored;
        stored.m_FontSize = size.m_Stored;
        ASSERT_TRUE(ReadSwapped(*m_Font, StoredFont(stored)));
        EXPECT_EQ(m_Font->m_FontSize, size.m_Expected);
    }
}

TEST_F(FontRecordTest, RectArraysEndWithExactlyTheStoredCount)
{
    // 3 read into 5 of capacity 8: a new buffer of 3; survivors keep their size member.
    m_Font->m_CharacterRects.reserve(8);
    m_Font->m_CharacterRects.resize(5);
    // The size member isn't in the stored record, so no read can supply 40. It survives only if
    // the old elements are carried over into the new buffer.
    m_Font->m_CharacterRects[1].m_Size = 40;
    Record three;
    three.m_RectCount = 3;
    ASSERT_TRUE(ReadSwapped(*m_Font, StoredFont(three)));
    EXPECT_EQ(m_Font->m_CharacterRects.size(), 3u);
    EXPECT_EQ(m_Font->m_CharacterRects.capacity(), 3u);
    EXPECT_EQ(m_Font->m_CharacterRects[1].m_Size, 40);
    EXPECT_EQ(m_Font->m_CharacterRects[2].m_Index, 2u);
    EXPECT_EQ(m_Font->m_CharacterRects[2].m_Advance, 2.0f);
    EXPECT_TRUE(m_Font->m_CharacterRects[2].m_Flipped);

    // 8 into 5 of capacity 8: grown in place.
    m_Font->m_CharacterRects.clear();
    m_Font->m_CharacterRects.reserve(8);
    m_Font->m_CharacterRects.resize(5);
    // Taken after reserve and resize, which may themselves move the array. An equal pointer after
    // the read then shows that growing from 5 to 8 didn't reallocate.
    const CharacterInfo* storage = m_Font->m_CharacterRects.data();
    Record eight;
    eight.m_RectCount = 8;
    ASSERT_TRUE(ReadSwapped(*m_Font, StoredFont(eight)));
    EXPECT_EQ(m_Font->m_CharacterRects.size(), 8u);
    EXPECT_EQ(m_Font->m_CharacterRects.data(), storage);

    // A stored count of zero empties an array that held eight rects; the old contents don't
    // linger.
    ASSERT_TRUE(ReadSwapped(*m_Font, StoredFont(Record{})));
    EXPECT_TRUE(m_Font->m_CharacterRects.empty());
}

TEST_F(FontRecordTest, CountsBeyondTheDataReadAsEmpty)
{
    struct Case
    {
        const char* m_What;
        Record m_Record;
    };
    // The counts come without their elements, so that the data ends early.
    Record kerning;
    kerning.m_WriteElements = false;
    // Negative as a signed 32-bit value and 2147483649 as an unsigned one; both readings have to
    // end in an empty map.
    kerning.m_KerningCount = 0x80000001u; // top bit set
    Record fontData;
    fontData.m_WriteElements = false;
    fontData.m_FontDataCount = 0x7FFFFFF0; // more than the data holds
    Record rects;
    rects.m_WriteElements = false;
    rects.m_RectCount = 3; // 3 × 41 bytes: more than the 90 bytes left
    const Case cases[] = {{"kerning", kerning}, {"font data", fontData}, {"rects", rects}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_What);
        LogCapture log;
        // Each case gets its own font, so nothing read in one can reach the next. The fixture
        // frees only m_Font, hence the destroy call at the end of the loop.
        Font* font = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_FALSE(ReadSwapped(*font, StoredFont(test.m_Record)));
        EXPECT_TRUE(font->m_KerningValues.empty());
        EXPECT_TRUE(font->m_FontData.empty());
        EXPECT_TRUE(font->m_CharacterRects.empty());
        // One matching message is enough; other entries in the log don't fail the case.
        bool reported = false;
        for (const LogCapture::Entry& entry : log.Entries())
            reported = reported || entry.m_Message.find("is corrupted!") != std::string::npos;
        EXPECT_TRUE(reported);
        DestroySingleObject(font);
    }
}
// The generated tree against the stored field list, with flags: the texture
// and everything after it up to the fallback fonts carry the stored-field
// mark, padding follows the pixel scale, the font bytes and the fallbacks.
TEST(FontStoredTree, GeneratedTreeMatchesTheStoredFieldList)
{
    using Lines = std::vector<std::string>;
    const auto rect = [](const char* name) {
        return Join(Lines{FormatString("4 Rectf %s 0x0", name).c_str()},
                    Fields(5, "float", {"x", "y", "width", "height"}));
    };
    // Each line is depth, type, name and flags, parents before children. 0x1 is the stored-field
    // mark, and 0x4000 sits on the fields after which StoredFont pads, such as the flipped byte
    // and the pixel scale. Deeper shifts a subtree to the depth where it hangs.
    const Lines expected = Join(
        Lines{"0 Font Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
        Lines{"1 int m_AsciiStartOffset 0x0", "1 float m_Tracking 0x0", "1 float m_LineSpacing 0x0"},
        Fields(1, "int", {"m_CharacterSpacing", "m_CharacterPadding", "m_ConvertCase"}),
        ReferenceField(1, "PPtr<Material>", "m_DefaultMaterial", 0),
        VectorField(1, "m_CharacterRects", 0x8000, 0x8000),
        Lines{"3 CharacterInfo data 0x8000", "4 unsigned int index 0x0"}, rect("uv"), rect("vert"),
        Lines{"4 float advance 0x0", "4 bool flipped 0x4000"},
        ReferenceField(1, "PPtr<Texture>", "m_Texture", 0x1),
        Lines{"1 map m_KerningValues 0x1", "2 Array Array 0x1", "3 int size 0x1", "3 pair data 0x1",
              "4 pair first 0x1", "5 UInt16 first 0x1", "5 UInt16 second 0x1", "4 float second 0x1",
              "1 float m_PixelScale 0x4001"},
        VectorField(1, "m_FontData", 0x4001, 0x1), Lines{"3 char data 0x1"},
        Fields(1, "float", {"m_FontSize", "m_Ascent"}, 0x1), Lines{"1 unsigned int m_DefaultStyle 0x1"},
        VectorField(1, "m_FontNames", 0x8001, 0x8001), Deeper(StringField("data", 0x1), 3),
        VectorField(1, "m_FallbackFonts", 0x4001, 0x1), ReferenceField(3, "PPtr<Font>", "data", 0x1),
        Lines{"1 int m_FontRenderingMode 0x0"});
    // The lists are compared whole, so an added, missing or reordered field fails as surely as a
    // changed flag.
    EXPECT_EQ(Subtree(ObjectTree(ClassIDs::Font), {"Base"}), expected);
}
} // namespace
} // namespace Nuvra
