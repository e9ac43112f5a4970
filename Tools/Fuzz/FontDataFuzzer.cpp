// Fuzz target: read the input as a stored Font record, load it as a dynamic
// font (FreeType opens its font data from memory) and rasterise every
// printable glyph in each style and pack them into an in-memory glyph
// texture (the record's spacing and padding are the input's); then open the
// input itself as font data.
// Any input must end in a refused read, a refused face or glyphs, never in
// a crash, an out-of-bounds access or undefined behaviour.
//
// Installed fonts answer nothing, so only the input's own faces render and
// no run depends on the machine's fonts.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFallbacks.h"
#include "Runtime/Text/RegisterTextClasses.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr uint32_t kFirstGlyph = 32;
constexpr uint32_t kLastGlyph = 126;
constexpr int kGlyphSize = 12;

int DropConsoleText(int, const char*, va_list)
{
    return 0;
}

class NoInstalledFonts : public InstalledFonts
{
public:
    SystemFontInfo Find(const char*, bool, bool) override { return SystemFontInfo(); }
    const char* const* GetPlatformFallbackNames() override
    {
        static const char* const kNone[] = {nullptr};
        return kNone;
    }
};

// The glyph texture in memory; a write outside it aborts the run.
class MemoryTexture : public FontServices
{
public:
    bool HasTexture(Font&) override { return m_Width > 0; }
    bool PrepareTexture(Font&, int width, int height) override
    {
        m_Width = width;
        m_Height = height;
        m_Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        return true;
    }
    void UploadGlyph(Font&, const uint8_t* pixels, int x, int y, int width, int height) override
    {
        if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > m_Width || y + height > m_Height)
            abort();
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                m_Pixels[static_cast<size_t>(y + row) * m_Width + x + column] = pixels[row * width + column];
    }
    void Forget() { m_Width = m_Height = 0; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};
MemoryTexture s_Texture;

void RenderEveryGlyph(Font& font)
{
    uint16_t printable[kLastGlyph - kFirstGlyph + 1];
    for (uint32_t c = kFirstGlyph; c <= kLastGlyph; ++c)
        printable[c - kFirstGlyph] = static_cast<uint16_t>(c);
    // Packing depends on the glyphs' sizes, spacing and padding, not on the style.
    font.RequestCharacters(printable, sizeof(printable) / sizeof(printable[0]), 0, 0);

    for (uint32_t style = 0; style < 4; ++style)
        for (uint32_t c = kFirstGlyph; c <= kLastGlyph; ++c)
        {
            FontGlyphRender glyph;
            font.RenderGlyph(c, 0, style, 1.0f, glyph);
            // Every byte the glyph reports must be readable.
            uint32_t sum = 0;
            for (int32_t i = 0; glyph.m_Pixels != nullptr && i < glyph.m_Rows * glyph.m_Pitch; ++i)
                sum += glyph.m_Pixels[i];
            volatile uint32_t sink = sum;
            (void)sink;
        }
}

Font* MakeFont()
{
    return static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    RuntimeInitialize(*argc > 0 ? 1 : 0, *argv);
    SetConsolePrintHandler(DropConsoleText);
    RegisterEngineClasses();
    RegisterTextClasses();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    InitializeManagerTableClassIDs();
    static NoInstalledFonts s_NoFonts;
    SetInstalledFonts(&s_NoFonts);
    SetFontServices(&s_Texture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The stored record.
    {
        dynamic_array<uint8_t> bytes(kMemSerialization);
        bytes.assign(data, data + size);
        MemoryCacheReader provider(bytes);
        BinaryStreamReader reader(kTransferNoFlags);
        reader.GetCachedReader().Open(&provider, 0, bytes.size());
        s_Texture.Forget();
        Font* font = MakeFont();
        font->Transfer(reader);
        const bool read = !reader.GetCachedReader().HasError();
        reader.GetCachedReader().Close();
        if (read)
        {
            font->m_ConvertCase = Font::kDynamicConvertCase;
            font->m_FontRenderingMode &= 7; // modes 0-3 and a few unknown ones
            font->m_FontSize = kGlyphSize;
            font->AwakeAfterLoad(kAwakeLoadedFromFile);
            RenderEveryGlyph(*font);
        }
        DestroySingleObject(font);
    }
    // The input as a font file.
    s_Texture.Forget();
    Font* font = MakeFont();
    font->m_ConvertCase = Font::kDynamicConvertCase;
    font->m_FontNames.emplace_back("Fuzz");
    font->m_FontSize = kGlyphSize;
    font->m_FontData.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    font->AwakeAfterLoad(kAwakeLoadedFromFile);
    RenderEveryGlyph(*font);
    DestroySingleObject(font);
    return 0;
}
