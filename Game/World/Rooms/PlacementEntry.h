#pragma once
// PlacementEntry: one item of a small placement list built from level
// data: its text id, where it goes, and two flags. The behaviour that
// presents such a list one by one claims the entries whose item is already
// active and sorts the list so that claimed entries come first.
//
//   entry->set_Claimed(true);
//   entry->CompareTo(other);      // -1: this one sorts first (claimed, other not)

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class PlacementEntry : public System::Object
{
    VORPEX_CLASS(PlacementEntry, System::Object)
public:
    bool get_Claimed() { return claimed; }
    void set_Claimed(bool value) { claimed = value; }
    // The list's default order: other's claimed flag compared with this
    // one's (false before true), so claimed entries sort first; a null
    // other raises NullReferenceException.
    int32_t CompareTo(PlacementEntry* other);

    System::String* id;
    NuvraEngine::Vector3 position;
    // Set by a builder once the entry's running index reached its limit.
    bool atLimit;
    bool claimed;
    // The bonus family of the entry's enemy, when it may become a bonus variant.
    System::String* bonusName;
};
} // namespace Game
