#pragma once
// The arena fight tests' scripted deaths: every minion the spawner made
// and that is still there dies, leaves the registry and is destroyed, as a
// kill in play would do.

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Boss/ArenaSpawner.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game::Testing
{
inline void KillSpawnedMinions(ArenaSpawner* spawner)
{
    ArenaSpawner::ObjectList* minions = spawner->get_Minions();
    for (int32_t i = 0; i < minions->GetCount(); ++i)
    {
        NuvraEngine::Obj<NuvraEngine::GameObject> minion = (*minions)[i];
        if (!minion)
            continue;
        EnemyCharacter* enemy = minion->GetComponent<EnemyCharacter>();
        enemy->isDead = true;
        enemy->SetRegistered(false);
        NuvraEngine::Object::Destroy(minion.Get());
    }
}
} // namespace Game::Testing
