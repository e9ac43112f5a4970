// Dynamic fonts over FreeType with the installed DejaVu faces: the font's own
// face and its plain copy, installed families looked up once, style words in
// family names, synthetic bold and italic, rendering modes, metrics at load,
// bad font data, the fallback family list and the library's memory hooks.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GlyphCoverage.h"
#include "Tests/Runtime/Text/MadeFont.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
bool Logged(const LogCapture& log, const char* message)
{
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message == message)
            return true;
    return false;
}

class FontFaceTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetFaceState(); }
    void TearDown() override { ResetFaceState(); }

    // A dynamic font over the DejaVu file (none: only names), loaded.
    static void Load(Font& font, const char* fileName, float ascent = 1.0f)
    {
        font.m_FontNames.emplace_back("DejaVu Sans");
        font.m_FontSize = 32;
        font.m_Ascent = ascent;
        if (fileName != nullptr)
            ReadFontFile(font, fileName);
        font.AwakeAfterLoad(kAwakeLoadedFromFile);
    }

    struct Glyph
    {
        bool m_Drawn = false;
        FontGlyphRender m_Render;
        std::vector<uint8_t> m_Pixels;
    };
    static Glyph Render(Font& font, uint32_t character, uint32_t style, int size = 0)
    {
        Glyph glyph;
        glyph.m_Drawn = font.RenderGlyph(character, size, style, 1.0f, glyph.m_Render);
        if (glyph.m_Render.m_Pixels != nullptr)
            glyph.m_Pixels.assign(glyph.m_Render.m_Pixels,
                                  glyph.m_Render.m_Pixels + glyph.m_Render.m_Rows * glyph.m_Render.m_Pitch);
        return glyph;
    }
};

TEST_F(FontFaceTest, ABoldOnlyEmbeddedFaceServesPlainAndBoldRequests)
{
    CountingInstalledFonts installed;
    ScopedFont font(Font::kDynamicConvertCase);
    Load(*font, "DejaVuSans-Bold.ttf");
    EXPECT_EQ(font->GetFaceCount(), 2u) << "the bold face and its plain copy";
    FT_Face plain = font->FindFaceForCharacter(0, 'A');
    FT_Face bold = font->FindFaceForCharacter(kFontStyleBold, 'A');
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(plain, bold);
    EXPECT_NE(plain->style_flags & FT_STYLE_FLAG_BOLD, 0);
    EXPECT_TRUE(installed.m_Asked.empty()) << installed.m_Asked.front();

    // The face is bold already: a bold request is not widened.
    const Glyph asPlain = Render(*font, 'H', 0);
    const Glyph asBold = Render(*font, 'H', kFontStyleBold);
    ASSERT_TRUE(asPlain.m_Drawn);
    EXPECT_EQ(asBold.m_Render.m_Width, asPlain.m_Render.m_Width);
    EXPECT_EQ(asBold.m_Pixels, asPlain.m_Pixels);
}

TEST_F(FontFaceTest, SyntheticStylesOnARegularFace)
{
    ScopedFont font(Font::kDynamicConvertCase);
    Load(*font, "DejaVuSans.ttf");
    const Glyph plain = Render(*font, 'H', 0);
    const Glyph bold = Render(*font, 'H', kFontStyleBold);
    const Glyph italic = Render(*font, 'H', kFontStyleItalic);
    ASSERT_TRUE(plain.m_Drawn && bold.m_Drawn && italic.m_Drawn);
    // 1.25 wider (within rounding of the outline's edges), as tall.
    EXPECT_NEAR(bold.m_Render.m_Width, plain.m_Render.m_Width * 1.25, 2.0);
    EXPECT_EQ(bold.m_Render.m_Rows, plain.m_Render.m_Rows);
    // Sheared by a quarter of the height.
    EXPECT_NEAR(italic.m_Render.m_Width, plain.m_Render.m_Width + plain.m_Render.m_Rows * 0.25, 2.0);
    // The transform stays on the face, and a plain request sets it back;
    // each size takes effect on the shared face, back and forth.
    EXPECT_NEAR(Render(*font, 'H', 0, 16).m_Render.m_Rows, plain.m_Render.m_Rows / 2.0, 1.0);
    EXPECT_EQ(Render(*font, 'H', 0).m_Pixels, plain.m_Pixels);

    // Vert rectangle and advance at scale 2 come back in unscaled units.
    FontGlyphRender twice;
    ASSERT_TRUE(font->RenderGlyph('H', 16, 0, 2.0f, twice));
    EXPECT_EQ(twice.m_Width, plain.m_Render.m_Width);
    EXPECT_EQ(twice.m_Vert.width, plain.m_Render.m_Width * 0.5f);
    EXPECT_EQ(twice.m_Vert.height, -(plain.m_Render.m_Rows * 0.5f));
    EXPECT_NEAR(twice.m_Advance, plain.m_Render.m_Advance * 0.5f, 0.5f);
}

TEST_F(FontFaceTest, StyleWordsInAFamilyNameNameTheStyledFace)
{
    CountingInstalledFonts installed;
    ScopedFont font(Font::kDynamicConvertCase);
    font->m_FontNames.emplace_back("DejaVu Sans Bold Italic");
    font->m_Ascent = 1.0f;
    FT_Face face = font->FindFaceForCharacter(0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_EQ(face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC),
              FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC);
    const std::vector<std::string> asked = {"DejaVu Sans Bold Italic", "DejaVu Sans +bold +italic"};
    EXPECT_EQ(installed.m_Asked, asked);
}

TEST_F(FontFaceTest, AMissingFamilyIsAskedForOnce)
{
    CountingInstalledFonts installed;
    ScopedFont font(Font::kDynamicConvertCase);
    const FontKey key{"Nuvra No Such Family", 0};
    EXPECT_EQ(font->LoadSystemFace(key), nullptr);
    EXPECT_EQ(font->LoadSystemFace(key), nullptr);
    EXPECT_EQ(font->GetFaceCount(), 0u) << "a missing family leaves the face map alone";
    EXPECT_EQ(installed.m_Asked.size(), 1u);

    // A style the installed family lacks is missing too, and asked once.
    const FontKey light{"DejaVu Sans Mono", kFontStyleBold | kFontStyleItalic};
    EXPECT_NE(font->LoadSystemFace(FontKey{"DejaVu Sans Mono", 0}), nullptr);
    EXPECT_NE(font->LoadSystemFace(light), nullptr) << "DejaVu Sans Mono has a bold oblique face";
    EXPECT_EQ(installed.m_Asked.size(), 3u);
    EXPECT_NE(font->FindFace(light), nullptr);
    EXPECT_EQ(installed.m_Asked.size(), 3u) << "the face map answers now";
}

TEST_F(FontFaceTest, RenderingModes)
{
    ScopedFont font(Font::kDynamicConvertCase);
    Load(*font, "DejaVuSans.ttf");
    auto greys = [](const std::vector<uint8_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](uint8_t value) { return value != 0 && value != 255; });
    };
    const Glyph smooth = Render(*font, 'g', 0);
    EXPECT_GT(greys(smooth.m_Pixels), 0);

    font->m_FontRenderingMode = 2;
    const Glyph mono = Render(*font, 'g', 0);
    ASSERT_TRUE(mono.m_Drawn);
    EXPECT_EQ(greys(mono.m_Pixels), 0) << "a monochrome glyph is 0 or 255";
    EXPECT_GT(std::count(mono.m_Pixels.begin(), mono.m_Pixels.end(), 255), 0);

    LogCapture log;
    font->m_FontRenderingMode = 7;
    const Glyph unknown = Render(*font, 'g', 0);
    EXPECT_TRUE(Logged(log, "Unknown font rendering mode."));
    EXPECT_EQ(unknown.m_Pixels, smooth.m_Pixels) << "rendered as mode 0";
}

TEST_F(FontFaceTest, ASpaceHasAnAdvanceAndNoPixels)
{
    ScopedFont font(Font::kDynamicConvertCase);
    Load(*font, "DejaVuSans.ttf");
    const Glyph space = Render(*font, ' ', 0);
    EXPECT_FALSE(space.m_Drawn);
    EXPECT_EQ(space.m_Render.m_Pixels, nullptr);
    EXPECT_EQ(space.m_Render.m_Width * space.m_Render.m_Rows, 0);
    EXPECT_GT(space.m_Render.m_Advance, 0.0f);

    // A character no face has renders nothing at all.
    const Glyph missing = Render(*font, 0xE000, 0);
    EXPECT_FALSE(missing.m_Drawn);
    EXPECT_EQ(missing.m_Render.m_Advance, 0.0f);

    // Sizes FreeType cannot take render nothing rather than overflow.
    for (float scale : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()})
    {
        FontGlyphRender huge;
        EXPECT_FALSE(font->RenderGlyph('A', 0, 0, scale, huge)) << scale;
        EXPECT_EQ(huge.m_Pixels, nullptr);
    }
}

TEST_F(FontFaceTest, AscentIsKeptWhenStoredAndComputedWhenZero)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face reference = nullptr;
    ASSERT_EQ(FT_New_Face(library, DejaVuPath("DejaVuSans.ttf").c_str(), 0, &reference), 0);
    const float ascender = static_cast<float>(reference->ascender);
    const float height = static_cast<float>(reference->height);
    const float unitsPerEm = static_cast<float>(reference->units_per_EM);
    FT_Done_Face(reference);
    FT_Done_FreeType(library);

    ScopedFont computed(Font::kDynamicConvertCase);
    Load(*computed, "DejaVuSans.ttf", 0.0f);
    EXPECT_EQ(computed->m_Ascent, ascender * 32.0f / unitsPerEm);
    EXPECT_EQ(computed->m_LineSpacing, height * 32.0f / unitsPerEm);

    ScopedFont stored(Font::kDynamicConvertCase);
    Load(*stored, "DejaVuSans.ttf", 5.0f);
    EXPECT_EQ(stored->m_Ascent, 5.0f);
    EXPECT_EQ(stored->m_LineSpacing, 0.1f);
}

TEST_F(FontFaceTest, BadFontDataFallsBackToInstalledFaces)
{
    ScopedFont font(Font::kDynamicConvertCase);
    const char junk[] = "\x00\x01\x00\x00 this is not a font file";
    font->m_FontData.assign(junk, junk + sizeof(junk));
    LogCapture log;
    Load(*font, nullptr, 1.0f);
    EXPECT_TRUE(Logged(log, "Failed to load font from memory"));
    const Glyph glyph = Render(*font, 'A', 0);
    EXPECT_TRUE(glyph.m_Drawn) << "the installed DejaVu Sans draws it";
    EXPECT_GT(glyph.m_Render.m_Advance, 0.0f);
}

TEST_F(FontFaceTest, AFontMadeInCodeRendersItsSquare)
{
    // No name table: the face is named for what it is, in front of the names.
    const std::vector<uint8_t> bytes = MakeSquareFont(nullptr, 0);
    ScopedFont font(Font::kDynamicConvertCase);
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontSize = 20;
    LogCapture log;
    font->AwakeAfterLoad(kAwakeLoadedFromFile);
    ASSERT_EQ(font->m_FontNames.size(), 2u);
    EXPECT_EQ(font->m_FontNames[0], "Unreadeable font name.");
    EXPECT_EQ(font->m_FontNames[1], "Arial");
    // Metrics from the face: 800 and 1000 of a 1000-unit em at 20 pixels.
    EXPECT_EQ(font->m_Ascent, 16.0f);
    EXPECT_EQ(font->m_LineSpacing, 20.0f);

    // The square spans x 100-500 and y 0-700 of 1000: 8 by 14 pixels at
    // 20, two pixels right of the pen, fully covered.
    const Glyph square = Render(*font, 'A', 0);
    ASSERT_TRUE(square.m_Drawn);
    EXPECT_EQ(square.m_Render.m_Width, 8);
    EXPECT_EQ(square.m_Render.m_Rows, 14);
    EXPECT_EQ(square.m_Render.m_Vert.x, 2.0f);
    EXPECT_EQ(square.m_Render.m_Vert.y, 14.0f);
    EXPECT_EQ(square.m_Render.m_Vert.height, -14.0f);
    EXPECT_EQ(square.m_Render.m_Advance, 12.0f);
    EXPECT_EQ(std::count(square.m_Pixels.begin(), square.m_Pixels.end(), 255), 8 * 14);
}

TEST_F(FontFaceTest, FallbackFamilyList)
{
    const FontNameList& first = TextRendering::GetFallbackFontNames();
    const FontNameList& second = TextRendering::GetFallbackFontNames();
    EXPECT_EQ(&first, &second);
    size_t platformCount = 0;
    for (const char* const* name = GetFallbackFontNames(); *name != nullptr; ++name)
        ++platformCount;
    ASSERT_EQ(first.size(), 8 + platformCount + 1) << "the second call added nothing";
    const char* const engine[] = {"Arial",         "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei",
                                  "Gulim",         "Malgun Gothic",    "MS Gothic",            "Nirmala UI"};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(first[i], engine[i]);
    EXPECT_EQ(first[8], GetFallbackFontNames()[0]);
    EXPECT_EQ(first.back(), "LastResort");

    // A platform without fallback families.
    class NoPlatformNames : public InstalledFonts
    {
    public:
        const char* const* GetPlatformFallbackNames() override
        {
            static const char* const kNone[] = {nullptr};
            return kNone;
        }
    } none;
    InstalledFonts* previous = SetInstalledFonts(&none);
    CleanupFallbackFontNames();
    EXPECT_EQ(TextRendering::GetFallbackFontNames().size(), 9u);
    EXPECT_EQ(TextRendering::GetFallbackFontNames().back(), "LastResort");
    SetInstalledFonts(previous);
}

TEST(FreeTypeLibrary, StartsOnOurAllocatorAndReportsAFailedRecord)
{
    FT_Library library = nullptr;
    ASSERT_EQ(CreateFreeTypeLibrary(&library), 0);
    ASSERT_NE(library, nullptr);
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Face(library, DejaVuPath("DejaVuSans.ttf").c_str(), 0, &face), 0);
    FT_Done_Face(face);
    // FreeType's own allocations go through the engine's "Font" label: a
    // failing one is FreeType's out-of-memory error, not a crash.
    FailNextAllocationsOnThisThread(kMemFont, 1);
    face = nullptr;
    EXPECT_EQ(FT_New_Face(library, DejaVuPath("DejaVuSans.ttf").c_str(), 0, &face), FT_Err_Out_Of_Memory);
    EXPECT_EQ(face, nullptr);
    FailNextAllocationsOnThisThread(kMemFont, 0);
    DestroyFreeTypeLibrary(library);

    LogCapture log;
    FailNextAllocationsOnThisThread(kMemFont, 1);
    EXPECT_EQ(CreateFreeTypeLibrary(&library), 7);
    EXPECT_EQ(library, nullptr);
    EXPECT_TRUE(Logged(log, "FT_Init_FreeType: cannot allocate memory manager"));
}

TEST(GlyphCoverage, BottomUpRowsAndFewGreyLevels)
{
    // Three rows of two pixels, stored bottom row first with two bytes of
    // padding per row; the buffer is exactly rows × |pitch| long, so a read
    // that walks the negative pitch from the first byte leaves it.
    const std::vector<uint8_t> stored = {1, 0, 0xEE, 0xEE,   // bottom
                                         0, 1, 0xEE, 0xEE,   // middle
                                         1, 1, 0xEE, 0xEE};  // top
    std::vector<uint8_t> pixels(6, 0x55);
    CopyGlyphCoverage(GlyphBitmapView{stored.data(), 2, 3, -4, 2}, pixels.data());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 255, 0, 255, 255, 0}));

    // Top-down, 256 levels: copied as they are, padding left behind.
    const std::vector<uint8_t> grey = {10, 20, 0xEE, 30, 40, 0xEE};
    std::vector<uint8_t> copied(4);
    CopyGlyphCoverage(GlyphBitmapView{grey.data(), 2, 2, 3, 256}, copied.data());
    EXPECT_EQ(copied, (std::vector<uint8_t>{10, 20, 30, 40}));

    // Four levels stretch to 0, 85, 170, 255.
    const std::vector<uint8_t> levels = {0, 1, 2, 3};
    std::vector<uint8_t> stretched(4);
    CopyGlyphCoverage(GlyphBitmapView{levels.data(), 4, 1, 4, 4}, stretched.data());
    EXPECT_EQ(stretched, (std::vector<uint8_t>{0, 85, 170, 255}));
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
TEST(FontStoredTree, FallbackFontsAreStoredAsFontReferences)
{
    ScopedFont font;
    TypeTree tree;
    BuildObjectTypeTree(*font, tree, kTransferNoFlags, 0);
    std::string elementType;
    bool inFallbacks = false;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (std::string(node.GetFieldName()) == "m_FallbackFonts")
            inFallbacks = true;
        else if (inFallbacks && std::string(node.GetFieldName()) == "data")
        {
            elementType = node.GetTypeName();
            break;
        }
    }
    EXPECT_EQ(elementType, "PPtr<Font>");
}
} // namespace Nuvra::Testing
