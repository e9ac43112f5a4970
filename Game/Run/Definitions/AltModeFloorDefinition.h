#pragma once
// AltModeFloorDefinition: the fixed floor the tutorial and guided modes
// play instead of a generated one, a data asset the level database holds.
// Its rooms come in board order (entry i stands at position i); its kind,
// when 1..5, gives every room that tier.
//
//   AltModeFloorDefinition* floor = LevelDatabase::get_Instance()->get_AltModeDefinition();
//   for (AltModeRoomEntry* entry : *floor->rooms) ...

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
// One room of the fixed floor.
class AltModeRoomEntry : public System::Object
{
    VORPEX_CLASS(AltModeRoomEntry, System::Object)
public:
    // Room kinds: a named combat layout, or a side room A, B or a special
    // room whose kind is `value`.
    static constexpr int32_t kNamedRoom = 0;
    static constexpr int32_t kSideRoomA = 1;
    static constexpr int32_t kSideRoomB = 2;
    static constexpr int32_t kSpecialRoom = 3;

    int32_t seed;
    // The layout of a named room ("1CaveA": its level text and waves).
    System::String* roomName;
    int32_t roomKind;
    // The kind of a side or special room; side room A also takes value2.
    int32_t value;
    int32_t value2;
    // A named room's tier and variant.
    int32_t tier;
    int32_t variant;
    bool marked;
};

class AltModeFloorDefinition : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(AltModeFloorDefinition, NuvraEngine::ScriptableObject)
public:
    void ManagedConstructor() override;

    int32_t kind;
    System::Collections::Generic::List<AltModeRoomEntry*>* rooms;
};
} // namespace Game
