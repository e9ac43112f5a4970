#pragma once
// How the enemy arena tests bring an enemy in: made inactive, tuned, then
// switched on, as a prefab's instance comes in (set-up at wake-up, then
// enabling), and how many live enemies the registry counts.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <functional>

namespace Game::Testing
{
inline EnemyCharacter* Spawn(const char* name, const std::function<void(EnemyCharacter*)>& tune = {})
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    object->SetActive(false);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    if (tune)
        tune(enemy);
    object->SetActive(true);
    return enemy;
}

inline int32_t EnemyCount() { return EntityRegistry::get_Instance()->GetEnemies()->GetCount(); }
} // namespace Game::Testing
