#pragma once
// What the run-modifier tests share: a world with the modifiers' real
// neighbours (a player with its character controller, the modifier
// settings, the HUD on its UI manager, the game camera with its vortex
// effect and cursor, the upgrade slot table with override choices, the
// effect pool, the save store and a tracker holding the modifier
// statistics) over the core's fakes; the test content's modifier room; and
// a stand-in for the room systems that drives a room's modifier in the
// order the room does: creation and set-up at the start, activation one
// frame after the player's arrival, an update every frame until the room
// is completed, the clear, and the end when the room goes.

#include "Game/Progression/Modifiers/RunModifier.h"
#include "Game/Progression/Stats/ProgressClock.h"
#include "Tests/Game/Core/CoreArena.h"

#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
class EnemyCharacter;
class Room;
}

namespace Game::Testing
{
class ModifierRoomDriver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModifierRoomDriver, NuvraEngine::ScriptBehaviour)
public:
    // The room's start: the record's modifier created and set up.
    RunModifier* StartRoom();
    // The player arrived: the modifier activates one frame later.
    void Arrive() { framesToActivation = 1; }
    void Update();
    // The room's completion: the clear, then no more updates.
    void Complete();
    // The room goes away: the end, then the reference is dropped.
    void Destroyed();
    RunModifier* get_Modifier();

    Room* room;
    int32_t framesToActivation;
    bool completed;
};

void RegisterModifierTestClasses();

struct ModifierWorld
{
    struct Clock : ProgressClock
    {
        int64_t GetLocalSeconds() override { return 1767225600; }
    };

    // Everything the modifiers reach, made at the current level and game mode 0.
    explicit ModifierWorld(int32_t level);
    ~ModifierWorld();
    ModifierWorld(const ModifierWorld&) = delete;
    ModifierWorld& operator=(const ModifierWorld&) = delete;

    // The test content's room, with the record's modifier kind, and its driver.
    ModifierRoomDriver* PlaceRoom(int32_t kind);

    FakeServices m_Fakes;
    Clock m_Clock;
};

// An inactive enemy announced on the room's spawn group `group`, as a
// group announces the enemies it creates before they set up.
EnemyCharacter* SpawnThroughGroup(Room* room, int32_t group, const char* name);
// The marks a modifier can leave on an enemy: "golden 0|1, golden effect
// 0|1, sliding 0|1, one hit 0|1, bars hidden 0|1".
std::string Marks(EnemyCharacter* enemy);
// The modifier statistics of the kind's name: "activated a, totals t1 t2, ended e".
std::string Statistics(const char* name);
// The calls the fakes recorded since the last ask, one line each.
std::vector<std::string> TakeNeighbourCalls(ModifierWorld& world);
} // namespace Game::Testing
