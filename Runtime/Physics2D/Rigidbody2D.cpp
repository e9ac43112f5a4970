/*
 * Couples a game object's transform to a Box2D body. AwakeAfterLoad creates the body and pushes
 * the stored properties onto it, the setters then change member and body together, and Deactivate
 * or CleanupBeforeDestroy takes it down. Transform messages either teleport the body or, when
 * animated, become velocities through MovePosition and MoveRotation, which save the former
 * velocity until the matching Finish call restores it. Mass changes go through ApplyMassRule,
 * which ends by rebuilding the joints that freeze an axis. The body can be absent, so the stored
 * members stay the source it is rebuilt from.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kRigidbody2DVersion = 2;
constexpr int kLastVersionWithFixedAngle = 1;
constexpr uint32_t kMetaMassField = 0x1;
constexpr uint32_t kMetaConstraints = 0x400001;
constexpr float kMaxDrag = 1e6f;
constexpr float kMaxGravityScale = 1e6f;
// Smaller differences count as no change, so reapplying the same scale doesn't wake the body.
constexpr float kGravityScaleEpsilon = 1e-6f;
// While interpolation mode 1 is on, a transform position this close to the last recorded one is
// not taken as a move.
constexpr float kPoseTolerance = 1e-4f;
constexpr float kRadiansToDegrees = 57.29578f;
// Change-mask bit set by animation that animates physics.
constexpr uint32_t kTransformChangeAnimatedPhysics = 0x10;
// Awake modes: 1 skips reapplying the properties, 4 marks a run-time
// addition, 16 another that refilters the colliders.
constexpr int kAwakeKeepProperties = 1;
constexpr int kAwakeAddedAtRunTime = 4;
constexpr int kAwakeRefilterColliders = 16;
constexpr float kWheelDampingRatio = 0.7f;

bool IsFinite(const b2Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The setters pass the current value as fallback, so NaN leaves a property as it was;
// CheckConsistency passes the default. Infinity is not NaN and ends at a bound.
float ClampOrDefault(float value, float low, float high, float fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

void HandleTransformChanged(Object& receiver, int32_t, const MessageData& data)
{
    static_cast<Rigidbody2D&>(receiver).TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

void HandleLayersChanged(Object& receiver, int32_t, const MessageData&)
{
    // Box2D leaves sleeping bodies out of the solving, so the body is woken to be simulated under
    // its new layers.
    if (b2Body* body = static_cast<Rigidbody2D&>(receiver).GetBody())
        body->SetAwake(true);
}

void HandleAnimatorMove(Object& receiver, int32_t, const MessageData& data)
{
    // The record is passed by pointer because AnimatorMove marks it as handled for the sender to
    // see.
    if (AnimatorMoveRecord* move = data.GetPointer<AnimatorMoveRecord>())
        static_cast<Rigidbody2D&>(receiver).AnimatorMove(*move);
}

float FixedStepLength()
{
    return GetTimeManagerInterface().GetFixedDeltaTime();
}
} // namespace

// Rotation about z in radians, within -pi..pi, ignoring any tilt about x and y. A quaternion and
// its negation are the same rotation, so the sign is flipped to make w non-negative. For 90
// degrees, z and w are both 0.7071 and the result is 1.5708; without the flip the negated form
// would give -4.712, a full turn off.
float TwistAngleZ(const Quaternionf& rotation)
{
    const float sign = rotation.w < 0.0f ? -1.0f : 1.0f;
    return 2.0f * std::atan2(rotation.z * sign, rotation.w * sign);
}

// Turns the rotation about the world z axis by the missing angle and so keeps its tilt. From a
// twist of 30 degrees to an angle of 90, half is 30 degrees, which is the quaternion of a 60
// degree turn.
Quaternionf ReplaceTwistZ(const Quaternionf& rotation, float angle)
{
    const Quaternionf q = rotation.w < 0.0f ? Quaternionf(-rotation.x, -rotation.y, -rotation.z, -rotation.w) : rotation;
    const float half = 0.5f * (angle - 2.0f * std::atan2(q.z, q.w));
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)) * q;
}

Rigidbody2D::Rigidbody2D(MemLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    // The list nodes carry their owner so that a list made of them can lead back to this rigid
    // body.
    m_DepthNode.m_Owner = this;
    m_InterpolationNode.m_Owner = this;
}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::Rigidbody2D, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(ClassIDs::Rigidbody2D, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Rigidbody2D, kOnAnimatorMoveBuiltin, &HandleAnimatorMove,
                           kMessageParameterAnimatorMove);
}

// Looks at the object itself first, then upwards, and returns the nearest body whose object is
// active in the hierarchy. The excluded body is passed over, and the result is null when the root
// is reached.
Rigidbody2D* Rigidbody2D::FindRigidbody2DInParents(GameObject& gameObject, const Rigidbody2D* excluded)
{
    for (Transform* transform = &gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        // A transform without a game object doesn't end the search; its parents are still looked
        // at.
        if (owner == nullptr)
            continue;
        auto* body = static_cast<Rigidbody2D*>(owner->QueryComponentExactClass(ClassIDs::Rigidbody2D));
        if (body != nullptr && body != excluded && owner->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Body life cycle

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    // Does nothing when a body exists, so a second call can't leak the first body.
    if (world == nullptr || m_Body != nullptr)
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    // Leads from the Box2D body back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.bullet = m_CollisionDetection == 1;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    // Set at creation so that UpdateConstraints, reached through ApplyMassRule below, finds the
    // flag already matching.
    def.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    // Sleeping mode 0 never sleeps, 1 starts awake and 2 starts asleep.
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    def.enabled = true;
    if (IsActive())
    {
        Transform& transform = GetGameObject().GetTransform();
        // The pose is recorded as the last written one even if Box2D can't take it; ResetPoses
        // below copies it.
        transform.GetPositionAndRotation(m_LastWrittenPose.m_Position, m_LastWrittenPose.m_Rotation);
        const b2Vec2 position(m_LastWrittenPose.m_Position.x, m_LastWrittenPose.m_Position.y);
        const float angle = TwistAngleZ(m_LastWrittenPose.m_Rotation);
        // Box2D refuses a non-finite pose; such a transform starts at the origin.
        if (IsFinite(position) && std::isfinite(angle))
        {
            def.position = position;
            def.angle = angle;
        }
    }
    m_Body = world->CreateBody(&def);
    // No fixture exists yet, so a dynamic body gets its mass with the centre at the origin and,
    // unless rotation is frozen, an inertia of 1 about it.
    ApplyMassRule();
    ResetPoses();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddToDepthList(*this);
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    // Box2D destroys the joints of a body along with it, which would leave the two joint members
    // dangling. They are removed and cleared while the body still exists.
    UpdateConstraints(true);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveFromLists(*this);
}

// Drops the pointers without any Box2D call, unlike DestroyBody. Box2D frees bodies and joints
// with their world, so this is the way to let go when the world itself is gone.
void Rigidbody2D::ForgetWorld()
{
    m_Body = nullptr;
    m_FreezeXJoint = nullptr;
    m_FreezeYJoint = nullptr;
    m_DepthNode.Unlink();
    m_InterpolationNode.Unlink();
}

// Makes the previous and current pose equal, so nothing is left to interpolate between them. Call
// it after m_LastWrittenPose is up to date.
void Rigidbody2D::ResetPoses()
{
    m_HasPoses = false;
    m_PreviousPose = m_LastWrittenPose;
    m_CurrentPose = m_LastWrittenPose;
}

void Rigidbody2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // An inactive object gets no body here; it waits for a later awake.
    if (m_Body == nullptr && IsActive())
        CreateBody();
    // Skipped for a run-time addition, where CreateBody takes the same members.
    if ((mode & kAwakeKeepProperties) == 0 && (mode & kAwakeAddedAtRunTime) == 0)
        ApplyPropertiesToBody();
    if ((mode & kAwakeAddedAtRunTime) != 0 && IsActive())
    {
        // Colliders already on this object or below move onto the new body.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetColliders2DInHierarchy(GetGameObject(), colliders);
        for (Collider2D* collider : colliders)
            if (collider->GetEnabled())
                collider->Recreate(true, nullptr);
    }
    if (mode == kAwakeDefault || (mode & (kAwakeAddedAtRunTime | kAwakeRefilterColliders)) != 0)
        RefreshColliders();
}

// Runs the stored values back through the setters, which clamp them and touch the body only where
// needed.
void Rigidbody2D::ApplyPropertiesToBody()
{
    if (m_Body == nullptr)
        return;
    // SetMass would only log a warning under auto-mass, so the rule is called directly.
    if (m_UseAutoMass)
        ApplyMassRule();
    else
        SetMass(m_Mass);
    SetDrag(m_LinearDrag, m_AngularDrag);
    SetGravityScale(m_GravityScale);
    // ApplyMassRule does nothing on a body that is still kinematic, so the mass set above may not
    // have arrived. When the type changes here, the rule runs again.
    SetIsKinematic(m_IsKinematic);
    ResetPoses();
    m_Body->SetBullet(m_CollisionDetection == 1);
    SetSleepingMode(m_SleepingMode);
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (m_Body != nullptr && m_Body->GetFixtureList() != nullptr)
    {
        // The colliders are collected first because recreating or destroying fixtures changes the
        // list being walked.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        // True when only this component goes away and its object stays active: the colliders are
        // then rebuilt, with this body named to them. Otherwise their fixtures are just destroyed.
        const bool stillActive = GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy() &&
                                 operation != kWillDestroyGameObjectDeactivate;
        for (Collider2D* collider : colliders)
        {
            if (stillActive)
                collider->Recreate(true, this);
            else
                collider->DestroyFixtures(false);
        }
    }
    // The listener lets go of this object before its body is destroyed.
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetRigidbody(*this);
    DestroyBody();
    // DestroyBody returns early without a body and needs a manager to leave the lists, so the
    // nodes are unlinked here in any case.
    m_DepthNode.Unlink();
    m_InterpolationNode.Unlink();
}

void Rigidbody2D::CleanupBeforeDestroy()
{
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetRigidbody(*this);
    // After a Deactivate the body is already null and this does nothing, so the teardown may run
    // twice.
    DestroyBody();
    m_DepthNode.Unlink();
    m_InterpolationNode.Unlink();
    Super::CleanupBeforeDestroy();
}

// NaN falls back to the value ResetToDefaults uses, and an unknown mode to its default: a sleeping
// mode of 3 becomes 1. Only members change, not the body.
void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampOrDefault(m_Mass, kMinMass, kMaxMass, 1.0f);
    m_LinearDrag = ClampOrDefault(m_LinearDrag, 0.0f, kMaxDrag, 0.0f);
    m_AngularDrag = ClampOrDefault(m_AngularDrag, 0.0f, kMaxDrag, 0.05f);
    m_GravityScale = ClampOrDefault(m_GravityScale, -kMaxGravityScale, kMaxGravityScale, 1.0f);
    if (m_Interpolate > 2)
        m_Interpolate = 0;
    if (m_SleepingMode > 2)
        m_SleepingMode = 1;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

void Rigidbody2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_UseAutoMass = false;
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
    m_Constraints = 0;
}

// ---------------------------------------------------------------------------
// Mass rule and constraints

void Rigidbody2D::ApplyMassRule()
{
    // Box2D ignores mass data on a body that isn't dynamic. The freeze joints are not touched
    // either in that case.
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    float mass = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    float inertia = 0.0f;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        // Sensors and fixtures of zero density add neither mass nor inertia.
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData data;
        fixture->GetShape()->ComputeMass(&data, fixture->GetDensity());
        mass += data.mass;
        // The sum is weighted by mass and divided below: masses of 1 at x = 0 and x = 2 give a sum
        // of 2 and a centre at x = 1.
        centre += data.mass * data.center;
        inertia += data.I;
    }
    if (mass > 0.0f)
    {
        centre *= 1.0f / mass;
    }
    else
    {
        // With nothing to weigh, these values avoid a division by zero and let the body still have
        // a mass.
        mass = 1.0f;
        centre.SetZero();
        inertia = 0.0f;
    }
    // Under auto-mass the sum of the fixtures becomes the stored mass; otherwise they only shape
    // the centre and inertia.
    if (m_UseAutoMass)
        m_Mass = std::clamp(mass, kMinMass, kMaxMass);
    const float chosen = m_UseAutoMass ? m_Mass : mass;
    float centreInertia = 0.0f;
    if (!m_Body->IsFixedRotation())
    {
        // The summed inertia is about the body origin. It is moved to the centre of mass and
        // scaled to the chosen mass: fixtures of mass 2 and inertia 3 centred at (1, 0), with
        // m_Mass at 4, give (4 / 2) * (3 - 2 * 1) = 2.
        centreInertia = inertia > 0.0f ? (m_Mass / chosen) * (inertia - chosen * b2Dot(centre, centre)) : 1.0f;
        // Rounding can leave a sliver shape without positive inertia, which Box2D refuses.
        if (!(centreInertia > 0.0f))
            centreInertia = 1.0f;
    }
    b2MassData data;
    data.mass = m_Mass;
    data.center = centre;
    // Box2D expects the inertia about the body origin and moves it to the centre itself, so the
    // shift is added back: 2 + 4 * 1 = 6 in the example above.
    data.I = centreInertia + m_Mass * b2Dot(centre, centre);
    m_Body->SetMassData(&data);
    // The freeze joints are anchored at the centre of mass, which may just have moved.
    UpdateConstraints(false);
}

void Rigidbody2D::UpdateConstraints(bool removeOnly)
{
    if (m_Body == nullptr)
        return;
    const bool fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    if (m_Body->IsFixedRotation() != fixedRotation)
    {
        // Box2D recomputes the mass here; the mass rule follows it.
        m_Body->SetFixedRotation(fixedRotation);
        // On a dynamic body the rule calls UpdateConstraints again. The flags match by then, so
        // the recursion ends there and that inner call deals with the joints.
        ApplyMassRule();
        return;
    }
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    // Old joints go in every case, also when no axis is frozen any more, and the members are
    // nulled so that none is destroyed twice.
    for (b2Joint** joint : {&m_FreezeXJoint, &m_FreezeYJoint})
    {
        if (*joint != nullptr)
            world->DestroyJoint(*joint);
        *joint = nullptr;
    }
    b2Body* ground = GetPhysics2DGroundBody();
    if (removeOnly || ground == nullptr)
        return;
    auto makeJoint = [&](const b2Vec2& axis) {
        b2WheelJointDef def;
        // Anchored at the current centre of mass, so the body is held to the line through the
        // place where it is now.
        def.Initialize(ground, m_Body, m_Body->GetWorldCenter(), axis);
        def.enableMotor = false;
        def.maxMotorTorque = 0.0f;
        def.motorSpeed = 0.0f;
        // A frequency of 0 makes both stiffness and damping 0, whatever the ratio, so no spring
        // acts along the free axis.
        b2LinearStiffness(def.stiffness, def.damping, 0.0f, kWheelDampingRatio, ground, m_Body);
        // Box2D by default stops two jointed bodies from colliding; the ground body's fixtures
        // must still stop this one.
        def.collideConnected = true;
        return world->CreateJoint(&def);
    };
    // A wheel joint keeps the body on its axis: (0, 1) frees y only, (1, 0) x only.
    if ((m_Constraints & kFreezePositionX) != 0)
        m_FreezeXJoint = makeJoint(b2Vec2(0.0f, 1.0f));
    // With both axes frozen both joints exist, and together they hold the centre in place.
    if ((m_Constraints & kFreezePositionY) != 0)
        m_FreezeYJoint = makeJoint(b2Vec2(1.0f, 0.0f));
}

// ---------------------------------------------------------------------------
// Properties

void Rigidbody2D::SetMass(float mass)
{
    // ApplyMassRule would overwrite the value with the sum of the fixtures.
    if (m_UseAutoMass)
    {
        NUVRA_LOG_AT("Mass cannot be set on the rigid-body when it is using auto-mass.", kLogModeWarning,
                     GetInstanceID());
        return;
    }
    m_Mass = ClampOrDefault(mass, kMinMass, kMaxMass, m_Mass);
    ApplyMassRule();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass)
{
    m_UseAutoMass = autoMass;
    // Fixture densities depend on the choice.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // The flag is already set, so the rebuilt fixtures take the new density, and the rule after
    // the loop sums those new fixtures.
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->Recreate(false, nullptr);
    ApplyMassRule();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampOrDefault(scale, -kMaxGravityScale, kMaxGravityScale, m_GravityScale);
    if (m_Body != nullptr && std::fabs(m_Body->GetGravityScale() - m_GravityScale) > kGravityScaleEpsilon)
    {
        m_Body->SetGravityScale(m_GravityScale);
        // A body without gravity has no reason to start moving, so a scale of 0 leaves it asleep.
        if (m_GravityScale != 0.0f)
            m_Body->SetAwake(true);
    }
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type)
    {
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        for (Collider2D* collider : colliders)
            collider->Recreate(true, nullptr);
        m_Body->SetType(type);
        // SetType makes Box2D recompute the mass from the fixtures, so a body turned dynamic needs
        // the rule again; for a kinematic one it returns at once.
        ApplyMassRule();
    }
    if (kinematic)
    {
        // During a pending move the body's velocity is what carries it to the target. Zeroing the
        // saved velocities instead lets the move go on and leaves the body at rest when it
        // finishes.
        if (m_LinearMovePending || m_AngularMovePending)
        {
            m_SavedLinearVelocity = Vector2f();
            m_SavedAngularVelocity = 0.0f;
        }
        else
        {
            m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            if (!m_Body->IsFixedRotation())
                m_Body->SetAngularVelocity(0.0f);
        }
    }
}

// Modes 1 and 2 differ only when the body is created. Disallowing sleep also wakes the body.
void Rigidbody2D::SetSleepingMode(uint8_t mode)
{
    m_SleepingMode = mode;
    if (m_Body != nullptr)
        m_Body->SetSleepingAllowed(mode != 0);
}

void Rigidbody2D::SetConstraints(int32_t constraints)
{
    m_Constraints = constraints;
    UpdateConstraints(false);
}

void Rigidbody2D::SetDrag(float linear, float angular)
{
    m_LinearDrag = ClampOrDefault(linear, 0.0f, kMaxDrag, m_LinearDrag);
    m_AngularDrag = ClampOrDefault(angular, 0.0f, kMaxDrag, m_AngularDrag);
    if (m_Body == nullptr)
        return;
    // A pending move holds the damping at 0. The new drag is only stored then, and the Finish call
    // applies it.
    if (!m_LinearMovePending)
        m_Body->SetLinearDamping(m_LinearDrag);
    if (!m_AngularMovePending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetSleeping(bool sleep)
{
    if (m_Body == nullptr)
        return;
    // SetAwake(false) also clears the velocities and forces.
    m_Body->SetAwake(!sleep);
}

// ---------------------------------------------------------------------------
// Kinematic moves

void Rigidbody2D::MovePosition(const Vector2f& target)
{
    if (m_Body == nullptr || !std::isfinite(target.x) || !std::isfinite(target.y))
        return;
    // Only the first of several moves saves the velocity; a second one would otherwise save the
    // velocity of the move itself.
    if (!m_LinearMovePending)
    {
        const b2Vec2 v = m_Body->GetLinearVelocity();
        m_SavedLinearVelocity = Vector2f(v.x, v.y);
    }
    if (m_Body->GetType() != b2_staticBody)
    {
        const float step = FixedStepLength();
        const b2Vec2 position = m_Body->GetPosition();
        // The velocity that covers the distance in one fixed step: from x = 1 to 1.5 with a step
        // of 0.02 it is 25 units per second.
        const b2Vec2 velocity((target.x - position.x) / step, (target.y - position.y) / step);
        // A step length of 0 makes the division infinite or NaN; the old velocity is then kept.
        if (IsFinite(velocity))
        {
            m_Body->SetLinearVelocity(velocity);
            if (velocity.x != 0.0f || velocity.y != 0.0f)
                m_Body->SetAwake(true);
        }
    }
    // Damping would slow the body during the step and leave it short of the target.
    m_Body->SetLinearDamping(0.0f);
    m_LinearMovePending = true;
}

void Rigidbody2D::MoveRotation(float targetRadians)
{
    if (m_Body == nullptr || !std::isfinite(targetRadians))
        return;
    // As in MovePosition, only the first move saves.
    if (!m_AngularMovePending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        const float difference = targetRadians - m_Body->GetAngle();
        // Takes the shorter way round: from 350 to 10 degrees the difference is -340, which wraps
        // to 20, or 0.349 radians. At a step of 0.02 that is about 17.5 radians per second.
        const float wrapped = std::atan2(std::sin(difference), std::cos(difference));
        const float velocity = wrapped / FixedStepLength();
        if (std::isfinite(velocity))
        {
            m_Body->SetAngularVelocity(velocity);
            if (velocity != 0.0f)
                m_Body->SetAwake(true);
        }
    }
    m_Body->SetAngularDamping(0.0f);
    m_AngularMovePending = true;
}

// Ends a move by giving back the saved velocity and the stored drag. Without a pending move it
// does nothing, so it may be called at any time.
void Rigidbody2D::FinishLinearMove()
{
    if (!m_LinearMovePending)
        return;
    // Cleared before the body check, so the flag doesn't outlive a lost body.
    m_LinearMovePending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(m_SavedLinearVelocity.x, m_SavedLinearVelocity.y));
        if (m_SavedLinearVelocity.x != 0.0f || m_SavedLinearVelocity.y != 0.0f)
            m_Body->SetAwake(true);
    }
    m_Body->SetLinearDamping(m_LinearDrag);
}

// The angular counterpart, with its own flag: one of the two moves can finish while the other is
// still pending.
void Rigidbody2D::FinishAngularMove()
{
    if (!m_AngularMovePending)
        return;
    m_AngularMovePending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

// During a move the body's own velocity is only the one-step velocity towards the target, so the
// saved one is reported.
Vector2f Rigidbody2D::GetExtrapolationVelocity() const
{
    if (m_LinearMovePending)
        return m_SavedLinearVelocity;
    if (m_Body == nullptr)
        return Vector2f();
    const b2Vec2 v = m_Body->GetLinearVelocity();
    return Vector2f(v.x, v.y);
}

float Rigidbody2D::GetExtrapolationAngularSpeed() const
{
    // Converted to degrees per second, while the saved and the body's values are in radians.
    if (m_AngularMovePending)
        return m_SavedAngularVelocity * kRadiansToDegrees;
    return m_Body != nullptr ? m_Body->GetAngularVelocity() * kRadiansToDegrees : 0.0f;
}

// ---------------------------------------------------------------------------
// Colliders

void Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const
{
    if (m_Body == nullptr)
        return;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        // A collider can own several fixtures but is listed once. Entries already in the caller's
        // array count as seen, and new ones are appended.
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
}

// Refilters the enabled colliders that no effector uses, and wakes the body even if there are
// none.
void Rigidbody2D::RefreshColliders()
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        if (collider->GetEnabled() && !collider->GetUsedByEffector())
            collider->Refilter();
    m_Body->SetAwake(true);
}

// ---------------------------------------------------------------------------
// Following the transform

void Rigidbody2D::TransformChanged(uint32_t mask)
{
    if (m_Body == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && !manager->GetBodyTransformCallbacksEnabled())
        return;
    // Transform callbacks switched off mean that poses are being written back to the transforms.
    const bool writeBack = manager != nullptr && !manager->GetTransformCallbacksEnabled();
    // During write-back the body ignores its own pose and, if dynamic and awake, any other, since
    // the simulation decides where it is. A sleeping or kinematic body still follows, for example
    // when its parent was moved.
    if (writeBack && (m_WritingOwnPose || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;

    // A new parent can change the depth at which the object sits, so it is listed again.
    if ((mask & kTransformChangeParent) != 0 && manager != nullptr)
        manager->AddToDepthList(*this);
    const bool animated = (mask & kTransformChangeAnimatedPhysics) != 0 && m_Body->GetType() != b2_staticBody;

    Transform& transform = GetGameObject().GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    bool positionChanged = (mask & kTransformChangePosition) != 0;
    // Clears only the local flag: the mask still records the pose below, and a rotation change
    // still carries the position along.
    if (positionChanged && m_HasPoses && m_Interpolate == 1 &&
        std::fabs(position.x - m_LastWrittenPose.m_Position.x) <= kPoseTolerance &&
        std::fabs(position.y - m_LastWrittenPose.m_Position.y) <= kPoseTolerance)
        positionChanged = false;

    const bool rotationChanged = (mask & kTransformChangeRotation) != 0;
    b2Vec2 targetPosition = m_Body->GetPosition();
    float targetAngle = m_Body->GetAngle();
    if ((mask & kTransformChangePosition) != 0 || rotationChanged)
    {
        m_LastWrittenPose.m_Position = position;
        m_LastWrittenPose.m_Rotation = rotation;
        if ((mask & kTransformChangePosition) != 0)
            targetPosition = b2Vec2(position.x, position.y);
        if (rotationChanged)
            targetAngle = TwistAngleZ(rotation);
    }

    if (rotationChanged || positionChanged)
    {
        // An animated body is sent to its pose by velocity instead of a teleport, so it can push
        // what it meets on the way.
        if (animated)
        {
            MovePosition(Vector2f(targetPosition.x, targetPosition.y));
            if (m_Body != nullptr)
                MoveRotation(targetAngle);
            return;
        }
        // Box2D refuses a non-finite pose: such a transform change is not followed.
        if (IsFinite(targetPosition) && std::isfinite(targetAngle))
        {
            m_Body->SetTransform(targetPosition, targetAngle);
            RefreshColliders();
            // The freeze joints hold the line through the old position and would pull the body
            // back, so they are rebuilt at the new one.
            UpdateConstraints(false);
        }
    }
    // A move from outside replaces any pending one: the poses restart from the pose recorded
    // above, so nothing glides over from the old place, and the saved velocity and drag return. A
    // write-back leaves pending moves alone.
    if (!writeBack && !animated)
    {
        if (positionChanged)
            ResetPoses();
        if ((mask & kTransformChangePosition) != 0)
            FinishLinearMove();
        if (rotationChanged)
            FinishAngularMove();
    }
}

void Rigidbody2D::AnimatorMove(AnimatorMoveRecord& move)
{
    // A record already handled is left alone, so its motion is not applied twice.
    if (m_Body == nullptr || move.m_Handled != 0)
        return;
    const float targetAngle = TwistAngleZ(move.m_TargetRotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        // A kinematic body is placed directly: the position is a delta, while the rotation is the
        // full target.
        const b2Vec2 target = m_Body->GetPosition() + b2Vec2(move.m_DeltaPosition.x, move.m_DeltaPosition.y);
        if (IsFinite(target) && std::isfinite(targetAngle))
            m_Body->SetTransform(target, targetAngle);
    }
    else
    {
        if (m_GravityScale > 0.0f)
        {
            const Physics2DSettings* settings = GetPhysics2DSettings();
            const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, -9.81f);
            // Negative, so the force cancels the part of gravity the weight leaves out. At weight
            // 0, scale 1, mass 2 and gravity -9.81 the factor is -2 and the force 19.62 upwards;
            // at weight 1 there is none.
            const float factor = -(1.0f - move.m_GravityWeight) * m_GravityScale * m_Mass;
            const b2Vec2 force(factor * gravity.x, factor * gravity.y);
            // A broken record must not poison the body's velocity.
            if (IsFinite(force))
                m_Body->ApplyForceToCenter(force, false);
        }
        const float inverseDelta = GetTimeManagerInterface().GetInverseDeltaTime();
        const Vector3f animatorVelocity = move.m_DeltaPosition * inverseDelta;
        const Quaternionf rotation = GetGameObject().GetTransform().GetRotation();
        // Read through the getter so that a pending linear move doesn't pass its temporary
        // velocity off as the body's.
        const Vector2f extrapolation = GetExtrapolationVelocity();
        Vector3f localAnimator = RotateVectorByQuaternion(Conjugate(rotation), animatorVelocity);
        const Vector3f localBody =
            RotateVectorByQuaternion(Conjugate(rotation), Vector3f(extrapolation.x, extrapolation.y, 0.0f));
        // Blended in the object's own axes, so the weight acts along its up direction even when it
        // is turned. At weight 0.25, a body speed of -4 and an animator speed of 2 give -1 + 1.5 =
        // 0.5.
        localAnimator.y = move.m_GravityWeight * localBody.y + (1.0f - move.m_GravityWeight) * localAnimator.y;
        const Vector3f world = RotateVectorByQuaternion(rotation, localAnimator);
        const b2Vec2 velocity(world.x, world.y);
        if (IsFinite(velocity))
        {
            m_Body->SetLinearVelocity(velocity);
            if (velocity.x != 0.0f || velocity.y != 0.0f)
                m_Body->SetAwake(true);
        }
        // Leaves an angular move pending, so the former spin returns only with FinishAngularMove.
        MoveRotation(targetAngle);
    }
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
    move.m_Handled = 1;
}

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kRigidbody2DVersion);
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass", kMetaMassField);
    // Pads after the single bool so that the mass behind it starts aligned.
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass", kMetaMassField);
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kMetaConstraints);
    // Older data kept frozen rotation as a bool of its own, which is folded into the constraint
    // bits here. It is read into a local, so it is not written again.
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(kLastVersionWithFixedAngle))
        {
            bool fixedAngle = false;
            transfer.Transfer(fixedAngle, "m_FixedAngle");
            // If the field is absent the constraints stay as read, since the local's false would
            // otherwise clear the rotation bit.
            if (transfer.LastFieldWasRead())
                m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Rigidbody2D)
} // namespace Nuvra
