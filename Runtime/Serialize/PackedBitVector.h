#pragma once
// Packed bit vectors: arrays of small unsigned integers, quantised floats or
// unit quaternions stored with a fixed number of bits per item in a byte
// array. Item i takes bits i * bitSize to (i + 1) * bitSize - 1, bit k of
// the array being bit k % 8 of byte k / 8, least significant bit first.
// Compressed meshes and compressed rotation curves keep their streams in
// them. All three forms store under the type name "PackedBitVector".
//
//   PackedIntVector indices;
//   indices.PackInts(values, count);            // bit size of the largest value
//   if (indices.IsConsistent())
//       indices.UnpackInts(out);                // out holds m_NumItems values
//
// Data read from a file may disagree with itself (a count the bytes cannot
// hold, a bit size above 32): IsConsistent() says so, and the unpackers
// then write nothing and answer false rather than read past m_Data.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Unsigned integers, as many bits each as the largest one needs.
struct PackedIntVector
{
    static constexpr const char* kTypeName = "PackedBitVector";

    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemSerialization};

    void PackInts(const uint32_t* values, size_t count);
    void PackInts(const uint16_t* values, size_t count);
    bool UnpackInts(uint32_t* out) const;
    bool UnpackInts(uint16_t* out) const;
    // count items from item startItem on; false (nothing written) when the
    // vector is inconsistent or the items asked for are not there.
    bool UnpackInts(uint32_t* out, uint32_t startItem, uint32_t count) const;
    bool IsConsistent() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Floats quantised over [m_Start, m_Start + m_Range] in m_BitSize bits.
struct PackedFloatVector
{
    static constexpr const char* kTypeName = "PackedBitVector";
    static constexpr int kMaxBitSize = 32;

    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemSerialization};

    // chunkCount chunks of itemsPerChunk consecutive floats, chunkStride
    // bytes apart (one component of an interleaved vertex array, say). With
    // adjustBitSize, bitSize grows or shrinks by ceil(log2(range)).
    void PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int chunkCount, int bitSize,
                    bool adjustBitSize);
    // chunkCount chunks (-1: every item) of itemsPerChunk floats from item
    // startItem on, written chunkStride bytes apart. False (nothing written)
    // when the vector is inconsistent or the items asked for are not there.
    bool UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, int startItem = 0,
                      int chunkCount = -1) const;
    // The quantised items themselves, count of them from item startItem on,
    // for callers that map each of the 2^m_BitSize values through a table of
    // their own; false (nothing written) when the vector is inconsistent or
    // the items asked for are not there.
    bool UnpackQuantised(uint32_t* out, uint32_t startItem, uint32_t count) const;
    // The float quantised item q decodes to, exactly as UnpackFloats gives it.
    float Dequantise(uint32_t q) const;
    bool IsConsistent() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Unit quaternions (x, y, z, w) in 32 bits each: a 3-bit code naming the
// largest component and its sign, then the other three in 9, 10 and 10
// bits (9 for the one right after the largest).
struct PackedQuatVector
{
    static constexpr const char* kTypeName = "PackedBitVector";
    static constexpr int kBitsPerItem = 32;

    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{kMemSerialization};

    // count quaternions of four floats each.
    void PackQuats(const float* quaternions, size_t count);
    // Four floats per item into out.
    bool UnpackQuats(float* out) const;
    bool IsConsistent() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }
};
} // namespace Nuvra
