/*
 * Circles a satellite round its centre and fires it at the nearest enemy, with both timers running
 * in the player's time. Initialise supplies the ranges, speeds and start radius and has to precede
 * the first Update; Sentry::Initialise then sets the angle and the centre. Firing comes before the
 * orbit step in a frame, so a shot leaves from the place reached in the frame before.
 */
#include "Game/World/Upgrades/SentrySatellite.h"

#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The frame's time scaled by the player's factor, as in Sentry::Update: a frame of 0.02 at a
// factor of 0.5 counts as 0.01. It needs a player to exist.
float ScaledStep()
{
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    return NuvraEngine::Time::get_deltaTime() * Obj<PlayerCharacter>(player)->get_TimeFactor();
}
} // namespace

void SentrySatellite::Initialise(TurretTotemSkill* data)
{
    if (data == nullptr)
        NuvraEngine::RaiseNullObjReference();
    projectilePrefab = data->satelliteProjectile;
    // The source name goes on the prefab itself, not on a spawned shot; Fire sets nothing on what
    // it spawns.
    if (Alive(projectilePrefab))
        if (Projectile* shot = projectilePrefab->GetComponent<Projectile>())
            shot->hitReference2 = Nuvra::Vorpex::NewString(kSourceName);
    fireInterval = data->satelliteFireInterval;
    searchRange = data->satelliteSearchRange;
    angularSpeed = data->satelliteAngularSpeed;
    radiusGrowth = data->satelliteRadiusGrowth;
    maxRadius = data->satelliteMaxRadius;
    // Not held against maxRadius here. The first UpdateOrbit caps it if the spiral is narrower
    // than this.
    radius = kStartRadius;
}

void SentrySatellite::Update()
{
    UpdateFiring();
    UpdateOrbit();
}

void SentrySatellite::UpdateFiring()
{
    // Counts down to the next search. A hit on the search sets it to the full interval, dropping
    // any overshoot; a miss adds the retry time, so -0.01 becomes 0.19.
    fireTimer -= ScaledStep();
    if (fireTimer > 0.0f)
        return;
    target = LevelDatabase::FindNearestEnemy(true, nullptr, get_transform()->get_position(), searchRange);
    if (target != nullptr)
    {
        fireTimer = fireInterval;
        Fire();
    }
    else
        fireTimer += kRetry;
}

void SentrySatellite::Fire()
{
    NuvraEngine::Transform* transform = get_transform();
    NuvraEngine::Transform* aim = Alive(target) ? target->get_BodyTransform() : nullptr;
    // Without a body to aim at the satellite keeps its present facing and fires along it.
    if (Alive(aim))
    {
        const Vector3 point = aim->get_position();
        // Looking at its own height keeps the satellite level, and the shot takes this rotation,
        // so it starts out level too.
        transform->LookAt(Vector3(point.x, transform->get_position().y, point.z), Vector3(0.0f, 1.0f, 0.0f));
    }
    const Vector3 from = Alive(muzzle) ? muzzle->get_transform()->get_position() : transform->get_position();
    SpawnedObjects::Spawn(projectilePrefab, from, transform->get_rotation());
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kShotSound));
}

// The negated test also sends a NaN width to the top height, which a plain "at most zero" test
// would let through.
float SentrySatellite::HeightAt(float atRadius) const
{
    // A spiral with no width to open has already reached its top: the
    // ratio would divide by zero.
    if (!(maxRadius > 0.0f))
        return kTopHeight;
    // With a maxRadius of 4, the start radius of 0.2 gives 0.2 / 4 * 0.8 + 0.4 = 0.44, and the
    // full radius gives 1.2.
    return atRadius / maxRadius * kRiseHeight + kBaseHeight;
}

void SentrySatellite::UpdateOrbit()
{
    const float step = ScaledStep();
    angle += angularSpeed * step;
    // Once the cap is reached the spiral becomes a circle at constant height.
    radius = std::min(radius + radiusGrowth * step, maxRadius);
    // A satellite whose centre is gone circles the world origin until it is destroyed.
    const Vector3 at = Alive(centre) ? centre->get_position() : Vector3(0.0f, 0.0f, 0.0f);
    // The height is a world height and is not added to the centre's, so a raised sentry does not
    // lift its satellites.
    get_transform()->set_position(
        Vector3(at.x + radius * std::cos(angle), HeightAt(radius), at.z + radius * std::sin(angle)));
}
} // namespace Game

// The orbit and firing values are registered as unserialized because Initialise and the sentry
// fill them at run time; muzzle is the one left to the prefab.
VORPEX_BEGIN_CLASS(Game::SentrySatellite, "Game", "SentrySatellite", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(muzzle, kFieldPublic)
    VORPEX_FIELD(centre, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(angularSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(radiusGrowth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxRadius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(radius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectilePrefab, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fireInterval, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fireTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(searchRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(angle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(killCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Initialise)
    VORPEX_METHOD(ResetTimer)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(get_Angle)
    VORPEX_METHOD(set_Angle)
    VORPEX_METHOD(get_KillCount)
    VORPEX_METHOD(set_KillCount)
VORPEX_END_CLASS()
