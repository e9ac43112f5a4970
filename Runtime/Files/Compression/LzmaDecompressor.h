#pragma once
// LzmaDecompressor: the LZMA decoder behind IDecompressor. A unit begins
// with the 5 property bytes (literal, position and dictionary settings),
// followed by the raw LZMA data; the end mark is optional. The one-call form
// decodes straight into the caller's buffer; the stream form keeps a decoder
// state with its own dictionary window, allocated with label "File".

#include "Runtime/Files/Compression/IDecompressor.h"

namespace Nuvra
{
class LzmaDecompressor : public IDecompressor
{
public:
    static constexpr size_t kPropertySize = 5;
    // Largest dictionary a stream state allocates. The size comes from the
    // property bytes of outside data (downloaded bundles): a stream that
    // asks for more is refused instead of reserving up to 4 GiB.
    static constexpr uint32_t kMaxStreamDictionarySize = 256u << 20;

    uint32_t GetCompressionType() override;
    // Stops at the end of the input, a full destination or the end mark,
    // whichever comes first. sourceSize counts the property bytes.
    bool DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize) override;
    bool CreateStreamState(void*& state) override;
    void ReleaseStreamState(void*& state) override;
    // The first call of a fresh state needs at least the 5 property bytes;
    // with fewer it fails, consumes nothing and the state stays fresh.
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool final) override;
};
} // namespace Nuvra
