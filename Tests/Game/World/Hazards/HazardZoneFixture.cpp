/*
 * Builds live scene parts for the hazard suites: trigger zones, enemies, the player, a walkable
 * grid and the current room. Each helper hands back the component itself, so a test sets its
 * remaining fields and then steps the arena's frames to let scripts and physics act on them. The
 * helpers share the EntityRegistry instance: MakeZonePlayer fetches the player from it and
 * MakeOpenRoom stores the room in it, so tests make the core first.
 */
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>

namespace Game::Testing
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

HazardZone* MakeHazardZone(const char* name, Vector3 at, float radius)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(radius);
    sphere->set_isTrigger(true);
    auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    // Trigger events need a rigidbody on at least one side; a kinematic one without gravity
    // supplies it and stays where it was put.
    body->set_isKinematic(true);
    return object->AddComponent<HazardZone>();
}

EnemyCharacter* MakeZoneEnemy(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    // Held inactive so that start-up code finds root, bodyTransform and radius already filled in.
    object->SetActive(false);
    object->set_tag(NewString("Enemy"));
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.3f);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.3f;
    object->SetActive(true);
    // Written after activation, so start-up cannot replace the 100 the traces count down from.
    enemy->health->current = 100.0f;
    // Hits on a disabled enemy wait for the end of the frame.
    enemy->isEnabled = true;
    return enemy;
}

PlayerCharacter* MakeZonePlayer(FakeServices& fakes, GameArena& arena, Vector3 at)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    // The player exists only once the core has run these two frames, which is why traces of tests
    // using this helper start at frame 2.
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->maxHealth = 20;
    player->health = 20;
    player->hitInvulnerabilityTime = 0.0f;
    player->get_transform()->set_position(at);
    // The player's own object keeps its body free of extra colliders; the
    // zone sees the tagged foot that moves with it.
    GameObject* foot = GameObject::New(NewString("Foot"));
    foot->set_tag(NewString("Player"));
    foot->get_transform()->set_position(at);
    // Both already stand at the same point, so the foot's offset is zero and moving the player
    // moves it too.
    foot->get_transform()->set_parent(player->get_transform());
    foot->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.3f);
    return player;
}

Waypath::WaypathCore* MakeFloorGraphs(const char* name, float z)
{
    GameObject* floor = GameObject::New(NewString("Far Floor"));
    floor->set_layer(10);
    // The slab is 1 high, so its top lies at y 0, level with the grid's centre; it reaches 2 units
    // past the grid in x and 1 in z.
    floor->get_transform()->set_position(Vector3(0.0f, -0.5f, z));
    floor->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(20.0f, 1.0f, 10.0f));
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    Waypath::WaypathCore* core = object->AddComponent<Waypath::WaypathCore>();
    core->graphs = Nuvra::Vorpex::NewArray<Waypath::GridGraph*>(1);
    Waypath::GridGraph* graph = Waypath::GridGraph::New();
    graph->center = Vector3(0.0f, 0.0f, z);
    graph->width = 16;
    graph->depth = 8;
    graph->nodeSize = 1.0f;
    graph->walkableMask = 1 << 10;
    graph->obstacleMask = 1 << 11;
    (*core->graphs)[0] = graph;
    core->pathThreads = 0;
    core->maxNearestNodeDistance = 4.0f;
    object->SetActive(true);
    return core;
}

Room* MakeOpenRoom()
{
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    room->data->Category = 0;
    room->data->IsCleared = false;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    return room;
}

// Rounds to the nearest, so 94.9999 reads 95 where a plain cast would give 94.
int32_t HealthOf(EnemyCharacter* enemy) { return static_cast<int32_t>(std::lround(enemy->health->current)); }
} // namespace Game::Testing
