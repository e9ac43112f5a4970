/*
 * Turns a weapon record into a flying player bolt and decides what its hits do. Launch has to come
 * first, since it rebuilds data and clears both upgrade flags; EnableStun and EnableExplosion then
 * add their damage and set their flag. DamageCollider holds back direct damage on an explosive
 * bolt, ApplyHit adds the stun after the base hit, and Finish sends the summed damage through
 * ApplyHit to the enemies in reach before the base ends the bolt.
 */
#include "Game/Combat/Projectiles/PlayerBoltProjectile.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Projectiles/PlayerWeaponRecords.h"
#include "Game/Combat/Projectiles/ShotPlayer.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

// Compared with the kind in the enemy's settings; TetherProjectile.cpp holds its own copy, so the
// two must change together.
constexpr int32_t kBossKind = 3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

// std::lround rounds halves away from zero, so 2.5 becomes 3. Amounts are rounded before they are
// summed: unscaled, 10.4 and a bonus of 5.4 give 10 + 5 = 15, not 16.
int32_t ScaledPlayerDamage(float amount)
{
    PlayerCharacter* player = ShotPlayer();
    const float scaled = player != nullptr ? player->ScaleOutgoingDamage(amount) : amount;
    return static_cast<int32_t>(std::lround(scaled));
}

void PlayerBoltProjectile::Launch(BoltWeaponRecord* weapon, NuvraEngine::GameObject* aimedAt)
{
    killStatistic = Nuvra::Vorpex::NewString(kKillStatistic);
    // data.lifetime is read while the old data still stands, so the lifetime carries over into the
    // new data.
    SetData(ProjectileBasicData(ScaledPlayerDamage(weapon->damage), weapon->hitFlag2, weapon->hitFlag3,
                                weapon->hitFlag1, false, true, weapon->speed, data.lifetime));
    turnRate = weapon->turnRate;
    target = aimedAt;
    explosive = false;
    stuns = false;
}

void PlayerBoltProjectile::EnableStun(BoltStunUpgrade* upgrade)
{
    stuns = true;
    stunDuration = upgrade->stunDuration;
    // Adds to the damage Launch stored, so a second call on the same launch would add the bonus
    // again.
    data.SetIntForCurrentDifficulty(data.GetDamage() + ScaledPlayerDamage(upgrade->bonusDamage));
    stunSound = upgrade->sound;
    if (Alive(stunVisual))
        stunVisual->SetActive(true);
}

void PlayerBoltProjectile::EnableExplosion(BoltExplosionUpgrade* upgrade)
{
    explosive = true;
    explosionRadius = upgrade->radius;
    data.SetIntForCurrentDifficulty(data.GetDamage() + ScaledPlayerDamage(upgrade->bonusDamage));
    hitSound = upgrade->sound;
    if (Alive(explosionVisual))
        explosionVisual->SetActive(true);
}

// An explosive bolt's damage is its explosion's.
void PlayerBoltProjectile::DamageCollider(NuvraEngine::Collider* other, int32_t amount)
{
    if (!explosive)
        Projectile::DamageCollider(other, amount);
}

void PlayerBoltProjectile::ApplyHit(EnemyCharacterBase* struck, int32_t amount, Vector3 point)
{
    Projectile::ApplyHit(struck, amount, point);
    // A prop takes hits too; only an enemy is stunned.
    auto* enemy = dynamic_cast<EnemyCharacter*>(struck);
    // Alive also turns away the null that a failed cast gives. The death test comes after the base
    // hit, which may have killed the enemy.
    if (!stuns || !Alive(enemy) || enemy->get_IsDead())
        return;
    // The stun follows the hit whether or not the enemy took it.
    const bool boss = enemy->settings != nullptr && enemy->settings->kind == kBossKind;
    // A stun of 2 seconds at a factor of 0.5 holds a boss for 1 second.
    const float duration = boss ? stunDuration * enemy->get_EffectDurationFactor() : stunDuration;
    enemy->RegisterHitEffect(StunEffect::New(Nuvra::Vorpex::NewString(kStunEffectName), true, duration), false, false);
    if (stunSound != nullptr)
        SoundFacade::Play(stunSound, false);
}

void PlayerBoltProjectile::Finish()
{
    if (!explosive)
    {
        Projectile::Finish();
        return;
    }
    // Every enemy in reach takes the explosion, one the bolt passed through
    // as well; the stun belongs to direct hits only.
    const bool piercing = pierce;
    pierce = false;
    // Cleared before the loop below, because ApplyHit would otherwise stun the enemies the
    // explosion reaches.
    stuns = false;
    NuvraEngine::Transform* transform = get_CachedTransform();
    const Vector3 at = transform->get_position();
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); Alive(pool) && Alive(explosionEffect))
        pool->Spawn(explosionEffect, transform->get_parent(), at, transform->get_rotation(), kExplosionEffectLifetime);
    const Vector3 origin =
        transform->get_forward() * (data.GetSpeed() * NuvraEngine::Time::get_fixedDeltaTime() * 2.0f);
    // Without a registry or a list nobody is hit, yet the bolt still ends. The damage includes the
    // bonuses: unscaled, 20 from the launch, 5 for the stun and 10 for the explosion pass 35 to
    // each hit.
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        if (auto* near = registry->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, explosionRadius))
            for (int32_t index = 0; index < near->GetCount(); ++index)
                ApplyHit((*near)[index], data.GetDamage(), origin);
    pierce = piercing;
    Projectile::Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerBoltProjectile, "Game", "PlayerBoltProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(explosionEffect, kFieldPublic)
    VORPEX_FIELD(explosionVisual, kFieldPublic)
    VORPEX_FIELD(stunVisual, kFieldPublic)
    VORPEX_FIELD(explosive, kFieldPublic)
    VORPEX_FIELD(explosionRadius, kFieldPublic)
    VORPEX_FIELD(stuns, kFieldPublic)
    VORPEX_FIELD(stunDuration, kFieldPublic)
    VORPEX_FIELD(stunSound, kFieldPublic)
    VORPEX_METHOD(Launch)
    VORPEX_METHOD(EnableStun)
    VORPEX_METHOD(EnableExplosion)
VORPEX_END_CLASS()
