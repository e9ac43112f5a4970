#pragma once
// The animator's name hash: the CRC-32 of a name's UTF-8 bytes, read as a
// signed 32-bit integer. States, parameters, tags and layers are addressed
// by it everywhere, on both the native and the script side; an empty name
// (and a null one) hashes to 0.
//
//   const int32_t jump = AnimatorStringToHash("Jump");

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
int32_t AnimatorStringToHash(const char* text, size_t length);
int32_t AnimatorStringToHash(const char* text);
} // namespace Nuvra
