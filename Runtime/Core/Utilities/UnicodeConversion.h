#pragma once
// UTF-8 to UTF-16 conversion, shared by the text code and the scripting layer.
//
//   char16_t units[sizeof(text)];             // one unit per input byte always suffices
//   size_t count;
//   if (ConvertUTF8toUTF16(text, textLength, units, count)) ...
//
// Only well-formed UTF-8 is accepted (no overlong forms, no encoded
// surrogates, nothing above U+10FFFF, no sequence cut off at the end);
// characters above U+FFFF become surrogate pairs.

#include <cstddef>

namespace Nuvra
{
// destination must hold byteCount units. On success stores the number of
// units written in outCount and returns true; on an illegal or cut-off
// sequence stores 0 and returns false.
bool ConvertUTF8toUTF16(const char* bytes, size_t byteCount, char16_t* destination, size_t& outCount);
} // namespace Nuvra
