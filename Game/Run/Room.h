#pragma once
// The room as the game core reaches it: its index on the floor and its
// record. The room systems grow this class.

#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Light;
}

namespace Game
{
class EnemyCharacter;
class RunModifier;
class SpawnGroup;

class Room : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Room, NuvraEngine::ScriptBehaviour)
public:
    int32_t get_RoomIndex() { return roomIndex; }
    RoomData* get_Data() { return data; }
    // Whether the room shows weather: drawn against `chance` on the first
    // ask, the same answer after.
    bool HasWeather(float chance);
    // Adds the enemy to the room's enemies (once) or removes it; a
    // room-spawned enemy that is disabled leaves this way.
    void TrackEnemy(EnemyCharacter* enemy, bool add);

    int32_t roomIndex;
    RoomData* data;
    bool weatherDrawn;
    bool weatherShown;
    // The enemies the room holds now, in the order they came.
    System::Collections::Generic::List<EnemyCharacter*>* enemies;

    // --- What the level exit asks of its room ----------------------------------
    // The room's hold released for a scripted sequence, and its completion
    // (both the room systems' own work, through the run services).
    void ReleaseHold(bool flag, bool force) { GetRunServices().ReleaseRoomHold(this, flag, force); }
    void Complete() { GetRunServices().CompleteRoom(this); }
    // Completed at once with a save write scheduled (the console's Delete).
    void CompleteNow() { GetRunServices().CompleteRoomNow(this); }
    // The room's two identifier texts (the console's room label).
    System::String* get_IdentifierA() { return GetRunServices().GetRoomIdentifier(this, 0); }
    System::String* get_IdentifierB() { return GetRunServices().GetRoomIdentifier(this, 1); }
    // Whether a scripted sequence runs in the room.
    bool get_SequenceActive() { return sequenceActive; }
    void set_SequenceActive(bool value) { sequenceActive = value; }
    // The lights the exit dims while it opens.
    System::Collections::Generic::List<NuvraEngine::Light*>* lights;
    bool sequenceActive;

    // --- What the run modifiers reach ----------------------------------------------
    using SpawnGroupList = System::Collections::Generic::List<SpawnGroup*>;
    // The room's spawn groups (none before the room's encounter places them).
    SpawnGroupList* GetSpawnGroups() { return spawnGroups; }
    // The root of the room's geometry: the given root, else the room's own object.
    NuvraEngine::GameObject* get_RootObject();
    // The modifier the room carries (null when none).
    RunModifier* get_Modifier() { return modifier; }
    void set_Modifier(RunModifier* value) { modifier = value; }
    SpawnGroupList* spawnGroups;
    NuvraEngine::GameObject* rootObject;
    RunModifier* modifier;
};
} // namespace Game
