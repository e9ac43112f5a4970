#pragma once
// Md5Util: the 128-bit message digest of RFC 1321, computed here block by
// block; HashHexLibrary gives the same digest through the class library's
// digest for comparison.
//
//   std::array<uint8_t, 16> d = Md5Util::Hash(bytes, size);
//   System::String* hex = Md5Util::HashHex(text);        // 32 upper-case digits
//   System::String* low = Md5Util::HashHexLibrary(text); // 32 lower-case digits
//
// A null text, array or encoding raises System.ArgumentNullException
// naming the parameter.

#include "Platform/Vorpex/ManagedArray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace System
{
class String;
}

namespace Game
{
// How a text becomes bytes before it is hashed.
struct TextEncoding
{
    std::string (*encode)(const System::String* text);
    static const TextEncoding Utf8;
    // Two bytes per UTF-16 unit, low byte first.
    static const TextEncoding Utf16;
};

class Md5Util
{
public:
    using Digest = std::array<uint8_t, 16>;
    static Digest Hash(const uint8_t* data, size_t size);
    static Digest Hash(System::ArrayOf<uint8_t>* data);
    static Digest Hash(System::String* text, const TextEncoding* encoding);
    static Digest Hash(System::String* text) { return Hash(text, &TextEncoding::Utf8); }
    static System::String* HashHex(System::ArrayOf<uint8_t>* data);
    static System::String* HashHex(System::String* text, const TextEncoding* encoding);
    static System::String* HashHex(System::String* text) { return HashHex(text, &TextEncoding::Utf8); }
    static System::String* HashHexLibrary(System::String* text);
};
} // namespace Game
