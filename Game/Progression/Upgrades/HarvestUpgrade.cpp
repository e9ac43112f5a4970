/*
 * Fires the harvest projectile and picks the damage for the current level. Fire finds the player
 * through the entity registry, spawns the prefab at the player, hands this upgrade to the
 * projectile through Configure and then plays the sound. Each failed check returns null before the
 * sound, so callers must expect no projectile.
 */
#include "Game/Progression/Upgrades/HarvestUpgrade.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/World/HarvestProjectile.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// The level is read on each call, so a level change shows in the next result. Level 0 gives
// levelDamage1 and level 5 gives levelDamage3.
int32_t HarvestUpgrade::GetLevelDamage()
{
    if (level <= 1)
        return levelDamage1;
    return level == 2 ? levelDamage2 : levelDamage3;
}

HarvestProjectile* HarvestUpgrade::Fire()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    if (!NuvraEngine::Object::op_Implicit(projectilePrefab) || player == nullptr)
        return nullptr;
    // Only the position depends on the variant object; without a live one the body's position is
    // used. The rotation comes from the body in both cases.
    NuvraEngine::GameObject* from = player->variantObject;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    const NuvraEngine::Vector3 position = NuvraEngine::Object::op_Implicit(from)
                                              ? from->get_transform()->get_position()
                                              : body->get_position();
    auto* object = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(projectilePrefab, position, body->get_rotation()));
    HarvestProjectile* projectile = object != nullptr ? object->GetComponent<HarvestProjectile>() : nullptr;
    if (projectile == nullptr)
        return nullptr;
    // Configured before it is returned, so the caller receives a projectile that already has this
    // upgrade's values.
    projectile->Configure(this);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kFireSound));
    return projectile;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HarvestUpgrade, "Game", "HarvestUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(levelDamage1, kFieldPublic)
    VORPEX_FIELD(levelDamage2, kFieldPublic)
    VORPEX_FIELD(levelDamage3, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitEffectPrefab, kFieldPublic)
    VORPEX_FIELD(projectileSpeed, kFieldPublic)
    VORPEX_FIELD(hitDrops, kFieldPublic)
    VORPEX_FIELD(killDrops, kFieldPublic)
    VORPEX_FIELD(rewardFactor, kFieldPublic)
    VORPEX_FIELD(rewardFactorLeveling, kFieldPublic)
    VORPEX_FIELD(bonusLevel, kFieldPublic)
    VORPEX_FIELD(bonusChance, kFieldPublic)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_METHOD(Fire)
VORPEX_END_CLASS()
