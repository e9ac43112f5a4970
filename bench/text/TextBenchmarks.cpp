// Text against FreeType driven directly, on the same DejaVu Sans face. Pairs:
//   Raster<size>[Bold]/Engine vs /FreeType   the 95 printable ASCII glyphs:
//                                           Font::RenderGlyph (face search,
//                                           transform, size, load, render,
//                                           coverage copy) against
//                                           FT_Load_Char(FT_LOAD_RENDER) and a
//                                           copy of the bitmap rows (bold: the
//                                           same 1.25 transform set once)
//   Layout1000/Engine vs Layout1000/FreeType  1,000 strings of 40 characters:
//                                           RunTextLayout (vertices, indices,
//                                           cursors, kerning from the font's
//                                           table) against a walk summing
//                                           FT_Get_Advance and FT_Get_Kerning
//   Generate1000/Uncached, /Cached        the same 1,000 strings through the
//     vs Generate1000/Layout              text generator cache: every string
//                                           a new generator (meshes made and,
//                                           at the end of the frame, freed),
//                                           and every string found cached;
//                                           against the layout alone
//   Pack2000/Engine vs Pack2000/stb          2,000 glyph rectangles of mixed
//                                           sizes (3-40 pixels a side) into
//                                           a 2048 x 2048 texture: the
//                                           dynamic fonts' GlyphAtlas (blocks
//                                           of 256) against stbrp_pack_rects

#include "bench/Support/RatioReporter.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GlyphAtlas.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextMeshGenerator.h"

#include <benchmark/benchmark.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace
{
using namespace Nuvra;

// The two sides of each pair work on shared statics that main fills in a fixed order: the font
// file's bytes, a FreeType face opened on those bytes, the engine font with its glyph and kerning
// records, then the strings. The raster and layout benchmarks read these, and since they share one
// face, the FreeType sides set the size they need before their timed loops. The packing pair uses
// none of this state and draws its rectangles from a fixed seed. Teardown in main goes the other
// way: text generators, font, face, library.
constexpr uint32_t kFirstPrintable = 32;
// Inclusive, hence the <= in the loops over the range: 126 - 32 + 1 = 95 characters.
constexpr uint32_t kLastPrintable = 126;
constexpr int kStringCount = 1000;
constexpr int kStringLength = 40;
constexpr int kLayoutSize = 16;

// FreeType reads a memory face in place and keeps no copy, so these bytes must stay unchanged and
// allocated until FT_Done_Face.
std::vector<char> s_FontFile;
Font* s_Font = nullptr;
FT_Library s_Library = nullptr;
FT_Face s_Face = nullptr;
// Scratch target for the FreeType side's row copies, sized once so that no allocation falls inside
// the timed loop.
std::vector<uint8_t> s_Copy(512 * 512);
std::vector<std::vector<uint16_t>> s_Strings;

// Binary mode keeps the bytes exactly as stored, which matters on platforms that translate line
// ends in text mode.
void ReadFontFile()
{
    std::ifstream file(NUVRA_BENCH_FONT, std::ios::binary);
    s_FontFile.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Builds the font from the bytes in memory, then writes its glyph and kerning records by hand so
// that layout can run without an atlas. The file must have been read and s_Face opened before this
// runs, because the kerning comes from that face.
void MakeEngineFont()
{
    s_Font = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The font data and size are in place before AwakeAfterLoad, so the font wakes up with
    // everything it would have had from a file.
    s_Font->m_ConvertCase = Font::kDynamicConvertCase;
    s_Font->m_FontNames.emplace_back("DejaVu Sans");
    s_Font->m_FontSize = kLayoutSize;
    s_Font->m_FontData.assign(s_FontFile.begin(), s_FontFile.end());
    s_Font->AwakeAfterLoad(kAwakeLoadedFromFile);
    // The layout reads cached glyphs: the printable set at the default size,
    // as the glyph atlas would have stored them, and the face's kerning pairs.
    for (uint32_t c = kFirstPrintable; c <= kLastPrintable; ++c)
    {
        FontGlyphRender glyph;
        // Size 0 selects the default size, which is m_FontSize, 16. The kerning below is read at
        // the same 16 pixels, so advances and kerning share one scale.
        s_Font->RenderGlyph(c, 0, 0, 1.0f, glyph);
        CharacterInfo record;
        record.m_Index = c;
        record.m_Vert = glyph.m_Vert;
        record.m_Advance = glyph.m_Advance;
        s_Font->m_CharacterRects.push_back(record);
    }
    // Kerning is scaled to the face's current size, so the size has to be set before the first
    // query.
    FT_Set_Pixel_Sizes(s_Face, 0, kLayoutSize);
    for (uint32_t a = kFirstPrintable; a <= kLastPrintable; ++a)
        for (uint32_t b = kFirstPrintable; b <= kLastPrintable; ++b)
        {
            FT_Vector kerning;
            FT_Get_Kerning(s_Face, FT_Get_Char_Index(s_Face, a), FT_Get_Char_Index(s_Face, b), FT_KERNING_DEFAULT,
                           &kerning);
            // Of the 95 x 95 = 9,025 pairs asked for, those without kerning are left out of the
            // table. The values are 26.6 fixed point, 64 units to a pixel, so a kerning.x of -64
            // is stored as -1.0.
            if (kerning.x != 0)
                s_Font->m_KerningValues.push_back(
                    {{static_cast<uint16_t>(a), static_cast<uint16_t>(b)}, static_cast<float>(kerning.x) / 64.0f});
        }
    // The records were pushed straight into the font's arrays, so the lookup is rebuilt once,
    // after the last of them.
    s_Font->RebuildCharacterLookup();
}

// Fills the strings from a fixed seed, so repeated runs of one build lay out the same text. A
// character is a space when the gap draw is 0, one chance in seven, or about 5.7 spaces in a
// string of 40; otherwise a second draw picks the character.
void MakeStrings()
{
    std::mt19937 random(73);
    // The range 'A' to 'z' is 58 codes, 65 to 122, and includes the six punctuation marks between
    // 'Z' and 'a'. They all lie within the printable range, so each has a glyph record in the
    // engine font.
    std::uniform_int_distribution<int> letter('A', 'z');
    std::uniform_int_distribution<int> gap(0, 6);
    s_Strings.resize(kStringCount);
    for (std::vector<uint16_t>& text : s_Strings)
        for (int i = 0; i < kStringLength; ++i)
            text.push_back(static_cast<uint16_t>(gap(random) == 0 ? ' ' : letter(random)));
}

// Size and style go in with each call, so their handling is paid per glyph here, where
// RasterFreeType sets them once. The glyph result is also built and released inside the timed
// loop.
void RasterEngine(benchmark::State& state, int size, uint32_t style)
{
    for (auto _ : state)
        for (uint32_t c = kFirstPrintable; c <= kLastPrintable; ++c)
        {
            FontGlyphRender glyph;
            s_Font->RenderGlyph(c, size, style, 1.0f, glyph);
            benchmark::DoNotOptimize(glyph.m_Pixels);
        }
}

void RasterFreeType(benchmark::State& state, int size, uint32_t style)
{
    // The matrix is 16.16 fixed point, with 0x10000 as 1.0: 81920 / 65536 = 1.25. It scales x
    // alone, so bold glyphs get wider but not taller.
    FT_Matrix matrix{(style & kFontStyleBold) != 0 ? 81920 : 0x10000, 0, 0, 0x10000};
    FT_Set_Transform(s_Face, &matrix, nullptr);
    // Character sizes are 26.6 points, and at 72 dots per inch a point is a pixel: size 12 is
    // passed as 768 and gives 12 pixels. The width of 0 means the same as the height.
    FT_Set_Char_Size(s_Face, 0, size * 64, 72, 72);
    for (auto _ : state)
        for (uint32_t c = kFirstPrintable; c <= kLastPrintable; ++c)
        {
            // Loading applies the transform before rendering. A character that fails to load is
            // skipped; a space loads but has no rows, so its copy loop does nothing.
            if (FT_Load_Char(s_Face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
                continue;
            // This refers to the face's one glyph slot, which the next load overwrites, so the
            // rows are copied before moving on.
            const FT_Bitmap& bitmap = s_Face->glyph->bitmap;
            // The source steps by pitch, which can be larger than the width because of padding,
            // while the copy packs the rows tightly. A width in pixels is also a width in bytes,
            // since this render mode gives one byte per pixel.
            for (unsigned row = 0; row < bitmap.rows; ++row)
                std::memcpy(s_Copy.data() + row * bitmap.width, bitmap.buffer + row * bitmap.pitch, bitmap.width);
            benchmark::DoNotOptimize(s_Copy.data());
        }
    // The face is shared, so the bold widening is taken off before another benchmark loads from
    // it.
    FT_Set_Transform(s_Face, nullptr, nullptr);
}

// Lays out the strings one by one into buffers allocated before the timed loop. It relies on the
// glyph and kerning records made by MakeEngineFont.
void LayoutEngine(benchmark::State& state)
{
    // One position more than there are characters: 40 + 1 = 41, and at four vertices each, 164
    // vertices.
    const size_t positions = kStringLength + 1;
    std::vector<TextVertex> vertices(4 * positions);
    std::vector<float> advances(positions);
    std::vector<Vector2f> cursors(positions);
    std::vector<float> heights(positions);
    std::vector<TextMaterialIndices> indices;
    TextLayoutSettings settings;
    settings.m_PixelSize = kLayoutSize;
    settings.m_LineHeight = TextHeightOfSize(*s_Font, kLayoutSize);
    // The strings contain no tabs, so this width does not affect the measured text.
    settings.m_TabWidth = 4 * kLayoutSize;
    const RichTextTagList tags;
    for (auto _ : state)
        for (const std::vector<uint16_t>& text : s_Strings)
        {
            // Clearing empties the index lists but keeps their capacity, so later strings reuse
            // the memory. On the first pass there may be no lists yet, and the loop does nothing.
            for (TextMaterialIndices& list : indices)
                list.m_Indices.clear();
            // A new stack for each string keeps format state from carrying over into the next one.
            TextFormatStack formats(-1, kLayoutSize, 0);
            TextLayoutBuffers buffers{vertices.data(), advances.data(), cursors.data(), heights.data(), &indices};
            benchmark::DoNotOptimize(RunTextLayout(*s_Font, text.data(), text.size(), settings, formats, tags, buffers));
        }
}

// Walks each string with a 16.16 pen, applying kerning before a position is stored and the advance
// after it. With a first advance of 10 pixels (655,360) and a kerning of -64, the pen goes to
// 655,360 - 65,536 = 589,824, so penX[1] is 9.0.
void LayoutFreeType(benchmark::State& state)
{
    FT_Set_Pixel_Sizes(s_Face, 0, kLayoutSize);
    std::vector<float> penX(kStringLength + 1);
    for (auto _ : state)
        for (const std::vector<uint16_t>& text : s_Strings)
        {
            FT_Fixed pen = 0;
            // Glyph index 0 means no previous glyph, so the first character gets no kerning. A
            // character missing from the face also maps to 0, so none is applied after it either.
            FT_UInt previous = 0;
            for (size_t i = 0; i < text.size(); ++i)
            {
                const FT_UInt glyph = FT_Get_Char_Index(s_Face, text[i]);
                if (previous != 0)
                {
                    FT_Vector kerning;
                    FT_Get_Kerning(s_Face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
                    pen += kerning.x << 10; // 26.6 to 16.16
                }
                penX[i] = static_cast<float>(pen) / 65536.0f;
                FT_Fixed advance = 0;
                FT_Get_Advance(s_Face, glyph, FT_LOAD_NO_HINTING, &advance);
                pen += advance;
                previous = glyph;
            }
            benchmark::DoNotOptimize(penX.data());
        }
}

// The glyphs are in the font's records already: a texture that exists is
// all the generator's glyph requests need to find them there.
class PreparedGlyphServices : public FontServices
{
public:
    bool HasTexture(Font&) override { return true; }
};
// Static because SetFontServices is given its address, and it has to stay valid for as long as it
// is installed.
PreparedGlyphServices s_PreparedGlyphs;

// Both generator benchmarks take their settings from here, so they differ in the state of the
// cache and not in what they ask for.
TextGenerationSettings GenerationSettings()
{
    TextGenerationSettings settings;
    settings.m_Font = s_Font;
    settings.m_TabSize = 4.0f;
    return settings;
}

// Installs the prepared glyph services for the run and puts the previous ones back at the end, so
// other benchmarks are unaffected.
void GenerateUncached(benchmark::State& state)
{
    FontServices* previous = SetFontServices(&s_PreparedGlyphs);
    const TextGenerationSettings settings = GenerationSettings();
    for (auto _ : state)
    {
        for (const std::vector<uint16_t>& text : s_Strings)
            benchmark::DoNotOptimize(GetCachedTextGenerator(text.data(), text.size(), settings));
        // Emptying the cache inside the loop makes the next iteration start without generators
        // again, and puts the cost of freeing them into the measured time.
        FreeCachedTextGenerators();
    }
    SetFontServices(previous);
}

void GenerateCached(benchmark::State& state)
{
    FontServices* previous = SetFontServices(&s_PreparedGlyphs);
    const TextGenerationSettings settings = GenerationSettings();
    // This untimed pass fills the cache, so the timed loop asks for strings that are already
    // there.
    for (const std::vector<uint16_t>& text : s_Strings)
        GetCachedTextGenerator(text.data(), text.size(), settings);
    for (auto _ : state)
        for (const std::vector<uint16_t>& text : s_Strings)
            benchmark::DoNotOptimize(GetCachedTextGenerator(text.data(), text.size(), settings));
    // The library may enter this function several times while it settles on an iteration count;
    // freeing here lets each entry start from an empty cache.
    FreeCachedTextGenerators();
    SetFontServices(previous);
}

constexpr int kPackCount = 2000;
constexpr int kPackSide = 2048;

// The fixed seed gives both packers the same list in the same order, though each builds its own.
// Sides average 21.5 pixels, so the 2,000 rectangles need about 924,500 of the texture's 4,194,304
// pixels.
std::vector<std::pair<int32_t, int32_t>> MakePackSizes()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> side(3, 40);
    std::vector<std::pair<int32_t, int32_t>> sizes(kPackCount);
    for (auto& size : sizes)
        size = {side(random), side(random)};
    return sizes;
}

void PackEngine(benchmark::State& state)
{
    const std::vector<std::pair<int32_t, int32_t>> sizes = MakePackSizes();
    int placed = 0;
    for (auto _ : state)
    {
        // Made anew in each iteration, so packing starts from an empty atlas and the setup is
        // timed, as stb's is.
        GlyphAtlas atlas;
        atlas.SetSize(kPackSide, kPackSide, 256);
        placed = 0;
        int32_t u = 0;
        int32_t v = 0;
        for (const auto& size : sizes)
            placed += atlas.Place(size.first, size.second, u, v);
        benchmark::DoNotOptimize(placed);
    }
    // Reports how many rectangles found a place, so a quick packer that leaves some out can be
    // told from one that fits them.
    state.counters["placed"] = placed;
}

void PackStb(benchmark::State& state)
{
    const std::vector<std::pair<int32_t, int32_t>> sizes = MakePackSizes();
    std::vector<stbrp_node> nodes(kPackSide);
    std::vector<stbrp_rect> rects(kPackCount);
    int placed = 0;
    for (auto _ : state)
    {
        // The rectangles are rebuilt inside the loop because packing writes its results into them.
        for (int i = 0; i < kPackCount; ++i)
            rects[i] = stbrp_rect{i, sizes[i].first, sizes[i].second, 0, 0, 0};
        stbrp_context context;
        // One node per pixel of width, 2,048 here, lets stb work at full precision instead of
        // rounding widths up.
        stbrp_init_target(&context, kPackSide, kPackSide, nodes.data(), kPackSide);
        stbrp_pack_rects(&context, rects.data(), kPackCount);
        placed = 0;
        for (const stbrp_rect& rect : rects)
            placed += rect.was_packed;
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = placed;
}

// The part of a name before the slash is the pair and the part after it is the side. In each group
// the baseline is registered first.
void RegisterBenchmarks()
{
    benchmark::RegisterBenchmark("Pack2000/stb", PackStb)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Pack2000/Engine", PackEngine)->Unit(benchmark::kMicrosecond);
    // Three sizes and two styles, with two sides each, give 12 benchmarks.
    for (int size : {12, 24, 48})
        for (uint32_t style : {0u, kFontStyleBold})
        {
            const std::string name = "Raster" + std::to_string(size) + (style != 0 ? "Bold" : "");
            benchmark::RegisterBenchmark((name + "/FreeType").c_str(), RasterFreeType, size, style)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((name + "/Engine").c_str(), RasterEngine, size, style)
                ->Unit(benchmark::kMicrosecond);
        }
    benchmark::RegisterBenchmark("Layout1000/FreeType", LayoutFreeType)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Layout1000/Engine", LayoutEngine)->Unit(benchmark::kMicrosecond);
    // LayoutEngine is registered a second time under this prefix, so the generator benchmarks have
    // a baseline in their own group.
    benchmark::RegisterBenchmark("Generate1000/Layout", LayoutEngine)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Generate1000/Uncached", GenerateUncached)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Generate1000/Cached", GenerateCached)->Unit(benchmark::kMicrosecond);
}
} // namespace

// Classes are registered and initialized before MakeEngineFont produces an object of one of them.
int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::RegisterEngineClasses();
    Nuvra::RegisterGraphicsClasses();
    Nuvra::RegisterTextClasses();
    Nuvra::GetClassRegistry().InitializeClasses();
    Nuvra::GetClassRegistry().CallClassInitializeCallbacks();
    Nuvra::InitializeManagerTableClassIDs();
    ReadFontFile();
    FT_Init_FreeType(&s_Library);
    FT_New_Memory_Face(s_Library, reinterpret_cast<const FT_Byte*>(s_FontFile.data()),
                       static_cast<FT_Long>(s_FontFile.size()), 0, &s_Face);
    // Needs the face opened just above, while the benchmarks that run later need the records it
    // makes.
    MakeEngineFont();
    MakeStrings();
    RegisterBenchmarks();
    // These are the sides that the others in a group are compared against.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"FreeType", "stb", "Layout"});
    // The generators go before the font they were made with, and the face before the library that
    // owns it.
    Nuvra::CleanupTextGenerators();
    Nuvra::DestroySingleObject(s_Font);
    FT_Done_Face(s_Face);
    FT_Done_FreeType(s_Library);
    Nuvra::RuntimeCleanup();
    return result;
}
