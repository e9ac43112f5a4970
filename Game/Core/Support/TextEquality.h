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

// FNV-1a over the UTF-16 units; 0 for null.
inline uint32_t TextHash(const System::String* text)
{
    if (text == nullptr)
        return 0;
    uint32_t hash = 2166136261u;
    for (int32_t index = 0; index < text->GetLength(); ++index)
    {
        hash ^= text->GetChars()[index];
        hash *= 16777619u;
    }
    return hash;
}

// A managed text equal to the UTF-8 literal.
bool TextIs(const System::String* text, const char* utf8);
} // namespace Game
