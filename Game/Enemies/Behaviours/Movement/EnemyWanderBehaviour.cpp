/*
 * Draws random points round a centre, snaps each to the path graph and sends the enemy to the
 * first one that passes the checks. Begin clears the flags and makes the first draw;
 * UpdateBehaviour then walks or, with no destination yet, draws again. The chosen node is carried
 * by the one marker made in Awake, so Awake must have run before a draw.
 */
#include "Game/Enemies/Behaviours/Movement/EnemyWanderBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Destinations are swept at this height above the ground.
constexpr float kSweepHeight = 1.0f;
} // namespace

void EnemyWanderBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    // With both ends of the range left at zero, every candidate would fall on the centre itself.
    minRange = 1.0f;
    maxRange = 5.0f;
}

System::String* EnemyWanderBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

// Read afresh at each draw, so the range is measured from where the enemy stands now and the
// wander can drift.
Vector3 EnemyWanderBehaviour::GetWanderCenter()
{
    return get_transform()->get_position();
}

void EnemyWanderBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    destinationMarker = NewDestinationMarker();
}

void EnemyWanderBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    // Left set from the last arrival, this flag would make every update of the new run answer
    // done.
    targetReached = false;
    hasDestination = false;
    UpdateTarget();
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kMoveSound);
}

void EnemyWanderBehaviour::End(bool fromSelection)
{
    // As the fallback the owner runs it without a beginning while nothing
    // can start; such a run answers done on every tick. Telling the
    // conditions of every such end would restart a timer condition each
    // tick, and the wander could never begin again: only a run that began
    // counts as ended for them.
    EnemyBehaviour::End(fromSelection && running);
    if (Obj<EnemyCharacter>(owner))
        owner->StopSound(kMoveSound);
}

int32_t EnemyWanderBehaviour::UpdateBehaviour()
{
    if (targetReached)
        return kDone;
    // An update that draws a point does not walk; the first step comes with the next one.
    if (hasDestination)
        WalkPathStep(false);
    else
        UpdateTarget();
    return kRunning;
}

void EnemyWanderBehaviour::UpdateTarget()
{
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!Obj<EnemyCharacter>(owner) || !Obj<Waypath::WaypathCore>(core))
        return;
    const Vector3 centre = GetWanderCenter();
    // Only x and z come from the centre: one at (4, 3, 7) is swept from (4, 1, 7).
    const Vector3 from(centre.x, kSweepHeight, centre.z);
    // Layer5 blocks the sweep only for enemies on graph 0; on any other graph it is ignored.
    const bool lowWallsCount = owner->movement->graphIndex == 0;
    const int32_t mask =
        lowWallsCount ? SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer6(), GameUtil::get_Layer5()})
                      : SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer6()});
    for (int32_t attempt = 0; attempt < kTries; ++attempt)
    {
        const float yaw = NuvraEngine::Random::Range(0.0f, 360.0f);
        const float distance = NuvraEngine::Random::Range(minRange, maxRange);
        const Vector3 candidate =
            from + NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::get_forward() * distance;
        // The nearest node replaces the drawn point, so the final distance can lie outside
        // minRange to maxRange.
        const Waypath::NNInfo nearest = core->GetNearest(candidate, owner->pathConstraint);
        if (nearest.node == nullptr || !nearest.node->walkable)
            continue;
        const Vector3 node = nearest.node->position.ToVector3();
        if (IsSphereCastBlocked(mask, from, node, owner->get_BodyRadius(), (node - from).get_magnitude()))
            continue;
        hasDestination = true;
        // The marker is moved before it becomes the target and the path is searched, so both work
        // with the new spot.
        destinationMarker->get_transform()->set_position(node);
        SetTargetObject(destinationMarker);
        TrySearchPath();
        return;
    }
}

void EnemyWanderBehaviour::OnTargetReached()
{
    hasDestination = false;
    state = kDone;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyWanderBehaviour, "Game", "EnemyWanderBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(minRange, kFieldPublic)
VORPEX_FIELD(maxRange, kFieldPublic)
VORPEX_FIELD(hasDestination, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(GetWanderCenter)
VORPEX_END_CLASS()
