/*
 * Flies a shell along a timed arc and hurts the player near the place where it bursts. Begin()
 * fixes the start, the landing point and the marker, and SteerCustom() then places the shell from
 * elapsed time alone, calling Impact() at the end of the arc. Guards and props can call Impact()
 * earlier, with the same splash test. Finish() takes the marker away in every case.
 */
#include "Game/Combat/Projectiles/ArcingShellProjectile.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Projectiles/ShotPlayer.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/ProjectileReflector.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void ArcingShellProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    flightDuration = 1.0f;
}

void ArcingShellProjectile::Begin()
{
    // A shot that is not pooled passes activation and Start: the flight is
    // set up once.
    const bool again = begun;
    // begun is read before this call, because the base Begin() may change it.
    Projectile::Begin();
    if (again)
        return;
    // SteerCustom() writes the position directly, so physics must not move the body as well.
    if (Alive(body))
        body->set_isKinematic(true);
    if (!Alive(target))
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("Arcing shell fired without a target: it lands where the player stands"), this);
        PlayerCharacter* standing = ShotPlayer();
        target = standing != nullptr ? standing->get_gameObject() : nullptr;
    }
    startPoint = get_CachedTransform()->get_position();
    // The target's position is taken once, so the shell does not follow a target that moves. With
    // no target and no player, it comes down directly below its start.
    const Vector3 aim = Alive(target) ? target->get_transform()->get_position() : startPoint;
    landingPoint = Vector3(aim.x, 0.0f, aim.z);
    // Drops a marker left from an earlier flight, so that Finish() cannot despawn it when none is
    // spawned now.
    marker = nullptr;
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); Alive(pool) && Alive(markerPrefab))
        marker = pool->Spawn(markerPrefab, get_CachedTransform()->get_parent(), landingPoint,
                             NuvraEngine::Quaternion::get_identity(), flightDuration);
    flightTime = 0.0f;
}

void ArcingShellProjectile::SteerCustom()
{
    // The multipliers scale time, not distance: at a combined 2 the same arc is flown in half the
    // time.
    flightTime += NuvraEngine::Time::get_deltaTime() * speedMultiplier * timeFactor;
    // A flight of no duration lands at once.
    const float t = flightDuration > 0.0f ? std::clamp(flightTime / flightDuration, 0.0f, 1.0f) : 1.0f;
    const Vector3 along = startPoint + (landingPoint - startPoint) * t;
    // The first term is the arc, zero at both ends; the second lowers the start height to the
    // ground. With start height 2, duration 1 and arcHeightFactor 8, halfway gives 0.25 x 8 + 0.5
    // x 2 = 3, and t = 1 gives 0.
    const float y = (t - t * t) * flightDuration * arcHeightFactor + (1.0f - t) * startPoint.y;
    get_CachedTransform()->set_position(Vector3(along.x, y, along.z));
    // Runs after the move, so the splash is measured from the landing point.
    if (t >= 1.0f)
        Impact(true, true, 2.0f);
}

void ArcingShellProjectile::Impact(bool finish, bool spawnEffect, float volume)
{
    Projectile::Impact(finish, spawnEffect, volume);
    // An impact without an effect does no splash damage either.
    if (!spawnEffect)
        return;
    PlayerCharacter* standing = Alive(player) ? player : ShotPlayer();
    if (standing == nullptr)
        return;
    const Vector3 at = get_CachedTransform()->get_position();
    const Vector3 there = standing->get_transform()->get_position();
    // Compares squares, which avoids a root. With splashRadius 2, a player 1.5 away gives 2.25 < 4
    // and is hit; a radius of 0 hits nobody.
    if (GameUtil::FlatSqrDistance(at, there) < splashRadius * splashRadius)
        HitPlayer();
}

// With landingOnly set, touching the shell in flight does nothing, and the splash in Impact() is
// what can hurt.
void ArcingShellProjectile::OnHitPlayerObject(NuvraEngine::Collider* other)
{
    if (!landingOnly)
        Projectile::OnHitPlayerObject(other);
}

void ArcingShellProjectile::OnHitGuard(NuvraEngine::Collider* other)
{
    if (IgnoresGuards())
        return;
    NuvraEngine::Transform* parent = other->get_transform()->get_parent();
    // A guard whose parent carries the enemy tag does not stop the shell.
    if (parent != nullptr && parent->CompareTag(Nuvra::Vorpex::NewString(Names::kEnemyTag)))
        return;
    if (Alive(other->GetComponent<ProjectileReflector>()))
        Impact(true, true, 1.0f);
}

// Walls and props end the shell where it meets them.
void ArcingShellProjectile::OnHitDamageable(NuvraEngine::Collider*) { Impact(true, true, 1.0f); }

void ArcingShellProjectile::Finish()
{
    // The shell can burst before the marker's own time is up, so the marker is removed here.
    if (Alive(marker))
        if (EffectSpawner* pool = EffectSpawner::get_Instance(); Alive(pool))
            pool->Despawn(marker, false, 0.0f);
    marker = nullptr;
    Projectile::Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ArcingShellProjectile, "Game", "ArcingShellProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(arcHeightFactor, kFieldPublic)
    VORPEX_FIELD(landingOnly, kFieldPublic)
    VORPEX_FIELD(splashRadius, kFieldPublic)
    VORPEX_FIELD(flightTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flightDuration, kFieldPublic)
    VORPEX_FIELD(startPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(landingPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
