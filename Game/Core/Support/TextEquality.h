#pragma once
// Ordinal equality and hashing of managed texts, which the class library's
// string leaves to its users (null equals only null).

#include "Platform/Vorpex/ManagedString.h"

#include <cstdint>
#include <cstring>

namespace Game
{
inline bool TextEquals(const System::String* a, const System::String* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetLength() != b->GetLength())
        return false;
    return std::memcmp(a->GetChars(), b->GetChars(), sizeof(char16_t) * static_cast<size_t>(a->GetLength())) == 0;
}

// FNV-1a carried on over more UTF-16 units: the hash of a text followed by
// the units, from the text's own hash, without joining them.
inline uint32_t TextHashMore(uint32_t hash, const char16_t* units, int32_t count)
{
    for (int32_t index = 0; index < count; ++index)
    {
        hash ^= units[index];
        hash *= 16777619u;
    }
    return hash;
}

// FNV-1a over the UTF-16 units; 0 for null.
inline uint32_t TextHash(const System::String* text)
{
    if (text == nullptr)
        return 0;
    return TextHashMore(2166136261u, text->GetChars(), text->GetLength());
}

// A managed text equal to the UTF-8 literal.
bool TextIs(const System::String* text, const char* utf8);
} // namespace Game
