/*
 * Keeps a kit actor in step with a rigid body component. The settings live twice, in the stored
 * fields and on the actor: the setters write both, and without an actor the fields wait until one
 * is made. Awakening creates the actor, applies the stored settings, then copies the Transform's
 * pose; deactivation swaps the actor for one outside the scene, and destruction releases it. Mass
 * and constraints are coupled, because recomputing the inertia wipes the zeros that freeze
 * rotation, so the constraints are applied again after it. The body also links itself into the
 * manager's interpolation list and depth buckets, and must leave both when its actor goes.
 */
#include "Runtime/Physics/Rigidbody.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
using PhysicsKit::ActorType;
using PhysicsKit::Bounds3;
using PhysicsKit::FilterData;
using PhysicsKit::GeometryHolder;
using PhysicsKit::GeometryType;
using PhysicsKit::Material;
using PhysicsKit::Physics;
using PhysicsKit::RigidActor;
using PhysicsKit::RigidDynamic;
using PhysicsKit::RigidStatic;
using PhysicsKit::Scene;
using PhysicsKit::Shape;
using PhysicsKit::Vec3;
using PhysicsKit::kActorDisableGravity;
using PhysicsKit::kHitDistance;
using PhysicsKit::kHitNormal;
using PhysicsKit::kHitPosition;
using PhysicsKit::kHitUV;
using PhysicsKit::kRigidBodyCCD;
using PhysicsKit::kRigidBodyKinematic;
using PhysicsKit::kShapeDefault;
using PhysicsKit::kShapeSceneQuery;
using PhysicsKit::kShapeSimulation;
using PhysicsKit::kShapeTrigger;
namespace GeometryQuery = PhysicsKit::GeometryQuery;
namespace RigidBodyExt = PhysicsKit::RigidBodyExt;

constexpr int kRigidbodyVersion = 2;
// Data stored at this version or older holds a single freeze-rotation flag in place of the
// constraint bits.
constexpr int kLastVersionWithFreezeRotation = 1;
constexpr uint32_t kMetaBodyField = 0x800;
constexpr uint32_t kMetaConstraints = 0x400001;
constexpr uint32_t kSupportsTriggerStay = 1u << 9;
// The low byte of a shape's filter word 0 holds the layer; the bits above it are the contact
// report bits.
constexpr uint32_t kLayerBits = 0xFF;
constexpr uint32_t kShapesPerRead = 8;
// Bit of the awake mode that makes AwakeAfterLoad leave the stored settings unapplied.
constexpr int kAwakeSkipSettings = 1;
constexpr float kDefaultMass = 1.0f;
constexpr float kDefaultAngularDrag = 0.05f;

// The colliders whose shapes are on the actor, read before any of them changes.
dynamic_array<Collider*> CollidersOnActor(RigidDynamic& actor)
{
    // The callers clean up or recreate these colliders, which changes the actor's shape list, so
    // the whole list is copied before the first one is touched.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    Shape* shapes[kShapesPerRead];
    const uint32_t total = actor.getNbShapes();
    // Shapes are read in pages through a fixed buffer: 20 shapes are read from 0, 8 and 16, giving
    // 8, 8 and 4.
    for (uint32_t start = 0; start < total; start += kShapesPerRead)
    {
        const uint32_t count = actor.getShapes(shapes, kShapesPerRead, start);
        for (uint32_t i = 0; i < count; ++i)
            if (shapes[i]->userData != nullptr)
                colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
    }
    return colliders;
}

// Visits the shapes in place, without a copy. The count is read once and the pages go by index, so
// visit must not add or remove shapes; use CollidersOnActor for that.
template <class Visit>
void ForEachShape(RigidDynamic& actor, Visit visit)
{
    Shape* shapes[kShapesPerRead];
    const uint32_t total = actor.getNbShapes();
    for (uint32_t start = 0; start < total; start += kShapesPerRead)
    {
        const uint32_t count = actor.getShapes(shapes, kShapesPerRead, start);
        for (uint32_t i = 0; i < count; ++i)
            visit(*shapes[i]);
    }
}

// Returns true when the value is NaN or infinite and has been reported. The setters then return at
// once, leaving both the stored field and the actor as they were.
bool RefuseNonFinite(float value, const char* what, int32_t instanceID)
{
    if (std::isfinite(value))
        return false;
    ErrorStringObject(FormatString("Rigidbody %s must be a finite number; the value was not applied", what).c_str(),
                      instanceID);
    return true;
}

// The caller passes the three bits, so one function serves both position and rotation. With only
// yBit set in constraints, (3, 4, 5) becomes (3, 0, 5).
Vector3f ZeroFrozenAxes(Vector3f v, int32_t constraints, int32_t xBit, int32_t yBit, int32_t zBit)
{
    if ((constraints & xBit) != 0)
        v.x = 0.0f;
    if ((constraints & yBit) != 0)
        v.y = 0.0f;
    if ((constraints & zBit) != 0)
        v.z = 0.0f;
    return v;
}
} // namespace

Rigidbody::Rigidbody(MemLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    // The lists hold links, not bodies, so a link needs its owner to lead back. The interpolation
    // link leads to the node, and the node leads to the body.
    m_DepthLink.m_Owner = this;
    m_Interpolation.m_Body = this;
    m_Interpolation.m_Link.m_Owner = &m_Interpolation;
}

Rigidbody::~Rigidbody() = default;

bool Rigidbody::GetPhysicsKitRunning()
{
    return GetPhysicsKit() != nullptr;
}

// ---------------------------------------------------------------------------
// Actor

void Rigidbody::SetupActor(bool addToScene)
{
    Physics* physics = GetPhysicsKit();
    Scene* scene = GetPhysicsScene();
    // The scene is required even for an actor that stays outside it.
    if (physics == nullptr || scene == nullptr)
        return;
    // An actor already on the wanted side of the scene is kept, so repeated calls are cheap and
    // leave its motion alone.
    if (m_Actor != nullptr && m_InScene == addToScene)
        return;
    // Made before the old actor is released, so a failed creation leaves the body with the actor
    // it had. The pose is still the default one; SyncActorToTransform sets the real one.
    RigidDynamic* actor = physics->createRigidDynamic(PhysicsKit::Transform());
    if (actor == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    actor->setSolverIterationCounts(static_cast<uint32_t>(manager != nullptr ? manager->GetSolverIterationCount() : 6), 1);
    actor->setSleepThreshold(manager != nullptr ? manager->GetSleepThreshold() : 0.005f);
    // Leads from a kit actor back to its component.
    actor->userData = this;

    if (RigidDynamic* old = m_Actor)
    {
        // The motion and solver values exist on the actor alone, not in the stored fields, so they
        // must be read before ReleaseActor frees it.
        const Vector3f velocity = FromKit(old->getLinearVelocity());
        const Vector3f angularVelocity = FromKit(old->getAngularVelocity());
        uint32_t positionIterations = 0, velocityIterations = 0;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->getSleepThreshold();
        ReleaseActor(true);
        // Set before the setters below, which write to m_Actor and would drop the velocities while
        // it is null.
        m_Actor = actor;
        m_InScene = addToScene;
        SetVelocity(velocity);
        SetAngularVelocity(angularVelocity);
        actor->setSolverIterationCounts(positionIterations, 1);
        actor->setSleepThreshold(sleepThreshold);
        SetIsKinematic(m_IsKinematic);
        // This also brings the frozen axes onto the new actor, because UpdateMassDistribution ends
        // in ApplyConstraints. The kinematic flag has to be set by then, as it decides how the
        // mass is applied.
        SetMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    else
    {
        m_Actor = actor;
        m_InScene = addToScene;
        // A body without shapes yet has nothing to compute inertia from, so it starts as a unit
        // one.
        actor->setMassSpaceInertiaTensor(Vec3(1.0f, 1.0f, 1.0f));
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(kActorDisableGravity, !m_UseGravity);
        actor->setRigidBodyFlag(kRigidBodyKinematic, m_IsKinematic);
    }
    if (addToScene)
    {
        // Added once it is configured. The report bits are then refreshed on whatever shapes the
        // actor has.
        scene->addActor(*actor);
        if (GameObject* gameObject = GetGameObjectPtr())
            SupportedMessagesDidChange(gameObject->GetSupportedMessages());
    }
    // Needs m_InScene to be current. On a replacement, ReleaseActor has taken the node off the
    // list, so it is linked afresh here.
    UpdateInterpolationMembership();
}

void Rigidbody::ReleaseActor(bool reattachColliders)
{
    if (RigidDynamic* actor = m_Actor)
    {
        // The colliders give up their shapes while the actor still exists. The list is kept so
        // that the same colliders can be remade at the end.
        dynamic_array<Collider*> colliders = CollidersOnActor(*actor);
        for (Collider* collider : colliders)
            collider->Cleanup();
        if (Scene* scene = GetPhysicsScene(); m_InScene && scene != nullptr)
            scene->removeActor(*actor);
        // Once the kit has stopped there is nothing to release into, and the pointer is just
        // forgotten.
        if (GetPhysicsKitRunning())
            actor->release();
        m_Actor = nullptr;
        m_InScene = false;
        // Runs after m_Actor is cleared, so the colliders are remade while this body has no actor,
        // and they are told to pass over it.
        if (reattachColliders)
            for (Collider* collider : colliders)
                collider->RecreateIgnoring(this);
    }
    m_Interpolation.m_Link.Unlink();
    // With applied and stored values equal, a later SetCollisionDetectionMode with the stored mode
    // returns without recreating the colliders.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
    // The links are dropped even when there was no actor, so neither list can keep pointing at
    // this body.
    m_DepthLink.Unlink();
}

void Rigidbody::SyncActorToTransform()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const Transform& transform = GetGameObject().GetTransform();
    const PhysicsKit::Transform pose = ToKit(transform.GetPosition(), transform.GetRotation());
    // A kinematic body in the scene gets the pose as its target as well as directly. The moved
    // flag is set outside the scene too.
    if ((m_Actor->getRigidBodyFlags() & kRigidBodyKinematic) != 0)
    {
        if (m_InScene)
            m_Actor->setKinematicTarget(pose);
        m_Flags |= kKinematicMoved;
    }
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::UpdateMassDistribution()
{
    RigidDynamic* actor = m_Actor;
    if (actor == nullptr)
        return;
    // A kinematic body takes the mass alone; inertia and constraints are left until SetIsKinematic
    // turns it dynamic and calls this again.
    if ((actor->getRigidBodyFlags() & kRigidBodyKinematic) != 0)
    {
        actor->setMass(m_Mass);
        return;
    }
    bool hasSolidShape = false;
    // One shape that is not a trigger is enough. A body with no shapes at all takes the same path
    // as one with triggers only.
    ForEachShape(*actor, [&](Shape& shape) { hasSolidShape = hasSolidShape || (shape.getFlags() & kShapeTrigger) == 0; });
    if (hasSolidShape)
    {
        RigidBodyExt::setMassAndUpdateInertia(*actor, m_Mass);
    }
    else
    {
        // Triggers carry no mass: the body is a unit point at its origin.
        PhysicsKit::Transform centre = actor->getCMassLocalPose();
        centre.p = Vec3();
        actor->setCMassLocalPose(centre);
        actor->setMass(m_Mass);
        actor->setMassSpaceInertiaTensor(Vec3(1.0f, 1.0f, 1.0f));
    }
    // Must come last: both branches above have just overwritten the inertia, including the zeros
    // that held the frozen axes.
    if (m_Constraints != 0)
        ApplyConstraints();
}

// Undoes motion along frozen axes by comparing the actor's pose with the Transform's, which still
// holds the earlier one. Positions are compared at the centre of mass, not at the body's origin.
// Needs an actor and a game object.
void Rigidbody::ApplyConstraints()
{
    RigidDynamic* actor = m_Actor;
    if (actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const bool kinematic = (actor->getRigidBodyFlags() & kRigidBodyKinematic) != 0;
    const Transform& transform = GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    const Quaternionf rotation = transform.GetRotation();
    const PhysicsKit::Transform centre = actor->getCMassLocalPose();
    const PhysicsKit::Transform global = actor->getGlobalPose();
    const Quaternionf globalRotation = FromKit(global.q);
    const Vector3f centreOffset = FromKit(centre.p);

    // The world centre of mass, frozen coordinates taken from the pose before the step.
    const Vector3f simulated = FromKit(global.p) + RotateVectorByQuaternion(globalRotation, centreOffset);
    const Vector3f held = position + RotateVectorByQuaternion(rotation, centreOffset);
    Vector3f corrected = simulated;
    Vector3f velocity = FromKit(actor->getLinearVelocity());
    if ((m_Constraints & kFreezePositionX) != 0)
        corrected.x = held.x, velocity.x = 0.0f;
    if ((m_Constraints & kFreezePositionY) != 0)
        corrected.y = held.y, velocity.y = 0.0f;
    if ((m_Constraints & kFreezePositionZ) != 0)
        corrected.z = held.z, velocity.z = 0.0f;
    // The linear velocity of a kinematic body is not written; its pose is still corrected below.
    if (!kinematic)
        actor->setLinearVelocity(ToKit(velocity), false);

    if ((m_Constraints & kFreezeRotation) != 0)
    {
        // The inertia is stored along the axes of the centre-of-mass frame, so the angular
        // velocity is turned into that frame, zeroed per axis and turned back. The frozen rotation
        // axes here are thus the body's own, not the world's.
        const Quaternionf frame = globalRotation * FromKit(centre.q);
        Vector3f angular = RotateVectorByQuaternion(Conjugate(frame), FromKit(actor->getAngularVelocity()));
        Vector3f inertia = FromKit(actor->getMassSpaceInertiaTensor());
        bool changed = false;
        // Zero inertia is infinite inertia to the kit: the axis cannot turn.
        auto freeze = [&](int32_t bit, float& inertiaAxis, float& angularAxis) {
            // An axis whose inertia is already zero is skipped, so a repeated call does not write
            // the inertia or the angular velocity again.
            if ((m_Constraints & bit) != 0 && inertiaAxis > 0.0f)
            {
                inertiaAxis = 0.0f;
                angularAxis = 0.0f;
                changed = true;
            }
        };
        freeze(kFreezeRotationX, inertia.x, angular.x);
        freeze(kFreezeRotationY, inertia.y, angular.y);
        freeze(kFreezeRotationZ, inertia.z, angular.z);
        if (changed)
        {
            actor->setMassSpaceInertiaTensor(ToKit(inertia));
            if (!kinematic)
                actor->setAngularVelocity(ToKit(RotateVectorByQuaternion(frame, angular)), true);
        }
    }
    // Converts the corrected centre back to the origin. With X frozen, offset (1, 0, 0) and the
    // Transform at the origin, the centre is held at x = 1. If the step turned the body 90 degrees
    // about Z, the offset is now (0, 1, 0), so the origin moves to x = 1 and the centre stays put.
    // The simulated rotation is kept.
    const Vector3f actorPosition = corrected - RotateVectorByQuaternion(globalRotation, centreOffset);
    actor->setGlobalPose(PhysicsKit::Transform(ToKit(actorPosition), global.q), false);
}

// ---------------------------------------------------------------------------
// Settings

void Rigidbody::SetMass(float mass)
{
    if (RefuseNonFinite(mass, "mass", GetInstanceID()))
        return;
    // The field keeps the clamped value even without an actor, ready for the next SetupActor.
    m_Mass = std::clamp(mass, kMinMass, kMaxMass);
    UpdateMassDistribution();
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    if (RefuseNonFinite(drag, "drag", GetInstanceID()))
        return;
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (RefuseNonFinite(drag, "angular drag", GetInstanceID()))
        return;
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    if (m_Actor != nullptr)
    {
        // A sleeping body would otherwise stay hanging in place when gravity comes on. Turning
        // gravity off wakes nothing.
        if (use)
            WakeUp();
        m_Actor->setActorFlag(kActorDisableGravity, !use);
    }
    m_UseGravity = use;
}

namespace
{
// Whether a concave mesh collider in the subtree has its shape on body, or
// was refused a shape on it and waits for it to turn kinematic again.
bool SubtreeHasConcaveMeshCollider(const Transform& transform, const Rigidbody& body)
{
    if (const GameObject* gameObject = transform.GetGameObjectPtr())
    {
        for (int index = 0; index < gameObject->GetComponentCount(); ++index)
        {
            const auto* collider = dynamic_pptr_cast<MeshCollider>(&gameObject->GetComponentAtIndex(index));
            if (collider == nullptr || collider->GetConvex())
                continue;
            // The second case is a collider without a shape on the body: it keeps a deferred
            // error, and the body it would attach to is looked up instead.
            if (collider->GetRigidbody() == &body ||
                (collider->GetDeferredError() != nullptr && collider->FindAttachedRigidbody(nullptr) == &body))
                return true;
        }
    }
    // The walk also enters children that have a rigid body of their own; the comparison with body
    // above sorts out their colliders.
    for (size_t child = 0; child < transform.GetChildrenCount(); ++child)
        if (SubtreeHasConcaveMeshCollider(transform.GetChild(child), body))
            return true;
    return false;
}
} // namespace

bool Rigidbody::HasConcaveMeshCollider() const
{
    return GetGameObjectPtr() != nullptr && SubtreeHasConcaveMeshCollider(GetGameObject().GetTransform(), *this);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    // Compared with the actor's flag, not with the field, so a value that was loaded straight into
    // the field is still applied.
    if (((m_Actor->getRigidBodyFlags() & kRigidBodyKinematic) != 0) == kinematic)
        return;
    // Concave mesh colliders are made differently for a body the solver
    // moves: they are remade before it turns dynamic (so they see it as
    // such) and after it turns kinematic, which also gives a collider that
    // was refused its shape the shape back.
    const bool concave = HasConcaveMeshCollider();
    const bool inScene = m_InScene && GetGameObjectPtr() != nullptr;
    if (concave && inScene && !kinematic)
        GetGameObject().GetTransform().SendMessageToHierarchy(kForceRecreateCollider, MessageData{});
    m_Actor->setRigidBodyFlag(kRigidBodyKinematic, kinematic);
    if (concave && inScene && kinematic)
        GetGameObject().GetTransform().SendMessageToHierarchy(kForceRecreateCollider, MessageData{});
    UpdateInterpolationMembership();
    SetConstraints(m_Constraints);
    // Needed on each switch: a kinematic body skips inertia and constraints, so a body that turns
    // dynamic gets them computed here.
    UpdateMassDistribution();
    // Read back from the actor, so the field shows the state the kit really holds.
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & kRigidBodyKinematic) != 0;
    m_Flags &= ~kKinematicMoved;
    if (!m_IsKinematic)
        WakeUp();
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    // Wakes the body only when a bit is released: going from bits 011 to 010 leaves 001 and wakes
    // it, while going from 010 to 011 leaves 0 and lets it sleep.
    if ((m_Constraints & ~constraints) != 0)
        WakeUp();
    m_Constraints = constraints;
    // Recomputing the inertia is what frees an axis again, since ApplyConstraints can only set it
    // to zero. The new bits must be stored first, because they are read from the field.
    UpdateMassDistribution();
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Compared with the applied mode: after a load the stored field already holds the new mode,
    // and a comparison with it would skip the recreation.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    RecreateAttachedColliders();
}

void Rigidbody::RecreateAttachedColliders()
{
    if (m_Actor == nullptr)
        return;
    // ReCreate changes the shapes on the actor, hence the copied list.
    dynamic_array<Collider*> colliders = CollidersOnActor(*m_Actor);
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(uint8_t mode)
{
    m_Interpolate = mode;
    UpdateInterpolationMembership();
}

void Rigidbody::WakeUp()
{
    // Does nothing for a kinematic body or one outside a scene, so the setters can call it in any
    // state.
    if (m_Actor != nullptr && (m_Actor->getRigidBodyFlags() & kRigidBodyKinematic) == 0 && m_Actor->getScene() != nullptr)
        m_Actor->wakeUp();
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // Velocity has no stored field: without an actor the value is dropped. Frozen axes are zeroed
    // along the world axes.
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(
            ToKit(ZeroFrozenAxes(velocity, m_Constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ)), true);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(
            ToKit(ZeroFrozenAxes(velocity, m_Constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ)), true);
}

// ---------------------------------------------------------------------------
// Lists of the manager

void Rigidbody::UpdateInterpolationMembership()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate == 0 || !m_InScene || manager == nullptr)
    {
        m_Interpolation.m_Link.Unlink();
        return;
    }
    // A node already in the list keeps its recorded pose; resetting it would disturb a body that
    // is being drawn between steps.
    if (m_Interpolation.m_Link.IsLinked())
        return;
    m_Interpolation.m_Position = Vector3f();
    m_Interpolation.m_Rotation = Quaternionf::Identity();
    m_Interpolation.m_Teleport = 1;
    // New nodes go to the head of the list.
    IntrusiveListNode<InterpolationNode>& link = m_Interpolation.m_Link;
    IntrusiveListNode<InterpolationNode>* first = manager->GetInterpolationList().First();
    // The list is circular, so first always has a predecessor. The old predecessor must be linked
    // to the new node before first->m_Prev is overwritten, or it could no longer be reached from
    // here.
    link.m_Next = first;
    link.m_Prev = first->m_Prev;
    first->m_Prev->m_Next = &link;
    first->m_Prev = &link;
}

void Rigidbody::UpdateDepthBucket()
{
    // Unlinked first, because the depth may have changed since the last call. A root goes to
    // bucket 0, its child to bucket 1, and a body outside the scene to none.
    m_DepthLink.Unlink();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_InScene && manager != nullptr && GetGameObjectPtr() != nullptr)
        manager->AddToDepthBucket(m_DepthLink, GetGameObject().GetTransform().GetAncestorCount());
}

// ---------------------------------------------------------------------------
// Life cycle

void Rigidbody::ApplyStoredSettings()
{
    // The kinematic flag comes first, as it decides how SetMass works. Loaded constraints reach
    // the actor through SetMass, whose mass update applies the stored bits.
    SetIsKinematic(m_IsKinematic);
    SetMass(m_Mass);
    if (m_Actor != nullptr)
    {
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
    }
    SetUseGravity(m_UseGravity);
    SetCollisionDetectionMode(m_CollisionDetection);
    SetConstraints(m_Constraints);
}

void Rigidbody::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    const bool active = IsActive();
    // An inactive body gets an actor too, outside the scene, so its settings have somewhere to go.
    SetupActor(active);
    if ((mode & kAwakeSkipSettings) == 0)
        ApplyStoredSettings();
    UpdateInterpolationMembership();
    // Follows the settings, since the pose is written differently for a kinematic body.
    if (active)
        SyncActorToTransform();
    if (!m_IsKinematic)
        m_Flags &= ~kKinematicMoved;
    if ((mode & kAwakeActivatedFromQueue) != 0 && GetGameObjectPtr() != nullptr)
        GetGameObject().GetTransform().SendMessageToHierarchy(kForceRecreateCollider, MessageData{});
    // Comes late because SetupActor may have replaced the actor, and ReleaseActor takes the body
    // out of its bucket.
    UpdateDepthBucket();
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetTriggerPairsOfRigidbody(*this);
    // The replacement outside the scene keeps the velocities for a later activation. When the
    // whole game object is going, a new actor would be wasted, and CleanupBeforeDestroy releases
    // the present one.
    if (operation != kWillDestroyGameObjectDeactivate)
        SetupActor(false);
    m_DepthLink.Unlink();
}

void Rigidbody::CleanupBeforeDestroy()
{
    // Colliders still on the actor are cleaned up but not remade. Done before the base class
    // clean-up, while the component is still whole.
    ReleaseActor(false);
    Super::CleanupBeforeDestroy();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // An infinite mass becomes 1, not the maximum. The upper limit is applied later, in SetMass.
    m_Mass = std::isfinite(m_Mass) ? std::max(m_Mass, kMinMass) : kDefaultMass;
}

void Rigidbody::ResetToDefaults()
{
    Super::ResetToDefaults();
    // With an actor the defaults go through the setters so that both copies change; without one
    // the fields are enough.
    if (m_Actor != nullptr)
    {
        SetMass(kDefaultMass);
        SetAngularDrag(kDefaultAngularDrag);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        WakeUp();
        // Written directly, as the body has just been woken.
        m_Actor->setActorFlag(kActorDisableGravity, false);
        m_UseGravity = true;
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = kDefaultMass;
        m_Drag = 0.0f;
        m_AngularDrag = kDefaultAngularDrag;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_Constraints = 0;
        m_CollisionDetection = 0;
        m_DetectCollisions = m_AppliedDetectCollisions = true;
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = 0;
}

void Rigidbody::SupportedMessagesDidChange(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    const uint32_t reportBits = ContactReportBitsForMask(mask);
    // Trigger pairs that already exist are promoted too, so a handler added during an overlap is
    // not limited to new pairs.
    if ((mask & kSupportsTriggerStay) != 0)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->PromoteTriggerPairsOfRigidbody(*this);
    ForEachShape(*m_Actor, [&](Shape& shape) {
        FilterData data = shape.getSimulationFilterData();
        // The layer byte stays and everything above it is replaced: 0x0503 with report bits 0x0200
        // becomes 0x0203.
        data.word0 = (data.word0 & kLayerBits) | reportBits;
        shape.setSimulationFilterData(data);
    });
}

// ---------------------------------------------------------------------------
// Stored fields

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kRigidbodyVersion);
    // The fields below hold no object references, so a remapping pass has nothing to visit here.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        transfer.Transfer(m_Mass, "m_Mass", kMetaBodyField);
        transfer.Transfer(m_Drag, "m_Drag", kMetaBodyField);
        transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaBodyField);
        transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaBodyField);
        transfer.Transfer(m_IsKinematic, "m_IsKinematic");
        transfer.Transfer(m_Interpolate, "m_Interpolate");
        // Pads after the small fields above so that the constraints start aligned. The order of
        // fields and this padding are part of the stored layout.
        transfer.Align();
        bool freezeRotationData = false;
        // Guided readers alone can ask for the stored version; the other transfers use the current
        // layout.
        if constexpr (TransferFunction::kIsGuidedReader)
            freezeRotationData = transfer.IsStoredVersionAtMost(kLastVersionWithFreezeRotation);
        if (freezeRotationData)
        {
            bool freezeRotation = false;
            transfer.Transfer(freezeRotation, "m_FreezeRotation");
            // The old flag froze all rotation or none, so true maps to the full rotation mask and
            // false to no constraints.
            m_Constraints = freezeRotation ? kFreezeRotation : 0;
        }
        else
        {
            transfer.Transfer(m_Constraints, "m_Constraints", kMetaConstraints);
        }
        transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");

        // Repairs the fields alone; the actor receives them when AwakeAfterLoad applies the
        // settings. A finite mass outside the limits is left to CheckConsistency and SetMass.
        if constexpr (TransferFunction::kIsReading)
        {
            // Stored data is outside input: a non-finite value would poison the body's island.
            if (!std::isfinite(m_Mass))
            {
                ErrorStringObject("Rigidbody mass read from data is not a finite number; using 1", GetInstanceID());
                m_Mass = kDefaultMass;
            }
            if (!std::isfinite(m_Drag) || !std::isfinite(m_AngularDrag))
            {
                ErrorStringObject("Rigidbody drag read from data is not a finite number; using the default",
                                  GetInstanceID());
                // Just the bad value is replaced: a NaN drag with an angular drag of 0.2 becomes 0
                // and 0.2.
                m_Drag = std::isfinite(m_Drag) ? m_Drag : 0.0f;
                m_AngularDrag = std::isfinite(m_AngularDrag) ? m_AngularDrag : kDefaultAngularDrag;
            }
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Rigidbody)
} // namespace Nuvra
