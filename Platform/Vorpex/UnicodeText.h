#pragma once
// The managed runtime's conversions between UTF-8 and UTF-16.
//
// UTF-8 to UTF-16 never fails: each maximal ill-formed subsequence (a stray
// continuation byte, an overlong form, an encoded surrogate, a value above
// U+10FFFF, a sequence cut short) becomes one U+FFFD, as managed text
// decoding does. Characters above U+FFFF become surrogate pairs.
//
// UTF-16 to UTF-8 is the lenient reference conversion: unpaired surrogates
// are written as three-byte sequences of their own value; only a high
// surrogate as the last unit (a pair cut short) makes the text illegal.

#include <cstddef>

namespace Nuvra::Vorpex
{
// Number of UTF-16 units the bytes decode to.
size_t CountUtf16Units(const char* bytes, size_t byteCount);
// Decodes into destination (CountUtf16Units units); returns the count written.
size_t DecodeUtf8ToUtf16(const char* bytes, size_t byteCount, char16_t* destination);

// Worst-case UTF-8 bytes per UTF-16 unit the caller's buffer must allow.
constexpr size_t kMaxUtf8BytesPerUtf16Unit = 4;
// Encodes into destination (room for kMaxUtf8BytesPerUtf16Unit per unit).
// True with the byte count in outLength; false with outLength 0 when the
// source is illegal.
bool ConvertUtf16ToUtf8Lenient(const char16_t* units, size_t unitCount, char* destination, size_t& outLength);
} // namespace Nuvra::Vorpex
