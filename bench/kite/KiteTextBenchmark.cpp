// The toolkit's text layout against a reference measured in the same run:
//   TextLayout1000/Kite vs TextLayout1000/HarfBuzz   1,000 strings of 10-80
//                        characters (letters and spaces) at 24 pixels of
//                        DejaVu Sans: KiteText wraps each (one line) and
//                        prints it into glyph quads through the dynamic
//                        engine font's glyph records; the reference shapes
//                        each with HarfBuzz over the same FreeType face and
//                        size and writes one quad per glyph at the pen
//                        positions it gives.
// Both sides start with every glyph already rasterised.

#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/Text/KiteText.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Text/Font.h"
#include "bench/kite/KiteBenchScene.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace Nuvra;
using NuvraEngine::Color32;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Sizes the string sets of both sides. The benchmark names and the wrapping loops assume the same
// total, so change them together.
constexpr int kStringCount = 1000;
// Given to the engine font, to KiteText and to the FreeType face, so both sides lay out at one
// size.
constexpr int kFontSize = 24;

// Glyph records are all the layout needs: a texture that exists lets the
// requests place them without a device.
class RecordOnlyServices : public FontServices
{
public:
    bool HasTexture(Font&) override { return true; }
    bool PrepareTexture(Font&, int, int) override { return true; }
};

// The reference's output vertex: a flat position and a UV, without depth or colour.
struct PlainVertex
{
    float x, y, u, v;
};

// Reached from static data, where the collector sees them.
System::ArrayOf<System::String*>* s_ManagedStrings = nullptr;
NuvraEngine::Font* s_ManagedFont = nullptr;
// One set of output lists serves all strings. They are cleared before each Print, so the count
// read afterwards belongs to that string alone.
Kite::KiteList<Vector3>* s_Verts = nullptr;
Kite::KiteList<Vector2>* s_Uvs = nullptr;
Kite::KiteList<Color32>* s_Cols = nullptr;

// The shared input of both benchmarks: one font file opened by the engine and by FreeType, and one
// set of strings held as managed strings and as UTF-16. Entry i is the same text in both forms.
class TextScene
{
public:
    TextScene()
    {
        KiteBench::StartBenchRuntime();
        // Passed by address, so the member must outlive the text code's use of it. The scene is
        // not deleted, which keeps the pointer valid.
        SetFontServices(&m_Services);
        std::ifstream file(NUVRA_BENCH_FONT, std::ios::binary);
        m_FontFile.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

        auto* font = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_FontNames.emplace_back("DejaVu Sans");
        font->m_FontSize = kFontSize;
        // The engine font gets its own copy of the bytes; m_FontFile stays behind as the storage
        // of the FreeType face.
        font->m_FontData.assign(m_FontFile.begin(), m_FontFile.end());
        font->AwakeAfterLoad(kAwakeLoadedFromFile);
        s_ManagedFont = static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(font));

        // The fixed seed gives the same strings on each run with a given standard library, so
        // timings can be compared between runs.
        std::mt19937 random(29);
        std::uniform_int_distribution<int> letter(0, 51);
        std::uniform_int_distribution<int> length(10, 80);
        std::uniform_int_distribution<int> gap(0, 6);
        s_ManagedStrings = Vorpex::NewArray<System::String*>(kStringCount);
        m_Utf16.resize(kStringCount);
        for (int i = 0; i < kStringCount; ++i)
        {
            const int count = length(random);
            for (int c = 0; c < count; ++c)
            {
                const int pick = letter(random);
                // A gap of 0, one chance in seven, makes a space. Otherwise picks 0 to 25 give a
                // to z and 26 to 51 give A to Z: 27 becomes 'B'.
                m_Utf16[i].push_back(gap(random) == 0 ? u' ' : static_cast<char16_t>(pick < 26 ? u'a' + pick : u'A' + pick - 26));
            }
            (*s_ManagedStrings)[i] = Vorpex::NewStringFromUtf16(m_Utf16[i].data(), m_Utf16[i].size());
        }
        s_Verts = Kite::KiteList<Vector3>::New();
        s_Uvs = Kite::KiteList<Vector2>::New();
        s_Cols = Kite::KiteList<Color32>::New();

        FT_Init_FreeType(&m_Library);
        // FreeType reads a memory face from the caller's buffer without copying it, so m_FontFile
        // must not be resized or freed while the face exists.
        FT_New_Memory_Face(m_Library, reinterpret_cast<const FT_Byte*>(m_FontFile.data()),
                           static_cast<FT_Long>(m_FontFile.size()), 0, &m_Face);
        // A width of 0 means the same as the height. The size is set before the HarfBuzz font is
        // made, because that font takes its scale from the face when it is created.
        FT_Set_Pixel_Sizes(m_Face, 0, kFontSize);
        m_HbFont = hb_ft_font_create_referenced(m_Face);
        m_Buffer = hb_buffer_create();
    }

    const std::vector<std::u16string>& Utf16() const { return m_Utf16; }
    hb_font_t* HbFont() const { return m_HbFont; }
    hb_buffer_t* Buffer() const { return m_Buffer; }

private:
    RecordOnlyServices m_Services;
    std::vector<char> m_FontFile;
    std::vector<std::u16string> m_Utf16;
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    hb_font_t* m_HbFont = nullptr;
    hb_buffer_t* m_Buffer = nullptr;
};

// Both benchmarks call this ahead of their timed loop, so whichever runs first pays for the
// construction outside the measurement.
TextScene& GetTextScene()
{
    // Kept for the process, like the panel scene.
    static TextScene* scene = new TextScene();
    return *scene;
}

// Puts the layout settings, which are static fields of KiteText, into a known state. Update comes
// last so that it runs with all of them set.
void SetUpLayout()
{
    using Kite::KiteText;
    KiteText::bitmapFont = nullptr;
    KiteText::dynamicFont = s_ManagedFont;
    KiteText::fontSize = kFontSize;
    KiteText::fontScale = 1.0f;
    KiteText::pixelDensity = 1.0f;
    // Even 80 characters at 24 pixels come to about 1,920, far below this width, so wrapping has
    // no reason to break a line.
    KiteText::regionWidth = 1000000;
    KiteText::regionHeight = 1000000;
    KiteText::maxLines = 0;
    KiteText::encoding = true;
    KiteText::Update();
}

void TextLayout1000_Kite(benchmark::State& state)
{
    // Called for its side effects: it fills the static font, strings and lists. SetUpLayout reads
    // s_ManagedFont, so it has to come second.
    GetTextScene();
    SetUpLayout();
    // The glyphs are rasterised once, before the measured loop.
    for (int i = 0; i < kStringCount; ++i)
        Kite::KiteText::Prepare((*s_ManagedStrings)[i]);
    int64_t quads = 0;
    for (auto _ : state)
    {
        // Reset on each iteration, so the reported counter is the total of one pass over the
        // strings and does not grow with the iteration count.
        quads = 0;
        for (int i = 0; i < kStringCount; ++i)
        {
            System::String* wrapped = nullptr;
            Kite::KiteText::WrapText((*s_ManagedStrings)[i], wrapped, true);
            s_Verts->Clear();
            s_Uvs->Clear();
            s_Cols->Clear();
            Kite::KiteText::Print(wrapped, s_Verts, s_Uvs, s_Cols);
            quads += s_Verts->get_Count() / 4;
        }
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(TextLayout1000_Kite)->Name("TextLayout1000/Kite")->Unit(benchmark::kMillisecond);

void TextLayout1000_HarfBuzz(benchmark::State& state)
{
    TextScene& scene = GetTextScene();
    std::vector<PlainVertex> vertices;
    int64_t quads = 0;
    for (auto _ : state)
    {
        quads = 0;
        for (const std::u16string& text : scene.Utf16())
        {
            hb_buffer_t* buffer = scene.Buffer();
            // Clearing the contents also drops the direction, script and language, so they are
            // guessed again for each string before shaping.
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                                0, static_cast<int>(text.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(scene.HbFont(), buffer, nullptr, 0);
            unsigned int count = 0;
            // The array belongs to the buffer and is valid until the buffer is next changed, so it
            // is used up before the following string.
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            vertices.clear();
            float pen = 0.0f;
            for (unsigned int g = 0; g < count; ++g)
            {
                // Positions are in 1/64 pixel: an advance of 896 is 14 pixels. The offset shifts
                // this glyph's quad alone, while the pen moves by the advance.
                const float x = pen + positions[g].x_offset / 64.0f;
                const float advance = positions[g].x_advance / 64.0f;
                // The quad covers the advance by the full font size, not the glyph's own bounds,
                // which costs the same four vertices.
                vertices.push_back(PlainVertex{x, 0.0f, 0.0f, 0.0f});
                vertices.push_back(PlainVertex{x, kFontSize, 0.0f, 1.0f});
                vertices.push_back(PlainVertex{x + advance, kFontSize, 1.0f, 1.0f});
                vertices.push_back(PlainVertex{x + advance, 0.0f, 1.0f, 0.0f});
                pen += advance;
            }
            quads += static_cast<int64_t>(count);
            // Done per string because the next string overwrites the vertices.
            benchmark::DoNotOptimize(vertices.data());
        }
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(TextLayout1000_HarfBuzz)->Name("TextLayout1000/HarfBuzz")->Unit(benchmark::kMillisecond);
} // namespace
