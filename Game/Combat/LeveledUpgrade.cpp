/*
 * Picks an upgrade's value for its level and reads the slot table without assuming that its list
 * exists or is long enough. A missing list counts as an empty one in both table methods.
 */
#include "Game/Combat/UpgradeSlotTable.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
// Levels outside 1 to 3 fall to the nearest end: 0 or a negative level gives value1, 5 gives
// value3.
int32_t LeveledUpgrade::GetLevelValue()
{
    if (level <= 1)
        return value1;
    return level == 2 ? value2 : value3;
}

// The count must exceed the slot's index, or the subscript would run past the list. Null can also
// mean that the slot itself holds null.
LeveledUpgrade* UpgradeSlotTable::GetBlockingEntry()
{
    return entries != nullptr && entries->GetCount() > kBlockingSlot ? (*entries)[kBlockingSlot] : nullptr;
}

// Hands out a new list, so adding or removing there leaves the table alone, but the entries in it
// are the same objects. Without a list the result is empty, not null.
UpgradeSlotTable::EntryList* UpgradeSlotTable::GetAll()
{
    EntryList* all = Nuvra::Vorpex::New<EntryList>();
    for (int32_t index = 0; entries != nullptr && index < entries->GetCount(); ++index)
        all->Add((*entries)[index]);
    return all;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LeveledUpgrade, "Game", "LeveledUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(value1, kFieldPublic)
    VORPEX_FIELD(value2, kFieldPublic)
    VORPEX_FIELD(value3, kFieldPublic)
    VORPEX_FIELD(targetPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blocking, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(castSpeed, kFieldPublic)
VORPEX_END_CLASS()
