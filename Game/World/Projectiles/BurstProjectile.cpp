/*
 * Adds a burst to the end of a shot's flight. The end of the lifetime, a strike on the player, a
 * touch of the level and the ground height check all pass through Burst and then the base Finish,
 * and burstDone lets the burst itself happen once. Begin clears that flag for the next flight,
 * while a reflection sets it early so that the later end brings no burst.
 */
#include "Game/World/Projectiles/BurstProjectile.h"

#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/BurstRing.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void BurstProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    ballistic = true;
    burstHeight = 1.25f;
    groundBurstHeight = 0.15f;
}

void BurstProjectile::Awake()
{
    Projectile::Awake();
    // The shell flies in world space whatever launched it.
    get_CachedTransform()->set_parent(nullptr);
}

void BurstProjectile::Begin()
{
    Projectile::Begin();
    burstDone = false;
}

void BurstProjectile::FixedUpdate()
{
    // A ballistic shell skips the base step entirely, so neither the steering velocity nor the
    // base's swept collision check applies to it.
    if (!ballistic)
        Projectile::FixedUpdate();
    if (groundBurst && !finished && get_CachedTransform()->get_position().y <= groundBurstHeight)
    {
        Burst();
        Projectile::Finish();
    }
}

void BurstProjectile::OnReflected(ProjectileReflector* reflector)
{
    Projectile::OnReflected(reflector);
    burstDone = true;
}

void BurstProjectile::Finish()
{
    Burst();
    Projectile::Finish();
}

void BurstProjectile::OnHitPlayerObject(NuvraEngine::Collider* other)
{
    // A player-side shell passes the player's own side, as every shot does;
    // an enemy shell that strikes the player hurts, then bursts.
    if (side == 0)
        return;
    // The answer is ignored: the shell bursts even when the player did not take the hit.
    HitPlayer();
    BurstAndFinish(other);
}

void BurstProjectile::BurstAndFinish(NuvraEngine::Collider*)
{
    Burst();
    // Named on the base so that the Finish override, which would call Burst again, is not entered.
    Projectile::Finish();
}

void BurstProjectile::BurstAndFinishUnlessGround(NuvraEngine::Collider* other)
{
    if (!groundBurst)
        BurstAndFinish(other);
}

void BurstProjectile::Burst()
{
    if (burstDone)
        return;
    // Set before anything is spawned, so a call that comes back here during the burst returns at
    // the check.
    burstDone = true;
    const Vector3 at = get_CachedTransform()->get_position();
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); Alive(pool) && Alive(burstEffect))
        pool->Spawn(burstEffect, get_CachedTransform()->get_parent(), at, NuvraEngine::Quaternion::get_identity(),
                    kEffectLifetime);
    SoundFacade::Play(burstSound, false);
    // The player's own shells burst without children.
    if (side == 0)
        return;
    // The ring keeps the shell's x and z but not its height: a shell ending at (3, 0.15, 7) with a
    // burstHeight of 1.25 throws from (3, 1.25, 7).
    ThrowBurstRing(childPrefab, Vector3(at.x, burstHeight, at.z), childCount, spreadMode, kChildNamePrefix);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BurstProjectile, "Game", "BurstProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ballistic, kFieldPublic)
    VORPEX_FIELD(childCount, kFieldPublic)
    VORPEX_FIELD(childPrefab, kFieldPublic)
    VORPEX_FIELD(burstEffect, kFieldPublic)
    VORPEX_FIELD(burstHeight, kFieldPublic)
    VORPEX_FIELD(spreadMode, kFieldPublic)
    VORPEX_FIELD(burstSound, kFieldPublic)
    VORPEX_FIELD(burstDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(groundBurst, kFieldPublic)
    VORPEX_FIELD(groundBurstHeight, kFieldPublic)
    VORPEX_METHOD(BurstAndFinish)
    VORPEX_METHOD(BurstAndFinishUnlessGround)
    VORPEX_METHOD(Burst)
VORPEX_END_CLASS()
