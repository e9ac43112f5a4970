/*
 * Makes fonts through the class factory, fills them from code or from a file, and provides
 * replacement services that record what the text code asks of them. CountingInstalledFonts
 * installs itself on construction and puts the former provider back on destruction, so nested
 * instances must end in reverse order. MemoryTextureServices shares one pixel buffer between its
 * calls: PrepareTexture must size it before UploadGlyph can write into it.
 */
#include "Tests/Runtime/Text/TextTestSupport.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Text/FreeTypeLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Nuvra::Testing
{
ScopedFont::ScopedFont(int32_t convertCase)
    : m_Font(static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
{
    m_Font->m_ConvertCase = convertCase;
}

ScopedFont::~ScopedFont()
{
    DestroySingleObject(m_Font);
}

void AddGlyph(Font& font, uint32_t index, float advance, int32_t size, int32_t style, float top, float height)
{
    CharacterInfo record;
    record.m_Index = index;
    // The height is negated so that the quad runs downwards: the default top 12 and height 14 span
    // 12 to -2.
    record.m_Vert = FontRect{0.0f, top, advance, -height};
    record.m_UV = FontRect{0.25f, 0.5f, 0.125f, 0.0625f};
    record.m_Advance = advance;
    record.m_Size = size;
    record.m_Style = style;
    font.m_CharacterRects.push_back(record);
}

std::string DejaVuPath(const char* fileName)
{
    return std::string(NUVRA_DEJAVU_DIR) + "/" + fileName;
}

void ReadFontFile(Font& font, const char* fileName)
{
    std::ifstream file(DejaVuPath(fileName), std::ios::binary);
    // ASSERT_TRUE returns from this function only, so after a missing file the caller goes on with
    // m_FontData unchanged.
    ASSERT_TRUE(file.good()) << DejaVuPath(fileName);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    font.m_FontData.assign(bytes.begin(), bytes.end());
}

CountingInstalledFonts::CountingInstalledFonts() : m_Previous(SetInstalledFonts(this)) {}

CountingInstalledFonts::~CountingInstalledFonts()
{
    SetInstalledFonts(m_Previous);
}

SystemFontInfo CountingInstalledFonts::Find(const char* familyName, bool bold, bool italic)
{
    m_Asked.push_back(std::string(familyName) + (bold ? " +bold" : "") + (italic ? " +italic" : ""));
    return InstalledFonts::Find(familyName, bold, italic);
}

bool MemoryTextureServices::PrepareTexture(Font&, int width, int height)
{
    ++m_Prepares;
    m_Width = width;
    m_Height = height;
    // Preparing again zeroes the whole buffer, so glyphs uploaded earlier must be uploaded again.
    m_Pixels.assign(static_cast<size_t>(width) * height, 0);
    return true;
}

void MemoryTextureServices::UploadGlyph(Font&, const uint8_t* pixels, int x, int y, int width, int height)
{
    ++m_Uploads;
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    ASSERT_LE(x + width, m_Width);
    ASSERT_LE(y + height, m_Height);
    // Source rows are `width` bytes apart and texture rows m_Width apart, so the copy goes row by
    // row.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            m_Pixels[static_cast<size_t>(y + row) * m_Width + x + column] = pixels[row * width + column];
}

void MemoryTextureServices::RebuildAllTextMeshes()
{
    ++m_Rebuilds;
    if (m_OnRebuild)
        m_OnRebuild();
}

void ResetFaceState()
{
    CleanupFontFaceState();
    CleanupFallbackFontNames();
}

std::vector<uint16_t> Utf16(const char* text)
{
    std::vector<uint16_t> units;
    // Each byte becomes one unit without UTF-8 decoding; the unsigned cast keeps bytes above 127
    // from being sign-extended.
    for (const char* c = text; *c != '\0'; ++c)
        units.push_back(static_cast<uint8_t>(*c));
    return units;
}
} // namespace Nuvra::Testing
