#pragma once
// Reads a PNG file back into RGBA pixels, bottom row first (the engine's
// image order), for tests that check what was written. Header only: the
// binaries that include it link the texture code.
//
//   DecodedPNG png;
//   ASSERT_TRUE(DecodePNGFile(path, png));
//   png.At(0, 0);   // the bottom-left pixel's four bytes

#include "Runtime/Textures/ImageDecoder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
struct DecodedPNG
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    const uint8_t* At(int32_t x, int32_t y) const { return &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4]; }
};

// False when the file is missing or does not decode.
inline bool DecodePNGFile(const std::string& path, DecodedPNG& out)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    PngDecoder decoder;
    MemorySource source;
    SetMemorySource(decoder, source, bytes.data(), bytes.size());
    if (decoder.HasFailed())
        return false;
    out.m_Width = decoder.GetWidth();
    out.m_Height = decoder.GetHeight();
    out.m_Pixels.assign(static_cast<size_t>(out.m_Width) * out.m_Height * 4, 0);
    decoder.Decode(out.m_Pixels.data(), out.m_Width * 4, true, kTexFormatRGBA32);
    return !decoder.HasFailed();
}
} // namespace Nuvra::Testing
