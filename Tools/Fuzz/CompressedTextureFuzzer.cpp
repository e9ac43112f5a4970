// Fuzz target: decode the input as GPU-compressed texture blocks on the CPU,
// as a texture file's level reaches the fallback decoders. The first byte
// picks the format, the next two the image's sides and the fourth how much
// smaller the destination is; the rest is block data. Every decode must stay
// inside its destination and its source, whatever the blocks hold.

#include "Runtime/Textures/TextureDecompression.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Every format with a CPU decoder, and a few without (they must refuse).
constexpr int32_t kFormats[] = {30, 31, 32, 33, 34, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 10, 36};
constexpr size_t kHeaderBytes = 4;
constexpr int32_t kMaxSide = 128;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const int32_t format = kFormats[data[0] % std::size(kFormats)];
    const int32_t width = 1 + data[1] % kMaxSide;
    const int32_t height = 1 + data[2] % kMaxSide;
    const int32_t shrink = data[3] % 8;
    const uint8_t* blocks = data + kHeaderBytes;
    const size_t blockBytes = size - kHeaderBytes;
    // Exactly sized destinations, so any write past them is caught.
    std::vector<uint8_t> full(size_t(width) * size_t(height) * 4);
    Nuvra::DecompressImage(format, width, height, blocks, blockBytes, width, height, full.data());
    const int32_t smallWidth = width > shrink ? width - shrink : 1;
    const int32_t smallHeight = height > shrink ? height - shrink : 1;
    std::vector<uint8_t> cut(size_t(smallWidth) * size_t(smallHeight) * 4);
    Nuvra::DecompressImage(format, width, height, blocks, blockBytes, smallWidth, smallHeight, cut.data());
    return 0;
}
