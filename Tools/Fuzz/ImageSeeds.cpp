/*
 * Writes small, repeatable inputs to disk for two fuzz targets, one reading image files and one
 * reading compressed texture blocks. Both writers fill their buffers from the same seeded byte
 * pattern, so a rerun starts from identical bytes. A seed that fails to encode or to write is left
 * out of the returned count and the others still go ahead. The folder must already exist, because
 * nothing here creates it.
 */
#include "Tools/Fuzz/ImageSeeds.h"

#include "Runtime/Textures/ImageFileLoading.h"
#include "Tests/Support/JpegWriter.h"

#include <cstdio>
#include <vector>

namespace Nuvra::Fuzz
{
namespace
{
bool WriteFile(const std::filesystem::path& path, const uint8_t* bytes, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(bytes, 1, size, file) == size;
    // Closing flushes buffered bytes, so a full disk may show up only here and must still turn the
    // result to false.
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    return written;
}

void FillPattern(uint8_t* bytes, size_t size, uint32_t seed)
{
    // Each step wraps modulo 2^32 and keeps only the top byte, since the low bits of such a
    // generator repeat quickly. Seed 0 gives 60 as its first byte.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
}
} // namespace

int WriteImageSeeds(const std::filesystem::path& folder)
{
    int written = 0;
    // PNGs with and without alpha, from images of a few sizes and formats.
    const struct
    {
        int32_t width, height;
        TextureFormat format;
        const char* name;
    } pngs[] = {
        {1, 1, kTexFormatRGB24, "rgb-1x1.png"},
        {7, 5, kTexFormatRGBA32, "rgba-7x5.png"},
        {16, 16, kTexFormatRGB565, "rgb565-16x16.png"},
        {9, 3, kTexFormatAlpha8, "alpha-9x3.png"},
    };
    for (const auto& png : pngs)
    {
        OwnedImage image(png.width, png.height, png.format);
        // Sized by row bytes rather than by pixel size, so any padding at the end of a row is
        // filled too.
        FillPattern(image.GetImageData(), size_t(image.GetRowBytes()) * png.height,
                    png.width * 31u + png.format);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (EncodeImageToPNG(image, bytes) && WriteFile(folder / png.name, bytes.data(), bytes.size()))
            ++written;
    }
    // JPEGs: noise and a flat picture, at two qualities.
    for (int quality : {50, 95})
        for (int side : {8, 24})
        {
            std::vector<uint8_t> rgb(size_t(side) * side * 3);
            // The sums are 58, 74, 103 and 119, so no two pictures start from the same seed.
            FillPattern(rgb.data(), rgb.size(), uint32_t(side + quality));
            const std::vector<uint8_t> jpeg = WriteJpeg(rgb.data(), side, side, quality);
            const std::string name =
                "noise-" + std::to_string(side) + "-q" + std::to_string(quality) + ".jpg";
            if (WriteFile(folder / name, jpeg.data(), jpeg.size()))
                ++written;
        }
    return written;
}
} // namespace Nuvra::Fuzz

namespace Nuvra::Fuzz
{
int WriteCompressedTextureSeeds(const std::filesystem::path& folder)
{
    // Header (format selector, width, height, shrink) then pattern blocks:
    // one seed per decoder family at a few sizes, partial blocks included.
    const struct
    {
        // Width and height are stored as one less than the side in the name: 15 and 7 go with
        // 16x8.
        uint8_t selector, width, height, shrink;
        // Block count times bytes per block, with partial blocks rounded up: 32 texels in blocks
        // of 12 need 3 each way, so 9 * 16.
        size_t blockBytes;
        const char* name;
    } seeds[] = {
        {2, 3, 3, 0, 4 * 8, "pvrtc4-4x4"},     {0, 15, 7, 1, 4 * 8, "pvrtc2-16x8"},
        {4, 5, 5, 2, 4 * 8, "etc1-6x6"},        {6, 15, 15, 0, 16 * 8, "etc2-punch-16x16"},
        {7, 6, 3, 3, 4 * 16, "etc2-rgba-7x4"},  {9, 6, 6, 1, 4 * 16, "astc5-7x7"},
        {13, 31, 31, 0, 9 * 16, "astc12-32x32"}, {20, 7, 7, 0, 4 * 8, "dxt-refused"},
    };
    int written = 0;
    for (const auto& seed : seeds)
    {
        std::vector<uint8_t> bytes = {seed.selector, seed.width, seed.height, seed.shrink};
        // Grow before taking data(), as resizing may move the buffer; the pattern then starts at 4
        // to leave the header intact.
        bytes.resize(bytes.size() + seed.blockBytes);
        FillPattern(bytes.data() + 4, seed.blockBytes, seed.selector * 977u + seed.width);
        if (WriteFile(folder / seed.name, bytes.data(), bytes.size()))
            ++written;
    }
    return written;
}
} // namespace Nuvra::Fuzz
