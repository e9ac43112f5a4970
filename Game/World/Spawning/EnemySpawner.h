#pragma once
// EnemySpawner: the component that brought a group of enemies into a room
// and keeps the live objects it brought. Each enemy tells it when it is
// gone; once nothing it brought lives and nothing is left to spawn, the
// group is cleared: the room hears of it and the spawner goes.
//
//   spawner->AddSpawned(minion);       // a summoner's minions join its group
//   spawner->OnEnemyGone(enemyObject); // from the enemy's death

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemySpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemySpawner, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    // Sent upwards from the spawner's object when its group is cleared; the
    // room counts it (no receiver required).
    static constexpr const char* kGroupClearedMessage = "OnSpawnGroupCleared";

    void ManagedConstructor() override;
    void AddSpawned(NuvraEngine::GameObject* spawned);
    // Forgets the object; clears the group when that was the last one.
    virtual void OnEnemyGone(NuvraEngine::GameObject* gone);
    // The group's end: the message upwards, then the spawner's object goes.
    virtual void OnCleared();

    // Entries still to spawn; the room's spawn set-up counts them down.
    int32_t pendingCount;
    ObjectList* spawnedObjects;

private:
    bool m_Cleared = false;
};
} // namespace Game
