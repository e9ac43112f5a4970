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
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    return written;
}

void FillPattern(uint8_t* bytes, size_t size, uint32_t seed)
{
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
