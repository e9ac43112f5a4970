#pragma once
// The enemy prefabs of the test content ("Enemies/<name>" below its
// Resources folder), brought into the running scene as a room would.

#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>

namespace Game::Testing
{
// A copy of the prefab, awake and enabled; null when the prefab or its
// enemy component is missing.
inline EnemyCharacter* SpawnEnemyPrefab(const char* name)
{
    auto* original = NuvraEngine::Resources::Load<NuvraEngine::GameObject>(
        Nuvra::Vorpex::NewString((std::string("Enemies/") + name).c_str()));
    if (!NuvraEngine::Object::op_Implicit(original))
        return nullptr;
    return NuvraEngine::Object::Instantiate(original)->GetComponent<EnemyCharacter>();
}
// A status icon prefab of the test content ("StatusIcons/<name>"), or null.
inline NuvraEngine::GameObject* StatusIconPrefab(const char* name)
{
    return NuvraEngine::Resources::Load<NuvraEngine::GameObject>(
        Nuvra::Vorpex::NewString((std::string("StatusIcons/") + name).c_str()));
}
} // namespace Game::Testing
