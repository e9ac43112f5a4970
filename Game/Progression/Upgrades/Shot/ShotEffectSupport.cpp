/*
 * Gathers the lookups, spawns and conversions that the shot upgrades share, as free functions
 * without state of their own. The getters check that the singletons and objects they reach still
 * exist and turn a missing one into null, -1 or a neutral value, so callers test a single result.
 * The spawn functions likewise give null for a missing prefab.
 */
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
HitData MakeEffectHit(bool flagA, bool flagB, bool flagC, System::Object* payload, const char* tag, float damage,
                      NuvraEngine::Vector3 origin)
{
    return HitData::Make(false, flagA, flagB, flagC, payload, Nuvra::Vorpex::NewString(tag), false, damage, origin);
}

float PerLevelValue(System::Collections::Generic::List<float>* normal, System::Collections::Generic::List<float>* hard)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // Difficulty 2 selects the hard list; another value, or no flow controller, selects the normal
    // one.
    const bool hardRun = NuvraEngine::Object::op_Implicit(flow) && flow->difficulty == 2;
    System::Collections::Generic::List<float>* values = hardRun ? hard : normal;
    // Levels count from 1 and entries from 0, and levels past the sixth share the last entry:
    // level 1 reads entry 0, level 9 reads entry 5. A list that is too short for the entry gives 0
    // instead of its last value.
    const int32_t entry = std::clamp(GameFlowController::get_CurrentLevel() - 1, 0, 5);
    if (values == nullptr || entry >= values->GetCount())
        return 0.0f;
    return (*values)[entry];
}

PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(registry))
        return nullptr;
    PlayerCharacter* player = registry->GetPlayer();
    // Turns a destroyed player into a plain null, so a simple pointer test is enough for callers.
    return NuvraEngine::Obj<PlayerCharacter>(player) ? player : nullptr;
}

int32_t PlayerCharacterIndex(PlayerCharacter* player)
{
    return NuvraEngine::Obj<PlayerCharacter>(player) ? player->characterIndex : -1;
}

int32_t SelectedCharacterIndex()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return NuvraEngine::Object::op_Implicit(registry) ? registry->get_SelectedCharacter() : -1;
}

Kind4UpgradeCollection* ShotUpgrades()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return NuvraEngine::Obj<UpgradeManager>(manager) ? manager->kind4Upgrades : nullptr;
}

float PlayerFrameTime(PlayerCharacter* player)
{
    // Without a player the factor is 1, so the plain frame time is returned.
    const float factor = NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_TimeFactor() : 1.0f;
    return NuvraEngine::Time::get_deltaTime() * factor;
}

NuvraEngine::Vector3 BodyPosition(PlayerCharacter* player)
{
    if (!NuvraEngine::Obj<PlayerCharacter>(player))
        return NuvraEngine::Vector3(0, 0, 0);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // The body transform is optional and the player's own position stands in for it; only a
    // missing player gives the origin.
    if (NuvraEngine::Object::op_Implicit(body))
        return body->get_position();
    return player->get_transform()->get_position();
}

void PlayEffectSound(const char* name)
{
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(name));
}

NuvraEngine::GameObject* SpawnAt(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                                 NuvraEngine::Quaternion rotation)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return nullptr;
    return static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(prefab, position, rotation));
}
} // namespace Game

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/World/Pool/EffectSpawner.h"

namespace Game
{
bool IsLiveEnemy(EnemyCharacter* enemy)
{
    return NuvraEngine::Obj<EnemyCharacter>(enemy) && !enemy->get_IsDead();
}

NuvraEngine::Vector3 EnemyRootPosition(EnemyCharacter* enemy)
{
    // The enemy must be valid, as it is read without a test. GetRootTransform is called only when
    // the settings hold a living root; otherwise the enemy's own transform is used.
    NuvraEngine::Transform* root =
        enemy->settings != nullptr && NuvraEngine::Object::op_Implicit(enemy->settings->root) ? enemy->GetRootTransform()
                                                                                              : nullptr;
    return NuvraEngine::Object::op_Implicit(root) ? root->get_position() : enemy->get_transform()->get_position();
}

NuvraEngine::GameObject* SpawnEffect(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                                     NuvraEngine::Quaternion rotation, float lifetime)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return nullptr;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // The spawner is preferred and is given the lifetime; without it the instance is made directly
    // and its destruction is scheduled after the same lifetime.
    if (NuvraEngine::Object::op_Implicit(spawner))
        return spawner->Spawn(prefab, nullptr, position, rotation, lifetime);
    NuvraEngine::GameObject* instance = SpawnAt(prefab, position, rotation);
    NuvraEngine::Object::Destroy(instance, lifetime);
    return instance;
}
} // namespace Game
