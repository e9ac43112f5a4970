#pragma once
// IDecompressor: one shape for the block decoders, with a one-call form for
// a whole unit and a stream form that decodes a long unit piece by piece.
// Like the compressors, decoders own no buffers, so the archive reader keeps
// one per type for its whole life; a stream state belongs to one stream at a
// time.
//
//   IDecompressor* decoder = CreateDecompressor(kCompressionLz4, kMemFile);
//   size_t consumed = packedSize, produced = capacity;
//   bool ok = decoder->DecompressMemory(packed, consumed, output, produced);
//   NUVRA_DELETE(decoder, kMemFile);
//
// Nothing here logs: every failure is a false result for the caller to report.

#include "Runtime/Core/Memory/MemLabel.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class IDecompressor
{
public:
    virtual ~IDecompressor() = default;
    virtual uint32_t GetCompressionType() = 0;
    // sourceSize: available in, consumed out; destinationSize: capacity in,
    // produced out.
    virtual bool DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                                  size_t& destinationSize) = 0;
    // Creates the state when state is null, resets it otherwise.
    virtual bool CreateStreamState(void*& state) = 0;
    // Destroys a state; null is ignored.
    virtual void ReleaseStreamState(void*& state) = 0;
    // Sizes as for DecompressMemory; final: the end of this input is the end
    // of the stream.
    virtual bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                  size_t& destinationSize, bool final) = 0;
};

// A new decoder of the type, allocated with label (destroy it with the same
// label), or null: kCompressionLzma gives the LZMA decoder, kCompressionLz4
// and kCompressionLz4HC the LZ4 decoder, every other type none.
IDecompressor* CreateDecompressor(uint32_t type, MemLabel label);
} // namespace Nuvra
