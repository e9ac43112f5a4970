/*
 * Reads the type word of a shader blob only once the length and magic checks pass.
 */
#include "Runtime/Core/Services/GpuProgramBlob.h"

namespace Nuvra
{
namespace
{
constexpr long kHeaderSize = 8;

// Built byte by byte, so unaligned data works; A6 C8 02 0C gives 0x0C02C8A6.
uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
} // namespace

uint32_t GetGpuProgramTypeFromBlob(const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end == nullptr || end - begin < kHeaderSize)
        return 0;
    if (ReadLittleEndian32(begin) != kGpuProgramBlobMagic)
        return 0;
    return ReadLittleEndian32(begin + 4);
}
} // namespace Nuvra
