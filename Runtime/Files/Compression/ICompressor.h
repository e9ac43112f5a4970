#pragma once
// ICompressor: one shape for the block compressors. A compressor keeps no
// buffers of its own: the caller owns all input and output memory, so one
// object serves any number of units in turn. The stream form keeps its state
// in an opaque record the caller holds.
//
//   ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemFile);
//   size_t written = compressor->GetMaxCompressedSize(size);
//   if (compressor->CompressMemory(source, size, destination, written, 5)) ...
//   NUVRA_DELETE(compressor, kMemFile);
//
// Nothing here logs: every failure is a false result for the caller to report.

#include "Runtime/Core/Memory/MemLabel.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ICompressor
{
public:
    virtual ~ICompressor() = default;
    virtual uint32_t GetCompressionType() = 0;
    // Worst-case output size for an input of size bytes (0: too large).
    virtual size_t GetMaxCompressedSize(size_t size) = 0;
    // destinationSize: capacity in, bytes written out.
    virtual bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                                int32_t level) = 0;
    virtual bool CreateStreamState(void*& state, int32_t level) = 0;
    virtual void ReleaseStreamState(void*& state) = 0;
    // sourceSize: available in, consumed out; destinationSize: capacity in,
    // produced out; final: no more input follows.
    virtual bool CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                size_t& destinationSize, bool final) = 0;
};

// A new compressor of the type, allocated with label (destroy it with the
// same label), or null: only kCompressionLz4 has a compressor.
ICompressor* CreateCompressor(uint32_t type, MemLabel label);
} // namespace Nuvra
