#pragma once
// Lz4Compressor: LZ4 block compression (the block format, not the frame
// format) with default acceleration. It has no stream form, so an archive
// block of an LZ4 type is always cut into independent chunks.

#include "Runtime/Files/Compression/ICompressor.h"

namespace Nuvra
{
class Lz4Compressor : public ICompressor
{
public:
    // Largest input the LZ4 bound is defined for.
    static constexpr size_t kMaxInputSize = 0x7E000000;
    // Sizes at or above this are refused before compressing.
    static constexpr size_t kSizeLimit = 0x7FFFFFFF;

    uint32_t GetCompressionType() override;
    // n + n / 255 + 16 for n up to kMaxInputSize (n taken as 32 bits), else 0.
    size_t GetMaxCompressedSize(size_t size) override;
    // The level is ignored. False when the result does not fit the capacity.
    bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                        int32_t level) override;
    bool CreateStreamState(void*& state, int32_t level) override;
    void ReleaseStreamState(void*& state) override;
    bool CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                        size_t& destinationSize, bool final) override;
};
} // namespace Nuvra
