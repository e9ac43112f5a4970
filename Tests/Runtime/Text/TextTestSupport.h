#pragma once
// Fonts for the text tests: made through the class factory, with glyph
// records written in code or a DejaVu face read from the installed package.
//
//   ScopedFont font(Font::kDynamicConvertCase);
//   AddGlyph(*font, 'a', 10.0f);                      // advance 10 at the default size
//   font->RebuildCharacterLookup();
//   ReadFontFile(*font, "DejaVuSans-Bold.ttf");      // m_FontData

#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFallbacks.h"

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

// Process-wide face state starts over: installed-font registry, fallback names.
void ResetFaceState();

std::vector<uint16_t> Utf16(const char* text);
} // namespace Nuvra::Testing
