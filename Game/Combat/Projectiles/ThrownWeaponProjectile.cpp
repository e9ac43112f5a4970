/*
 * Sets up a thrown weapon for one of three launches and turns its first impact into an explosion.
 * A launch loads the weapon record's tuning first and then lays the upgrade's flags, effect and
 * blast over it, so that order matters. On contact OnHitEnemy settles whether the weapon pierces
 * before the base class handles the touch. Impact then sets off ExplodeAround, picks the end sound
 * and clears explodes, so it explodes at most once per launch.
 */
#include "Game/Combat/Projectiles/ThrownWeaponProjectile.h"

#include "Game/Combat/Projectiles/PlayerWeaponRecords.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

// A weapon without speed would fly forever in place: it ends at once.
float FlightTime(float range, float speed) { return speed > 0.0f ? range / speed : 0.001f; }
} // namespace

// The first-explosion sound is armed here alone; the launches do not arm it again.
void ThrownWeaponProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    firstExplosionPending = true;
}

// Flight time follows from the record: range 12 at speed 24 gives 0.5 seconds. The flags go in as
// 2, 3, 1, the same order in which the launches below overwrite heavy, bigShake and knockback.
void ThrownWeaponProjectile::TakeWeapon(ThrownWeaponRecord* weapon, bool guardBreak)
{
    SetData(ProjectileBasicData(weapon->damage, weapon->hitFlag2, weapon->hitFlag3, weapon->hitFlag1, guardBreak, false,
                                weapon->speed, FlightTime(weapon->range, weapon->speed)));
}

void ThrownWeaponProjectile::TakeExplosion(ThrownExplosionUpgrade* upgrade)
{
    hitReference1 = upgrade->pushback;
    explosionDamage = upgrade->explosionDamage;
    explosionRadius = upgrade->explosionRadius;
    impactEffect = upgrade->impactEffect;
    explodes = true;
}

void ThrownWeaponProjectile::LaunchPlain(ThrownWeaponRecord* weapon)
{
    TakeWeapon(weapon, false);
    pierce = true;
    impactEffect = weapon->impactEffect;
    explodes = false;
}

void ThrownWeaponProjectile::LaunchExploding(ThrownExplosionUpgrade* upgrade)
{
    ThrownWeaponRecord* weapon = upgrade->weapon;
    if (weapon == nullptr)
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("Thrown weapon: its explosion upgrade keeps no weapon record; nothing is thrown"),
            this);
        // Ends before any tuning or explosion is taken, so explodes keeps the value it had.
        Finish();
        return;
    }
    TakeWeapon(weapon, true);
    // The upgrade's flags replace the weapon's, so they must follow TakeWeapon, which loads the
    // weapon's data.
    data.heavy = upgrade->hitFlag2;
    data.bigShake = upgrade->hitFlag3;
    data.knockback = upgrade->hitFlag1;
    pierce = false;
    // The touch deals nothing; the explosion is the hit.
    data.SetIntForCurrentDifficulty(0);
    TakeExplosion(upgrade);
}

// Unlike LaunchExploding, the touch keeps the weapon's own damage and the weapon pierces from the
// start; the upgrade's own weapon record is not read.
void ThrownWeaponProjectile::LaunchWithExplosion(ThrownWeaponRecord* weapon, ThrownExplosionUpgrade* upgrade)
{
    TakeWeapon(weapon, true);
    data.heavy = upgrade->hitFlag2;
    data.bigShake = upgrade->hitFlag3;
    data.knockback = upgrade->hitFlag1;
    TakeExplosion(upgrade);
    pierce = true;
}

// Relies on the damage and radius stored by TakeExplosion. Without a registry or a list of enemies
// nobody is hit, yet pierce still ends up true.
void ThrownWeaponProjectile::ExplodeAround()
{
    // Not piercing while it explodes: an enemy already pierced is hit again.
    pierce = false;
    // Not restored afterwards: touches on the onward flight carry the flag too.
    data.knockback = true;
    const Vector3 at = get_CachedTransform()->get_position();
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        if (auto* near = registry->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, explosionRadius))
            for (int32_t index = 0; index < near->GetCount(); ++index)
                ApplyHit((*near)[index], explosionDamage, at);
    pierce = true;
}

// A throw launched exploding is not piercing until its explosion; the
// enemy touch that sets the explosion off must not end it, or it could
// never pierce on from there.
void ThrownWeaponProjectile::OnHitEnemy(NuvraEngine::Collider* other)
{
    if (explodes && other->get_isTrigger())
        pierce = true;
    Projectile::OnHitEnemy(other);
}

void ThrownWeaponProjectile::Impact(bool finish, bool spawnEffect, float volume)
{
    if (explodes && spawnEffect)
        ExplodeAround();
    const char* sound = nullptr;
    // ExplodeAround leaves pierce true, so with explodes set this case is reached only when the
    // impact came without its effect.
    if (!pierce)
        sound = explodes ? kExplosionNoAreaSound : nullptr;
    else if (explodes && firstExplosionPending)
    {
        sound = kFirstExplosionSound;
        firstExplosionPending = false;
    }
    else
        sound = kPlainEndSound;
    if (sound != nullptr)
        GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(sound));
    Projectile::Impact(finish, spawnEffect, volume);
    // Cleared after the sound choice, which still reads it. Later impacts of the piercing weapon
    // do not explode and take the plain end sound.
    explodes = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ThrownWeaponProjectile, "Game", "ThrownWeaponProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(explodes, kFieldPublic)
    VORPEX_FIELD(explosionRadius, kFieldPublic)
    VORPEX_FIELD(explosionDamage, kFieldPublic)
    VORPEX_FIELD(firstExplosionPending, kFieldPublic)
    VORPEX_METHOD(LaunchPlain)
    VORPEX_METHOD(LaunchExploding)
    VORPEX_METHOD(LaunchWithExplosion)
    VORPEX_METHOD(ExplodeAround)
VORPEX_END_CLASS()
