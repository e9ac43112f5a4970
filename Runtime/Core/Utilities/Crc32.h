#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320: the checksum of zlib and
// PNG, used for file checks. A checksum is built in three steps so that data
// arriving in pieces is summed without gathering it first:
//
//   uint32_t crc = Crc32Init();
//   crc = Crc32Update(crc, header, headerSize);
//   crc = Crc32Update(crc, body, bodySize);
//   const uint32_t checksum = Crc32Finish(crc);

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
constexpr uint32_t Crc32Init()
{
    return 0xFFFFFFFFu;
}
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length);
constexpr uint32_t Crc32Finish(uint32_t crc)
{
    return ~crc;
}

// The whole checksum of one buffer.
inline uint32_t Crc32(const void* bytes, size_t length)
{
    return Crc32Finish(Crc32Update(Crc32Init(), bytes, length));
}
} // namespace Nuvra
