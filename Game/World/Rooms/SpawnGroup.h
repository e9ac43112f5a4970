#pragma once
// SpawnGroup: the room component that brings one group of enemies into a
// room. The room systems grow it; what is here is the event every enemy
// the group creates is announced on, before that enemy initialises
// itself, so a listener's marks are in place when the enemy sets up.
//
//   group->add_Spawned(handler);          // handler(EnemyCharacter*)
//   group->RaiseSpawned(enemy);           // every subscriber, in order

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class EnemyCharacter;

// Called with each enemy a spawn group creates.
class EnemySpawnedEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(EnemySpawnedEvent, System::MulticastDelegate)
public:
    void Invoke(EnemyCharacter* enemy);
};

class SpawnGroup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SpawnGroup, NuvraEngine::ScriptBehaviour)
public:
    void add_Spawned(EnemySpawnedEvent* handler);
    void remove_Spawned(EnemySpawnedEvent* handler);
    // Announces a new enemy to every subscriber (none: nothing happens).
    void RaiseSpawned(EnemyCharacter* enemy);

    EnemySpawnedEvent* Spawned;
};
} // namespace Game
