// Rigidbody motion: velocities, forces and explosions, kinematic and
// teleporting moves, and the reaction to the Transform being moved.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
float Length(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool IsValidRotation(const Quaternionf& q)
{
    // An infinite or NaN component would make the norm useless, so each one is tested first.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The norm may be off by just under 0.01: (0, 0, 0, 1.005) passes, while the all-zero
    // quaternion has norm 0 and fails.
    return std::fabs(norm - 1.0f) < 0.01f;
}

// Only the kit's force and impulse modes reach the kit.
PhysicsKit::ForceMode ConvertForceMode(Vector3f& force, int32_t mode, float mass)
{
    // Modes 2 and 5 ignore mass from the caller's view, so the vector is multiplied by the mass in
    // place and the kit's division cancels it. With mass 3, a velocity change of (0, 2, 0) becomes
    // the impulse (0, 6, 0), which again gives 6 / 3 = 2.
    switch (mode)
    {
    case 1:
        return PhysicsKit::kImpulse;
    case 2:
        force = force * mass;
        return PhysicsKit::kImpulse;
    case 5:
        force = force * mass;
        return PhysicsKit::kForce;
    default:
        return PhysicsKit::kForce;
    }
}

void HandleTransformChanged(Object& receiver, int32_t, const MessageData& data)
{
    // The cast relies on the handler being registered for the Rigidbody class alone; the message's
    // integer is the change mask.
    static_cast<Rigidbody&>(receiver).TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

void HandleAnimatorMove(Object& receiver, int32_t, const MessageData& data)
{
    // A message without a record is ignored. The inverse delta time lets ApplyRootMotion turn the
    // record's displacement into a velocity.
    if (auto* record = data.GetPointer<AnimatorMoveRecord>())
        static_cast<Rigidbody&>(receiver).ApplyRootMotion(*record, GetTimeManagerInterface().GetInverseDeltaTime());
}

constexpr const char* kRotationNotUnit = "Rotation quaternions must be unit length.";
} // namespace

void Rigidbody::InitializeClass()
{
    // The parameter type given here must match what the handler reads from the message: an integer
    // for the first, a record pointer for the second.
    RegisterMessageHandler(ClassIDs::Rigidbody, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(ClassIDs::Rigidbody, kOnAnimatorMoveBuiltin, &HandleAnimatorMove,
                           kMessageParameterAnimatorMove);
}

Vector3f Rigidbody::GetVelocity() const
{
    // Read from the kit at each call, not cached; a body without an actor reports zero.
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().p) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().q) : Quaternionf::Identity();
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    if (m_Actor == nullptr)
        return Vector3f(0, 0, 0);
    // The mass pose is relative to the actor, so it is composed with the actor's world pose and
    // only the position of the result is kept.
    return FromKit(MultiplyPoses(m_Actor->getGlobalPose(), m_Actor->getCMassLocalPose()).p);
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::AddForce(const Vector3f& force, int32_t mode)
{
    // The null test must come first because the kinematic test dereferences the actor. That test
    // reads the flag on the actor itself, not m_IsKinematic. A zero force returns before the kit
    // is called.
    if (m_Actor == nullptr || !m_InScene || (force.x == 0.0f && force.y == 0.0f && force.z == 0.0f) ||
        (m_Actor->getRigidBodyFlags() & PhysicsKit::kRigidBodyKinematic) != 0)
        return;
    // ConvertForceMode may scale its argument in place, so it gets a copy.
    Vector3f converted = force;
    const PhysicsKit::ForceMode kitMode = ConvertForceMode(converted, mode, m_Mass);
    m_Actor->addForce(ToKit(converted), kitMode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode)
{
    if (m_Actor == nullptr || !m_InScene || (force.x == 0.0f && force.y == 0.0f && force.z == 0.0f) ||
        (m_Actor->getRigidBodyFlags() & PhysicsKit::kRigidBodyKinematic) != 0)
        return;
    Vector3f converted = force;
    const PhysicsKit::ForceMode kitMode = ConvertForceMode(converted, mode, m_Mass);
    PhysicsKit::RigidBodyExt::addForceAtPos(*m_Actor, ToKit(converted), ToKit(position), kitMode, true);
}

Vector3f Rigidbody::ClosestPointOnBounds(const Vector3f& position, float& squaredDistance) const
{
    // Infinity means that nothing was measured. It remains when there is no actor, and also when
    // shapes exist but position holds NaN, because no comparison below then succeeds.
    squaredDistance = std::numeric_limits<float>::infinity();
    Vector3f best = GetWorldCenterOfMass();
    if (m_Actor == nullptr)
        return best;
    const uint32_t count = m_Actor->getNbShapes();
    if (count == 0)
    {
        // A body without shapes is treated as a single point at its centre of mass.
        const Vector3f d = best - position;
        squaredDistance = d.x * d.x + d.y * d.y + d.z * d.z;
        return best;
    }
    const PhysicsKit::Transform actorPose = m_Actor->getGlobalPose();
    for (uint32_t i = 0; i < count; ++i)
    {
        PhysicsKit::Shape* shape = nullptr;
        m_Actor->getShapes(&shape, 1, i);
        const PhysicsKit::Bounds3 bounds = PhysicsKit::GeometryQuery::getWorldBounds(
            shape->getGeometry(), MultiplyPoses(actorPose, shape->getLocalPose()), 1.0f);
        // Clamping each axis gives the nearest point of the box. For a box from -1 to 1 on each
        // axis, (3, 0.5, 0) gives (1, 0.5, 0) and a squared distance of 4; a position inside gives
        // itself and 0.
        const Vector3f point(std::clamp(position.x, bounds.minimum.x, bounds.maximum.x),
                             std::clamp(position.y, bounds.minimum.y, bounds.maximum.y),
                             std::clamp(position.z, bounds.minimum.z, bounds.maximum.z));
        const Vector3f d = point - position;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        // The strict comparison keeps the earlier shape on a tie.
        if (d2 < squaredDistance)
        {
            squaredDistance = d2;
            best = point;
        }
    }
    return best;
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier,
                                  int32_t mode)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    float d2 = 0.0f;
    Vector3f point = ClosestPointOnBounds(position, d2);
    // Lowering the origin tilts the push upwards without moving the point from which the distance
    // is measured.
    const Vector3f origin = position - Vector3f(0.0f, upwardsModifier, 0.0f);
    if (upwardsModifier != 0.0f)
    {
        float ignored = 0.0f;
        // The contact point is searched again from the lowered origin, but its distance is
        // dropped: d2 must stay the distance from the real position for the attenuation.
        point = ClosestPointOnBounds(origin, ignored);
    }
    // The strength falls linearly to zero at the radius: with radius 10 and distance 4 it is 0.6.
    // From the radius outwards the force is zero, which AddForceAtPosition discards. A radius of
    // 1e-5 or less turns attenuation off, giving full strength at any distance.
    const float attenuation = radius > 1e-5f ? 1.0f - std::clamp(std::sqrt(d2) / radius, 0.0f, 1.0f) : 1.0f;
    Vector3f direction = point - origin;
    const float length = Length(direction);
    if (length > 1e-5f)
    {
        direction = direction * (1.0f / length);
    }
    else
    {
        // Inside the bounds: towards the centre of mass, scaled by its distance.
        direction = GetWorldCenterOfMass() - origin;
        // An origin at the centre of mass itself gives no direction, so the push goes straight up
        // with unit length.
        if (Length(direction) <= 1e-5f)
            direction = Vector3f(0.0f, 1.0f, 0.0f);
    }
    AddForceAtPosition(direction * (attenuation * force), point, mode);
}

void Rigidbody::SetKinematicTargetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    PhysicsKit::Transform target;
    // Starting from a target that is already pending keeps its rotation, so MoveRotation followed
    // by MovePosition ends with both. The current pose is used only when no target is pending.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.p = ToKit(position);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::SetKinematicTargetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    PhysicsKit::Transform target;
    // As for the position, a pending target is extended, so a position set before this call
    // survives.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.q = ToKit(rotation);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        SetKinematicTargetPosition(position);
        // TransformChanged sets this flag; a move requested through the body clears it.
        m_Flags &= ~kKinematicMoved;
        return;
    }
    // A dynamic body jumps at once and keeps its rotation. Unlike SetPosition, this does not set
    // m_Teleport, so an interpolating body is not marked as teleported.
    PhysicsKit::Transform pose = m_Actor->getGlobalPose();
    pose.p = ToKit(position);
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    // Checked before the kinematic split, so a bad rotation changes neither the target nor the
    // pose.
    if (!IsValidRotation(rotation))
    {
        ErrorStringObject(kRotationNotUnit, GetInstanceID());
        return;
    }
    if (m_IsKinematic)
    {
        SetKinematicTargetRotation(rotation);
        m_Flags &= ~kKinematicMoved;
        return;
    }
    PhysicsKit::Transform pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::Teleport(const PhysicsKit::Transform& pose)
{
    // Callers have already checked m_Actor. A kinematic body needs its target replaced as well as
    // its pose, or an older pending target would still be in force; the second call builds on the
    // target left by the first.
    if (m_IsKinematic)
    {
        SetKinematicTargetPosition(FromKit(pose.p));
        SetKinematicTargetRotation(FromKit(pose.q));
        m_Flags &= ~kKinematicMoved;
    }
    else if (m_Interpolation.m_Link.IsLinked())
    {
        m_Interpolation.m_Teleport = 1;
    }
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    PhysicsKit::Transform pose = m_Actor->getGlobalPose();
    pose.p = ToKit(position);
    Teleport(pose);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    PhysicsKit::Transform pose = m_Actor->getGlobalPose();
    if (!IsValidRotation(rotation))
    {
        ErrorStringObject(kRotationNotUnit, GetInstanceID());
        return;
    }
    pose.q = ToKit(rotation);
    Teleport(pose);
}

void Rigidbody::ApplyRootMotion(AnimatorMoveRecord& record, float inverseDeltaTime)
{
    // A record is applied at most once. Without an actor it is left unhandled.
    if (m_Actor == nullptr || record.m_Handled != 0)
        return;
    if (m_IsKinematic)
    {
        SetPosition(GetPosition() + record.m_DeltaPosition);
        // SetRotation reads the pose back after SetPosition has written it, so the new position is
        // kept. The position is a delta, but the rotation is absolute.
        SetRotation(record.m_TargetRotation);
    }
    else
    {
        const Quaternionf r = GetRotation();
        const Quaternionf inverse = Conjugate(r);
        const Vector3f current = RotateVectorByQuaternion(inverse, GetVelocity());
        // Both velocities are taken into the body's own frame, so that y below is the body's up
        // axis. A displacement of 0.1 with an inverse delta time of 50 is a speed of 5.
        const Vector3f desired = RotateVectorByQuaternion(inverse, record.m_DeltaPosition * inverseDeltaTime);
        const float w = record.m_GravityWeight;
        // The weight blends only the vertical part: 0 takes it from the animation, 1 keeps the
        // current speed. With desired 2, current -4 and weight 0.25 it is 1.5 - 1 = 0.5.
        const Vector3f local(desired.x, desired.y * (1.0f - w) + current.y * w, desired.z);
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        if ((m_Actor->getActorFlags() & PhysicsKit::kActorDisableGravity) == 0 && manager != nullptr)
            AddForce(manager->GetGravity() * (w - 1.0f), 0);
        SetVelocity(RotateVectorByQuaternion(r, local));
        MoveRotation(record.m_TargetRotation);
    }
    record.m_Handled = 1;
}

void Rigidbody::TransformChanged(uint32_t mask)
{
    // Transform changes made while IsInterpolatingRigidbodies() holds do not reach the actor.
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr || IsInterpolatingRigidbodies())
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // With notification off, an awake dynamic body ignores the change; a kinematic or sleeping one
    // still follows its Transform.
    if (!m_IsKinematic && manager != nullptr && !manager->GetTransformNotification() && !m_Actor->isSleeping())
        return;
    const bool position = (mask & kTransformChangePosition) != 0;
    const bool rotation = (mask & kTransformChangeRotation) != 0;
    // A scale or parent bit counts as a whole change even without the position and rotation bits.
    const bool whole = (position && rotation) ||
                       (mask & (kTransformChangeScale | kTransformChangeParent | kTransformChangeAnimatedParent)) != 0;
    if (!whole && !position && !rotation)
        return;
    const Transform& transform = GetGameObjectPtr()->GetTransform();
    PhysicsKit::Transform pose;
    if (whole)
    {
        // The whole pose comes from the transform; the actor's own is not
        // read back from the kit for nothing.
        Vector3f worldPosition;
        Quaternionf worldRotation;
        transform.GetPositionAndRotation(worldPosition, worldRotation);
        pose = ToKit(worldPosition, worldRotation);
    }
    else if (rotation)
    {
        // A turn keeps the body where it is: only its position is read back,
        // not the whole pose with its rotation about to be replaced.
        pose = PhysicsKit::Transform(m_Actor->getGlobalPosition(), ToKit(transform.GetRotation()));
    }
    else
    {
        // For a pure move the actor keeps its own rotation.
        pose = m_Actor->getGlobalPose();
        pose.p = ToKit(transform.GetPosition());
    }
    m_Actor->setGlobalPose(pose, true);
    if (m_IsKinematic)
    {
        if (whole)
        {
            // The target is replaced outright here, so this branch needs the scene check that the
            // two helpers below make themselves.
            if (m_InScene)
                m_Actor->setKinematicTarget(pose);
        }
        else if (rotation)
        {
            // Only the rotation of a pending target changes; a position requested earlier by
            // MovePosition stays in it.
            SetKinematicTargetRotation(FromKit(pose.q));
        }
        else
        {
            SetKinematicTargetPosition(FromKit(pose.p));
        }
        m_Flags |= kKinematicMoved;
    }
    else if (m_Interpolation.m_Link.IsLinked())
    {
        // The jump must not be smoothed from the old pose.
        m_Interpolation.m_Teleport = 1;
    }
}
} // namespace Nuvra
