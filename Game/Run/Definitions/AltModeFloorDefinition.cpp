/*
 * Gives a new floor definition its empty room list and describes the definition and its room
 * entries to the scripting runtime.
 */
#include "Game/Run/Definitions/AltModeFloorDefinition.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void AltModeFloorDefinition::ManagedConstructor()
{
    // The base part is constructed before the list is stored. Starting with an empty list lets a
    // loop over the rooms of a fresh definition run zero times instead of meeting null.
    NuvraEngine::ScriptableObject::ManagedConstructor();
    rooms = Nuvra::Vorpex::New<System::Collections::Generic::List<AltModeRoomEntry*>>();
}
} // namespace Game

// The entry is a plain object, not an asset of its own, and carries the serializable attribute as
// an element of the definition's list.
VORPEX_BEGIN_CLASS(Game::AltModeRoomEntry, "Game", "AltModeRoomEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(seed, kFieldPublic)
    VORPEX_FIELD(roomName, kFieldPublic)
    VORPEX_FIELD(roomKind, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
    VORPEX_FIELD(value2, kFieldPublic)
    VORPEX_FIELD(tier, kFieldPublic)
    VORPEX_FIELD(variant, kFieldPublic)
    VORPEX_FIELD(marked, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AltModeFloorDefinition, "Game", "AltModeFloorDefinition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(rooms, kFieldPublic)
VORPEX_END_CLASS()
