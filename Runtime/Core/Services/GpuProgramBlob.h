#pragma once
// The header of a binary shader blob: a 32-bit magic then the 32-bit GPU
// program type, little-endian; the shader code reads the rest. The type is
// checked against the graphics device before the blob is parsed.
//
//   uint32_t type = GetGpuProgramTypeFromBlob(blob.data(), blob.data() + blob.size());
//   if (type != 0 && device.Supports(type)) Parse(blob);

#include <cstdint>

namespace Nuvra
{
constexpr uint32_t kGpuProgramBlobMagic = 0x0C02C8A6u;

// The program type of a blob of at least 8 bytes that starts with the magic;
// 0 for anything else (short, foreign, empty or null).
uint32_t GetGpuProgramTypeFromBlob(const uint8_t* begin, const uint8_t* end);
} // namespace Nuvra
