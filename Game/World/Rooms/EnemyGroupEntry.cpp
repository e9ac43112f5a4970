/*
 * Creates a managed entry holding the given name pointer, with no check on it, and registers the
 * class as public and serializable with groupName as its public field.
 */
#include "Game/World/Rooms/EnemyGroupEntry.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
EnemyGroupEntry* EnemyGroupEntry::New(System::String* name)
{
    EnemyGroupEntry* entry = Nuvra::Vorpex::New<EnemyGroupEntry>();
    entry->groupName = name;
    return entry;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyGroupEntry, "Game", "EnemyGroupEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(groupName, kFieldPublic)
VORPEX_END_CLASS()
