/*
 * Advances the physics scene by one fixed step and turns its results into transforms and script
 * messages. During the simulation the kit calls the contact reporter, which only queues trigger
 * events, collision records and broken joints; once the step is over, FixedStepPhysics writes the
 * poses back and then drains the queues. Trigger pairs live in two maps of the manager, where they
 * are first marked as removed and erased only after the messages have gone out. Between steps
 * InterpolateRigidbodies shows bodies at smoothed poses, and RestoreSimulatedPoses puts the
 * simulated ones back. The loop hooks at the end tie these functions to the player loop.
 */
#include "Runtime/Physics/PhysicsStep.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKitServices.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Bits tested in a game object's GetSupportedMessages mask. This one decides which of the two pair
// maps a new trigger pair goes into, the next whether a body's velocity is sent after a step.
constexpr uint32_t kHandlesOnTriggerStay = 0x200;
constexpr uint32_t kHandlesVelocityChange = 0x20;

// The one reporter, which carries results from the kit's callbacks to the dispatch functions. Each
// dispatch function empties its own queue, so a step starts with none left over from the step
// before.
PhysicsContactReporter s_Reporter;
// True only while InterpolateRigidbodies is writing, so that code reacting to a transform change
// can ask whether the new pose is for display only.
bool s_Interpolating = false;

Rigidbody* BodyOfActor(const PhysicsKit::RigidActor* actor)
{
    // The user data is read as a Rigidbody only for dynamic actors. For other actor types the cast
    // would assume something that is not established, so they count as having no body.
    if (actor == nullptr || actor->getType() != PhysicsKit::ActorType::RigidDynamic)
        return nullptr;
    return static_cast<Rigidbody*>(actor->userData);
}

Vector3f VelocityOfActor(const PhysicsKit::RigidActor* actor)
{
    // An actor that is missing or not dynamic counts as standing still, so a contact with the
    // ground gets the moving body's velocity as its relative velocity.
    if (actor == nullptr || actor->getType() != PhysicsKit::ActorType::RigidDynamic)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return FromKit(static_cast<const PhysicsKit::RigidDynamic*>(actor)->getLinearVelocity());
}

// Marks the key removed in the map (when present and unmarked); true when it was.
bool MarkRemovedIn(TriggerPairMap& map, dynamic_array<TriggerPairKey>& removals, const TriggerPairKey& key,
                   TriggerPairValue* found)
{
    // Marking instead of erasing lets this run while the kit reports or while messages go out,
    // without pulling an entry from under a loop over the map. EraseRemoved does the erasing
    // later. A key that is already marked returns false, and is not queued twice.
    auto it = map.find(key);
    if (it == map.end() || it->second.m_Removed)
        return false;
    // Copied before the mark is set, so the caller gets the value with m_Removed still false.
    if (found != nullptr)
        *found = it->second;
    it->second.m_Removed = true;
    removals.push_back(key);
    return true;
}

// The game object that stands for a collider's body: the attached body's,
// or the collider's own when it has none.
GameObject* BodyOrOwnGameObject(const Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? body->GetGameObjectPtr() : collider.GetGameObjectPtr();
}

void Send(GameObject* target, const MessageIdentifier& message, Collider& argument)
{
    if (target != nullptr)
        target->SendMessageAny(message, MessageData::FromObject(&argument, ClassIDs::Collider));
}

// Tells both sides of a trigger pair, giving each the collider of the opposite side. The trigger's
// own object and the other side's body object are told unconditionally. The trigger's body object
// is told too when it is a different object, and the other collider's own object only if that
// collider is a trigger as well. With a trigger on a child of body A and a plain collider on a
// child of body B, three objects hear of it: the trigger's child, B and A.
void RouteTriggerMessage(const MessageIdentifier& message, Collider& trigger, Collider& other)
{
    Send(trigger.GetGameObjectPtr(), message, other);
    GameObject* otherBody = BodyOrOwnGameObject(other);
    Send(otherBody, message, trigger);
    if (otherBody != other.GetGameObjectPtr() && other.GetIsTrigger())
        Send(other.GetGameObjectPtr(), message, trigger);
    GameObject* triggerBody = BodyOrOwnGameObject(trigger);
    if (triggerBody != trigger.GetGameObjectPtr())
        Send(triggerBody, message, other);
}

uint32_t MaskOf(const GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->GetSupportedMessages() : 0u;
}

void DispatchTriggerEntryExit(PhysicsManager& manager)
{
    for (const TriggerEvent& event : s_Reporter.GetTriggerEvents())
    {
        Collider& trigger = *event.m_Trigger;
        Collider& other = *event.m_Other;
        // An earlier message in this loop may have cost a collider its shape. Such an event is
        // skipped, since the key below is made from both shape ids.
        if (trigger.GetShape() == nullptr || other.GetShape() == nullptr)
            continue;
        const TriggerPairKey key(trigger.GetShape()->getId(), other.GetShape()->getId());
        const MessageIdentifier* message = nullptr;
        if (event.m_Status == PhysicsKit::kPairNotifyTouchLost)
        {
            message = &kOnTriggerExit;
            // The pair may be in either map, so both are marked. For shapes removed during the
            // step onTrigger has marked the entry already; the false returned then is ignored and
            // the exit message still goes out.
            MarkRemovedIn(manager.GetStayTriggerPairs(), manager.GetStayRemovals(), key, nullptr);
            MarkRemovedIn(manager.GetEntryExitTriggerPairs(), manager.GetEntryExitRemovals(), key, nullptr);
        }
        else if (event.m_Status == PhysicsKit::kPairNotifyTouchFound)
        {
            message = &kOnTriggerEnter;
            // One interested object is enough: if any of the four possible receivers has the stay
            // bit, the pair goes into the stay map and is visited in each step. The rest go into
            // the other map, which is not walked for stay messages, so pairs nobody listens to
            // cost nothing there.
            const uint32_t masks = MaskOf(trigger.GetGameObjectPtr()) | MaskOf(other.GetGameObjectPtr()) |
                                   MaskOf(BodyOrOwnGameObject(other)) | MaskOf(BodyOrOwnGameObject(trigger));
            TriggerPairMap& map = (masks & kHandlesOnTriggerStay) != 0 ? manager.GetStayTriggerPairs()
                                                                       : manager.GetEntryExitTriggerPairs();
            // Overwrites an older entry, and with it a removal mark. A pair that was lost and
            // found again within one step therefore survives EraseRemoved, though its key is still
            // queued.
            map[key] = TriggerPairValue{false, &trigger, &other};
        }
        if (message != nullptr)
            RouteTriggerMessage(*message, trigger, other);
    }
    s_Reporter.GetTriggerEvents().clear();
}

// Runs after the entries and exits, so a pair entered in this step gets its first stay message in
// the same step, while one that has just left gets none.
void DispatchTriggerStay(PhysicsManager& manager)
{
    TriggerPairMap& stay = manager.GetStayTriggerPairs();
    for (auto it = stay.begin(); it != stay.end(); ++it)
    {
        TriggerPairValue& value = it->second;
        if (value.m_Removed)
            continue;
        const PhysicsKit::Shape* triggerShape = value.m_Trigger != nullptr ? value.m_Trigger->GetShape() : nullptr;
        const PhysicsKit::Shape* otherShape = value.m_Other != nullptr ? value.m_Other->GetShape() : nullptr;
        // The key holds the shape ids from the time of entry. A collider that has since received a
        // new shape no longer matches, so the entry is retired without a message and not sent on
        // behalf of the old shape.
        if (triggerShape != nullptr && otherShape != nullptr && triggerShape->getId() == it->first.first &&
            otherShape->getId() == it->first.second)
        {
            RouteTriggerMessage(kOnTriggerStay, *value.m_Trigger, *value.m_Other);
        }
        else
        {
            value.m_Removed = true;
            manager.GetStayRemovals().push_back(it->first);
        }
    }
}

void SendCollision(CollisionRecord& record, const MessageIdentifier& message)
{
    for (uint8_t side = 0; side < 2; ++side)
    {
        // Both receivers get the same record, and the side tells the handler which half is its
        // own. It has to be set before each send. The record is passed by address and is cleared
        // after dispatch, so a handler must copy what it wants to keep.
        record.m_ReceiverSide = side;
        // The body stands for its side if there is one, otherwise the collider does.
        Component* receiver = record.m_Rigidbody[side] != nullptr ? static_cast<Component*>(record.m_Rigidbody[side])
                                                                  : static_cast<Component*>(record.m_Collider[side]);
        if (receiver != nullptr)
            receiver->SendMessageToGameObject(message, MessageData{kMessageParameterCollision,
                                                                   reinterpret_cast<uintptr_t>(&record), nullptr});
    }
}

void DispatchCollisions()
{
    dynamic_array<CollisionRecord>& records = s_Reporter.GetCollisionRecords();
    // A handler may make the kit report nothing new here (reports only come
    // from fetchResults), so indices stay valid.
    for (size_t i = 0; i < records.size(); ++i)
    {
        // The events are bits and are tested one by one, so a record can send more than one
        // message, in the order enter, exit, stay.
        CollisionRecord& record = records[i];
        if ((record.m_Events & PhysicsKit::kPairNotifyTouchFound) != 0)
            SendCollision(record, kOnCollisionEnter);
        if ((record.m_Events & PhysicsKit::kPairNotifyTouchLost) != 0)
            SendCollision(record, kOnCollisionExit);
        if ((record.m_Events & PhysicsKit::kPairNotifyTouchPersists) != 0)
            SendCollision(record, kOnCollisionStay);
    }
    records.clear();
}

// After OnJointBreak the joint goes, even when a handler tried to destroy
// it first (that was refused while the messages went out).
void DispatchJointBreaks()
{
    dynamic_array<int32_t>& broken = s_Reporter.GetBrokenJoints();
    for (size_t i = 0; i < broken.size(); ++i)
    {
        // The queue holds instance ids, not pointers, so a joint that has gone in the meantime
        // resolves to null and is passed over.
        Joint* joint = dynamic_pptr_cast<Joint>(ResolveInstanceId(broken[i]));
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr && joint->GetGameObject().IsActiveInHierarchy())
        {
            Vector3f linear, angular;
            joint->GetConstraintForce(linear, angular);
            // The message carries the size of the linear force alone: (3, 4, 0) is sent as 5. The
            // torque is fetched along with it but not used.
            const float force = std::sqrt(linear.x * linear.x + linear.y * linear.y + linear.z * linear.z);
            joint->GetGameObject().SendMessageAny(kOnJointBreak, MessageData::FromFloat(force));
        }
        // Resolved a second time because the handler has run in between. A joint on an inactive
        // object has had no message but is destroyed all the same.
        joint = dynamic_pptr_cast<Joint>(ResolveInstanceId(broken[i]));
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            // FixedStepPhysics forbids immediate destruction while messages go out. The ban is
            // lifted for this single call and then set back to what it was, so it still holds for
            // the next joint's handlers.
            const bool forbidden = IsImmediateDestroyForbidden();
            SetImmediateDestroyForbidden(false);
            DestroyObjectChecked(joint, false);
            SetImmediateDestroyForbidden(forbidden);
        }
    }
    broken.clear();
}

void EraseRemoved(TriggerPairMap& map, dynamic_array<TriggerPairKey>& removals)
{
    for (const TriggerPairKey& key : removals)
    {
        auto it = map.find(key);
        // The mark is checked again because the pair may have been entered anew after its key was
        // queued; a live entry stays. A key queued twice finds nothing the second time.
        if (it != map.end() && it->second.m_Removed)
            map.erase(it);
    }
    removals.clear();
}

// Logs the collider errors that were held back, each with the collider's hierarchy path, plus the
// mesh name for a mesh collider that has a mesh. The list is emptied, so an error is logged once.
void ReportDeferredColliderErrors(PhysicsManager& manager)
{
    dynamic_array<DeferredColliderError>& errors = manager.GetDeferredColliderErrors();
    for (const DeferredColliderError& error : errors)
    {
        EngineString text = error.m_Message;
        text += " ";
        text += DescribeHierarchyPath(*error.m_Collider);
        if (const auto* meshCollider = dynamic_pptr_cast<MeshCollider>(error.m_Collider))
            if (const Mesh* mesh = meshCollider->GetSharedMesh())
            {
                // Assets carry no path in the player.
                text += ", Mesh asset path \"\" Mesh name \"";
                text += mesh->GetName();
                text += "\"";
            }
        GameObject* owner = error.m_Collider->GetGameObjectPtr();
        ErrorStringObject(text.c_str(), owner != nullptr ? owner->GetInstanceID() : 0);
    }
    errors.clear();
}

// Copies simulated poses from the kit to the transforms, one depth bucket after another in
// ascending order. Sleeping bodies are skipped, so a scene at rest costs little more than the
// walk.
void WriteBackPoses(PhysicsManager& manager)
{
    for (int bucket = 0; bucket < kDepthBucketCount; ++bucket)
    {
        IntrusiveList<Rigidbody>& list = manager.GetDepthBucket(bucket);
        for (IntrusiveListNode<Rigidbody>* link = list.First(); link != list.End(); link = link->m_Next)
        {
            Rigidbody& body = *link->m_Owner;
            PhysicsKit::RigidDynamic* actor = body.GetActor();
            if (actor == nullptr || actor->isSleeping())
                continue;
            // Comes before the pose is read, so that whatever the constraints change in the actor
            // is part of what gets written to the transform.
            if (body.GetConstraints() != 0)
                body.ApplyConstraints();
            if (body.IsKinematicMoved())
                continue;
            const PhysicsKit::Transform pose = actor->getGlobalPose();
            GameObject* gameObject = body.GetGameObjectPtr();
            if (gameObject == nullptr)
                continue;
            gameObject->GetTransform().SetPositionAndRotation(FromKit(pose.p), FromKit(pose.q));
            if ((gameObject->GetSupportedMessages() & kHandlesVelocityChange) != 0)
            {
                // The message points at this local, so the velocity is valid only during the call.
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                gameObject->SendMessageAny(kOnDidVelocityChange, MessageData{kMessageParameterVelocityChange,
                                                                               reinterpret_cast<uintptr_t>(&velocity),
                                                                               nullptr});
            }
        }
    }
}

// The player loop's hooks take no arguments. This wrapper and the next fetch the times from the
// time manager, which leaves the functions behind them callable with explicit values.
void FixedStepHook()
{
    FixedStepPhysics(GetTimeManagerInterface().GetFixedDeltaTime());
}

void InterpolateHook()
{
    TimeManagerInterface& clock = GetTimeManagerInterface();
    InterpolateRigidbodies(clock.GetActiveTime(), clock.GetFixedDeltaTime());
}
} // namespace

PhysicsContactReporter& GetPhysicsContactReporter()
{
    return s_Reporter;
}

void PhysicsContactReporter::ReleaseStorage()
{
    // Replaces the queues by new, empty ones. Reports that have not been dispatched yet are lost
    // with them, so this does not belong between a simulation and its dispatch.
    m_TriggerEvents = dynamic_array<TriggerEvent>();
    m_CollisionRecords = dynamic_array<CollisionRecord>();
    m_BrokenJoints = dynamic_array<int32_t>();
}

void PhysicsContactReporter::onTrigger(PhysicsKit::TriggerPair* pairs, uint32_t count)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsKit::TriggerPair& pair = pairs[i];
        TriggerEvent event{pair.status, nullptr, nullptr};
        if ((pair.flags & (PhysicsKit::kTriggerRemovedTriggerShape | PhysicsKit::kTriggerRemovedOtherShape)) != 0)
        {
            // The shapes' user data can no longer be trusted: the colliders
            // come from the pair's entry, when there still is one.
            if (manager == nullptr)
                continue;
            const TriggerPairKey key(pair.triggerShapeId, pair.otherShapeId);
            TriggerPairValue found;
            // Marks the pair at once, during the callback, and takes the colliders from the stored
            // value. If neither map has a live entry there is nobody left to name, and the event
            // is dropped.
            bool have = MarkRemovedIn(manager->GetStayTriggerPairs(), manager->GetStayRemovals(), key, &found);
            TriggerPairValue foundEntry;
            // The order of the operands matters: the marking comes first, so the second map is
            // marked even if the first one has already supplied the colliders. With !have in
            // front, that entry would stay alive.
            if (MarkRemovedIn(manager->GetEntryExitTriggerPairs(), manager->GetEntryExitRemovals(), key, &foundEntry) &&
                !have)
            {
                found = foundEntry;
                have = true;
            }
            if (!have)
                continue;
            event.m_Trigger = found.m_Trigger;
            event.m_Other = found.m_Other;
        }
        else
        {
            event.m_Trigger = static_cast<Collider*>(pair.triggerShape->userData);
            event.m_Other = static_cast<Collider*>(pair.otherShape->userData);
        }
        // The dispatch loop dereferences both colliders without a test and relies on this one.
        if (event.m_Trigger != nullptr && event.m_Other != nullptr)
            m_TriggerEvents.push_back(event);
    }
}

void PhysicsContactReporter::onConstraintBreak(PhysicsKit::ConstraintInfo* constraints, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // Only the id is stored, since the joint may be destroyed by a handler before its turn
        // comes. An id of 0 means no joint, and one that no longer resolves is left out.
        const Joint* joint = static_cast<const Joint*>(constraints[i].externalReference);
        const int32_t id = joint != nullptr ? joint->GetInstanceID() : 0;
        if (id != 0 && ResolveInstanceId(id) != nullptr)
            m_BrokenJoints.push_back(id);
    }
}

void PhysicsContactReporter::onContact(const PhysicsKit::ContactPairHeader& header,
                                       const PhysicsKit::ContactPair* pairs, uint32_t count)
{
    // With an actor gone, the pointers in the header can't be followed, so all its pairs are
    // dropped. The loop below does the same for a single pair that has lost a shape.
    if ((header.flags & (PhysicsKit::kContactHeaderRemovedActor0 | PhysicsKit::kContactHeaderRemovedActor1)) != 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsKit::ContactPair& pair = pairs[i];
        if ((pair.flags & (PhysicsKit::kContactPairRemovedShape0 | PhysicsKit::kContactPairRemovedShape1)) != 0)
            continue;
        // Added before the contact count is looked at, so a pair without points, such as one that
        // has just separated, still sends its messages. The reference is good only until the next
        // emplace_back and is not used beyond this iteration.
        CollisionRecord& record = m_CollisionRecords.emplace_back();
        record.m_Events = pair.events;
        for (int side = 0; side < 2; ++side)
        {
            record.m_Rigidbody[side] = BodyOfActor(header.actors[side]);
            record.m_Collider[side] = static_cast<Collider*>(pair.shapes[side]->userData);
        }
        record.m_RelativeVelocity = VelocityOfActor(header.actors[0]) - VelocityOfActor(header.actors[1]);
        if (pair.contactCount == 0)
            continue;
        PhysicsKit::ContactPairPoint batch[16];
        const bool impulses = (pair.flags & PhysicsKit::kContactPairHasImpulses) != 0;
        record.m_Contacts.reserve(pair.contactCount);
        // extractContacts copies from the start; the kit's points are read in
        // batches of 16 straight from its array.
        for (uint32_t first = 0; first < pair.contactCount; first += 16)
        {
            // The last batch may be short: 20 points are read as 16 and then 4.
            const uint32_t n = std::min<uint32_t>(16, pair.contactCount - first);
            std::copy(pair.contactPoints + first, pair.contactPoints + first + n, batch);
            for (uint32_t k = 0; k < n; ++k)
            {
                record.m_Contacts.push_back(ContactNode{record.m_Collider[0], record.m_Collider[1],
                                                        FromKit(batch[k].position), FromKit(batch[k].normal)});
                // Impulses are read only if the pair says it has them; otherwise the total keeps
                // its initial value.
                if (impulses)
                    record.m_TotalImpulse = record.m_TotalImpulse + FromKit(batch[k].impulse);
            }
        }
    }
}

// Runs one step. The order matters: old poses are saved, the scene is simulated, transforms are
// written, messages go out, and marked pairs are erased last. Handlers therefore see transforms
// that already match the new state.
void FixedStepPhysics(float dt)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    // Comes before the scene test, so the errors are logged even when there is no scene to step.
    ReportDeferredColliderErrors(*manager);
    PhysicsKit::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;

    IntrusiveList<InterpolationNode>& nodes = manager->GetInterpolationList();
    for (IntrusiveListNode<InterpolationNode>* link = nodes.First(); link != nodes.End(); link = link->m_Next)
    {
        InterpolationNode& node = *link->m_Owner;
        // A new step ends the effect of a teleport, so the body takes part in interpolation again.
        // For mode 1 the pose before the step is saved, as the start of the blend that
        // InterpolateRigidbodies makes; it has to be read before the simulation moves the actor.
        node.m_Teleport = 0;
        if (node.m_Body->GetInterpolation() == 1 && node.m_Body->GetActor() != nullptr)
        {
            const PhysicsKit::Transform pose = node.m_Body->GetActor()->getGlobalPose();
            node.m_Position = FromKit(pose.p);
            node.m_Rotation = FromKit(pose.q);
        }
    }

    if (scene->getSimulationEventCallback() != &s_Reporter)
        scene->setSimulationEventCallback(&s_Reporter);
    // Set only around the simulation, so a lookup of the stepping manager finds one during the
    // kit's callbacks and none afterwards.
    PhysicsManager::SetSteppingManager(manager);
    SimulateAndFetch(*scene, dt, GetMainSceneCompletionTask());
    PhysicsManager::SetSteppingManager(nullptr);
    // Kept in double and raised by dt each step. InterpolateRigidbodies subtracts it from the
    // current time to learn how far the display is past the last step.
    manager->SetSimulatedTime(manager->GetSimulatedTime() + static_cast<double>(dt));

    // Notification is off while the kit's own results are copied out, and back on before any
    // trigger, collision or joint handler runs, so that moves made by those handlers are noticed.
    manager->SetTransformNotification(false);
    WriteBackPoses(*manager);
    manager->SetTransformNotification(true);

    // Handlers may ask for the destruction of objects that the queues still point to, so immediate
    // destruction is refused until they are drained. The earlier setting is restored and not
    // simply cleared, in case a caller had forbidden it already.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    DispatchTriggerEntryExit(*manager);
    DispatchTriggerStay(*manager);
    DispatchCollisions();
    DispatchJointBreaks();
    SetImmediateDestroyForbidden(wasForbidden);

    // Done after the last dispatch, when no loop over the maps is running any more.
    EraseRemoved(manager->GetStayTriggerPairs(), manager->GetStayRemovals());
    EraseRemoved(manager->GetEntryExitTriggerPairs(), manager->GetEntryExitRemovals());
}

// Undoes the display poses before the first fixed step, so that step code sees bodies where the
// simulation has them. Sleeping bodies are left alone, just as InterpolateRigidbodies leaves them,
// and the silent setter is used because the kit already has these poses.
void RestoreSimulatedPoses()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || GetPhysicsScene() == nullptr)
        return;
    IntrusiveList<InterpolationNode>& nodes = manager->GetInterpolationList();
    for (IntrusiveListNode<InterpolationNode>* link = nodes.First(); link != nodes.End(); link = link->m_Next)
    {
        InterpolationNode& node = *link->m_Owner;
        PhysicsKit::RigidDynamic* actor = node.m_Body->GetActor();
        GameObject* gameObject = node.m_Body->GetGameObjectPtr();
        if (actor == nullptr || actor->isSleeping() || gameObject == nullptr)
            continue;
        const PhysicsKit::Transform pose = actor->getGlobalPose();
        gameObject->GetTransform().SetPositionAndRotationSilently(FromKit(pose.p), FromKit(pose.q));
    }
}

void InterpolateRigidbodies(double currentTime, float fixedDeltaTime)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !manager->HasRigidbodyClass() || GetPhysicsScene() == nullptr)
        return;
    manager->SetTransformNotification(false);
    s_Interpolating = true;
    // Subtracted in double: after an hour of play a float holds the time only
    // to about a quarter of a millisecond, and the bodies would jitter.
    const float elapsed = static_cast<float>(currentTime - manager->GetSimulatedTime());
    // The fraction of a step that has passed: 0.005 s into a step of 0.02 s gives 0.25. The clamp
    // keeps the blend between the two known poses. A fixed step of zero gives 1, the actor's own
    // pose, and avoids the division.
    const float t = fixedDeltaTime > 0.0f ? std::clamp(elapsed / fixedDeltaTime, 0.0f, 1.0f) : 1.0f;
    IntrusiveList<InterpolationNode>& nodes = manager->GetInterpolationList();
    for (IntrusiveListNode<InterpolationNode>* link = nodes.First(); link != nodes.End(); link = link->m_Next)
    {
        InterpolationNode& node = *link->m_Owner;
        PhysicsKit::RigidDynamic* actor = node.m_Body->GetActor();
        GameObject* gameObject = node.m_Body->GetGameObjectPtr();
        // A body teleported since the last step keeps the pose it was given; blending from the
        // saved pose would drag it back.
        if (node.m_Teleport != 0 || actor == nullptr || actor->isSleeping() || gameObject == nullptr)
            continue;
        const PhysicsKit::Transform pose = actor->getGlobalPose();
        const Vector3f actorPosition = FromKit(pose.p);
        const Quaternionf actorRotation = FromKit(pose.q);
        Vector3f position;
        Quaternionf rotation;
        // Mode 2 extrapolates from the current pose along the velocity, using elapsed without the
        // clamp: at 10 units per second and 0.005 s the body is shown 0.05 ahead. Any other mode
        // blends from the saved pose to the current one and so shows the body up to one step late.
        if (node.m_Body->GetInterpolation() == 2)
        {
            position = actorPosition + FromKit(actor->getLinearVelocity()) * elapsed;
            const Vector3f w = FromKit(actor->getAngularVelocity());
            const float h = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
            Quaternionf delta = Quaternionf::Identity();
            if (h > 1e-5f)
            {
                // Dividing by h here normalises the axis and applies the sine of the half angle in
                // one go. For a spin of 2 rad/s about y and 0.01 s, the half angle is 0.01, s
                // about 0.005 and the y part about 0.01. Below the threshold above, the spin is
                // ignored so that nothing is divided by almost zero.
                const float s = std::sin(elapsed * h * 0.5f) / h;
                const Quaternionf raw(w.x * s, w.y * s, w.z * s, std::cos(elapsed * h * 0.5f));
                const float norm = std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z + raw.w * raw.w);
                if (norm >= 1e-5f)
                    delta = Quaternionf(raw.x / norm, raw.y / norm, raw.z / norm, raw.w / norm);
            }
            // The turn goes on the left because the angular velocity is given about world axes,
            // not the body's own.
            rotation = delta * actorRotation;
        }
        else
        {
            position = node.m_Position * (1.0f - t) + actorPosition * t;
            rotation = Slerp(node.m_Rotation, actorRotation, t);
        }
        gameObject->GetTransform().SetPositionAndRotation(position, rotation);
    }
    // Nothing in the loop returns early, so the flag and the notification are reset whenever they
    // were changed above. An early return added there would leave both wrong.
    s_Interpolating = false;
    manager->SetTransformNotification(true);
}

bool IsInterpolatingRigidbodies()
{
    return s_Interpolating;
}

void StepCloth()
{
}

// Connects physics to the player loop: simulated poses are restored ahead of the first fixed step,
// and interpolation follows the fixed loop. A hook added here must be cleared in
// RemovePhysicsLoopHooks too, or the loop would go on calling it after removal.
void InstallPhysicsLoopHooks(PlayerLoopHooks& hooks)
{
    hooks.physicsFixedStep = &FixedStepHook;
    hooks.physicsFirstFixedStep = &RestoreSimulatedPoses;
    hooks.physicsAfterFixedLoop = &InterpolateHook;
    hooks.physicsBeforeRender = &StepCloth;
}

void RemovePhysicsLoopHooks(PlayerLoopHooks& hooks)
{
    hooks.physicsFixedStep = nullptr;
    hooks.physicsFirstFixedStep = nullptr;
    hooks.physicsAfterFixedLoop = nullptr;
    hooks.physicsBeforeRender = nullptr;
}
} // namespace Nuvra
