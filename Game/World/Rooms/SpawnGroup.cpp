#include "Game/World/Rooms/SpawnGroup.h"

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/EventHandlers.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void EnemySpawnedEvent::Invoke(EnemyCharacter* enemy)
{
    void* arguments[] = {&enemy};
    DynamicInvoke(arguments);
}

void SpawnGroup::add_Spawned(EnemySpawnedEvent* handler) { Nuvra::Vorpex::CombineHandler(Spawned, handler); }

void SpawnGroup::remove_Spawned(EnemySpawnedEvent* handler) { Nuvra::Vorpex::RemoveHandler(Spawned, handler); }

void SpawnGroup::RaiseSpawned(EnemyCharacter* enemy)
{
    if (Spawned != nullptr)
        Spawned->Invoke(enemy);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemySpawnedEvent, "Game", "EnemySpawnedEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SpawnGroup, "Game", "SpawnGroup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Spawned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(add_Spawned)
    VORPEX_METHOD(remove_Spawned)
    VORPEX_METHOD(RaiseSpawned)
VORPEX_END_CLASS()
