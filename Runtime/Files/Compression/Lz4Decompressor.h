#pragma once
// Lz4Decompressor: safe LZ4 block decoding of exactly the given input. It
// decodes both LZ4 and high-compression LZ4 output (one block format) and
// reports type 2 either way. No stream form.

#include "Runtime/Files/Compression/IDecompressor.h"

namespace Nuvra
{
class Lz4Decompressor : public IDecompressor
{
public:
    // Sizes above this are refused before decoding.
    static constexpr size_t kSizeLimit = 0x7FFFFFFE;

    uint32_t GetCompressionType() override;
    // sourceSize stays as given; a unit that decodes to nothing fails.
    bool DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize) override;
    bool CreateStreamState(void*& state) override;
    void ReleaseStreamState(void*& state) override;
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool final) override;
};
} // namespace Nuvra
