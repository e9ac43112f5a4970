#pragma once
// UTF-8 to UTF-16 conversion, shared by the text code and the scripting layer,
// and the player's two conversions over the same decoding core.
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

// Whether the bytes are well-formed UTF-8 (the rules above).
bool IsValidUTF8(const char* bytes, size_t byteCount);

// The player's conversions: one UTF-16 unit per character, so characters
// above U+FFFF (and encoded surrogates) become U+FFFD. A character cut off by
// the end of the source ends the text there (success); an illegal sequence
// fails with outLength 0. Writing stops when destinationCapacity units are
// written (what fits is kept, success).
bool ConvertUTF8ToUTF16(const char* source, size_t sourceLength, char16_t* destination, size_t destinationCapacity,
                        size_t& outLength);
// Surrogate pairs combine into one character; an unpaired surrogate is
// encoded as its own value. Stops before the first character that does not
// fit in destinationCapacity bytes (what fits is kept, success).
bool ConvertUTF16ToUTF8(const char16_t* source, size_t sourceLength, char* destination, size_t destinationCapacity,
                        size_t& outLength);
} // namespace Nuvra
