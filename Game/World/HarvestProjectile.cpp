/*
 * Turns an upgrade's values into a projectile's damage and drops, then pays those drops out when
 * an enemy is struck. Configure must run before the first hit, since HitEnemy reads the hit data,
 * drop counts, factors and level it stores. HitEnemy deals the damage through DealHit, looks at
 * the health left, and takes either the kill branch or the survival branch. Both end in
 * PlaceEffect, which hangs a short-lived visual on the enemy.
 */
#include "Game/World/HarvestProjectile.h"

#include "Game/Combat/HitData.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/HarvestUpgrade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Obj;

// The harvest family's projectiles fly until their flight ends them, and
// never hit hard or break guards on their own.
constexpr float kLifetime = 0.0f;

// Guards the statistic's name: null and empty both mean that no kill is counted.
bool HasText(System::String* text)
{
    return text != nullptr && text->GetLength() > 0;
}

// The cast doubles as the player check, because casting a null player also gives null. Without a
// registry or a player the answer is false, and the ordinary reward factor applies.
bool PlayerIsLeveling()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr && dynamic_cast<LevelingCharacter*>(registry->GetPlayer()) != nullptr;
}
} // namespace

// Copies the upgrade's values at the moment of the shot, so a later change to the upgrade or to
// the player's attack multiplier does not alter a projectile already in flight.
void HarvestProjectile::Configure(HarvestUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    const float multiplier = Obj<PlayerCharacter>(player)->GetAttackMultiplier();
    // The cast drops the fraction: a level damage of 7 with a multiplier of 1.5 gives 10.5, stored
    // as 10.
    const int32_t damage = static_cast<int32_t>(static_cast<float>(upgrade->GetLevelDamage()) * multiplier);
    // The upgrade's three flags are the hit's knock-back, heavy and guard
    // break, as every upgrade-made hit carries them.
    data = ProjectileBasicData(damage, upgrade->hitFlagB, false, upgrade->hitFlagA, upgrade->hitFlagC, false,
                               upgrade->projectileSpeed, kLifetime);
    // The upgrade supplies the coins for a survived hit and the gems for a kill. `killDropsA` and
    // `hitDropsB` are not touched here and keep the values they already had.
    hitDropsA = upgrade->hitDrops;
    killDropsB = upgrade->killDrops;
    rewardFactor = upgrade->rewardFactor;
    rewardFactorLeveling = upgrade->rewardFactorLeveling;
    level = upgrade->level;
    hitEffectPrefab = upgrade->hitEffectPrefab;
    bonusDropChance = upgrade->GetBonusChance();
}

bool HarvestProjectile::HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z)
{
    // The damage comes from the argument, while knock-back, heavy and guard break come from the
    // data stored by Configure.
    const HitData hit = HitData::Make(false, data.knockback, data.heavy, data.guardBreak, hitEffectPrefab, nullptr,
                                      false, static_cast<float>(damage), NuvraEngine::Vector3(x, y, z));
    // A hit that was not dealt releases no drops and shows no effect, and the caller is told so.
    if (!DealHit(enemy, hit))
        return false;
    // Health is read after the hit, so this tells a killing blow from one the enemy survived.
    if (enemy->health->current <= 0.0f)
    {
        if (HasText(killStatistic))
            ProgressTracker::AddToStat(killStatistic, 1);
        enemy->DropCoins(killDropsA);
        enemy->DropGems(killDropsB);
        enemy->DropKindLoot(PlayerIsLeveling() ? rewardFactorLeveling : rewardFactor);
        // The roll is scaled to percent: a chance of 25 wins when the random value is below 0.25.
        // The comparison is strict, so a chance of 0 loses even to a roll of 0.
        if (bonusDropChance > NuvraEngine::Random::get_value() * 100.0f)
            enemy->DropRandomItem();
        PlaceEffect(enemy, level >= kUpgradedLevel ? upgradedKillEffect : killEffect, killEffectLifetime);
        GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kKillSound));
    }
    else
    {
        enemy->DropCoins(hitDropsA);
        enemy->DropGems(hitDropsB);
        PlaceEffect(enemy, hitEffect, hitEffectLifetime);
    }
    return true;
}

// A prefab that is not set simply means no visual. The copy starts at the enemy's root and is
// destroyed after `lifetime`.
void HarvestProjectile::PlaceEffect(EnemyCharacter* enemy, NuvraEngine::GameObject* prefab, float lifetime)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return;
    NuvraEngine::Transform* root = enemy->GetRootTransform();
    auto* effect = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, root->get_position(), root->get_rotation()));
    if (effect == nullptr)
        return;
    // Parenting to the root makes the effect move with the enemy.
    effect->get_transform()->set_parent(root);
    NuvraEngine::Object::Destroy(effect, lifetime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HarvestProjectile, "Game", "HarvestProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hitEffectPrefab, kFieldPublic)
    VORPEX_FIELD(hitDropsA, kFieldPublic)
    VORPEX_FIELD(killDropsA, kFieldPublic)
    VORPEX_FIELD(rewardFactor, kFieldPublic)
    VORPEX_FIELD(hitDropsB, kFieldPublic)
    VORPEX_FIELD(killDropsB, kFieldPublic)
    VORPEX_FIELD(rewardFactorLeveling, kFieldPublic)
    VORPEX_FIELD(bonusDropChance, kFieldPublic)
    VORPEX_FIELD(hitEffect, kFieldPublic)
    VORPEX_FIELD(hitEffectLifetime, kFieldPublic)
    VORPEX_FIELD(killEffect, kFieldPublic)
    VORPEX_FIELD(upgradedKillEffect, kFieldPublic)
    VORPEX_FIELD(killEffectLifetime, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_METHOD(Configure)
    VORPEX_METHOD(HitEnemy)
VORPEX_END_CLASS()
