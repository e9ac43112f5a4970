/*
 * Builds the bytes of a tiny TrueType font in memory. A function per table writes the fields in
 * order through a big-endian byte writer; MakeSquareFont then sorts the tables by tag, writes the
 * header and directory, and appends the table data. The tables must agree with each other: the two
 * glyphs counted in maxp need two metric pairs in hmtx, three offsets in loca and a cmap that
 * points at glyph 1.
 */
#include "Tests/Runtime/Text/MadeFont.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Nuvra::Testing
{
namespace
{
class BigEndianBytes
{
public:
    // Keeps the low 16 bits, high byte first. A negative field is passed as 0x10000 less its size:
    // 0x10000 - 200 gives 0xFF38, which reads back as -200.
    BigEndianBytes& U16(uint32_t value)
    {
        m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
        m_Bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    BigEndianBytes& U32(uint32_t value) { return U16(value >> 16).U16(value & 0xFFFF); }
    // Copies exactly four bytes, so the tag must have at least four characters.
    BigEndianBytes& Tag(const char* tag)
    {
        m_Bytes.insert(m_Bytes.end(), tag, tag + 4);
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

constexpr uint16_t kUnitsPerEm = 1000;
constexpr uint16_t kGlyphCharacter = 'A';

std::vector<uint8_t> Head(uint16_t macStyle)
{
    BigEndianBytes head;
    head.U32(0x00010000).U32(0x00010000).U32(0).U32(0x5F0F3CF5).U16(3).U16(kUnitsPerEm);
    head.U32(0).U32(0).U32(0).U32(0);               // created, modified
    head.U16(100).U16(0).U16(500).U16(700);         // bounding box
    head.U16(macStyle).U16(8).U16(2).U16(0).U16(0); // short offsets, glyph format 0
    return head.m_Bytes;
}

std::vector<uint8_t> HorizontalHeader()
{
    BigEndianBytes hhea;
    hhea.U32(0x00010000).U16(800).U16(0x10000 - 200).U16(0).U16(600);
    hhea.U16(0).U16(100).U16(500).U16(1).U16(0).U16(0);
    hhea.U16(0).U16(0).U16(0).U16(0).U16(0).U16(2); // reserved, metric format, two metrics
    return hhea.m_Bytes;
}

std::vector<uint8_t> MaximumProfile()
{
    BigEndianBytes maxp;
    maxp.U32(0x00010000).U16(2).U16(4).U16(1);
    for (int i = 0; i < 10; ++i)
        maxp.U16(i == 2 ? 2 : 0); // zones: 2
    return maxp.m_Bytes;
}

std::vector<uint8_t> HorizontalMetrics()
{
    BigEndianBytes hmtx;
    hmtx.U16(500).U16(0).U16(600).U16(100);
    return hmtx.m_Bytes;
}

std::vector<uint8_t> SquareGlyph()
{
    BigEndianBytes glyf;
    glyf.U16(1).U16(100).U16(0).U16(500).U16(700); // one contour and its box
    glyf.U16(3).U16(0);                            // last point 3, no instructions
    for (int i = 0; i < 4; ++i)
        glyf.m_Bytes.push_back(0x01); // on the curve, 16-bit deltas
    // Deltas from the previous point, all x values before all y values. They trace (100, 0), (500,
    // 0), (500, 700), (100, 700).
    glyf.U16(100).U16(400).U16(0).U16(0x10000 - 400);
    glyf.U16(0).U16(0).U16(700).U16(0);
    return glyf.m_Bytes;
}

// Short offsets count 16-bit words, so the glyph length must be even: 34 bytes give 17. Equal
// first and second offsets make glyph 0 empty.
std::vector<uint8_t> Locations(size_t glyphLength)
{
    BigEndianBytes loca;
    loca.U16(0).U16(0).U16(static_cast<uint32_t>(glyphLength / 2));
    return loca.m_Bytes;
}

std::vector<uint8_t> CharacterMap()
{
    BigEndianBytes cmap;
    cmap.U16(0).U16(1).U16(3).U16(1).U32(12);
    cmap.U16(4).U16(32).U16(0).U16(4).U16(4).U16(1).U16(0); // format 4, two segments
    cmap.U16(kGlyphCharacter).U16(0xFFFF).U16(0);            // ends, pad
    cmap.U16(kGlyphCharacter).U16(0xFFFF);                   // starts
    // Deltas add modulo 65536: 65 + 0xFFC0 wraps to 1. The closing 0xFFFF segment with delta 1
    // wraps to glyph 0.
    cmap.U16((1 - kGlyphCharacter) & 0xFFFF).U16(1);         // deltas: 'A' to glyph 1
    cmap.U16(0).U16(0);                                      // no range offsets
    return cmap.m_Bytes;
}

// Each byte of the name becomes one UTF-16 unit, so a multi-byte UTF-8 name would not survive. The
// strings start at 18, after the 6-byte header and one 12-byte record.
std::vector<uint8_t> Names(const char* familyName)
{
    BigEndianBytes name;
    const size_t length = std::strlen(familyName);
    name.U16(0).U16(1).U16(18);
    name.U16(3).U16(1).U16(0x409).U16(1).U16(static_cast<uint32_t>(2 * length)).U16(0);
    for (size_t i = 0; i < length; ++i)
        name.U16(static_cast<uint8_t>(familyName[i])); // UTF-16 big-endian
    return name.m_Bytes;
}
} // namespace

std::vector<uint8_t> MakeSquareFont(const char* familyName, uint16_t macStyle)
{
    const std::vector<uint8_t> glyph = SquareGlyph();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> tables = {
        {"cmap", CharacterMap()},       {"glyf", glyph},           {"head", Head(macStyle)},
        {"hhea", HorizontalHeader()},   {"hmtx", HorizontalMetrics()}, {"loca", Locations(glyph.size())},
        {"maxp", MaximumProfile()}};
    if (familyName != nullptr)
        tables.emplace_back("name", Names(familyName));
    // Readers may search the directory by tag, so its entries must ascend.
    std::sort(tables.begin(), tables.end());

    BigEndianBytes font;
    const uint32_t count = static_cast<uint32_t>(tables.size());
    // Ends as 16 times the largest power of two not above the table count: 7 tables give 64,
    // selector 2 and shift 48; 8 give 128, 3 and 0.
    uint32_t searchRange = 16;
    uint32_t entrySelector = 0;
    while (searchRange * 2 <= count * 16)
    {
        searchRange *= 2;
        ++entrySelector;
    }
    font.U32(0x00010000).U16(count).U16(searchRange).U16(entrySelector).U16(count * 16 - searchRange);
    uint32_t offset = 12 + 16 * count;
    // Offsets are fixed here before any data is written, so this rounding must match the padding
    // in the second loop. With 7 tables the data starts at 124; cmap takes 44 bytes, so glyf
    // starts at 168. The directory keeps the unpadded length.
    for (const auto& [tag, bytes] : tables)
    {
        font.Tag(tag.c_str()).U32(0).U32(offset).U32(static_cast<uint32_t>(bytes.size()));
        offset += static_cast<uint32_t>((bytes.size() + 3) & ~size_t(3));
    }
    for (const auto& [tag, bytes] : tables)
    {
        font.m_Bytes.insert(font.m_Bytes.end(), bytes.begin(), bytes.end());
        while (font.m_Bytes.size() % 4 != 0)
            font.m_Bytes.push_back(0);
    }
    return font.m_Bytes;
}
} // namespace Nuvra::Testing
