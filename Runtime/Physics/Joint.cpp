/*
 * Ties a game object's Rigidbody to another one, or to the world, through one kit joint. Setters
 * store their value first; switches and break limits then go straight to an existing kit joint,
 * while anchor and axis changes go through the subclass's UpdateFrames. ApplyCommonSettings brings
 * the kit joint in line with the stored fields and the current actors, and calls SetupFrames when
 * the actors changed or m_FramesDirty is set. SetupFrames turns the world anchor and axes into one
 * local pose per side. Cleanup releases the kit joint and sets m_FramesDirty, so that a later one
 * gets fresh frames.
 */
#include "Runtime/Physics/Joint.h"

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kAxisEpsilon = 1e-5f;

// The kit takes no infinity: the largest float stands for it.
float KitBreakValue(float value)
{
    return value == kInfinity ? FLT_MAX : value;
}

// Expects a unit vector. The helper axis is x unless v lies close to x, so the cross product can't
// vanish: (0, 0, 1) is crossed with x and gives (0, 1, 0), while (1, 0, 0) is crossed with y and
// gives (0, 0, 1).
Vector3f Perpendicular(const Vector3f& v)
{
    const Vector3f other = std::fabs(v.x) < 0.9f ? Vector3f(1, 0, 0) : Vector3f(0, 1, 0);
    return Normalize(Cross(v, other));
}

// The rotation whose x axis is axis, y axis normal and z axis their cross.
Quaternionf FrameRotation(const Vector3f& axis, const Vector3f& normal)
{
    // Axis and normal must be unit length and at right angles, or the matrix below is no rotation.
    // The three vectors become its columns, so axis (1, 0, 0) with normal (0, 1, 0) gives the
    // identity.
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f m;
    for (int row = 0; row < 3; ++row)
    {
        m.Get(row, 0) = (&axis.x)[row];
        m.Get(row, 1) = (&normal.x)[row];
        m.Get(row, 2) = (&third.x)[row];
    }
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}
} // namespace

// Infinite limits mean that a new joint doesn't break until a finite limit is set or loaded.
Joint::Joint(MemLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_BreakForce(kInfinity), m_BreakTorque(kInfinity)
{
}

Joint::~Joint() = default;

Rigidbody* Joint::GetOwnBody() const
{
    GameObject* gameObject = GetGameObjectPtr();
    // The query matches the exact class, which is what makes the static cast valid. Callers must
    // handle null, both for a missing game object and for a missing body.
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentExactClass(ClassIDs::Rigidbody))
                                 : nullptr;
}

Rigidbody* Joint::GetActiveConnectedBody() const
{
    Rigidbody* body = m_ConnectedBody.Dereference();
    // An inactive body counts as none, so the joint falls back to the world although
    // m_ConnectedBody keeps its reference.
    if (body == nullptr || body->GetGameObjectPtr() == nullptr || !body->GetGameObject().IsActiveInHierarchy())
        return nullptr;
    return body;
}

// ---------------------------------------------------------------------------
// Life cycle

void Joint::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading can change the fields under an existing kit joint, so Create also runs when there
    // already is one and re-applies them.
    if (IsActive())
        Create();
    else
        Cleanup();
}

void Joint::CleanupBeforeDestroy()
{
    // Cleanup still looks up the own body through the game object in order to wake it, so it runs
    // before the base class tears down.
    Cleanup();
    Super::CleanupBeforeDestroy();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    const Rigidbody* own = GetOwnBody();
    // A body can't be joined to itself. Clearing the reference turns such a joint into one with
    // the world.
    if (own != nullptr && m_ConnectedBody.GetInstanceID() == own->GetInstanceID())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_ConnectedBody = PPtr<Rigidbody>();
    m_Anchor = Vector3f();
    m_Axis = Vector3f(1, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_ConnectedAnchor = Vector3f();
    m_BreakForce = kInfinity;
    m_BreakTorque = kInfinity;
    m_EnableCollision = false;
    m_EnablePreprocessing = true;
}

void Joint::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    AABB bounds;
    const GameObject* gameObject = GetGameObjectPtr();
    // Only the height is taken from the bounds; x and z stay 0 even when the bounds are off
    // centre. A centre at y 0.5 with an extent of 1 puts the anchor at (0, 1.5, 0).
    if (gameObject != nullptr && GetRendererBoundsQuery().GetRendererLocalBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0, bounds.m_Center.y + bounds.m_Extent.y, 0);
}

void Joint::Cleanup()
{
    if (m_KitJoint == nullptr)
        return;
    // Without the kit the pointer is only forgotten, not released.
    if (GetPhysicsKit() != nullptr)
        m_KitJoint->release();
    m_KitJoint = nullptr;
    // The next kit joint starts without this one's poses, so both frames must be computed again.
    m_FramesDirty = true;
    // A sleeping body would go on hanging where the joint held it, so both sides are woken once
    // the joint is gone.
    if (Rigidbody* connected = m_ConnectedBody.Dereference())
        connected->WakeUp();
    if (Rigidbody* own = GetOwnBody())
        own->WakeUp();
}

// ---------------------------------------------------------------------------
// Settings

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrames(kFrameRotations);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrames(kFramePositions);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    // With auto-configuration on, this value lasts only until SetupFrames next computes the
    // frames, which overwrites it with one derived from the own anchor.
    m_ConnectedAnchor = anchor;
    UpdateFrames(kFramePositions);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    UpdateFrames(kFrameAll);
}

void Joint::SetEnableCollision(bool value)
{
    m_EnableCollision = value;
    if (m_KitJoint != nullptr)
        m_KitJoint->setConstraintFlag(PhysicsKit::kConstraintCollisionEnabled, value);
}

void Joint::SetEnablePreprocessing(bool value)
{
    m_EnablePreprocessing = value;
    // The switch drives both a constraint flag and the response threshold, so it goes through the
    // common path instead of a single kit call.
    if (m_KitJoint != nullptr)
        ApplyCommonSettings(0);
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    // The kit takes both limits in one call, so the unchanged torque limit is sent along.
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakForce(KitBreakValue(m_BreakForce), KitBreakValue(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakForce(KitBreakValue(m_BreakForce), KitBreakValue(m_BreakTorque));
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    m_ConnectedBody = body;
    // Without a kit joint, storing the reference is enough, since Create reads it later. With one,
    // the actors have to be exchanged and the frames recomputed.
    if (m_KitJoint != nullptr && IsActive())
        Create();
}

void Joint::GetConstraintForce(Vector3f& linear, Vector3f& angular) const
{
    // Both outputs are zeroed first, so a joint without a kit joint reports no load.
    linear = angular = Vector3f();
    if (m_KitJoint == nullptr)
        return;
    PhysicsKit::Vec3 force, torque;
    m_KitJoint->getForce(force, torque);
    linear = FromKit(force);
    angular = FromKit(torque);
}

// ---------------------------------------------------------------------------
// The kit joint

void Joint::ApplyCommonSettings(int ownActorIndex)
{
    PhysicsKit::D6Joint& joint = *m_KitJoint;
    joint.setBreakForce(KitBreakValue(m_BreakForce), KitBreakValue(m_BreakTorque));
    // Leads from the kit joint back to this component.
    joint.userData = this;
    // The kit's flag disables preprocessing, hence the negation.
    joint.setConstraintFlag(PhysicsKit::kConstraintDisablePreprocessing, !m_EnablePreprocessing);
    joint.setMinResponseThreshold(m_EnablePreprocessing ? 0.0f : 1e-8f);
    joint.setConstraintFlag(PhysicsKit::kConstraintCollisionEnabled, m_EnableCollision);
    joint.setConstraintFlag(PhysicsKit::kConstraintVisualization, false);

    PhysicsKit::RigidActor* actors[2];
    // Starting from the pair the kit joint holds now shows whether anything has to be exchanged.
    // Without an own body, that side keeps its present actor.
    joint.getActors(actors[0], actors[1]);
    bool changed = false;
    if (Rigidbody* own = GetOwnBody())
    {
        // The actor must exist and stand at the transform's current pose before it is compared and
        // joined.
        own->SetupActor(true);
        own->SyncActorToTransform();
        if (actors[ownActorIndex] != own->GetActor())
        {
            actors[ownActorIndex] = own->GetActor();
            changed = true;
        }
    }
    PhysicsKit::RigidActor* other = nullptr;
    if (Rigidbody* connected = GetActiveConnectedBody())
    {
        connected->SetupActor(true);
        connected->SyncActorToTransform();
        other = connected->GetActor();
    }
    // A null here stands for the world. When the connected body has become inactive, its old actor
    // differs from null and the joint is moved over to the world.
    if (actors[1 - ownActorIndex] != other)
    {
        actors[1 - ownActorIndex] = other;
        changed = true;
    }
    // With both sides null there is nothing to join, so the kit joint keeps its former pair.
    if (changed && (actors[0] != nullptr || actors[1] != nullptr))
    {
        joint.setActors(actors[0], actors[1]);
        // Local poses are relative to the actors, so they are recomputed after the exchange.
        // SetupFrames also reads the new pair back from the kit joint.
        SetupFrames(kFrameAll);
    }
    // A kit joint made with the right actors shows no change above, yet its frames still have to
    // be set. The flag covers that case.
    if (m_FramesDirty)
    {
        SetupFrames(kFrameAll);
        m_FramesDirty = false;
    }
}

void Joint::ComputeWorldAnchorAndAxes(const Vector3f& localNormal, Vector3f& anchor, Vector3f& axis,
                                      Vector3f& normal) const
{
    // The squared length is compared, so an axis shorter than about 0.0032 is replaced by x. A
    // longer one is normalized: (0, 0, 2) becomes (0, 0, 1).
    Vector3f a = SqrMagnitude(m_Axis) < kAxisEpsilon ? Vector3f(1, 0, 0) : m_Axis;
    const float length = Magnitude(a);
    a = length < kAxisEpsilon ? Vector3f(1, 0, 0) : a / length;
    // Removes the part of the normal that runs along the axis. With axis (1, 0, 0), a normal of
    // (1, 1, 0) leaves (0, 1, 0); a normal parallel to the axis leaves nothing, and a
    // perpendicular is made up instead.
    Vector3f n = localNormal - a * Dot(localNormal, a);
    const float normalLength = Magnitude(n);
    n = normalLength < kAxisEpsilon ? Perpendicular(a) : n / normalLength;
    const Transform& transform = GetGameObject().GetTransform();
    const Quaternionf rotation = transform.GetRotation();
    // The anchor takes the full transform, scale included. The directions are only rotated, so
    // they stay unit length and at right angles.
    anchor = transform.TransformPoint(m_Anchor);
    axis = RotateVectorByQuaternion(rotation, a);
    normal = RotateVectorByQuaternion(rotation, n);
}

void Joint::SetupFrames(int mask)
{
    if (m_KitJoint == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Vector3f worldAnchor, worldAxis, worldNormal;
    GetWorldAnchorAndAxes(worldAnchor, worldAxis, worldNormal);

    PhysicsKit::RigidActor* actors[2];
    m_KitJoint->getActors(actors[0], actors[1]);
    // The kit joint's own pair decides whether side 1 is the world, so the frames match what is
    // actually joined.
    Rigidbody* connected = actors[1] != nullptr ? GetActiveConnectedBody() : nullptr;
    Vector3f worldConnected;
    if (m_AutoConfigureConnectedAnchor)
    {
        // Both sides meet at the own anchor, and the stored connected anchor is rewritten to
        // match: local to the connected body, or in world space without one.
        worldConnected = worldAnchor;
        m_ConnectedAnchor = connected != nullptr ? connected->GetGameObject().GetTransform().InverseTransformPoint(worldAnchor)
                                                 : worldAnchor;
    }
    else
    {
        worldConnected = connected != nullptr ? connected->GetGameObject().GetTransform().TransformPoint(m_ConnectedAnchor)
                                              : m_ConnectedAnchor;
    }

    // Each side's frame in its own transform's frame (no scale).
    auto frameIn = [&](const Transform* transform, const Vector3f& anchor, PhysicsKit::Transform frame) {
        // The world side has no transform, so the world values are already its local ones.
        if (transform == nullptr)
        {
            if ((mask & kFramePositions) != 0)
                frame.p = ToKit(anchor);
            if ((mask & kFrameRotations) != 0)
                frame.q = ToKit(FrameRotation(worldAxis, worldNormal));
            return frame;
        }
        const Quaternionf inverse = Conjugate(transform->GetRotation());
        // The frame comes in as a copy of the current pose, so the parts left out of the mask keep
        // their values. Scale is already in the anchor: an unrotated object at (1, 0, 0) with
        // scale 2 and local anchor (0, 1, 0) has its world anchor at (1, 2, 0) and gets the
        // position (0, 2, 0).
        if ((mask & kFramePositions) != 0)
            frame.p = ToKit(RotateVectorByQuaternion(inverse, anchor - transform->GetPosition()));
        if ((mask & kFrameRotations) != 0)
            frame.q = ToKit(FrameRotation(RotateVectorByQuaternion(inverse, worldAxis),
                                          RotateVectorByQuaternion(inverse, worldNormal)));
        return frame;
    };
    // Both sides get the same world axis and normal, so the two frames are aligned in the pose the
    // bodies have at this moment. That pose becomes the joint's zero rotation.
    m_KitJoint->setLocalPose(0, frameIn(&GetGameObject().GetTransform(), worldAnchor, m_KitJoint->getLocalPose(0)));
    m_KitJoint->setLocalPose(1, frameIn(connected != nullptr ? &connected->GetGameObject().GetTransform() : nullptr,
                                        worldConnected, m_KitJoint->getLocalPose(1)));
}

// ---------------------------------------------------------------------------
// Stored fields

template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody");
    // A remapper deals with object references only, and the connected body is the only one here.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        transfer.Transfer(m_Anchor, "m_Anchor");
        transfer.Transfer(m_Axis, "m_Axis");
        transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
        transfer.Align();
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
    }
}

// Kept apart from Transfer so that a subclass can place its own fields between the two groups.
template <class TransferFunction>
void Joint::TransferBreakSettings(TransferFunction& transfer)
{
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
        transfer.Transfer(m_EnableCollision, "m_EnableCollision");
        transfer.Transfer(m_EnablePreprocessing, "m_EnablePreprocessing");
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Joint)
} // namespace Nuvra

namespace Nuvra
{
// The template's body is visible only here, so subclasses in other source files link against these
// instances. A new transfer type needs its own line.
template void Joint::TransferBreakSettings<BinaryStreamWriter>(BinaryStreamWriter&);
template void Joint::TransferBreakSettings<BinaryStreamReader>(BinaryStreamReader&);
template void Joint::TransferBreakSettings<ReferenceRemapper>(ReferenceRemapper&);
template void Joint::TransferBreakSettings<TypeTreeGenerator>(TypeTreeGenerator&);
template void Joint::TransferBreakSettings<SwappedBinaryStreamReader>(SwappedBinaryStreamReader&);
template void Joint::TransferBreakSettings<TypeTreeGuidedReader>(TypeTreeGuidedReader&);
} // namespace Nuvra
