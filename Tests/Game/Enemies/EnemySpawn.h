#pragma once
// How the enemy arena tests bring an enemy in: made inactive, tuned, then
// switched on, as a prefab's instance comes in (set-up at wake-up, then
// enabling), and how many live enemies the registry counts.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <functional>
#include <initializer_list>
#include <string>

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

// A named child object at a local position under the parent.
inline NuvraEngine::GameObject* Child(NuvraEngine::GameObject* parent, const char* name,
                                      NuvraEngine::Vector3 local = NuvraEngine::Vector3(0.0f, 0.0f, 0.0f))
{
    NuvraEngine::GameObject* child = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->get_transform()->set_localPosition(local);
    return child;
}

// A managed list of the values (a difficulty list), and its entries as
// whole numbers joined by commas.
inline System::Collections::Generic::List<float>* Floats(std::initializer_list<float> values)
{
    auto* list = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    for (const float value : values)
        list->Add(value);
    return list;
}

inline std::string Listed(System::Collections::Generic::List<float>* list)
{
    std::string text;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        text += (at == 0 ? "" : ",") + std::to_string(static_cast<int>((*list)[at]));
    return text;
}

inline int32_t EnemyCount() { return EntityRegistry::get_Instance()->GetEnemies()->GetCount(); }
} // namespace Game::Testing
