/*
 * Takes the enemy through aiming, flight and landing, using the shared flags tracking, airborne
 * and landed. While tracking is set, updates keep moving the landing point, which is snapped to
 * the path graph. StartLeap freezes that point, swaps the colliders and starts LeapRoutine, which
 * slides the body there on fixed steps. Finishing the flight does not finish the behaviour:
 * OnLanded, or an End in mid-air, sets landed, and UpdateBehaviour reports kDone from that flag.
 */
#include "Game/Enemies/Behaviours/Melee/EnemyLeapBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Melee/MeleeBody.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void EnemyLeapBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    leapSpeed = Nuvra::Vorpex::New<DifficultyFloatList>();
}

System::String* EnemyLeapBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void EnemyLeapBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    tracking = true;
    airborne = false;
    landed = false;
    // Without a graph point the leap stays where it is.
    leapTarget = get_transform()->get_position();
    // Chosen once here whatever the player's state, so a point exists even if the player is
    // invulnerable and the updates never choose one.
    ChooseLandingPoint();
}

void EnemyLeapBehaviour::End(bool fromSelection)
{
    Melee::SetAnimatorBool(owner, Melee::kLandingParameter, false);
    // Cut short in the air, the leap must restore the colliders itself, as OnLanded may no longer
    // come. Clearing airborne also makes LeapRoutine quit at its next step.
    if (airborne)
    {
        airborne = false;
        landed = true;
        SetBodyColliders(true);
    }
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemyLeapBehaviour::UpdateBehaviour()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    // An invulnerable player is not followed: the last chosen point stands until the player can be
    // hurt again or the leap starts.
    if (tracking && Obj<PlayerCharacter>(player) && !player->get_IsInvulnerable())
        ChooseLandingPoint();
    return landed ? kDone : kBusy;
}

// The difficulty list is read on the first call only. After that the cached value answers, so a
// later change to the list has no effect, while a value given to set_LeapSpeed takes precedence
// over the list.
float EnemyLeapBehaviour::get_LeapSpeed()
{
    if (!hasCachedLeapSpeed)
        set_LeapSpeed(leapSpeed != nullptr ? DifficultyTables::GetFloat(leapSpeed, kDefaultLeapSpeed)
                                           : kDefaultLeapSpeed);
    return cachedLeapSpeed;
}

void EnemyLeapBehaviour::set_LeapSpeed(float value)
{
    cachedLeapSpeed = value;
    hasCachedLeapSpeed = true;
}

// Adds the lead to the target's position and takes the graph node nearest to that spot. Each early
// return leaves leapTarget as it was, so a failed lookup keeps the previous point.
void EnemyLeapBehaviour::ChooseLandingPoint()
{
    NuvraEngine::Transform* own = get_transform();
    const Vector3 here = own->get_position();
    const Vector3 aimed = GetTargetPosition();
    const Vector3 p = aimed + GetLeadOffset(aimed - here);
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!Obj<Waypath::WaypathCore>(core) || !Obj<EnemyCharacter>(owner))
        return;
    const Waypath::NNInfo nearest = core->GetNearest(Vector3(p.x, kProbeHeight, p.z), owner->pathConstraint);
    if (nearest.node == nullptr)
        return;
    const Vector3 node = nearest.node->position.ToVector3();
    // The node gives only x and z. Keeping the enemy's own height makes the flight level, so the
    // routine adds no rise or fall.
    leapTarget = Vector3(node.x, here.y, node.z);
    GameUtil::TurnTowards(own, leapTarget);
}

// Only a target that is the player's own object is led; anything else gets a zero offset and is
// aimed at directly.
Vector3 EnemyLeapBehaviour::GetLeadOffset(Vector3 toTarget)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return Vector3::get_zero();
    NuvraEngine::GameObject* playerObject = registry->GetPlayerObject();
    PlayerCharacter* player = registry->GetPlayer();
    NuvraEngine::GameObject* aimed = GetTargetObject();
    if (!Obj<NuvraEngine::GameObject>(aimed) || aimed != playerObject || !Obj<PlayerCharacter>(player))
        return Vector3::get_zero();
    const float s = toTarget.get_sqrMagnitude();
    // Squared lengths are compared to spare a root. With nearDistance 4 and farDistance 10, a
    // target 6 away gives 36, neither above 100 nor below 16, so leadMid applies; a distance
    // exactly on either limit also takes leadMid.
    const float factor = s > farDistance * farDistance ? leadFar : s < nearDistance * nearDistance ? leadNear : leadMid;
    return player->get_Velocity() * (factor * kLeadScale);
}

// A repeated event during the flight is ignored, so two routines never move the body at once.
// leapStart and airborne must be set before the coroutine starts, because it interpolates from the
// one and stops without the other.
void EnemyLeapBehaviour::StartLeap()
{
    if (airborne)
        return;
    tracking = false;
    leapStart = get_transform()->get_position();
    airborne = true;
    owner->PlaySound(kLeapSound);
    SetBodyColliders(false);
    StartCoroutine(LeapRoutine());
}

// Length and rate are fixed at the start, while the owner's time factor is read on each step, so
// slowing the enemy stretches a flight already under way. For 10 units at speed 20 the duration is
// 0.5 and the rate 2; fixed steps of 0.02 at factor 1 add 0.04 each, which makes 25 steps.
// landFraction is 0.885, so the landing clip is switched on at step 23.
Nuvra::Vorpex::ManagedEnumerator EnemyLeapBehaviour::LeapRoutine()
{
    NuvraEngine::Transform* own = get_transform();
    float t = 0.0f;
    const float dist = (leapTarget - own->get_position()).get_magnitude();
    const float duration = dist / get_LeapSpeed();
    const float rate = 1.0f / duration;
    // Negative for a leap shorter than kLandingDistance, which switches the landing clip on at the
    // first step.
    const float landFraction = (dist - kLandingDistance) / dist;
    // A leap onto its own spot (or one no speed could finish) has no rate
    // to follow; it lands on its first step instead of turning to NaN.
    const bool instant = !(duration > 0.0f) || !std::isfinite(rate);
    do
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();
        // Ended in the air meanwhile: the enemy stays where the end found it.
        if (!airborne)
            co_return;
        t = instant ? 1.0f : t + NuvraEngine::Time::get_fixedDeltaTime() * owner->get_TimeFactor() * rate;
        if (instant || t > landFraction)
            Melee::SetAnimatorBool(owner, Melee::kLandingParameter, true);
        // The clamp stops a last step that carries t past 1 from overshooting the landing point.
        own->set_position(Vector3::Lerp(leapStart, leapTarget, std::clamp(t, 0.0f, 1.0f)));
    } while (airborne && t < 1.0f);
    // Touches stop dealing hits from here, but the solid colliders stay off until OnLanded.
    airborne = false;
}

void EnemyLeapBehaviour::OnLanded()
{
    airborne = false;
    landed = true;
    SetBodyColliders(true);
}

// The hit collider is the reverse of the body: it is enabled exactly when the solid colliders are
// turned off.
void EnemyLeapBehaviour::SetBodyColliders(bool on)
{
    Melee::SetSolidColliders(owner, on);
    if (Obj<EnemyCharacter>(owner) && owner->movement != nullptr &&
        Obj<NuvraEngine::Collider>(owner->movement->bodyCollider))
        owner->movement->bodyCollider->set_enabled(on);
    if (Obj<NuvraEngine::Collider>(hitCollider))
        hitCollider->set_enabled(!on);
}

// Measured to the target itself, not to the led graph point in leapTarget.
bool EnemyLeapBehaviour::IsTargetInLeapRange() { return IsWithinXZDistanceOf(GetTargetPosition(), leapRange); }

// Counts only in flight and only for objects with the player's tag; other touches cause neither
// hit nor sound.
void EnemyLeapBehaviour::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!airborne || !Obj<NuvraEngine::Collider>(other))
        return;
    NuvraEngine::GameObject* touched = other->get_gameObject();
    if (!other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        return;
    DealHit(touched);
    owner->PlaySound(kLeapHitSound);
}
} // namespace Game

// The fields follow the order of the class declaration. The flight's state and the cached speed
// are marked as not serialized; LeapRoutine has no entry, as StartLeap calls it directly.
VORPEX_BEGIN_CLASS(Game::EnemyLeapBehaviour, "Game", "EnemyLeapBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(hasCachedLeapSpeed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(cachedLeapSpeed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(leapSpeed, kFieldPublic)
VORPEX_FIELD(leadNear, kFieldPublic)
VORPEX_FIELD(leadMid, kFieldPublic)
VORPEX_FIELD(leadFar, kFieldPublic)
VORPEX_FIELD(nearDistance, kFieldPublic)
VORPEX_FIELD(farDistance, kFieldPublic)
VORPEX_FIELD(leapRange, kFieldPublic)
VORPEX_FIELD(tracking, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(airborne, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(landed, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(leapStart, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(leapTarget, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(hitCollider, kFieldPublic)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(get_LeapSpeed)
VORPEX_METHOD(set_LeapSpeed)
VORPEX_METHOD(ChooseLandingPoint)
VORPEX_METHOD(GetLeadOffset)
VORPEX_METHOD(StartLeap)
VORPEX_METHOD(OnLanded)
VORPEX_METHOD(StopTracking)
VORPEX_METHOD(SetBodyColliders)
VORPEX_METHOD(IsTargetInLeapRange)
VORPEX_METHOD(OnHitAnimationEvent)
VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
