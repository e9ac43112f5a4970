#pragma once
// The pixel blitter: copies one image into another with format conversion
// and optional nearest or bilinear scaling, clears channels and mirrors rows.
//
//   BlitPixels(source, destination, 2);        // bilinear scaling and conversion
//   ClearPixels(image, ColorRGBA32(0, 0, 0, 255), 2);   // alpha only

#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/PixelKernels.h"

namespace Nuvra
{
// A row converter from one format to another: one kernel when the pair has
// a direct one, otherwise through a scratch row of an intermediate format
// that is reused for every row and grown only when a row is longer.
class PixelConverter
{
public:
    PixelConverter(TextureFormat source, TextureFormat destination);
    // Two given kernels through a scratch row of intermediateBytesPerPixel.
    PixelConverter(PixelConversionKernel first, PixelConversionKernel second, uint32_t intermediateBytesPerPixel);
    ~PixelConverter();
    PixelConverter(const PixelConverter&) = delete;
    PixelConverter& operator=(const PixelConverter&) = delete;

    bool IsValid() const { return m_First != nullptr; }
    void Convert(const PixelSpan& span);
    // Pixels the scratch row holds (0 before a two-step row ran).
    uint32_t GetScratchCapacity() const { return m_TempCapacity; }
    const uint8_t* GetScratchRow() const { return m_Temp; }

private:
    bool m_TwoStep = false;
    PixelConversionKernel m_First = nullptr;
    PixelConversionKernel m_Second = nullptr;
    uint8_t* m_Temp = nullptr;
    uint32_t m_TempCapacity = 0;
    uint32_t m_IntermediateBytesPerPixel = 4;
};

// Converts one row (destination, source, pixel count) through a converter.
inline void ConvertPixelRow(PixelConverter& converter, const PixelSpan& row)
{
    converter.Convert(row);
}

// Mode 0 copies, 1 scales nearest, 2 scales bilinear. Writes only dst's pixels.
void BlitPixels(const ImageRef& source, const ImageRef& destination, int mode);
void BlitPixelsAt(const ImageRef& source, const ImageRef& destination, int32_t x, int32_t y);
void ClearPixels(const ImageRef& image, ColorRGBA32 color, int channelFlags);
void FlipPixelsVertical(const ImageRef& image);
} // namespace Nuvra
