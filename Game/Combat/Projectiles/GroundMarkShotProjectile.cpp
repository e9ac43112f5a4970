/*
 * Flies a shot in a fixed direction and leaves an object on the ground where it ends. AimAt() must
 * come first, since it both stores the direction and switches steering to SteerCustom(), which
 * applies that direction again on each call. Impact() places the ground object before the base
 * handling.
 */
#include "Game/Combat/Projectiles/GroundMarkShotProjectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

// Contact damage is off by default, but the field is public, so a prefab can turn it on.
void GroundMarkShotProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    noContactDamage = true;
}

void GroundMarkShotProjectile::AimAt(Vector3 point)
{
    aimDirection = (point - get_CachedTransform()->get_position()).get_normalized();
    steeringMode = kSteerCustom;
    // Aiming at the shot's own position gives a zero direction, which cannot serve as a facing, so
    // the old one is kept.
    if (aimDirection.get_magnitude() > 0.0f)
        get_CachedTransform()->set_forward(aimDirection);
}

void GroundMarkShotProjectile::SteerCustom() { SetVelocity(aimDirection); }

void GroundMarkShotProjectile::Impact(bool finish, bool spawnEffect, float volume)
{
    // Only an impact that ends the shot leaves a mark. A shot ending at (3, 1.5, -2) leaves it at
    // (3, 0.1, -2).
    if (finish && Alive(groundPrefab))
    {
        const Vector3 at = get_CachedTransform()->get_position();
        NuvraEngine::Object::Instantiate(groundPrefab, Vector3(at.x, kGroundHeight, at.z),
                                         NuvraEngine::Quaternion::get_identity());
    }
    Projectile::Impact(finish, spawnEffect, volume);
}

void GroundMarkShotProjectile::OnHitPlayerObject(NuvraEngine::Collider* other)
{
    // While contact damage is off, touching the player is ignored altogether, so this handler does
    // not end the shot.
    if (!noContactDamage)
        Projectile::OnHitPlayerObject(other);
}

// Walls and props end the shot at once, silently, leaving its mark.
void GroundMarkShotProjectile::OnHitDamageable(NuvraEngine::Collider*) { Impact(true, true, 0.0f); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GroundMarkShotProjectile, "Game", "GroundMarkShotProjectile",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(groundPrefab, kFieldPublic)
    VORPEX_FIELD(noContactDamage, kFieldPublic)
    VORPEX_FIELD(aimDirection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(AimAt)
VORPEX_END_CLASS()
