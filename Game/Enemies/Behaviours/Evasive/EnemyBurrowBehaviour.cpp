/*
 * Sends an enemy under ground along a straight line to a walkable graph node past its target and
 * brings it up there. Begin calls Dive, which has PlanTunnel choose tunnelEnd, switches the owner
 * to its burrowed state and starts TunnelRoutine; the routine moves the transform on fixed steps
 * and ends in Surface. Between these parts, `underground` keeps the routine going and `state`
 * tells UpdateBehaviour when to answer done. Awake must run first, since it works out the speed
 * and distances the tunnel uses.
 */
#include "Game/Enemies/Behaviours/Evasive/EnemyBurrowBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Evasive/EvasiveBody.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// The search's debug lines: above the target, above the far point, and a
// post on each sampled node.
constexpr float kLineLow = 5.0f;
constexpr float kLineHigh = 10.0f;
constexpr float kPostHeight = 5.0f;
constexpr float kPostSeconds = 2.0f;
// The dig effect's lifetime.
constexpr float kDigEffectSeconds = 1.0f;

void SetActiveIfAlive(GameObject* object, bool active)
{
    if (Obj<GameObject>(object))
        object->SetActive(active);
}
} // namespace

void EnemyBurrowBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    travelSpeed = 5.0f;
    travelSpeedMin = 4.0f;
    travelSpeedMax = 6.0f;
    overshoot = 3.0f;
    overshootMin = 2.0f;
    overshootMax = 4.0f;
    waitSeconds = 0.5f;
    sampleStep = 1.0f;
    nearPlayerDistance = 2.0f;
    headStart = 0.15f;
    surfaceLead = 0.35f;
}

System::String* EnemyBurrowBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void EnemyBurrowBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    SetActiveIfAlive(burrowObject, false);
    // Rolled here and not in Begin, so one enemy keeps its speed and overshoot through all its
    // burrows.
    currentTravelSpeed = randomTravelSpeed ? NuvraEngine::Random::Range(travelSpeedMin, travelSpeedMax) : travelSpeed;
    currentOvershoot = randomOvershoot ? NuvraEngine::Random::Range(overshootMin, overshootMax) : overshoot;
    // Squared so the check on each step needs no root: 2 becomes 4. Changing nearPlayerDistance
    // later does not update it.
    nearPlayerSqrDistance = nearPlayerDistance * nearPlayerDistance;
    if (useMarker)
        SetActiveIfAlive(undergroundMarker, false);
    underground = false;
}

void EnemyBurrowBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    // A done left from the last run would end this one before it dives.
    state = kBusy;
    // Must come after the reset above, because Dive itself writes done when it finds no tunnel.
    Dive();
}

void EnemyBurrowBehaviour::End(bool fromSelection) { EnemyBehaviour::End(fromSelection); }

int32_t EnemyBurrowBehaviour::UpdateBehaviour()
{
    // The owner writes the answer over `state`: a done set by the dive or
    // the surfacing must survive it, or the enemy would stay busy for good.
    return state == kDone ? kDone : kBusy;
}

void EnemyBurrowBehaviour::Dive()
{
    // The owner is tested first because PlanTunnel reads its path constraint. Failure leaves
    // before immunity, colliders or materials are switched, so there is nothing for Surface to
    // undo.
    if (!Obj<EnemyCharacter>(owner) || !PlanTunnel())
    {
        state = kDone;
        return;
    }
    owner->set_HitImmune(true);
    if (useMarker)
        SetActiveIfAlive(undergroundMarker, true);
    SetActiveIfAlive(burrowObject, true);
    Evasive::SetOwnerColliders(owner, false);
    NuvraEngine::Renderer* first = Evasive::RendererAt(owner, 0);
    // Has to be read before SetBurrowMaterial, or the burrow material itself would be saved and
    // put back on surfacing.
    savedMaterial = Obj<NuvraEngine::Renderer>(first) ? first->get_sharedMaterial() : nullptr;
    SetBurrowMaterial(burrowMaterial);
    owner->PlaySound(kDiveSound);
    underground = true;
    // The tunnel starts once the enemy is under ground: a destination on
    // its own spot surfaces on the first step, which must find it dived.
    StartCoroutine(TunnelRoutine(get_transform()->get_position(), tunnelEnd));
}

// Extends the line from the enemy through its target by `distance`: from (0,0,0) with the target
// at (4,0,0) and a distance of 3, the result is (7,0,0).
Vector3 EnemyBurrowBehaviour::PointBeyondTarget(float distance)
{
    GameObject* aimed = GetTargetObject();
    const Vector3 target = Obj<GameObject>(aimed) ? aimed->get_transform()->get_position() : GetTargetPosition();
    const Vector3 far = target + Vector3::Normalize(target - get_transform()->get_position()) * distance;
    if (debugDraw)
    {
        NuvraEngine::Debug::DrawLine(target + Vector3(0.0f, kLineLow, 0.0f), target + Vector3(0.0f, kLineHigh, 0.0f),
                                     Color::get_white());
        NuvraEngine::Debug::DrawLine(far + Vector3(0.0f, kLineLow, 0.0f), far + Vector3(0.0f, kLineHigh, 0.0f),
                                     Color::get_black());
    }
    return far;
}

// Tries points from the far point back toward the player and takes the first whose nearest node is
// walkable. It turns the enemy and stores tunnelEnd; starting the routine is left to Dive.
bool EnemyBurrowBehaviour::PlanTunnel()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* playerObject = Obj<EntityRegistry>(registry) ? registry->GetPlayerObject() : nullptr;
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    // The player is needed even when the target is something else, since the samples run toward
    // the player.
    if (!Obj<GameObject>(playerObject) || !Obj<Waypath::WaypathCore>(core))
        return false;
    // No step spaces no samples and no speed ends no tunnel.
    if (!(sampleStep > 0.0f) || !(currentTravelSpeed > 0.0f))
        return false;
    // Rounded up so a part step still counts: an overshoot of 2.5 with a step of 1 tries three
    // points. The step sets their number, not their spacing.
    const float ratio = std::ceil(currentOvershoot / sampleStep);
    // An overshoot of 0 or less gives no points and so no tunnel; a ratio that is not finite must
    // not reach the integer cast.
    if (!std::isfinite(ratio) || ratio <= 0.0f)
        return false;
    const int32_t n = static_cast<int32_t>(ratio);
    const Vector3 player = playerObject->get_transform()->get_position();
    const Vector3 far = PointBeyondTarget(currentOvershoot);
    for (int32_t k = 1; k <= n; ++k)
    {
        // Spreads the points evenly with both ends included: n = 3 gives 0, 0.5 and 1. A single
        // point would divide 0 by 0, so it takes 0, the far point.
        const float t = n == 1 ? 0.0f : static_cast<float>(k - 1) / static_cast<float>(n - 1);
        const Vector3 q = Vector3::Lerp(far, player, t);
        const Waypath::NNInfo nearest = core->GetNearest(q, owner->pathConstraint);
        if (nearest.node == nullptr)
            continue;
        const Vector3 node = nearest.node->position.ToVector3();
        if (debugDraw)
            NuvraEngine::Debug::DrawLine(node, node + Vector3(0.0f, kPostHeight, 0.0f), Color::get_red(), kPostSeconds);
        if (!nearest.node->walkable)
            continue;
        FaceDirection(node - get_transform()->get_position());
        tunnelEnd = node;
        return true;
    }
    return false;
}

void EnemyBurrowBehaviour::SetBurrowMaterial(NuvraEngine::Material* material)
{
    for (int32_t at = 0; at < 2; ++at)
    {
        if (NuvraEngine::Renderer* renderer = Evasive::RendererAt(owner, at); Obj<NuvraEngine::Renderer>(renderer))
            renderer->set_material(material);
    }
}

float EnemyBurrowBehaviour::TunnelDuration(float distance)
{
    return std::max(0.01f, headStart + distance / currentTravelSpeed);
}

// Both points are the routine's own copies, so a later change of tunnelEnd cannot bend a tunnel
// under way. In the loop, t is the fraction of the distance covered.
Nuvra::Vorpex::ManagedEnumerator EnemyBurrowBehaviour::TunnelRoutine(Vector3 from, Vector3 to)
{
    NuvraEngine::Transform* own = get_transform();
    if (Obj<GameObject>(digEffectPrefab))
    {
        if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Obj<EffectSpawner>(spawner))
            spawner->Spawn(digEffectPrefab, own->get_parent(), own->get_position(), own->get_rotation(),
                           kDigEffectSeconds);
    }
    if (waitBeforeTravel)
        co_yield NuvraEngine::WaitForSeconds::New(waitSeconds);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kBurrowSound));
    // Keeps the travel level: the enemy arrives at the height it dived from, whatever the node's
    // height.
    to.y = from.y;
    const float dist = std::sqrt(XZSqrDistance(from, to));
    if (dist <= kArrivedDistance)
    {
        Surface();
        co_return;
    }
    // The head start passes in place, then the travel takes the distance
    // at the speed, so the whole tunnel lasts its duration and the
    // surfacing bool rises the lead before its end.
    const float duration = TunnelDuration(dist);
    const float rate = currentTravelSpeed / dist;
    // The fraction reached surfaceLead seconds before the end. For 10 units at speed 5 with the
    // default times, rate is 0.5 and this is 0.5 * (2.15 - 0.35 - 0.15) = 0.825; t starts at
    // -0.075 and gets there after 1.8 s. If the tunnel is shorter than the lead, the bool rises on
    // the first step.
    const float surfaceFraction = rate * (duration - surfaceLead - headStart);
    float t = -headStart * rate;
    GameUtil::TurnTowards(own, to);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    bool nearRaised = false;
    bool surfacingRaised = false;
    while (true)
    {
        // Surface clears this flag, so a call to it from elsewhere stops the routine here before
        // it can move the enemy again.
        if (!underground)
            co_return;
        if (t >= 1.0f)
        {
            // The last step may fall short of the end by a step's travel.
            own->set_position(to);
            Surface();
            co_return;
        }
        // The clamp turns the negative t of the head start into 0, holding the enemy at its
        // starting point.
        own->set_position(Vector3::Lerp(from, to, std::clamp(t, 0.0f, 1.0f)));
        PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
        if (!nearRaised && Obj<PlayerCharacter>(player) && Obj<NuvraEngine::Transform>(player->get_BodyTransform()) &&
            XZSqrDistance(own->get_position(), player->get_BodyTransform()->get_position()) < nearPlayerSqrDistance)
        {
            // Latched: the bool stays up if the player moves off again, until Surface lowers it.
            nearRaised = true;
            Evasive::SetOwnerBool(owner, kNearPlayerBool, true);
        }
        if (!surfacingRaised && t > surfaceFraction)
        {
            surfacingRaised = true;
            Evasive::SetOwnerBool(owner, kSurfacingBool, true);
        }
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();
        // A step of 0.02 s at rate 0.5 adds 0.01. The owner's time factor stretches the head start
        // as well as the travel, so at 0.5 both take twice as long.
        t += NuvraEngine::Time::get_fixedDeltaTime() * (Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f) *
             rate;
    }
}

void EnemyBurrowBehaviour::Surface()
{
    underground = false;
    SetActiveIfAlive(burrowObject, false);
    SetBurrowMaterial(savedMaterial);
    Evasive::SetOwnerColliders(owner, true);
    if (useMarker)
        SetActiveIfAlive(undergroundMarker, false);
    if (Obj<EnemyCharacter>(owner))
    {
        owner->set_HitImmune(false);
        owner->ReleaseBehaviourLock();
        Evasive::SetOwnerBool(owner, kNearPlayerBool, false);
        Evasive::SetOwnerBool(owner, kSurfacingBool, false);
        owner->PlaySound(kSurfaceSound);
    }
    // Outside the owner test, so the behaviour finishes even when the owner is gone.
    state = kDone;
}
} // namespace Game

// Settings are registered public; values worked out while running are private and not serialized,
// though C++ sees them all as public.
VORPEX_BEGIN_CLASS(Game::EnemyBurrowBehaviour, "Game", "EnemyBurrowBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(randomTravelSpeed, kFieldPublic)
    VORPEX_FIELD(travelSpeed, kFieldPublic)
    VORPEX_FIELD(travelSpeedMin, kFieldPublic)
    VORPEX_FIELD(travelSpeedMax, kFieldPublic)
    VORPEX_FIELD(currentTravelSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(randomOvershoot, kFieldPublic)
    VORPEX_FIELD(overshoot, kFieldPublic)
    VORPEX_FIELD(overshootMin, kFieldPublic)
    VORPEX_FIELD(overshootMax, kFieldPublic)
    VORPEX_FIELD(currentOvershoot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(waitBeforeTravel, kFieldPublic)
    VORPEX_FIELD(waitSeconds, kFieldPublic)
    VORPEX_FIELD(sampleStep, kFieldPublic)
    VORPEX_FIELD(nearPlayerDistance, kFieldPublic)
    VORPEX_FIELD(useMarker, kFieldPublic)
    VORPEX_FIELD(digEffectPrefab, kFieldPublic)
    VORPEX_FIELD(undergroundMarker, kFieldPublic)
    VORPEX_FIELD(burrowObject, kFieldPublic)
    VORPEX_FIELD(debugDraw, kFieldPublic)
    VORPEX_FIELD(burrowMaterial, kFieldPublic)
    VORPEX_FIELD(savedMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(headStart, kFieldPublic)
    VORPEX_FIELD(surfaceLead, kFieldPublic)
    VORPEX_FIELD(nearPlayerSqrDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(underground, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tunnelEnd, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
VORPEX_END_CLASS()
