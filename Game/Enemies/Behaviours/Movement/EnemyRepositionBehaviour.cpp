/*
 * Moves the enemy to random points around its target, or around its starting place when aroundHome
 * is set. PickPoint looks for a reachable point in a cone seen from the centre, puts a marker
 * there and starts a path search; updates then walk until the point is reached or expires, and a
 * new one is picked. Failed picks widen the cone and use up a budget, and spending that budget
 * ends the behaviour. It also sets beyondTarget, which outlives Begin and sends the next picks to
 * the far side of the centre.
 */
#include "Game/Enemies/Behaviours/Movement/EnemyRepositionBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Centres and directions are taken at this height.
constexpr float kPickHeight = 1.0f;

// Putting both ends at one height keeps the direction between them level, so height differences do
// not shorten the distance picked along it.
Vector3 AtPickHeight(Vector3 point)
{
    return Vector3(point.x, kPickHeight, point.z);
}
} // namespace

void EnemyRepositionBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    distance = Nuvra::Vorpex::New<DistanceRange>();
    distance->min = 0.5f;
    distance->max = 2.0f;
    attempts = 4;
    maxPicks = 999;
    checkClearance = true;
    initialSpread = 45.0f;
    spreadStep = 15.0f;
    repickInterval = 1.0f;
}

System::String* EnemyRepositionBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyRepositionBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    // One marker is made per behaviour and moved for each pick, giving the path search an object
    // to aim at.
    destinationMarker = NewDestinationMarker();
}

void EnemyRepositionBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kMoveSound);
    ResetPicks();
    // Must be stored before PickPoint, which reads it when aroundHome is set.
    home = get_transform()->get_position();
    PickPoint();
}

void EnemyRepositionBehaviour::End(bool fromSelection)
{
    // The side-step is otherwise updated only while walking to a point, so the animator's bool
    // would stay on after the end.
    SetSideStep(false);
    EnemyBehaviour::End(fromSelection);
}

// hasPoint is not touched here; PickPoint clears it before it searches.
void EnemyRepositionBehaviour::ResetPicks()
{
    targetReached = false;
    spread = initialSpread;
    pickCount = 0;
}

bool EnemyRepositionBehaviour::IsPointExpired()
{
    // An interval of zero or less means points never expire. With an interval of 1, a point picked
    // at time 12 expires once the time is past 13.
    return repickInterval > 0.0f && pickTime + repickInterval < NuvraEngine::Time::get_time();
}

int32_t EnemyRepositionBehaviour::UpdateBehaviour()
{
    if (!get_CanMove())
        return kDone;
    if (IsPickBudgetSpent())
    {
        beyondTarget = true;
        return kDone;
    }
    if (get_HasPoint())
    {
        if (!IsPointExpired())
        {
            // A point being walked to ends the far-side preference left by a spent budget.
            beyondTarget = false;
            MoveStep();
            UpdateSideStep();
            return kRunning;
        }
        ResetPicks();
    }
    // Reached with no point or an expired one. After a failed pick the widened cone is kept, so
    // each further update searches more broadly.
    PickPoint();
    return kRunning;
}

// Arrival renews the budget and the cone, then picks at once, so the enemy does not wait for the
// next update.
void EnemyRepositionBehaviour::OnTargetReached()
{
    EnemyBehaviour::OnTargetReached();
    ResetPicks();
    PickPoint();
}

void EnemyRepositionBehaviour::PickPoint()
{
    const Vector3 here = AtPickHeight(get_transform()->get_position());
    const Vector3 centre = AtPickHeight(aroundHome ? home : GetTargetPosition());
    // The direction leads from the centre toward the enemy, so points fall on its own side;
    // beyondTarget reverses it.
    const Vector3 direction = Vector3::Normalize(beyondTarget ? centre - here : here - centre);
    hasPoint = false;
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (attempts < 1 || !Obj<Waypath::WaypathCore>(core) || !Obj<EnemyCharacter>(owner))
    {
        // Counted even though nothing was searched, so a missing graph cannot keep the behaviour
        // picking forever.
        ++pickCount;
        return;
    }
    const int32_t walls = SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer6()});
    for (int32_t attempt = 0; attempt < attempts; ++attempt)
    {
        // The cone is split evenly about the direction: 45 gives up to 22.5 degrees either way,
        // and after two rejected tries 75 gives 37.5.
        const float angle = NuvraEngine::Random::Range(-spread / 2.0f, spread / 2.0f);
        const Vector3 turned = NuvraEngine::Quaternion::Euler(0.0f, angle, 0.0f) * direction;
        // The distance is measured from the centre, not from the enemy. Snapping to a node
        // afterwards can move the point outside the range.
        const Vector3 candidate = centre + turned * NuvraEngine::Random::Range(distance->min, distance->max);
        const Waypath::NNInfo nearest = core->GetNearest(candidate, owner->pathConstraint);
        // Off the graph the try is lost without widening the cone.
        if (nearest.node == nullptr)
            continue;
        const Vector3 point = nearest.node->position.ToVector3();
        // The sweep runs from the centre to the point, so it asks whether walls part those two,
        // not whether the enemy's own way is clear.
        const bool clear =
            !checkClearance || !IsSphereCastBlocked(walls, centre, point, kClearanceRadius,
                                                    (point - centre).get_magnitude() + kClearanceOvershoot);
        if (!nearest.node->walkable || !clear)
        {
            spread += spreadStep;
            continue;
        }
        hasPoint = true;
        // The marker is moved before it becomes the target and the path is searched, or the search
        // would head for the previous point.
        destinationMarker->get_transform()->set_position(point);
        SetTargetObject(destinationMarker);
        TrySearchPath();
        pickTime = NuvraEngine::Time::get_time();
        break;
    }
    // Counts once per call however many tries it took, whether or not a point was found.
    ++pickCount;
}

// Sets the velocity the owner should take and leaves the transform's position alone. While
// holdMovement is set the turning stops, but the velocity is still computed.
Vector3 EnemyRepositionBehaviour::MoveStep()
{
    if (!holdMovement && movement != nullptr)
    {
        if (pathTuning != nullptr && pathTuning->moveWithoutFacing)
            TurnTowardTarget(Vector3::get_zero());
        else
            TurnTowards(ownTransform, targetDirection, movement->turnSpeed, kMinTurnLength);
    }
    const Vector3 velocity = CalculateVelocity(GetFeetPosition());
    owner->desiredVelocity = velocity;
    return velocity;
}

void EnemyRepositionBehaviour::UpdateSideStep()
{
    if (!sideStepAnimation || pathTuning == nullptr || !pathTuning->moveWithoutFacing)
        return;
    // The angle has no sign, so steps to the left and to the right are treated alike.
    const float angle = Vector3::Angle(ownTransform->get_forward(), targetDirection);
    // The two tests differ at the edges, so an angle resting on one keeps
    // the bool where it is instead of flickering.
    if (sideStepOn)
    {
        if (angle < kSideStepLow || angle > kSideStepHigh)
            SetSideStep(false);
    }
    else if (angle >= kSideStepLow && angle < kSideStepHigh)
        SetSideStep(true);
}

void EnemyRepositionBehaviour::SetSideStep(bool on)
{
    // Unchanged values stop here, so the animator is only called on a switch.
    if (!sideStepAnimation || on == sideStepOn)
        return;
    if (Obj<EnemyCharacter>(owner))
    {
        NuvraEngine::Animator* animator = owner->get_Animator();
        if (Obj<NuvraEngine::Animator>(animator))
            animator->SetBool(Nuvra::Vorpex::NewString(kSideStepParameter), on);
    }
    sideStepOn = on;
}
} // namespace Game

// DistanceRange is registered as a serializable class of its own because the behaviour holds it as
// a public field.
VORPEX_BEGIN_CLASS(Game::DistanceRange, "Game", "DistanceRange", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_FIELD(min, kFieldPublic)
VORPEX_FIELD(max, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyRepositionBehaviour, "Game", "EnemyRepositionBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(distance, kFieldPublic)
VORPEX_FIELD(attempts, kFieldPublic)
VORPEX_FIELD(maxPicks, kFieldPublic)
VORPEX_FIELD(checkClearance, kFieldPublic)
VORPEX_FIELD(initialSpread, kFieldPublic)
VORPEX_FIELD(spreadStep, kFieldPublic)
VORPEX_FIELD(aroundHome, kFieldPublic)
VORPEX_FIELD(repickInterval, kFieldPublic)
VORPEX_FIELD(home, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(beyondTarget, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(hasPoint, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(spread, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(pickCount, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(pickTime, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(sideStepAnimation, kFieldPublic)
VORPEX_FIELD(sideStepOn, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(ResetPicks)
VORPEX_METHOD(MoveStep)
VORPEX_METHOD(get_CanMove)
VORPEX_METHOD(IsPickBudgetSpent)
VORPEX_METHOD(get_HasPoint)
VORPEX_METHOD(IsPointExpired)
VORPEX_END_CLASS()
