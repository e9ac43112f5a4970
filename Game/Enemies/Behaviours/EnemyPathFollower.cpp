// The path follower every moving behaviour shares: rate-limited requests
// on the object's seeker toward `targetTransform`, the completions the
// kit hands back at its fixed point, and the steering along the latest
// path with a look-ahead point. It also picks wander destinations round
// the player, marked by an empty object that becomes the path target.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/Seeker.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// What the marker object's name adds to its behaviour object's name.
constexpr const char* kMarkerSuffix = " Destination";
// The ring round the anchor a stunned enemy wanders to.
constexpr float kStunnedRingMin = 5.0f;
constexpr float kStunnedRingMax = 15.0f;

bool OwnerGone(EnemyCharacter* owner)
{
    return !Object::op_Implicit(owner) || owner->get_IsDead();
}

float XZSqr(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

std::string NameOf(NuvraEngine::GameObject* object)
{
    return Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
}
} // namespace

bool EnemyBehaviour::EnemyAIAllowed()
{
    // Without a flow controller or a state nothing has switched the AI off.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Object::op_Implicit(flow))
        return true;
    GameState* state = flow->get_CurrentState();
    return state == nullptr || !state->enemyAIOff;
}

void EnemyBehaviour::ListenForPaths()
{
    if (!Object::op_Implicit(seeker))
        return;
    System::Delegate* listener = Nuvra::Vorpex::NewDelegate(
        Waypath::OnPathDelegate::VorpexClass(), this, EnemyBehaviour::VorpexClass()->FindMethod("OnPathComplete", 1, 0));
    // Removing first keeps a second call from doubling every completion.
    System::Delegate* others = System::Delegate::Remove(seeker->pathCallback, listener);
    seeker->pathCallback = static_cast<Waypath::OnPathDelegate*>(System::Delegate::Combine(others, listener));
}

void EnemyBehaviour::TrySearchPath()
{
    if (!EnemyAIAllowed() || OwnerGone(owner))
        return;
    if (pathTuning == nullptr)
    {
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(
            ("Behaviour on " + NameOf(get_gameObject()) + " has no path tuning; it searches no path").c_str()));
        return;
    }
    const float now = NuvraEngine::Time::get_time();
    if (pathTuning->repathRate <= now - lastRepathTime && canSearchAgain)
        SearchPath();
    else
        StartCoroutine(Nuvra::Vorpex::NewString("RepathLater"));
}

Nuvra::Vorpex::ManagedEnumerator EnemyBehaviour::RepathLaterRoutine()
{
    if (!EnemyAIAllowed() || OwnerGone(owner) || repathScheduled || pathTuning == nullptr)
        co_return;
    repathScheduled = true;
    co_yield NuvraEngine::WaitForSeconds::New(pathTuning->repathRate - (NuvraEngine::Time::get_time() - lastRepathTime));
    repathScheduled = false;
    TrySearchPath();
}

void EnemyBehaviour::StartRepeatingPathSearch()
{
    StartCoroutine(Nuvra::Vorpex::NewString("RepeatTrySearchPath"));
}

Nuvra::Vorpex::ManagedEnumerator EnemyBehaviour::RepeatTrySearchPathRoutine()
{
    while (!OwnerGone(owner))
    {
        TrySearchPath();
        co_yield NuvraEngine::WaitForSeconds::New(pathTuning != nullptr ? pathTuning->repathRate : 0.0f);
        co_yield nullptr;
    }
}

void EnemyBehaviour::SearchPath()
{
    if (!Object::op_Implicit(targetTransform))
        UpdateTarget();
    if (!Object::op_Implicit(targetTransform))
    {
        state = 3;
        return;
    }
    if (!Object::op_Implicit(seeker) || !Object::op_Implicit(owner))
    {
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(
            ("Behaviour on " + NameOf(get_gameObject()) + " has no seeker or enemy; it searches no path").c_str()));
        return;
    }
    lastRepathTime = NuvraEngine::Time::get_time();
    Waypath::PointToPointPath* request =
        Waypath::PointToPointPath::Construct(GetFeetPosition(), targetTransform->get_position(), nullptr);
    const int32_t graphMask = owner->pathConstraint != nullptr ? owner->pathConstraint->graphMask : -1;
    Waypath::PointToPointPath* started = seeker->StartPath(request, nullptr, graphMask);
    // Without an active core the kit answers at once with an error and no
    // completion follows: waiting for one would keep the behaviour from
    // ever searching again.
    if (started == nullptr || started->error)
        return;
    canSearchAgain = false;
    waitingForPath = true;
}

void EnemyBehaviour::OnPathComplete(Waypath::PointToPointPath* completed)
{
    waitingForPath = false;
    path = completed;
    currentWaypoint = 0;
    targetReached = false;
    canSearchAgain = true;
    if (completed == nullptr || completed->points == nullptr || completed->points->GetCount() == 0)
    {
        TrySearchPath();
        return;
    }
    if (pathTuning == nullptr || !pathTuning->closestOnPathCheck || !Object::op_Implicit(owner))
        return;
    // Catch up along a fresh path to where the enemy stands now: the path
    // was planned from where it stood at the request.
    const Vector3 first = (*completed->points)[0];
    const Vector3 toFeet = GetFeetPosition() - first;
    const float distance = toFeet.get_magnitude();
    // A pick distance of 0 or less (an asset value) gives no step count.
    if (!(pathTuning->pickNextWaypointDistance > 0.0f))
        return;
    const float steps = distance / pathTuning->pickNextWaypointDistance;
    // A count no int holds is as meaningless as the infinite one.
    if (!(steps < 2147483520.0f))
        return;
    const Vector3 step = Vector3::Normalize(toFeet);
    Vector3 point = first;
    for (int32_t i = 0, count = static_cast<int32_t>(steps); i < count; ++i)
    {
        CalculateVelocity(point);
        point = point + step;
    }
}

Vector3 EnemyBehaviour::CalculateVelocity(Vector3 position)
{
    const Vector3 zero = Vector3::get_zero();
    if (path == nullptr || path->points == nullptr || path->points->GetCount() == 0)
    {
        if (!waitingForPath)
            OnTargetReached();
        return zero;
    }
    // Without its tuning or its enemy a behaviour has nothing to steer by.
    if (pathTuning == nullptr || !Object::op_Implicit(owner))
        return zero;
    // A single point is followed from where the enemy is; the path keeps
    // its own list.
    const System::Collections::Generic::List<Vector3>& stored = *path->points;
    const bool single = stored.GetCount() == 1;
    const int32_t count = single ? 2 : stored.GetCount();
    auto pointAt = [&](int32_t index) { return single ? (index == 0 ? position : stored[0]) : stored[index]; };

    currentWaypoint = std::max(std::min(currentWaypoint, count - 1), 1);
    const float pick = pathTuning->pickNextWaypointDistance;
    while (currentWaypoint < count - 1 && XZSqr(position, pointAt(currentWaypoint)) < pick * pick)
        ++currentWaypoint;

    targetPoint = CalculateTargetPoint(position, pointAt(currentWaypoint - 1), pointAt(currentWaypoint));
    Vector3 toTarget = targetPoint - position;
    toTarget.y = 0.0f;
    const float length = toTarget.get_magnitude();
    // Standing on the look-ahead point leaves no direction: the last one
    // would be better than a division by zero turning the enemy to NaN.
    targetDirection = length > 0.0f ? toTarget / length : zero;
    // A slowdown distance of 0 or less (an asset value) means no slowdown.
    const float slowdown = pathTuning->slowdownDistance > 0.0f
                               ? NuvraEngine::Mathf::Clamp(length / pathTuning->slowdownDistance, 0.0f, 1.0f)
                               : 1.0f;

    if (currentWaypoint == count - 1 && length <= pathTuning->endReachedDistance)
    {
        if (!targetReached)
        {
            targetReached = true;
            OnTargetReached();
        }
        return zero;
    }

    const float speed = slowdown * owner->movement->get_Speed() * pathTuning->speed;
    if (pathTuning->moveWithoutFacing)
        return targetDirection * speed;
    const Vector3 forward = ownTransform->get_forward();
    const float facing = std::max(Vector3::Dot(forward, toTarget.get_normalized()), minMoveScale);
    return forward * speed * facing;
}

Vector3 EnemyBehaviour::WalkPathStep(bool faceTarget)
{
    const Vector3 velocity = CalculateVelocity(GetFeetPosition());
    if (!holdMovement && movement != nullptr)
    {
        if (faceTarget)
            TurnTowardTarget(Vector3::get_zero());
        else
            TurnTowards(ownTransform, targetDirection, movement->turnSpeed, kMinTurnLength);
    }
    owner->desiredVelocity = velocity;
    return velocity;
}

Vector3 EnemyBehaviour::CalculateTargetPoint(Vector3 p, Vector3 a, Vector3 b)
{
    a.y = p.y;
    b.y = p.y;
    const float segment = (a - b).get_magnitude();
    if (segment == 0.0f)
        return a;
    const float along = NuvraEngine::Mathf::Clamp01(Waypath::WaypathMath::ClosestPointFactor(a, b, p));
    const Vector3 onLine = a + (b - a) * along;
    const float lookAhead = pathTuning != nullptr ? pathTuning->forwardLook : 0.0f;
    const float look = NuvraEngine::Mathf::Clamp(lookAhead - (onLine - p).get_magnitude(), 0.0f, lookAhead);
    return a + (b - a) * NuvraEngine::Mathf::Clamp(along + look / segment, 0.0f, 1.0f);
}

void EnemyBehaviour::OnTargetReached()
{
    if (!Object::op_Implicit(owner) || !owner->get_StunnedByEffect())
        return;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Object::op_Implicit(registry))
        return;
    const Vector3 here = get_transform()->get_position();
    PickDestinationNear(registry->GetTargetNear(here.x, here.y, here.z),
                        NuvraEngine::Vector2(kStunnedRingMin, kStunnedRingMax));
}

NuvraEngine::GameObject* EnemyBehaviour::NewDestinationMarker()
{
    const std::string name = NameOf(get_gameObject()) + kMarkerSuffix;
    NuvraEngine::GameObject* marker = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name.c_str()));
    marker->get_transform()->set_parent(get_transform()->get_parent());
    return marker;
}

NuvraEngine::GameObject* EnemyBehaviour::PickDestinationNear(NuvraEngine::GameObject* anchor, NuvraEngine::Vector2 range)
{
    if (!Object::op_Implicit(anchor) || OwnerGone(owner))
        return destinationMarker;
    targetReached = false;
    if (!Object::op_Implicit(destinationMarker))
    {
        destinationMarker = NewDestinationMarker();
        destinationMarker->get_transform()->set_position(anchor->get_transform()->get_position());
    }
    const Vector3 around = anchor->get_transform()->get_position();
    const NuvraEngine::Vector2 offset = RandomRingOffset(range);
    const Vector3 candidate(around.x + offset.x, around.y, around.z + offset.y);
    // Off the graph or on a blocked node the enemy marks where it stands,
    // arrives at once and picks again.
    Vector3 destination = get_transform()->get_position();
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (NuvraEngine::Obj<Waypath::WaypathCore>(core))
    {
        const Waypath::NNInfo nearest = core->GetNearest(candidate, owner->pathConstraint);
        if (nearest.node != nullptr && nearest.node->walkable)
            destination = nearest.node->position.ToVector3();
    }
    destinationMarker->get_transform()->set_position(destination);
    targetTransform = destinationMarker->get_transform();
    TrySearchPath();
    return destinationMarker;
}
} // namespace Game
