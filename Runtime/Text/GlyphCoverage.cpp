/*
 * Copies glyph rows into a tight top-down buffer, stretching the values when the grey levels are
 * neither 256 nor below 2.
 */
#include "Runtime/Text/GlyphCoverage.h"

#include <cstdlib>
#include <cstring>

namespace Nuvra
{
void CopyGlyphCoverage(const GlyphBitmapView& bitmap, uint8_t* out)
{
    const size_t width = bitmap.m_Width;
    const size_t rows = bitmap.m_Rows;
    // Widening first keeps abs defined for the lowest 32-bit pitch.
    const size_t stride = static_cast<size_t>(std::abs(static_cast<int64_t>(bitmap.m_Pitch)));
    const bool bottomUp = bitmap.m_Pitch < 0;
    const bool rescale = bitmap.m_GreyLevels != 256 && bitmap.m_GreyLevels > 1;
    // 17 levels give a factor of 15.9375, so 16 becomes 255 and 8 becomes 127, the fraction being
    // cut.
    const float factor = rescale ? (1.0f / static_cast<float>(bitmap.m_GreyLevels - 1)) * 255.0f : 1.0f;
    for (size_t row = 0; row < rows; ++row)
    {
        const uint8_t* source = bitmap.m_Buffer + (bottomUp ? rows - 1 - row : row) * stride;
        uint8_t* target = out + row * width;
        if (!rescale)
            std::memcpy(target, source, width);
        else
            for (size_t x = 0; x < width; ++x)
                target[x] = static_cast<uint8_t>(static_cast<float>(source[x]) * factor);
    }
}
} // namespace Nuvra
