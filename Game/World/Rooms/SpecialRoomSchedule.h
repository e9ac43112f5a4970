#pragma once
// SpecialRoomSchedule: the per-run schedule of the levels on which one room
// becomes a special room, and of the special kind it becomes. A new run
// re-rolls it; the floor generator asks it whether a level has its special
// room, draws the kind and lets it mark the chosen record; an enemy-group
// room takes its group's prefab name from it. One live instance, set when
// it wakes.
//
//   SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance();
//   schedule->Reroll();                                             // at a new run
//   if (schedule->HasSpecialRoom(level))
//       int32_t kind = schedule->PickSpecialKind(toggle, tried);   // 1, 2 or 3 mark a room
//
// At difficulty 0 (the alternative game modes) a re-roll switches the
// schedule off until something switches it on again from outside.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class EnemyGroupEntry;
class RoomData;

class SpecialRoomSchedule : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SpecialRoomSchedule, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kLevelCount = 6;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static SpecialRoomSchedule* get_Instance() { return Instance; }

    // Draws how many levels have a special room, then which ones.
    void Reroll();

    // False while the schedule is off; true on every level with everyLevel;
    // else the level's flag (levels 1..6, any other level false).
    bool HasSpecialRoom(int32_t level);
    // A weighted pick over a copy of the run data's event-code weights, with
    // entry 6 (restricted) or 5 (not restricted) and every excluded code at 0.
    int32_t PickSpecialKind(bool restricted, System::ArrayOf<int32_t>* excluded);
    // Kind 1: the room's special flag and room kind 14.
    void MarkEnemyGroupRoom(RoomData* room);
    // Kind 2: the special flag only.
    void MarkSpecialRoom(RoomData* room);
    // Kind 3: the special flag and room kind 7.
    void MarkPrefabRoom(RoomData* room);
    // The enemy group of the current level (the first entry for a level
    // beyond the list, or outside a run); null, with an error, without any.
    System::String* GetEnemyGroupName();

    // Serialized, in this order.
    bool scheduleEnabled;
    bool everyLevel;
    bool logChanges;
    // Entry i: the group of level i + 1.
    System::Collections::Generic::List<EnemyGroupEntry*>* enemyGroups;
    int32_t specialLevelCount;
    // Entry i: level i + 1 has its special room.
    System::ArrayOf<bool>* levelHasSpecial;

    static inline SpecialRoomSchedule* Instance = nullptr;

private:
    // The special flag set and the optional line; false while switched off.
    bool Mark(RoomData* room, const char* line);
};
} // namespace Game
