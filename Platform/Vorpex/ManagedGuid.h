#pragma once
// System.Guid: a 128-bit identifier, made random (version 4) and written in
// its standard 36-character form of lower-case hexadecimal groups 8-4-4-4-12.
//
//   System::String* name = System::Guid::NewGuid().ToString();   // "3f2b9c1e-07aa-4d21-9b3e-5c0f1e2d3a4b"
//
// The fields keep the groups' numbers, so the text shows them in the order
// they are declared: a, then b, then c, then the eight bytes d to k.

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace System
{
class String;

struct Guid
{
    VORPEX_VALUE_TYPE(Guid)

    int32_t _a;
    int16_t _b;
    int16_t _c;
    uint8_t _d;
    uint8_t _e;
    uint8_t _f;
    uint8_t _g;
    uint8_t _h;
    uint8_t _i;
    uint8_t _j;
    uint8_t _k;

    // A new random GUID from the runtime's strong random bytes.
    static Guid NewGuid();
    String* ToString();
    bool Equals(Guid other);
};
} // namespace System
