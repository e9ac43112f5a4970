#pragma once
// The stored form of a Hash128 in object fields: sixteen bytes "bytes[0]"
// to "bytes[15]" in storage order (the halves little-endian), a record of
// type "Hash128".
//
//   Hash128Bytes stored = ToHash128Bytes(hash);
//   transfer.Transfer(stored, "m_Hash");
//   hash = FromHash128Bytes(stored);

#include "Runtime/Core/Utilities/Hash128.h"

#include <cstdint>

namespace Nuvra
{
struct Hash128Bytes
{
    static constexpr const char* kTypeName = "Hash128";
    uint8_t m_Bytes[16] = {};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(m_Bytes[i], kNames[i]);
    }
};

inline Hash128Bytes ToHash128Bytes(const Hash128& hash)
{
    Hash128Bytes stored;
    for (int i = 0; i < 8; ++i)
    {
        stored.m_Bytes[i] = static_cast<uint8_t>(hash.m_Low >> (8 * i));
        stored.m_Bytes[8 + i] = static_cast<uint8_t>(hash.m_High >> (8 * i));
    }
    return stored;
}

inline Hash128 FromHash128Bytes(const Hash128Bytes& stored)
{
    Hash128 hash;
    for (int i = 0; i < 8; ++i)
    {
        hash.m_Low |= static_cast<uint64_t>(stored.m_Bytes[i]) << (8 * i);
        hash.m_High |= static_cast<uint64_t>(stored.m_Bytes[8 + i]) << (8 * i);
    }
    return hash;
}
} // namespace Nuvra
