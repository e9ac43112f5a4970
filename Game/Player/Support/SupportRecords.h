#pragma once
// Two small records of the controls area: a priced shop entry, whose price
// the price-cut upgrade lowers and whose tier value follows the current
// level and difficulty, and a name with a whole count that native code
// receives as a string pointer and an int.
//
//   PricedEntry* entry = PricedEntry::New(12, false, 40);
//   NamedCount kills = NamedCount::Make(NewString("kills"), 7.9f);   // count 7
//   NamedCountNative native = MarshalNamedCount(kills);   // ... FreeNamedCountNative(native);

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class PricedEntry : public System::Object
{
    VORPEX_CLASS(PricedEntry, System::Object)
public:
    static PricedEntry* New(int32_t itemId, bool isFree, int32_t price);

    int32_t itemId;
    // Stored as an int (0 or 1), as the saved shop rows keep it.
    int32_t isFree;
    int32_t price;
    int32_t tierValue;
};

struct NamedCount
{
    VORPEX_VALUE_TYPE(NamedCount)
    System::String* name;
    int32_t count;

    // count = floor(value); a value that is not a number counts 0 and one
    // beyond the int range the nearest int, where a plain conversion would
    // be undefined.
    static NamedCount Make(System::String* name, float value);
};

// The native form: a UTF-8 copy of the name the marshaller owns (null for
// a null name) and the count.
struct NamedCountNative
{
    char* name;
    int32_t count;
};
NamedCountNative MarshalNamedCount(const NamedCount& record);
void FreeNamedCountNative(NamedCountNative& native);
} // namespace Game
