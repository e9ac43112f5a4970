#pragma once
// What the projectile variant tests share: the game's own shot prefabs
// loaded by name, a copy launched with its target set before it wakes, the
// registry's player made a touchable target, stand-in enemies, and the
// names of active objects counted.
//
//   Projectile* shell = Launch("ArcingShell", Vector3(0, 1, 0), Vector3(0, 0, 1), target);

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
// The suites run on the game's content: its main scene brings the
// registry, the flow controller and the effect pool.
class ShotVariantTest : public GameContentArenaTest<ShotVariantTest>
{
public:
    static constexpr const char* kBundleName = "shot-variants";
};

// Where the cases play, away from the main scene's own objects.
inline const NuvraEngine::Vector3 kArenaCentre(80.0f, 0.0f, 80.0f);

inline bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

inline NuvraEngine::GameObject* ShotPrefab(const char* name)
{
    return NuvraEngine::Resources::Load<NuvraEngine::GameObject>(
        Nuvra::Vorpex::NewString((std::string("Prefabs/Projectiles/") + name).c_str()));
}

// A copy of the prefab at `at` facing `facing`, tuned and given its target
// while still asleep, then woken (its activation reads the target).
template <class Shot = Projectile>
Shot* Launch(const char* prefabName, NuvraEngine::Vector3 at, NuvraEngine::Vector3 facing,
             NuvraEngine::GameObject* target, const std::function<void(Shot*)>& tune = nullptr)
{
    NuvraEngine::GameObject* prefab = ShotPrefab(prefabName);
    if (!Alive(prefab))
        return nullptr;
    prefab->SetActive(false);
    auto* copy = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, at, NuvraEngine::Quaternion::LookRotation(facing)));
    prefab->SetActive(true);
    Shot* shot = copy->GetComponent<Shot>();
    shot->set_Target(target);
    if (tune)
        tune(shot);
    copy->SetActive(true);
    return shot;
}

// The registry's player standing at `at`, tagged as the player's, with a
// health of 20 and no grace time after a hit. Its character controller is
// the collider shots touch. It does not walk: its frame is switched off
// (its coroutines, the statuses among them, still run).
inline PlayerCharacter* ArenaPlayer(NuvraEngine::Vector3 at)
{
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    NuvraEngine::GameObject* object = player->get_gameObject();
    object->set_tag(Nuvra::Vorpex::NewString("Player"));
    object->get_transform()->set_position(at);
    player->maxHealth = 20;
    player->health = 20;
    player->hitInvulnerabilityTime = 0.0f;
    player->set_enabled(false);
    return player;
}

inline NuvraEngine::Collider* PlayerBody(PlayerCharacter* player)
{
    return player->GetComponent<NuvraEngine::CharacterController>();
}

// A stand-in enemy with a tagged trigger sphere, registered.
inline EnemyCharacter* StandInEnemy(const char* name, NuvraEngine::Vector3 at, float health, int32_t kind = 0)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    object->SetActive(false);
    object->set_tag(Nuvra::Vorpex::NewString("Enemy"));
    object->get_transform()->set_position(at);
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(0.5f);
    sphere->set_isTrigger(true);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->settings->kind = kind;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.5f;
    object->SetActive(true);
    enemy->health->current = health;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

// The trace's lines without their frame numbers.
inline std::vector<std::string> WithoutFrames(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// Active objects whose name starts with the prefix.
inline int ActiveNamed(const std::string& prefix)
{
    int count = 0;
    System::ArrayOf<NuvraEngine::GameObject*>* all = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::GameObject>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if ((*all)[at]->get_activeInHierarchy() && Utf8((*all)[at]->get_name()).rfind(prefix, 0) == 0)
            ++count;
    return count;
}
} // namespace Game::Testing
