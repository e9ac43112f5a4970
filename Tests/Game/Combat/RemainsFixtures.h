#pragma once
// What the target-point and remains arena tests share: the Waypath grid
// placed on the arena floor, the test content's prefabs by name, remains
// made in place with a body root at a height, and a position as text.

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
inline NuvraEngine::GameObject* LoadPrefab(const char* path)
{
    return NuvraEngine::Resources::Load<NuvraEngine::GameObject>(Nuvra::Vorpex::NewString(path));
}

inline NuvraEngine::GameObject* InstantiatePrefab(const char* path, NuvraEngine::Vector3 position)
{
    NuvraEngine::Object* copy = NuvraEngine::Object::Instantiate(LoadPrefab(path), position,
                                                                 NuvraEngine::Quaternion::get_identity());
    return NuvraEngine::CheckedCastTo<NuvraEngine::GameObject>(copy);
}

// The 20 × 20 grid of one-unit cells over the arena floor (the floor's
// layer walkable, the walls' blocking), scanned as it comes in.
inline void PlaceArenaGrid() { InstantiatePrefab("Combat/ArenaGrid", NuvraEngine::Vector3(0.0f, 0.0f, 0.0f)); }

// Remains at the position whose body root (a child without a body of its
// own) stands at the height above it; `tune` runs before they wake.
template <class Tune>
EnemyRemains* MakeRemains(const char* name, NuvraEngine::Vector3 position, float rootHeight, Tune tune)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    object->SetActive(false);
    object->get_transform()->set_position(position);
    NuvraEngine::GameObject* root = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Root"));
    root->get_transform()->set_parent(object->get_transform());
    root->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, rootHeight, 0.0f));
    EnemyRemains* remains = object->AddComponent<EnemyRemains>();
    remains->body->bodyRoot = root->get_transform();
    remains->body->level2Tracked = true;
    tune(remains);
    object->SetActive(true);
    return remains;
}

inline std::string Point(NuvraEngine::Vector3 v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}
} // namespace Game::Testing
