/*
 * Orders entries by the claimed flag alone and registers the class with its fields and accessors.
 */
#include "Game/World/Rooms/PlacementEntry.h"

#include "Game/Core/Support/Checked.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
int32_t PlacementEntry::CompareTo(PlacementEntry* other)
{
    const bool theirs = Checked(other)->claimed;
    // Two claimed or two unclaimed entries compare as 0, so this order says nothing about which of
    // them comes first.
    return theirs == claimed ? 0 : theirs ? 1 : -1;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlacementEntry, "Game", "PlacementEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(atLimit, kFieldPublic)
    VORPEX_FIELD(claimed, kFieldPrivate)
    VORPEX_FIELD(bonusName, kFieldPublic)
    VORPEX_METHOD(get_Claimed)
    VORPEX_METHOD(set_Claimed)
    VORPEX_METHOD(CompareTo)
VORPEX_END_CLASS()
