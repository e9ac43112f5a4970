#pragma once
// A rasterised glyph's rows copied out as 8-bit coverage, top row first and
// tightly packed. The source may run bottom-up (negative pitch: its first
// stored row is the bottom one); rows are read with the absolute pitch and
// only the width bytes of each row are touched. Fewer than 256 grey levels
// are stretched to 0-255 (a monochrome glyph becomes 0 or 255).
//
//   GlyphBitmapView view{buffer, width, rows, pitch, greyLevels};
//   std::vector<uint8_t> pixels(width * rows);
//   CopyGlyphCoverage(view, pixels.data());

#include <cstdint>

namespace Nuvra
{
struct GlyphBitmapView
{
    const uint8_t* m_Buffer;
    uint32_t m_Width;
    uint32_t m_Rows;
    int32_t m_Pitch;
    int32_t m_GreyLevels;
};

// out holds width × rows bytes.
void CopyGlyphCoverage(const GlyphBitmapView& bitmap, uint8_t* out);
} // namespace Nuvra
