#pragma once
// Fonts for the text tests: made through the class factory, with glyph
// records written in code or a DejaVu face read from the installed package.
//
//   ScopedFont font(Font::kDynamicConvertCase);
//   AddGlyph(*font, 'a', 10.0f);                      // advance 10 at the default size
//   font->RebuildCharacterLookup();
//   ReadFontFile(*font, "DejaVuSans-Bold.ttf");      // m_FontData

#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFallbacks.h"

#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
class ScopedFont
{
public:
    explicit ScopedFont(int32_t convertCase = 0);
    ~ScopedFont();
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    Font* operator->() const { return m_Font; }
    Font& operator*() const { return *m_Font; }
    Font* get() const { return m_Font; }

private:
    Font* m_Font;
};

// A record for the character: quad (0, top, advance wide, height tall
// downwards), advance, at the size and style given.
void AddGlyph(Font& font, uint32_t index, float advance, int32_t size = 0, int32_t style = 0, float top = 12.0f,
              float height = 14.0f);
// The file's bytes from the DejaVu package into m_FontData.
void ReadFontFile(Font& font, const char* fileName);
std::string DejaVuPath(const char* fileName);

// The machine's installed fonts, with every look-up counted.
class CountingInstalledFonts : public InstalledFonts
{
public:
    CountingInstalledFonts();
    ~CountingInstalledFonts() override;
    SystemFontInfo Find(const char* familyName, bool bold, bool italic) override;
    std::vector<std::string> m_Asked;

private:
    InstalledFonts* m_Previous;
};

// A frame counter the test moves by hand.
class ManualFrames : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return m_Frame; }
    int32_t m_Frame = 1;
};

// Font services with a dynamic font's texture of one byte per pixel in
// memory, counting what the font asks of them, and a settable default font.
class MemoryTextureServices : public FontServices
{
public:
    Font* GetBuiltinDefaultFont() override { return m_DefaultFont; }
    int GetMaxTextureSize() override { return m_MaxSize; }
    bool HasTexture(Font&) override { return m_Width > 0; }
    bool PrepareTexture(Font&, int width, int height) override;
    void UploadGlyph(Font&, const uint8_t* pixels, int x, int y, int width, int height) override;
    void ApplyTexture(Font&) override { ++m_Applies; }
    void RebuildAllTextMeshes() override;
    void InvokeTextureRebuilt(Font&) override { ++m_ScriptCalls; }

    Font* m_DefaultFont = nullptr;
    int m_MaxSize = 4096;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    int m_Prepares = 0;
    int m_Uploads = 0;
    int m_Applies = 0;
    int m_Rebuilds = 0;
    int m_ScriptCalls = 0;
    std::function<void()> m_OnRebuild;
};

// Process-wide face state starts over: installed-font registry, fallback names.
void ResetFaceState();

std::vector<uint16_t> Utf16(const char* text);
} // namespace Nuvra::Testing
