/*
 * Builds a spawn group's record with both bonus lists allocated and empty, so code that holds a
 * new record can append indexes and names without a null check, and registers the class and its
 * fields with the scripting runtime.
 */
#include "Game/Run/Rooms/SpawnGroupRecord.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void SpawnGroupRecord::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    bonusIndexes = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    bonusNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SpawnGroupRecord, "Game", "SpawnGroupRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(groupIndex, kFieldPublic)
    VORPEX_FIELD(hasCount, kFieldPublic)
    VORPEX_FIELD(bonusCount, kFieldPublic)
    VORPEX_FIELD(hasBonus, kFieldPublic)
    VORPEX_FIELD(bonusIndexes, kFieldPublic)
    VORPEX_FIELD(bonusNames, kFieldPublic)
VORPEX_END_CLASS()
