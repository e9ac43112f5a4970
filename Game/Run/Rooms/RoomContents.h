#pragma once
// What a room record keeps of its room's contents: the per-slot records
// its stations fill, the drops and items kept while the player is away,
// and the name maps the level builder and the room fill. Plain managed
// records; the code that fills them gives the values their meaning.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
// The name maps of a record and its slots: entries in insertion order,
// texts compared by their characters.
using RoomCountMap = OrderedMap<System::String*, int32_t>;
using RoomObjectMap = OrderedMap<System::String*, System::Object*>;

// One content set of a room record, one per slot index: a station's entry
// count, its stock, a second list and a name map, each collection new and
// empty. Its users decide what the collections hold.
class RoomContentSet : public System::Object
{
    VORPEX_CLASS(RoomContentSet, System::Object)
public:
    void ManagedConstructor() override;

    int32_t count;
    System::Collections::Generic::List<System::Object*>* first;
    System::Collections::Generic::List<System::Object*>* second;
    RoomCountMap* map;
};
// The name the room stations knew it by.
using RoomSlot = RoomContentSet;

// A drop kept for the room: its drop kind and amount.
class RoomDropRecord : public System::Object
{
    VORPEX_CLASS(RoomDropRecord, System::Object)
public:
    static RoomDropRecord* New(int32_t id, int32_t amount);
    int32_t id;
    int32_t amount;
};

// An item kept for the room: its item kind and whether it was locked.
class RoomItemRecord : public System::Object
{
    VORPEX_CLASS(RoomItemRecord, System::Object)
public:
    static RoomItemRecord* New(int32_t id, bool locked);
    int32_t id;
    bool locked;
};
} // namespace Game
