/*
 * Carries an enemy along an arc to a spot just short of its target, then deals area damage where
 * it lands. StartJump plans the flight and UpdateBehaviour advances it through JumpStep, which
 * ends the flight but not the behaviour. Slam deals the area hit, and EndLanding raises `landed`,
 * which UpdateBehaviour needs to answer done. Colliders go off in StartJump and come back in
 * EndLanding, or in End when the run is cut short.
 */
#include "Game/Enemies/Behaviours/Melee/EnemyJumpSlamBehaviour.h"

#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Melee/MeleeBody.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void EnemyJumpSlamBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    arcHeight = 3.0f;
}

System::String* EnemyJumpSlamBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

// `elapsed` and the two landing flags are cleared nowhere else in these methods, so a new jump
// needs a new Begin.
void EnemyJumpSlamBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    jumping = false;
    landAnimStarted = false;
    landed = false;
    elapsed = 0.0f;
}

void EnemyJumpSlamBehaviour::End(bool fromSelection)
{
    // True in flight and also between touchdown and EndLanding, when `jumping` is already false
    // but the colliders are still off. After a full landing there is nothing left to undo.
    if (jumping || (landAnimStarted && !landed))
    {
        jumping = false;
        Melee::SetAnimatorBool(owner, Melee::kLandingParameter, false);
        SetBodyColliders(true);
    }
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemyJumpSlamBehaviour::UpdateBehaviour()
{
    // The enemy follows its target only before take-off; from then on it keeps its heading.
    if (!jumping && !landAnimStarted && !holdMovement)
        FaceDirection(GetTargetPosition() - get_transform()->get_position());
    JumpStep();
    return landed ? kDone : kBusy;
}

void EnemyJumpSlamBehaviour::StartJump()
{
    if (jumping)
        return;
    // Planned before the flag goes up, so JumpStep never follows an arc left from an earlier jump.
    PlanJump();
    jumping = true;
    owner->PlaySound(kJumpOwnerSound);
    SetBodyColliders(false);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kJumpSound));
}

// Fixes start, end and duration at take-off, so a target that moves later is not followed. One
// nearer than kShortOfTarget puts the end behind the enemy, which then jumps backwards.
void EnemyJumpSlamBehaviour::PlanJump()
{
    const Vector3 own = get_transform()->get_position();
    const Vector3 toTarget = GetTargetPosition() - own;
    const float distance = toTarget.get_magnitude();
    startPosition = own;
    // A target on the enemy itself gives no direction: the jump goes up
    // and comes down where it started.
    endPosition = distance > 0.0f ? GetTargetPosition() - (toTarget / distance) * kShortOfTarget : own;
    // At a jumpSpeed of 8, a flight of 12 takes 1.5 s and one of 4 takes 0.5 s; a minJumpTime of 1
    // stretches the second to 1 s. Without a speed the minimum alone counts.
    const float flight = jumpSpeed > 0.0f ? (endPosition - own).get_magnitude() / jumpSpeed : 0.0f;
    jumpTime = std::max(minJumpTime, flight);
}

void EnemyJumpSlamBehaviour::JumpStep()
{
    if (!jumping)
        return;
    elapsed += OwnerScaledStep();
    // Starts the animation ahead of touchdown: with a jumpTime of 1.5 and a lead of 0.3 it begins
    // once `elapsed` reaches about 1.2.
    if (landingLead >= jumpTime - elapsed)
        StartLandingAnimation();
    NuvraEngine::Transform* own = get_transform();
    // A jump of no time has no arc to follow: it lands on its first step.
    const float t = jumpTime > 0.0f ? elapsed / jumpTime : 2.0f;
    if (t > 1.0f)
    {
        own->set_position(endPosition);
        jumping = false;
        // With a negative landingLead the check above may not have fired yet; otherwise this call
        // does nothing.
        StartLandingAnimation();
        return;
    }
    const Vector3 ground = Vector3::Lerp(startPosition, endPosition, t);
    // The height is 0 at both ends and peaks at t = 0.5. A jumpTime of 1.5 and an arcHeight of 3
    // give 0.25 * 1.5 * 3 = 1.125, so longer flights also rise higher. It replaces the
    // interpolated y rather than adding to it.
    own->set_position(Vector3(ground.x, (t - t * t) * jumpTime * arcHeight, ground.z));
}

// Runs once per Begin, since JumpStep asks for it on every step inside the lead.
void EnemyJumpSlamBehaviour::StartLandingAnimation()
{
    if (landAnimStarted)
        return;
    landAnimStarted = true;
    Melee::SetAnimatorBool(owner, Melee::kLandingParameter, true);
}

// Works from where the enemy is at the call. Props are hit before the registry is looked up, so
// without one they still take the hit, while the camera shake and the hits on enemies are skipped.
void EnemyJumpSlamBehaviour::Slam()
{
    NuvraEngine::Transform* own = get_transform();
    const Vector3 centre = own->get_position();
    if (Obj<NuvraEngine::GameObject>(landingEffectPrefab))
        NuvraEngine::Object::Instantiate(landingEffectPrefab, centre, own->get_rotation());
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kSlamSound));
    PropHitReceiver::HitPropsAround(centre, slamRadius, slamHit);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return;
    if (GameCamera* camera = registry->get_GameCamera(); Obj<GameCamera>(camera))
        camera->AddDefaultShake(true);
    // The search leaves no one out, the owner included: its own hit entry
    // decides whether its slam hurts it.
    const float damage = slamHit.damage;
    // The function ignores the transform it is given, so distance from the centre does not lessen
    // the damage.
    HitEnemiesAround(centre, slamRadius, slamHit, [damage](NuvraEngine::Transform*) { return damage; },
                     kSlamKillStatistic);
}

// The next update answers kDone, and End then finds nothing to restore.
void EnemyJumpSlamBehaviour::EndLanding()
{
    Melee::SetAnimatorBool(owner, Melee::kLandingParameter, false);
    landed = true;
    SetBodyColliders(true);
}

// Body contact hurts the player only in flight; once `jumping` drops, touching the enemy deals
// nothing here.
void EnemyJumpSlamBehaviour::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!jumping || !Obj<NuvraEngine::Collider>(other))
        return;
    NuvraEngine::GameObject* touched = other->get_gameObject();
    if (other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        DealHit(touched);
}

void EnemyJumpSlamBehaviour::SetBodyColliders(bool on) { Melee::SetSolidColliders(owner, on); }
} // namespace Game

// The flight's state is marked not serialized, unlike the tuning values that shape the jump.
VORPEX_BEGIN_CLASS(Game::EnemyJumpSlamBehaviour, "Game", "EnemyJumpSlamBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(jumpSpeed, kFieldPublic)
VORPEX_FIELD(minJumpTime, kFieldPublic)
VORPEX_FIELD(arcHeight, kFieldPublic)
VORPEX_FIELD(landingLead, kFieldPublic)
VORPEX_FIELD(landingEffectPrefab, kFieldPublic)
VORPEX_FIELD(slamRadius, kFieldPublic)
VORPEX_FIELD(jumping, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(landAnimStarted, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(landed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(jumpTime, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(startPosition, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(endPosition, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(slamHit, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(StartJump)
VORPEX_METHOD(PlanJump)
VORPEX_METHOD(JumpStep)
VORPEX_METHOD(StartLandingAnimation)
VORPEX_METHOD(Slam)
VORPEX_METHOD(EndLanding)
VORPEX_METHOD(OnTriggerEnter)
VORPEX_METHOD(SetBodyColliders)
VORPEX_END_CLASS()
