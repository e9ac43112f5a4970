/*
 * Drops a strike on a spot fixed when the clip's event fires, not on wherever the target stands
 * once the strike falls. StrikeNow stores that spot in strikePoint, and the marker and the strike
 * coroutine both read it from there, so strike and marker coincide as long as one StrikeNow is
 * pending at a time. The spawned strike reports back through its relays to OnStrikeContact, which
 * passes the hit to the current target. Arm works apart from this chain, and MarkDone is what ends
 * the behaviour.
 */
#include "Game/Enemies/Behaviours/Strikes/EnemyTargetedStrikeBehaviour.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Strikes/ContactMessageRelay.h"
#include "Game/Enemies/Behaviours/Strikes/StrikeGraph.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// The predicted point is walked back toward the player in these steps
// until one lands near a walkable node.
constexpr float kFallbackFactors[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
// Nearest-node queries are made at this height.
constexpr float kProbeHeight = 1.0f;
} // namespace

System::String* EnemyTargetedStrikeBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

// Reports running on every call, whatever the strike is doing; the end comes from MarkDone writing
// the state.
int32_t EnemyTargetedStrikeBehaviour::UpdateBehaviour()
{
    if (!holdMovement)
        TurnTowardTarget(Vector3(0.0f, 0.0f, 0.0f));
    return kRunning;
}

// Accepts any target that still exists. Distance and facing play no part, because the hit is
// decided by the strike's contact.
bool EnemyTargetedStrikeBehaviour::CanHitTarget(Transform* targetTransform)
{
    return NuvraEngine::Object::op_Implicit(targetTransform);
}

void EnemyTargetedStrikeBehaviour::StrikeNow()
{
    // The point must be set first: the marker and the coroutine take no position of their own but
    // read strikePoint.
    strikePoint = ComputeStrikePoint();
    ShowTelegraph();
    // Without a warning there is nothing to wait for, so the delay becomes 0 and strikeDelay is
    // ignored.
    StartCoroutine(StrikeRoutine(telegraph ? strikeDelay : 0.0f));
}

// Falls back in steps: the enemy's own position without a registry or anchor, the anchor's
// position when leading is off or the anchor is not the player, and a walkable node near the led
// point otherwise.
Vector3 EnemyTargetedStrikeBehaviour::ComputeStrikePoint()
{
    const Vector3 own = get_transform()->get_position();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return own;
    GameObject* anchor = registry->GetTargetNear(own.x, own.y, own.z);
    if (!Obj<GameObject>(anchor))
        return own;
    const Vector3 anchorPosition = anchor->get_transform()->get_position();
    PlayerCharacter* player = registry->GetPlayer();
    if (!leadTarget || !Obj<PlayerCharacter>(player) || anchor != player->get_gameObject() ||
        !Obj<Transform>(player->get_BodyTransform()))
        return anchorPosition;

    const Vector3 body = player->get_BodyTransform()->get_position();
    // A living decoy takes the lead away: the point is the player's own.
    const Vector3 predicted =
        Obj<GameObject>(registry->GetDecoyTarget()) ? body : PredictPlayerPositionLinear(player, leadGain);
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!Obj<Waypath::WaypathCore>(core))
        return anchorPosition;
    Waypath::NearestNodeConstraint* constraint = Waypath::NearestNodeConstraint::New();
    constraint->graphMask = StrikeGraphMask();
    // Both ends get the same height, so the player's jumping or falling does not affect the
    // search. With the prediction at x = 8 and the body at x = 4, the loop tries x = 8, 7, 6, 5
    // and 4, and the first walkable hit wins, so as much of the lead as possible is kept.
    const Vector3 from(predicted.x, kProbeHeight, predicted.z);
    const Vector3 to(body.x, kProbeHeight, body.z);
    for (const float factor : kFallbackFactors)
    {
        const Waypath::NNInfo nearest = core->GetNearest(Vector3::Lerp(from, to, factor), constraint);
        if (nearest.node == nullptr || !nearest.node->walkable)
            continue;
        const Vector3 node = nearest.node->position.ToVector3();
        // The result is the node's own spot, not the probed one, laid at height 0; the fallback
        // returns keep the height of the object they come from.
        const Vector3 result(node.x, 0.0f, node.z);
        // A side effect to keep in mind: a snapped point also turns the enemy toward it, while the
        // fallback returns leave its facing alone.
        FaceDirection(result - own);
        return result;
    }
    return anchorPosition;
}

void EnemyTargetedStrikeBehaviour::ShowTelegraph()
{
    if (!telegraph)
        return;
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kTelegraphSound);
    // The marker is not remembered, so nothing in this class moves or removes it later.
    if (Obj<GameObject>(telegraphPrefab))
        NuvraEngine::Object::Instantiate(telegraphPrefab, strikePoint, NuvraEngine::Quaternion::get_identity());
}

Nuvra::Vorpex::ManagedEnumerator EnemyTargetedStrikeBehaviour::StrikeRoutine(float delay)
{
    float waited = 0.0f;
    // Time is added after each yield, so only frames really waited count. With a delay of 0.6 and
    // frames of 0.25 s the sum goes 0.25, 0.5, 0.75, and the strike falls on the third frame.
    while (waited < delay)
    {
        co_yield nullptr;
        // The enemy may have been destroyed during the wait, so this must come before any further
        // use of its fields.
        if (!Obj<EnemyTargetedStrikeBehaviour>(this))
            co_return;
        waited += NuvraEngine::Time::get_deltaTime();
    }
    if (!Obj<GameObject>(strikePrefab))
        co_return;
    strikeInstance = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(strikePrefab, strikePoint, NuvraEngine::Quaternion::get_identity()));
    if (!Obj<GameObject>(strikeInstance))
        co_return;
    // Each relay is pointed at this enemy's object; without that link OnStrikeContact would not
    // hear of the strike's contacts.
    System::ArrayOf<ContactMessageRelay*>* relays = strikeInstance->GetComponents<ContactMessageRelay>();
    for (int32_t at = 0; relays != nullptr && at < relays->GetLength(); ++at)
        (*relays)[at]->set_Receiver(get_gameObject());
}

void EnemyTargetedStrikeBehaviour::Arm()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
    // A missing registry, player or slot table counts as not locked. Only a table with
    // actionLocked set stops both the armed object and the marking.
    UpgradeSlotTable* slots = Obj<PlayerCharacter>(player) ? player->get_UpgradeSlots() : nullptr;
    if (slots != nullptr && slots->actionLocked)
        return;
    if (Obj<GameObject>(armedObject))
        armedObject->SetActive(true);
    if (Obj<EnemyCharacter>(owner))
        owner->MarkAsTarget();
}

void EnemyTargetedStrikeBehaviour::MarkDone()
{
    state = kDone;
}

// The target is looked up at the moment of contact, so a target changed since StrikeNow is the one
// that takes the hit.
void EnemyTargetedStrikeBehaviour::OnStrikeContact()
{
    if (Obj<EnemyCharacter>(owner))
        OnHitEvent(GetTargetObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyTargetedStrikeBehaviour, "Game", "EnemyTargetedStrikeBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(armedObject, kFieldPublic)
    VORPEX_FIELD(telegraph, kFieldPublic)
    VORPEX_FIELD(strikeDelay, kFieldPublic)
    VORPEX_FIELD(telegraphPrefab, kFieldPublic)
    VORPEX_FIELD(strikePrefab, kFieldPublic)
    VORPEX_FIELD(leadTarget, kFieldPublic)
    VORPEX_FIELD(leadGain, kFieldPublic)
    VORPEX_FIELD(strikeInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(strikePoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(StrikeNow)
    VORPEX_METHOD(Arm)
    VORPEX_METHOD(MarkDone)
    VORPEX_METHOD(OnStrikeContact)
VORPEX_END_CLASS()
