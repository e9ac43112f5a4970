/*
 * Drops one or two strike objects at a predicted ground point, all within a single call. Begin
 * runs Cast, which predicts the point, checks the ground, spawns the strikes and ends the
 * behaviour before Begin returns. The strikes then live on their own: a coroutine on the zone arms
 * them, a timed Destroy removes them, and the owner's destroyOnDeath list keeps hold of them.
 * casting is true only while Cast runs, so a later UpdateBehaviour reports done.
 */
#include "Game/Enemies/Behaviours/Strikes/EnemyGroundStrikeBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Strikes/StrikeGraph.h"
#include "Game/Enemies/Behaviours/Strikes/StrikeZone.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// The ground probe starts this high above the point and reaches this far down.
constexpr float kProbeLift = 5.0f;
// For a point at height 2 the probe starts at 7 and sweeps down to -3, so ground up to 5 above or
// below the point is found.
constexpr float kProbeLength = 10.0f;
} // namespace

System::String* EnemyGroundStrikeBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyGroundStrikeBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    casting = false;
}

void EnemyGroundStrikeBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    Cast();
}

// Cast comes through here on valid and invalid ground alike, so the owner's behaviour lock is
// released even when no strike was placed.
void EnemyGroundStrikeBehaviour::End(bool fromSelection)
{
    casting = false;
    if (Obj<EnemyCharacter>(owner))
        owner->ReleaseBehaviourLock();
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemyGroundStrikeBehaviour::UpdateBehaviour()
{
    return casting ? kBusy : kDone;
}

// Touches the state only; clearing casting and releasing the lock are left to End.
void EnemyGroundStrikeBehaviour::MarkDone()
{
    state = kDone;
}

void EnemyGroundStrikeBehaviour::Cast()
{
    casting = true;
    strikePoint = PredictStrikePoint();
    if (IsValidGround(strikePoint))
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        GameObject* playerObject = Obj<EntityRegistry>(registry) ? registry->GetPlayerObject() : nullptr;
        // Without a player the strike point stands in, which makes facing zero and the distance
        // for a second strike zero.
        const Vector3 playerPosition =
            Obj<GameObject>(playerObject) ? playerObject->get_transform()->get_position() : strikePoint;
        // Points from the player to the strike. Both strikes share it, so they face the same way.
        const Vector3 facing = strikePoint - playerPosition;
        // A strike that failed to spawn arrives as null and is not listed.
        auto keep = [this](GameObject* strike)
        {
            if (Obj<GameObject>(strike) && Obj<EnemyCharacter>(owner) && owner->destroyOnDeath != nullptr)
                owner->destroyOnDeath->Add(strike);
        };
        keep(SpawnStrike(delayedArming, strikePoint, facing));
        if (alsoStrikePlayer && (strikePoint - playerPosition).get_sqrMagnitude() > kSecondStrikeSqrDistance)
            keep(SpawnStrike(delayedArming, playerPosition, facing));
    }
    End(true);
}

// The player is led by predicted movement, any other target by its facing. With no target the
// strike lands on the enemy itself.
Vector3 EnemyGroundStrikeBehaviour::PredictStrikePoint()
{
    GameObject* aimed = GetTargetObject();
    if (!Obj<GameObject>(aimed))
        return get_transform()->get_position();
    Transform* aimedTransform = aimed->get_transform();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
    // The forward vector has length one, so here leadTime works as a distance: 1.5 puts the point
    // 1.5 units ahead of the target.
    if (!Obj<PlayerCharacter>(player) || aimedTransform != player->get_BodyTransform())
        return aimedTransform->get_position() + aimedTransform->get_forward() * leadTime;

    const Vector3 predicted = PredictPlayerPositionLinear(player, leadTime);
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    // Without a graph or a near node the prediction is dropped and the target's current position
    // is used.
    if (!Obj<Waypath::WaypathCore>(core))
        return aimedTransform->get_position();
    Waypath::NearestNodeConstraint* constraint = Waypath::NearestNodeConstraint::New();
    constraint->graphMask = StrikeGraphMask();
    const Waypath::NNInfo nearest = core->GetNearest(predicted, constraint);
    if (nearest.node == nullptr)
        return aimedTransform->get_position();
    const Vector3 node = nearest.node->position.ToVector3();
    // Only x and z move onto the node; the predicted height is kept for the ground probe.
    if (XZSqrDistance(predicted, node) > kNodeSnapSqrDistance)
        return Vector3(node.x, predicted.y, node.z);
    return predicted;
}

// The collider the sweep hits must carry the ground tag, so an untagged object on either probed
// layer that lies above the ground rejects the point.
bool EnemyGroundStrikeBehaviour::IsValidGround(Vector3 point)
{
    if (!requireGround)
        return true;
    NuvraEngine::RaycastHit hit{};
    const int32_t mask = SumLayerBits({GameUtil::get_Layer9(), GameUtil::get_Layer7()});
    if (!NuvraEngine::Physics::SphereCast(point + Vector3(0.0f, kProbeLift, 0.0f), groundProbeRadius,
                                          Vector3(0.0f, -1.0f, 0.0f), hit, kProbeLength, mask))
        return false;
    NuvraEngine::Collider* collider = hit.get_collider();
    return Obj<NuvraEngine::Collider>(collider) &&
           collider->CompareTag(Nuvra::Vorpex::NewString(Names::kGroundTag));
}

GameObject* EnemyGroundStrikeBehaviour::SpawnStrike(bool delayed, Vector3 position, Vector3 direction)
{
    if (Obj<EnemyCharacter>(owner))
    {
        owner->destroyListOnDeath = destroyStrikesOnDeath;
        owner->PlaySound(kStrikeSound);
    }
    if (!Obj<GameObject>(strikePrefab))
        return nullptr;
    GameObject* aimed = GetTargetObject();
    // This rotation lasts only when direction is zero; otherwise set_forward replaces it.
    const NuvraEngine::Quaternion rotation = Obj<GameObject>(aimed) ? aimed->get_transform()->get_rotation()
                                                                     : NuvraEngine::Quaternion::get_identity();
    auto* instance = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(strikePrefab, position, rotation));
    if (!Obj<GameObject>(instance))
        return nullptr;
    // A strike on the player's own spot has no direction to face.
    if (direction.get_sqrMagnitude() > 0.0f)
        instance->get_transform()->set_forward(direction);
    StrikeZone* zone = instance->GetComponent<StrikeZone>();
    if (Obj<StrikeZone>(zone))
    {
        zone->SetArmed(!delayed);
        // Started on the zone rather than on this behaviour, so the wait belongs to the strike and
        // goes on after the behaviour has ended.
        if (delayed)
            zone->StartCoroutine(ArmAfter(zone, armDelay));
    }
    // The arming delay is added so that it does not eat into the armed time: a lifetime of 3 with
    // a delay of 1 destroys the strike after 4 seconds, armed for the last 3.
    NuvraEngine::Object::Destroy(instance, strikeLifetime + (delayedArming ? armDelay : 0.0f));
    return instance;
}

// Works on its arguments alone and reads no member of the behaviour, which may be gone before the
// zone arms. Keep it that way when changing it. The wait ignores the owner's time factor.
Nuvra::Vorpex::ManagedEnumerator EnemyGroundStrikeBehaviour::ArmAfter(StrikeZone* zone, float seconds)
{
    float waited = 0.0f;
    while (waited < seconds)
    {
        co_yield nullptr;
        if (!Obj<StrikeZone>(zone))
            co_return;
        waited += NuvraEngine::Time::get_deltaTime();
    }
    if (Obj<StrikeZone>(zone))
        zone->SetArmed(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyGroundStrikeBehaviour, "Game", "EnemyGroundStrikeBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(destroyStrikesOnDeath, kFieldPublic)
    VORPEX_FIELD(requireGround, kFieldPublic)
    VORPEX_FIELD(strikePrefab, kFieldPublic)
    VORPEX_FIELD(strikeLifetime, kFieldPublic)
    VORPEX_FIELD(delayedArming, kFieldPublic)
    VORPEX_FIELD(armDelay, kFieldPublic)
    VORPEX_FIELD(groundProbeRadius, kFieldPublic)
    VORPEX_FIELD(leadTime, kFieldPublic)
    VORPEX_FIELD(alsoStrikePlayer, kFieldPublic)
    VORPEX_FIELD(casting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(strikePoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(MarkDone)
VORPEX_END_CLASS()
