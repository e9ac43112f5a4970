#pragma once
// How the enemy arena tests bring an enemy in: made inactive, tuned, then
// switched on, as a prefab's instance comes in (set-up at wake-up, then
// enabling), and how many live enemies the registry counts.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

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

// An enemy as the registry holds it, kept inactive so that no frame moves
// or re-registers it: its root is its own object. Call AddEnemy once it is
// tuned (or use PlaceInRegistry).
inline EnemyCharacter* PlaceInactive(const char* name, NuvraEngine::Vector3 position, float radius)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    object->SetActive(false);
    object->get_transform()->set_position(position);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = radius;
    return enemy;
}

inline EnemyCharacter* PlaceInRegistry(const char* name, NuvraEngine::Vector3 position, float radius)
{
    EnemyCharacter* enemy = PlaceInactive(name, position, radius);
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

// An 8 x 8 grid of 1-unit nodes over the arena's floor (layer 10) around
// the centre, with no obstacles.
inline Waypath::GridGraph* FloorGrid(NuvraEngine::Vector3 centre)
{
    Waypath::GridGraph* graph = Waypath::GridGraph::New();
    graph->center = centre;
    graph->width = 8;
    graph->depth = 8;
    graph->nodeSize = 1.0f;
    graph->walkableMask = 1 << 10;
    graph->obstacleMask = 0;
    return graph;
}

// An inactive path core named "Pathfinder" holding the graphs, solving on
// the main thread (path threads 0); the caller switches it on.
inline Waypath::WaypathCore* InactivePathCore(std::initializer_list<Waypath::GridGraph*> graphs)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Pathfinder"));
    object->SetActive(false);
    auto* core = object->AddComponent<Waypath::WaypathCore>();
    core->graphs = Nuvra::Vorpex::NewArray<Waypath::GridGraph*>(static_cast<int32_t>(graphs.size()));
    int32_t at = 0;
    for (Waypath::GridGraph* graph : graphs)
        (*core->graphs)[at++] = graph;
    core->pathThreads = 0;
    return core;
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

// Where a walker starting at a route's first corner stands after that
// distance along its straight legs (the last corner once past the end).
template <size_t N>
NuvraEngine::Vector3 PointAlongRoute(const NuvraEngine::Vector3 (&route)[N], float distance)
{
    for (size_t corner = 1; corner < N; ++corner)
    {
        const NuvraEngine::Vector3 from = route[corner - 1];
        const NuvraEngine::Vector3 to = route[corner];
        const float length = (to - from).get_magnitude();
        if (distance <= length)
            return from + (to - from) * (distance / length);
        distance -= length;
    }
    return route[N - 1];
}

} // namespace Game::Testing
