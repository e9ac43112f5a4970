/*
 * Builds what the arena tests of upgrade objects act on, with enemies and walls put together from
 * bare GameObjects. In a test MakeArenaPlayer runs before the enemies are made, because it sets up
 * the core. The player is read from the EntityRegistry singleton and enemies are added to it, so
 * the registry has to exist by then. Tag and layer names are looked up as text and must match the
 * project's settings.
 */
#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <cstdio>

namespace Game::Testing
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

PlayerCharacter* MakeArenaPlayer(GameArena& arena)
{
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true})->AddComponent<DebugOverlay>();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // Moves the arena on by one frame, so 90 frames stepped after this call trace as frame 91.
    arena.StepFrames(1);
    return player;
}

void HoldPlayerTime(PlayerCharacter* player, float factor)
{
    player->set_enabled(false);
    player->timeFactor = factor;
}

EnemyCharacter* MakeArenaEnemy(const char* name, Vector3 at, float radius, float health)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->set_tag(NewString("Enemy"));
    object->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString("Character Parts")));
    auto* body = object->AddComponent<NuvraEngine::CapsuleCollider>();
    body->set_radius(radius);
    body->set_height(2.0f);
    body->set_isTrigger(true);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    // The collider and both radius fields get the same value, so physics contacts and code that
    // reads the fields agree on the body's size.
    enemy->radius = radius;
    enemy->bodyRadius = radius;
    enemy->health->current = health;
    enemy->isEnabled = true;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

void MakeArenaWall(Vector3 centre, Vector3 size)
{
    GameObject* wall = GameObject::New(NewString("Wall"));
    wall->get_transform()->set_position(centre);
    wall->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString("Walls")));
    wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
}

std::string At(Vector3 p)
{
    char text[64];
    // A tiny negative such as -0.003 would print as "-0.00" and break a text comparison; values
    // this close to zero become plain 0 first.
    const auto clean = [](float v) { return std::fabs(v) < 0.005f ? 0.0f : v; };
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", clean(p.x), clean(p.y), clean(p.z));
    return text;
}
} // namespace Game::Testing
