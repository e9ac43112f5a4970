/*
 * Carries a pickup from spawn to collection. BeginLife reads the settings, registers the object
 * and launches it, and TickAge lays it to rest after the settle time. Update refreshes TargetPoint
 * and tests for a pickup; FixedUpdate applies gravity, spreads resting drops and starts a flight
 * when the target is near. FlyToPlayer only moves the object: collection comes from the distance
 * test in CheckPickup, and an OnCollect that takes the drop ends in Finish. The drops share
 * ActiveDrops and a cache of its positions, so a change to the list must clear the cache.
 */
#include "Game/Progression/Pickups/Drop.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// The easing curve of the launch's lift: the arch 4u(1 - u).
constexpr int32_t kLiftEase = 5;

// Gives null without a live registry, and the registry's answer may be gone too, so callers test
// the result before using it.
PlayerCharacter* ThePlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
}

// A negative layer gives an empty mask instead of an invalid shift, and larger numbers wrap at 32:
// layer 9 gives 512, layer 33 gives 2.
int32_t LayerBit(int32_t layer)
{
    return layer >= 0 ? (1 << (layer % 32)) : 0;
}

// The spacing pass's positions of ActiveDrops, read at the first pass of
// each physics step, with their objects' instance IDs (0 for an object
// gone) to tell a drop's own entry (no managed references: plain values). The
// step is told by the frame and the time, which inside a fixed step is the
// fixed time; a changed list clears s_SpacingFresh.
std::vector<Vector3> s_SpacingPositions;
// Runs parallel to s_SpacingPositions: one index means the same drop in both.
std::vector<int32_t> s_SpacingIDs;
bool s_SpacingFresh = false;
int32_t s_SpacingFrame = 0;
float s_SpacingTime = 0.0f;

// Lets the drops of one physics step share a single read of the list: with 50 drops that is 50
// positions read instead of 2,500. Drops handled later in the step still see where the earlier
// ones stood before they were pushed.
void ReadSpacingPositions(Drop::ObjectList* drops)
{
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    const float time = NuvraEngine::Time::get_time();
    // The size is compared as well, which catches a list that grew or shrank without the flag
    // being cleared. An exchange that keeps the length is not noticed, so it needs
    // InvalidateSpacingPositions.
    if (s_SpacingFresh && frame == s_SpacingFrame && time == s_SpacingTime &&
        s_SpacingPositions.size() == static_cast<size_t>(drops->GetCount()))
        return;
    const int32_t count = drops->GetCount();
    s_SpacingPositions.resize(static_cast<size_t>(count));
    s_SpacingIDs.resize(static_cast<size_t>(count));
    for (int32_t at = 0; at < count; ++at)
    {
        GameObject* other = (*drops)[at];
        const bool live = static_cast<bool>(Obj<GameObject>(other));
        // A dead object keeps its place so that the indices still match the list; the ID 0 makes
        // KeepSpacing skip it, and its zero position is not used.
        s_SpacingIDs[static_cast<size_t>(at)] = live ? other->GetInstanceID() : 0;
        s_SpacingPositions[static_cast<size_t>(at)] =
            live ? other->get_transform()->get_position() : Vector3(0.0f, 0.0f, 0.0f);
    }
    s_SpacingFresh = true;
    s_SpacingFrame = frame;
    s_SpacingTime = time;
}
} // namespace

void Drop::InvalidateSpacingPositions()
{
    s_SpacingFresh = false;
}

Drop::ObjectList* Drop::ActiveDrops = nullptr;
int32_t Drop::SpawnedThisFrame = 0;
// Finish spawns a pickup effect only while this is 0, so several drops taken before it is reset
// share one effect.
int32_t Drop::EffectsThisFrame = 0;
bool Drop::SpawnedLastFrame = false;

Drop::ObjectList* Drop::GetActiveDrops()
{
    // Made at the first request, so callers need no null test.
    if (ActiveDrops == nullptr)
        ActiveDrops = Nuvra::Vorpex::New<ObjectList>();
    return ActiveDrops;
}

void Drop::ManagedConstructor()
{
    Collectible::ManagedConstructor();
    DefaultAmount = 1;
    PickupRadius = 0.5f;
    Amount = DefaultAmount;
}

void Drop::Awake()
{
    // Taken again, since DefaultAmount may no longer be the 1 that the constructor copied.
    Amount = DefaultAmount;
}

void Drop::Start()
{
    // A drop the pool did not hand out runs its own spawn hooks.
    if (!IsPooled)
    {
        OnTakenFromPool();
        OnTakenFromPoolLate();
    }
}

// Clears what an earlier life left behind and ends a running flight through IsFlying. Age and the
// squared radii are not touched, as BeginLife sets them.
void Drop::Reset()
{
    IsFlying = false;
    IsAirborne = false;
    SkipLaunch = false;
    StopPhysics();
    Amount = DefaultAmount;
}

void Drop::BeginLife()
{
    // A prefab without its settings fails here, as the runtime's null
    // reference, rather than later in a physics step.
    DropSettings* settings = Obj<DropSettings>(Settings).operator->();
    MinCollectAge = settings->MinCollectAge;
    ++SpawnedThisFrame;
    Age = 0.0f;
    GameObject* object = get_gameObject();
    object->set_layer(GameUtil::GetLayer(kDropLayerIndex));
    // Squared once, so the distance tests need no square root: a radius of 0.5 becomes 0.25. A
    // later change to PickupRadius takes effect only at the next BeginLife.
    PickupRadiusSq = PickupRadius * PickupRadius;
    AttractRadiusSq = settings->AttractRadius * settings->AttractRadius;
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        registry->AddDrop(object);
    NuvraEngine::Transform* transform = get_transform();
    // The raise comes before Launch, which may turn on the body and the collider.
    transform->set_position(transform->get_position() + Vector3(0.0f, kSpawnRaise, 0.0f));
    Launch();
}

// Throws the drop upwards and to a random side. The body has to leave its kinematic state before
// the impulse, because a kinematic body does not react to forces.
void Drop::Launch()
{
    if (SkipLaunch)
    {
        // The request from SettleInPlace is used up here, so it holds back one launch only.
        SkipLaunch = false;
        return;
    }
    NuvraEngine::Rigidbody* body = Obj<NuvraEngine::Rigidbody>(DropBody).operator->();
    NuvraEngine::Collider* collider = Obj<NuvraEngine::Collider>(PickupCollider).operator->();
    body->set_isKinematic(false);
    collider->set_enabled(true);
    IsAirborne = true;
    const float u = NuvraEngine::Random::get_value();
    // The arch favours high throws: u = 0.25 and u = 0.75 both give 0.75, so half of the random
    // values land in the top quarter between LiftMin and LiftMax.
    const float lift = NuvraEngine::Mathf::Lerp(Settings->LiftMin, Settings->LiftMax, GameUtil::Ease(kLiftEase, u));
    const float scatter = NuvraEngine::Random::Range(Settings->ScatterMin, Settings->ScatterMax);
    const NuvraEngine::Vector2 circle = NuvraEngine::Random::get_insideUnitCircle();
    const Vector3 impulse(scatter * circle.x, 3.0f * lift, scatter * circle.y);
    // An impulse is divided by the mass, so multiplying by it first gives light and heavy drops
    // the same speed: a lift of 2 means 6 units per second upwards.
    body->AddForce(impulse * body->get_mass(), NuvraEngine::ForceMode::Impulse);
    CurrentLift = kGravity;
}

// Takes the drop out of the simulation. Collection does not suffer from the disabled collider, as
// CheckPickup goes by distance.
void Drop::StopPhysics()
{
    if (Obj<NuvraEngine::Rigidbody>(DropBody) && !DropBody->get_isKinematic())
    {
        // The velocities are cleared while the body is still dynamic, since a kinematic one is not
        // driven by them. A body that is already kinematic is passed over, so a second call
        // changes nothing.
        DropBody->set_velocity(Vector3(0.0f, 0.0f, 0.0f));
        DropBody->set_angularVelocity(Vector3(0.0f, 0.0f, 0.0f));
        DropBody->set_isKinematic(true);
    }
    if (Obj<NuvraEngine::Collider>(PickupCollider))
        PickupCollider->set_enabled(false);
}

void Drop::SettleInPlace()
{
    // Before the launch this makes the coming Launch return early; in the air the throw simply
    // ends below. A drop already at rest gets the flag too, and Reset clears it.
    if (!IsAirborne)
        SkipLaunch = true;
    StopPhysics();
    IsAirborne = false;
    get_gameObject()->set_layer(kRestLayer);
}

void Drop::OnEnable()
{
    // OnDisable removes the entry under the same condition, so ExcludeFromSpacing must not change
    // while the drop is enabled, or the list would keep a stale entry or miss one.
    if (!ExcludeFromSpacing)
    {
        GetActiveDrops()->Add(get_gameObject());
        InvalidateSpacingPositions();
    }
    if (IsAirborne)
    {
        // Disabled in the air (with its room, say): it comes back resting.
        NuvraEngine::Transform* transform = get_transform();
        const Vector3 at = transform->get_position();
        transform->set_position(Vector3(at.x, kRestoredHeight, at.z));
        IsAirborne = false;
        get_gameObject()->set_layer(kRestLayer);
        StopPhysics();
    }
}

void Drop::OnDisable()
{
    if (!ExcludeFromSpacing)
    {
        ListRemove(GetActiveDrops(), get_gameObject());
        InvalidateSpacingPositions();
    }
    // A running flight ends at its next test.
    IsFlying = false;
}

void Drop::FixedUpdate()
{
    ApplyGravity();
    KeepSpacing();
    // Without the IsFlying test each physics step within the radius would start another flight.
    // TargetPoint dates from the last Update.
    if (Settings->AttractEnabled && !IsFlying && !IsAirborne && CanBeCollected())
    {
        const Vector3 offset = get_transform()->get_position() - TargetPoint;
        if (offset.get_sqrMagnitude() < AttractRadiusSq)
            StartFlying(1.0f);
    }
}

void Drop::ApplyGravity()
{
    // Only a dynamic body needs this; StopPhysics has made a resting or flying one kinematic.
    if (!Obj<NuvraEngine::Rigidbody>(DropBody) || DropBody->get_isKinematic())
        return;
    float lift = 0.0f;
    if (Settings->EasedGravity)
    {
        // The force turns over as the drop ages: with a GravityScale of 2 it is kGravity at t = 0,
        // half of that at t = 0.5 and minus kGravity at t = 1.
        const float t = Age / Settings->SettleTime;
        lift = (1.0f - NuvraEngine::Mathf::Lerp(0.0f, Settings->GravityScale, t * t)) * kGravity;
    }
    else
    {
        // The plain form has one constant force, opposite in sign to the start of the eased one.
        lift = Settings->GravityScale * -kGravity;
    }
    CurrentLift = lift;
    DropBody->AddForce(Vector3(0.0f, lift, 0.0f), NuvraEngine::ForceMode::Force);
}

// Moves only this drop; a pair parts because the other one does the same from its side. A flying
// drop is kinematic as well, so it is also pushed on its way.
void Drop::KeepSpacing()
{
    if (ExcludeFromSpacing || !Obj<NuvraEngine::Rigidbody>(DropBody) || !DropBody->get_isKinematic())
        return;
    ObjectList* drops = GetActiveDrops();
    // A single entry leaves no neighbour to keep away from.
    if (drops->GetCount() < 2)
        return;
    GameObject* self = get_gameObject();
    NuvraEngine::Transform* transform = get_transform();
    const Vector3 own = transform->get_position();
    ReadSpacingPositions(drops);
    const int32_t selfID = self->GetInstanceID();
    Vector3 push(0.0f, 0.0f, 0.0f);
    const size_t count = s_SpacingPositions.size();
    for (size_t at = 0; at < count; ++at)
    {
        const int32_t id = s_SpacingIDs[at];
        if (id == 0 || id == selfID)
            continue;
        const Vector3 d = own - s_SpacingPositions[at];
        const float q = d.get_sqrMagnitude();
        if (q > kSpacingIgnoreSq)
            continue;
        if (q < kSpacingOverlapSq)
        {
            // On top of one another there is no direction to push along.
            const float r = NuvraEngine::Random::get_value();
            // Turning (1, 1, 1) about the vertical axis keeps its height, which is zeroed below,
            // so what remains is a flat push of length √2, about 1.41, in a random direction.
            push = push + NuvraEngine::Quaternion::AngleAxis(360.0f * r, Vector3(0.0f, 1.0f, 0.0f)) *
                              Vector3(1.0f, 1.0f, 1.0f);
        }
        else if (q < kSpacingNearSq)
        {
            // A unit direction times a fixed strength, so the push does not grow without limit as
            // two drops get closer.
            push = push + (d / std::sqrt(q)) * kSpacingNearPush;
        }
        else
        {
            // This is the unit direction divided by the distance, so the push fades: a neighbour 2
            // away would add 0.5, one 4 away 0.25.
            push = push + d / q;
        }
    }
    // Drops spread sideways only; a difference in height must not lift or sink them.
    push.y = 0.0f;
    const float step = NuvraEngine::Time::get_deltaTime();
    const int32_t mask = LayerBit(GameUtil::GetLayer(5)) | LayerBit(GameUtil::GetLayer(6)) |
                         LayerBit(GameUtil::GetLayer(9));
    NuvraEngine::RaycastHit hit;
    // The sphere is swept over the same distance the drop would move. If it meets one of the
    // masked layers, the drop stays where it is for this step instead of being pushed into it.
    if (!NuvraEngine::Physics::SphereCast(own, kSpacingCastRadius, push, hit, push.get_magnitude() * step, mask))
        transform->set_position(own + push * step);
}

void Drop::Update()
{
    // Without a live player the last TargetPoint stays in use.
    if (PlayerCharacter* player = ThePlayer(); Obj<PlayerCharacter>(player))
        TargetPoint = player->get_transform()->get_position() + Vector3(0.0f, kTargetRaise, 0.0f);
    CheckPickup();
    // The age advances after the pickup test, so a drop that reaches MinCollectAge here is first
    // collected in a later frame.
    TickAge();
}

void Drop::TickAge()
{
    // Stops the clock once the drop has settled, so the change of layer below happens once per
    // life. Age then stays just above SettleTime, which means that a MinCollectAge well beyond it
    // would not be reached.
    if (Age > Settings->SettleTime)
        return;
    Age += NuvraEngine::Time::get_deltaTime();
    if (Age > Settings->SettleTime)
    {
        get_gameObject()->set_layer(kRestLayer);
        IsAirborne = false;
    }
}

bool Drop::CanBeCollected()
{
    return Age >= MinCollectAge;
}

void Drop::CheckPickup()
{
    if (!CanBeCollected())
        return;
    const Vector3 at = get_transform()->get_position();
    // Once: a rescue started every frame the drop is still low would stack
    // flights that each move it, and it would arrive far too soon.
    if (at.y <= kFallOutHeight && !IsFlying)
        StartFlying(1.0f);
    // The position read above still holds, as FlyToPlayer moves nothing before its first yield.
    // The test also runs during a flight, and that is how a flying drop gets collected.
    if ((at - TargetPoint).get_sqrMagnitude() < PickupRadiusSq)
        OnCollect();
}

void Drop::StartFlying(float speedFactor)
{
    // Physics goes first, so that gravity and collisions do not work against the positions the
    // flight sets.
    StopPhysics();
    // Set before the coroutine starts, because FlyToPlayer tests the flag in its loop and clears
    // it when there is no player.
    IsFlying = true;
    StartCoroutine(FlyToPlayer(speedFactor));
    OnStartFlying();
}

// A distance of 6 at speed 12 and factor 2 takes 6 / 12 / 2 = 0.25 seconds, before the limits
// apply. FlyToPlayer divides by the result, so kMinFlyDuration has to stay above zero.
float Drop::FlyDuration(float flatDistance, float flySpeed, float speedFactor)
{
    const float distance = std::max(kMinFlyDistance, flatDistance);
    return std::clamp(distance / flySpeed / speedFactor, kMinFlyDuration, kMaxFlyDuration);
}

Nuvra::Vorpex::ManagedEnumerator Drop::FlyToPlayer(float speedFactor)
{
    PlayerCharacter* player = ThePlayer();
    if (!Obj<PlayerCharacter>(player))
    {
        IsFlying = false;
        co_return;
    }
    NuvraEngine::Transform* body = player->get_BodyTransform();
    const Vector3 towards = Obj<NuvraEngine::Transform>(body) ? body->get_position() : player->get_transform()->get_position();
    Vector3 d = towards - get_transform()->get_position();
    // Only the flat distance sets the duration; a difference in height does not lengthen the
    // flight.
    d.y = 0.0f;
    const float rate = 1.0f / FlyDuration(d.get_magnitude(), Settings->FlySpeed, speedFactor);
    float t = 0.0f;
    float eased = 0.0f;
    while (IsFlying && t < 0.999f)
    {
        co_yield nullptr;
        // The drop or the player may have gone within the frame.
        if (!Obj<Drop>(this) || !Obj<PlayerCharacter>(player))
            co_return;
        // The player's time factor scales the progress, so a steady 0.5 makes the flight take
        // twice as long.
        t = std::min(1.0f, t + NuvraEngine::Time::get_deltaTime() * rate * player->get_TimeFactor());
        // Starts slowly and speeds up: at t = 0.5 only 0.4 of the curve is done, and at t = 1 it
        // reaches exactly 1.
        const float e = 0.6f * t + 0.4f * t * t;
        const float step = e - eased;
        eased = e;
        // The share of what is left of the path; the last step lands on
        // the target.
        const float share = e < 1.0f ? std::clamp(step / (1.0f - e), 0.0f, 1.0f) : 1.0f;
        NuvraEngine::Transform* transform = get_transform();
        // Aims at the current TargetPoint, so a moving player is followed. Going from e = 0.4 to
        // 0.52 gives a share of 0.12 / 0.48 = 0.25, a quarter of the remaining way.
        transform->set_position(Vector3::Lerp(transform->get_position(), TargetPoint, share));
    }
    IsFlying = false;
}

void Drop::SpawnPickupEffect()
{
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Obj<EffectSpawner>(spawner))
        spawner->Spawn(PickupEffect, nullptr, get_transform()->get_position(), NuvraEngine::Quaternion::get_identity(),
                       1.0f);
}

// Must be the last thing a drop does: the effect needs the object's position and the registry its
// entry, so both are dealt with before the object is given away.
void Drop::Finish()
{
    if (EffectsThisFrame <= 0 && Obj<GameObject>(PickupEffect))
    {
        ++EffectsThisFrame;
        SpawnPickupEffect();
    }
    GameObject* object = get_gameObject();
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        registry->RemoveDrop(object);
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // A pooled drop whose spawner is gone is destroyed as well, since there is no pool left to
    // take it.
    if (IsPooled && Obj<EffectSpawner>(spawner))
        spawner->DespawnDrop(object, false);
    else
        NuvraEngine::Object::Destroy(object);
}

void Drop::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (collision == nullptr)
        return;
    GameObject* other = nullptr;
    // The body is asked first, so the tag is looked for on the object that owns the body and not
    // on the child whose collider was hit.
    if (NuvraEngine::Rigidbody* body = collision->get_rigidbody(); Obj<NuvraEngine::Rigidbody>(body))
        other = body->get_gameObject();
    else if (NuvraEngine::Collider* collider = collision->get_collider(); Obj<NuvraEngine::Collider>(collider))
        other = collider->get_gameObject();
    // This halts the movement only; the layer and IsAirborne change when TickAge passes the settle
    // time.
    if (Obj<GameObject>(other) && other->get_transform()->CompareTag(Nuvra::Vorpex::NewString(kStopTag)))
        StopPhysics();
}

PlayerCharacter* Drop::Player()
{
    return ThePlayer();
}

void Drop::ShowIndicator(int32_t kind)
{
    TargetIndicatorManager::AddTarget(get_gameObject(), kind);
}

// The target is removed by object and kind, so a subclass must pass the same kind it gave to
// ShowIndicator.
void Drop::HideIndicator(int32_t kind)
{
    TargetIndicatorManager::RemoveTarget(get_gameObject(), kind);
}

void Drop::PlayPickupSound(const char* name)
{
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(name));
}
} // namespace Game

// The fields marked as not serialized are run-time state set by the methods above, so a prefab
// carries no values for them.
VORPEX_BEGIN_CLASS(Game::Drop, "Game", "Drop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(PickupCollider, kFieldPublic)
    VORPEX_FIELD(ExcludeFromSpacing, kFieldPublic)
    VORPEX_FIELD(DefaultAmount, kFieldPublic)
    VORPEX_FIELD(PickupRadius, kFieldPublic)
    VORPEX_FIELD(PickupRadiusSq, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Settings, kFieldPublic)
    VORPEX_FIELD(AttractRadiusSq, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(MinCollectAge, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(IsFlying, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(IsAirborne, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(SkipLaunch, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Age, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(TargetPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DropBody, kFieldPublic)
    VORPEX_FIELD(CurrentLift, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PickupEffect, kFieldPublic)
    VORPEX_FIELD(DropKind, kFieldPublic)
    VORPEX_FIELD(SaveWithRoom, kFieldPublic)
    VORPEX_FIELD(Amount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ActiveDrops, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(SpawnedThisFrame, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(EffectsThisFrame, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(SpawnedLastFrame, kFieldPublic | kFieldStatic)
    VORPEX_METHOD_EX("OnEnable", &Self::OnEnable, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnDisable", &Self::OnDisable, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("Update", &Self::Update, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStartFlying", &Self::OnStartFlying, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnCollect", &Self::OnCollect, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("CheckPickup", &Self::CheckPickup, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("SpawnPickupEffect", &Self::SpawnPickupEffect, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("CanBeCollected", &Self::CanBeCollected, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(get_Amount)
    VORPEX_METHOD(set_Amount)
    VORPEX_METHOD(SetAmount)
    VORPEX_METHOD(StopPhysics)
    VORPEX_METHOD(SettleInPlace)
    VORPEX_METHOD(Launch)
    VORPEX_METHOD(TickAge)
    VORPEX_METHOD(ApplyGravity)
    VORPEX_METHOD(KeepSpacing)
    VORPEX_METHOD(StartFlying)
    VORPEX_METHOD(Finish)
    VORPEX_METHOD(StopFlying)
VORPEX_END_CLASS()
