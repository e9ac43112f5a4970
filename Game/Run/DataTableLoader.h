#pragma once
// The loader of the run's data tables as the game core reaches it: a
// reload for the current difficulty. The tables themselves come with the
// level data; until then the reload goes to the run services (nothing to
// reload by default, counted in tests).

#include <cstdint>
#include <vector>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class Room;
class TargetPoint;

class RunServices
{
public:
    virtual ~RunServices() = default;
    virtual void ReloadTables() {}
    virtual void SetBrightness(float) {}
    // The level database's resources (none until the run data exists).
    virtual int32_t GetResourceAmount(int32_t) { return 0; }
    virtual void AddResource(int32_t, int32_t) {}
    // The current floor's room-card map gains a card of the kind at once
    // and reveals it; answers the floor's state value, or -1 without a floor.
    virtual int32_t RevealRoomCard(int32_t /*kind*/) { return -1; }
    // --- The flow's room rebuild: the floor's card of a room index reset,
    // a room built from its data at a position (the room builder), and the
    // current floor's room counter lowered by one.
    virtual void ResetRoomCard(int32_t /*roomIndex*/) {}
    virtual void BuildRoom(class RoomData*, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void DecrementFloorRooms() {}

    // --- The floor event planner's weight tables ---------------------------------
    // One of the level database's planner tables (LevelDatabase's table
    // numbers), as a copy the caller may change; empty until the run data
    // exists.
    virtual std::vector<int32_t> GetPlannerWeights(int32_t /*table*/) { return {}; }
    // --- Floor transitions and scripted camera moves ---------------------------
    // The current floor state's transition routine started on the game flow
    // controller with its two options; nothing without a floor.
    virtual void StartCurrentFloorRoutine(bool, bool) {}
    // The current floor's loading-screen routine (with its argument) started
    // on the UI manager.
    virtual void StartFloorLoadingScreen(int32_t) {}
    // The flow moved on to a new floor state for the next stage.
    virtual void AdvanceStage() {}

    // --- The level exit's calls --------------------------------------------------
    // A room's hold released for a scripted sequence, and the room completed.
    virtual void ReleaseRoomHold(Room*, bool /*flag*/, bool /*force*/) {}
    virtual void CompleteRoom(Room*) {}
    // The current floor state prepares the run's next floor.
    virtual void PrepareNextFloor() {}

    // --- The level data's enemy target queries (none until the level data
    // answers them) --------------------------------------------------------------
    // The registered enemy other than the caller nearest to the point (3-D).
    virtual EnemyCharacter* NearestOtherEnemy(EnemyCharacter*, float /*x*/, float /*y*/, float /*z*/) { return nullptr; }
    // The one nearest the caller in the ground plane without a timed effect
    // of the kind.
    virtual EnemyCharacter* NearestEnemyWithoutEffect(EnemyCharacter*, int32_t /*kind*/) { return nullptr; }
    virtual EnemyCharacter* RandomEnemy() { return nullptr; }
    // Draws until one lacks the effect kind; after 50 draws the last drawn.
    virtual EnemyCharacter* RandomEnemyWithoutEffect(int32_t /*kind*/) { return nullptr; }
    // Up to 11 draws from the remains list for level-2 tracked remains.
    virtual NuvraEngine::GameObject* RandomTrackedRemains() { return nullptr; }
    // The pruned pool's point nearest the position, claimed and taken out.
    virtual TargetPoint* TakeNearestTargetPoint(float /*x*/, float /*y*/, float /*z*/) { return nullptr; }
};
RunServices& GetRunServices();
RunServices* SetRunServices(RunServices* services);

class DataTableLoader
{
public:
    static void ReloadTables() { GetRunServices().ReloadTables(); }
};
} // namespace Game
