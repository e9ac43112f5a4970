#pragma once
// System.Convert's Base64 members as the game's save code calls them: the
// standard alphabet with '=' padding, no line breaks. Decoding reports
// malformed text (a character outside the alphabet, a length that is not a
// multiple of four, padding anywhere but the end) instead of raising.
//
//   System::String* text = System::Convert::ToBase64String(bytes.data(), bytes.size());
//   std::vector<uint8_t> back;
//   if (!System::Convert::FromBase64String(text, back)) ...   // damaged text

#include <cstddef>
#include <cstdint>
#include <vector>

namespace System
{
class String;

struct Convert
{
    static String* ToBase64String(const uint8_t* bytes, size_t count);
    static bool FromBase64String(const String* text, std::vector<uint8_t>& bytes);
};
} // namespace System
