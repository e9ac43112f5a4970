/*
 * Moves an enemy to a random walkable node in a ring round its target, a handful of samples per
 * update, until one passes or the tries run out. Begin resets the run and makes a first search;
 * UpdateBehaviour then calls TrySearch, which acts on the `found` and `destination` that
 * FindDestination leaves. `searching` gates that loop: Begin turns it on for a self-run teleport,
 * StartSearch for an event-driven one. Only the self-run mode reaches Finish, which sets the done
 * state; an event-driven run is ended by its clip.
 */
#include "Game/Enemies/Behaviours/Evasive/EnemyTeleportBehaviour.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// The timed effect a teleport leaves behind: a mark stays where it was put.
constexpr const char* kEndedOnArrival = EffectNames::kMarkedTarget;
// The clearance cast reaches this far past the destination.
constexpr float kCastOvershoot = 1.0f;
} // namespace

// FindDestination reads `ring` without a null check, so the object has to exist before the first
// Begin.
void EnemyTeleportBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    ring = Nuvra::Vorpex::New<TeleportRing>();
    ring->minDistance = 3.0f;
    ring->maxDistance = 6.0f;
    initialCone = 60.0f;
    coneStep = 30.0f;
    effectLifetime = 1.0f;
}

System::String* EnemyTeleportBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void EnemyTeleportBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    // A done left from the last run would end this one at once.
    state = kBusy;
    if (Obj<EnemyCharacter>(owner))
        owner->RemoveIndicator();
    attempts = 0;
    searching = !eventDriven;
    // The enemy does not move yet. This search counts as the first, so `attempts` is already 1 at
    // the first update.
    FindDestination();
    // Spawned before any move, so it marks the place the enemy leaves.
    if (effectAtStart)
        SpawnEffect(get_transform()->get_position());
    if (!eventDriven)
        StartCoroutine(SoundRoutine(true));
}

// Gives back the indicator Begin took away, whether the enemy arrived, gave up or was cut short.
// The two calls have to stay paired.
void EnemyTeleportBehaviour::End(bool fromSelection)
{
    if (Obj<EnemyCharacter>(owner))
        owner->AddIndicator();
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemyTeleportBehaviour::UpdateBehaviour()
{
    if (searching)
        TrySearch();
    // The owner writes the answer over `state`: the done of Finish must
    // survive it, or the behaviour would never end.
    return state == kDone ? kDone : kBusy;
}

// One search per update. Begin leaves `attempts` at 1, so a self-run teleport searches again at 1,
// 2, 3 and 4; if the last fails, the next update finds 5 above kLastAttempt and gives up. That
// makes five searches, 25 samples at most.
void EnemyTeleportBehaviour::TrySearch()
{
    if (attempts > kLastAttempt)
    {
        // Giving up leaves the enemy where it stands. An event-driven run just stops searching and
        // stays busy.
        searching = false;
        if (!eventDriven)
            Finish();
        return;
    }
    FindDestination();
    if (!found)
        return;
    if (Obj<EnemyCharacter>(owner))
        owner->EndTimedEffect(Nuvra::Vorpex::NewString(kEndedOnArrival));
    get_transform()->set_position(destination);
    searching = false;
    if (!eventDriven)
    {
        // Sets the done state within this update, so UpdateBehaviour answers kDone as soon as this
        // call returns.
        Finish();
        StartCoroutine(SoundRoutine(true));
    }
    if (effectAtDestination)
        SpawnEffect(destination);
}

void EnemyTeleportBehaviour::Finish()
{
    if (!eventDriven)
        StartCoroutine(SoundRoutine(false));
    state = kDone;
}

// Gives the direction that a yaw of 0 stands for, as a unit vector or zero. Without useFacing it
// is the target's back: a target facing (0, 0, 1) gives (0, 0, -1). With it, a target of kind 0
// uses the player's move input and any other its own forward.
Vector3 EnemyTeleportBehaviour::ConeAxis(GameObject* aimed)
{
    NuvraEngine::Transform* aimedTransform = aimed->get_transform();
    if (!useFacing)
        return -Vector3::Normalize(aimedTransform->get_forward());
    if (target != nullptr && target->kind == 0)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
        if (!Obj<PlayerCharacter>(player))
            return Vector3::get_zero();
        // A standing player moves along nothing: every sample lies on him.
        return Vector3::Normalize(player->get_MoveInput());
    }
    return Vector3::Normalize(aimedTransform->get_forward());
}

// Draws points until one leads to a node that passes every test. `destination` is written on
// success alone, so read it only while `found` is true.
void EnemyTeleportBehaviour::FindDestination()
{
    found = false;
    GameObject* aimed = GetTargetObject();
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (Obj<GameObject>(aimed) && Obj<Waypath::WaypathCore>(core) && Obj<EnemyCharacter>(owner))
    {
        const Vector3 centre = aimed->get_transform()->get_position();
        // The height is a world height: the target's own y is dropped, not added to.
        const Vector3 origin(centre.x, kRayHeight, centre.z);
        const Vector3 axis = ConeAxis(aimed);
        const int32_t walls = SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer6()});
        for (int32_t sample = 0; sample < kSamplesPerSearch; ++sample)
        {
            // The cone outlives the search, so later searches start wider. From 60 with a step of
            // 30, the first sample turns up to 30 degrees either way, the second up to 45, and
            // after ten rejections the half reaches the cap of 180, a full circle.
            const float half = std::min(kMaxHalfCone, cone * 0.5f);
            const float yaw = NuvraEngine::Random::Range(-half, half);
            const Vector3 direction = Vector3::Normalize(NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f) * axis);
            const Vector3 point = origin + direction * NuvraEngine::Random::Range(ring->minDistance, ring->maxDistance);
            // The nearest node may lie well away from the drawn point, so the ring is tested again
            // on the node itself, measured flat from the target.
            const Waypath::NNInfo nearest = core->GetNearest(point, owner->pathConstraint);
            if (nearest.node != nullptr && nearest.node->walkable)
            {
                const Vector3 node = nearest.node->position.ToVector3();
                const bool outsideInner = !IsWithinXZDistance(node, centre, ring->minDistance);
                const bool insideOuter = IsWithinXZDistance(node, centre, ring->maxDistance);
                // The cast runs from the target, not from the enemy, so a node walled off from the
                // target is refused. With the overshoot a node 5 away is cast over 6, which also
                // refuses one with a wall close behind it.
                if (outsideInner && insideOuter &&
                    !IsSphereCastBlocked(walls, centre, node, kClearanceRadius,
                                         (node - centre).get_magnitude() + kCastOvershoot))
                {
                    destination = node;
                    found = true;
                    break;
                }
            }
            cone += coneStep;
        }
    }
    // Counted even when the target, the path core or the owner is missing, so such a run still
    // gives up instead of staying busy for good.
    attempts += 1;
}

// Narrows the cone to its first width again. `attempts` goes on from Begin's count.
void EnemyTeleportBehaviour::StartSearch()
{
    searching = true;
    cone = initialCone;
}

void EnemyTeleportBehaviour::PlayVanishSound() { StartCoroutine(SoundRoutine(true)); }

void EnemyTeleportBehaviour::PlayAppearSound() { StartCoroutine(SoundRoutine(false)); }

// Yields only with delayedSounds. The owner is checked after the wait, because it may be gone by
// then.
Nuvra::Vorpex::ManagedEnumerator EnemyTeleportBehaviour::SoundRoutine(bool vanish)
{
    if (delayedSounds)
        co_yield NuvraEngine::WaitForSeconds::New(vanish ? vanishSoundDelay : arrivalSoundDelay);
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(vanish ? kVanishSound : kAppearSound);
}

// Without a prefab or a spawner there is simply no effect; the teleport does not depend on it.
void EnemyTeleportBehaviour::SpawnEffect(Vector3 at)
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (Obj<GameObject>(effectPrefab) && Obj<EffectSpawner>(spawner))
        spawner->Spawn(effectPrefab, nullptr, at, NuvraEngine::Quaternion::get_identity(), effectLifetime);
}
} // namespace Game

// The search's run state is marked not serialized, so it is never part of the content's settings.
VORPEX_BEGIN_CLASS(Game::TeleportRing, "Game", "TeleportRing", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(minDistance, kFieldPublic)
    VORPEX_FIELD(maxDistance, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyTeleportBehaviour, "Game", "EnemyTeleportBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(ring, kFieldPublic)
    VORPEX_FIELD(initialCone, kFieldPublic)
    VORPEX_FIELD(useFacing, kFieldPublic)
    VORPEX_FIELD(coneStep, kFieldPublic)
    VORPEX_FIELD(eventDriven, kFieldPublic)
    VORPEX_FIELD(effectAtStart, kFieldPublic)
    VORPEX_FIELD(effectLifetime, kFieldPublic)
    VORPEX_FIELD(effectAtDestination, kFieldPublic)
    VORPEX_FIELD(delayedSounds, kFieldPublic)
    VORPEX_FIELD(vanishSoundDelay, kFieldPublic)
    VORPEX_FIELD(arrivalSoundDelay, kFieldPublic)
    VORPEX_FIELD(found, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(destination, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attempts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(searching, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(StartSearch)
    VORPEX_METHOD(PlayVanishSound)
    VORPEX_METHOD(PlayAppearSound)
VORPEX_END_CLASS()
