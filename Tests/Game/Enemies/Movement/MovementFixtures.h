#pragma once
// What the moving behaviours' arena tests share: an enemy with a seeker
// and one behaviour kind tuned to walk, walls on the walls' layer, the
// test content's floor grid, and positions as text.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/Seeker.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Height and rotation frozen: the body slides on the floor.
constexpr int32_t kUprightOnFloor = 116;

// The scenario's log without the lines of the sound slots a test leaves
// empty.
inline std::vector<std::string> LogWithoutEmptySounds(const ArenaRun& run)
{
    std::vector<std::string> kept;
    for (const std::string& line : ScenarioLog(run))
        if (line.find("is empty and stays silent") == std::string::npos)
            kept.push_back(line);
    return kept;
}

inline EnemyPathTuning* WalkingPath()
{
    EnemyPathTuning* tuning = NuvraEngine::ScriptableObject::CreateInstance<EnemyPathTuning>();
    tuning->repathRate = 0.5f;
    tuning->slowdownDistance = 1.0f;
    tuning->pickNextWaypointDistance = 1.0f;
    tuning->forwardLook = 1.0f;
    tuning->endReachedDistance = 0.5f;
    tuning->speed = 1.0f;
    return tuning;
}

inline EnemyMoveTuning* Turning(float degreesPerSecond)
{
    EnemyMoveTuning* tuning = NuvraEngine::ScriptableObject::CreateInstance<EnemyMoveTuning>();
    tuning->turnSpeed = degreesPerSecond;
    return tuning;
}

// An enemy at the position with a body that moves it, a body radius of
// 0.4, a seeker and a behaviour of the kind, first in its list, walking at
// speed 2; `tune` runs before it wakes.
template <class Kind, class Tune> Kind* SpawnMover(const char* name, NuvraEngine::Vector3 position, Tune tune)
{
    static Kind* made;
    Spawn(name,
          [&](EnemyCharacter* enemy)
          {
              NuvraEngine::GameObject* object = enemy->get_gameObject();
              object->get_transform()->set_position(position);
              object->AddComponent<Waypath::Seeker>();
              made = object->AddComponent<Kind>();
              made->label = Nuvra::Vorpex::NewString(name);
              made->pathTuning = WalkingPath();
              made->movement = Turning(360.0f);
              enemy->behaviours->Add(made);
              enemy->movement->set_Speed(2.0f);
              enemy->bodyRadius = 0.4f;
              NuvraEngine::Rigidbody* body = object->AddComponent<NuvraEngine::Rigidbody>();
              body->set_useGravity(false);
              body->set_constraints(static_cast<NuvraEngine::RigidbodyConstraints>(kUprightOnFloor));
              tune(made, enemy);
          });
    return made;
}

inline NuvraEngine::GameObject* WallAt(const char* name, NuvraEngine::Vector3 centre,
                                       NuvraEngine::Vector3 size)
{
    NuvraEngine::GameObject* wall = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    wall->set_layer(NuvraEngine::LayerMask::NameToLayer(Nuvra::Vorpex::NewString(Names::kWallsLayer)));
    wall->get_transform()->set_position(centre);
    wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    return wall;
}

inline NuvraEngine::GameObject* Marker(const char* name, NuvraEngine::Vector3 position)
{
    NuvraEngine::GameObject* marker = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    marker->get_transform()->set_position(position);
    return marker;
}

inline std::string XZ(NuvraEngine::Vector3 v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.z));
    return text;
}
} // namespace Game::Testing
