/*
 * Builds the managed objects that hold a room's contents and registers their fields with the
 * runtime. The two New factories allocate a record and store the given values as they are, with no
 * check on id or amount. RoomContentSet has no factory here; its managed constructor makes its
 * collections.
 */
#include "Game/Run/Rooms/RoomContents.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void RoomContentSet::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // An unused set thus holds empty collections and not null ones; count is not assigned here.
    first = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    second = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    map = Nuvra::Vorpex::New<RoomCountMap>();
}

RoomDropRecord* RoomDropRecord::New(int32_t id, int32_t amount)
{
    RoomDropRecord* record = Nuvra::Vorpex::New<RoomDropRecord>();
    record->id = id;
    record->amount = amount;
    return record;
}

RoomItemRecord* RoomItemRecord::New(int32_t id, bool locked)
{
    RoomItemRecord* record = Nuvra::Vorpex::New<RoomItemRecord>();
    record->id = id;
    record->locked = locked;
    return record;
}
} // namespace Game

// Fields are registered one by one, so a field added to a class needs its own line in that class's
// block.
VORPEX_BEGIN_CLASS(Game::RoomContentSet, "Game", "RoomContentSet", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(first, kFieldPublic)
    VORPEX_FIELD(second, kFieldPublic)
    VORPEX_FIELD(map, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomDropRecord, "Game", "RoomDropRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(amount, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomItemRecord, "Game", "RoomItemRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(locked, kFieldPublic)
VORPEX_END_CLASS()
