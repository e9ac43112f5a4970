#pragma once
// Joints: the D6 joint ties two actors (or one actor and the world) through
// a frame on each, with each of the six axes locked, limited or free, twist
// and swing-cone limits with restitution and springs, and a break force and
// torque beyond which the joint breaks and the scene reports it.
//
//   D6Joint* joint = D6JointCreate(*physics, body, Transform(), nullptr, Transform(Vec3(0, 5, 0)));
//   joint->setMotion(D6Axis::Twist, D6Motion::Limited);
//   JointAngularLimitPair twist = joint->getTwistLimit();
//   twist.lower = -0.3f; twist.upper = 1.2f;
//   joint->setTwistLimit(twist);
//   joint->setBreakForce(500.0f, 800.0f);
//   ... scene steps; a broken joint comes to SimulationEventCallback::onConstraintBreak
//   joint->release();
//
// The joint lives in the scene of its actors from the next step on. An
// actor released under a joint leaves it tied to the world on that side.
// Projection tolerances and contact distances are stored but not applied.
// Main thread only; nothing may change a joint while its scene steps.

#include "Platform/PhysicsKit/KitPhysics.h"

namespace Nuvra::PhysicsKit
{
struct JointState;

enum class D6Axis : int32_t
{
    X = 0,
    Y = 1,
    Z = 2,
    Twist = 3,
    Swing1 = 4,
    Swing2 = 5,
};

enum class D6Motion : int32_t
{
    Locked = 0,
    Limited = 1,
    Free = 2,
};

enum ConstraintFlag : uint16_t
{
    kConstraintBroken = 1,
    kConstraintProjectToActor0 = 2,
    kConstraintProjectToActor1 = 4,
    kConstraintProjection = kConstraintProjectToActor0 | kConstraintProjectToActor1,
    kConstraintCollisionEnabled = 8,
    kConstraintVisualization = 32,
    kConstraintDisablePreprocessing = 512,
};

// Angles in radians. A limit whose stiffness is above 0 is soft: a spring
// pulls back past it instead of a hard stop.
struct JointLimitParameters
{
    float restitution = 0.0f;
    float bounceThreshold = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float contactDistance = 0.0f;
};
struct JointAngularLimitPair : JointLimitParameters
{
    float lower = -1.5707964f;
    float upper = 1.5707964f;
};
struct JointLimitCone : JointLimitParameters
{
    float yAngle = 1.5707964f;
    float zAngle = 1.5707964f;
};

class D6Joint
{
public:
    void release();
    // Either actor may be null (the world); not both.
    void setActors(RigidActor* actor0, RigidActor* actor1);
    void getActors(RigidActor*& actor0, RigidActor*& actor1) const;
    // The joint frame relative to actor index (0 or 1); relative to the
    // world for a null actor.
    void setLocalPose(int index, const Transform& pose);
    Transform getLocalPose(int index) const;
    void setBreakForce(float force, float torque);
    void getBreakForce(float& force, float& torque) const;
    void setConstraintFlag(ConstraintFlag flag, bool value);
    uint16_t getConstraintFlags() const;
    void setMotion(D6Axis axis, D6Motion motion);
    D6Motion getMotion(D6Axis axis) const;
    void setTwistLimit(const JointAngularLimitPair& limit);
    JointAngularLimitPair getTwistLimit() const;
    void setSwingLimit(const JointLimitCone& limit);
    JointLimitCone getSwingLimit() const;
    void setProjectionLinearTolerance(float tolerance);
    float getProjectionLinearTolerance() const;
    void setProjectionAngularTolerance(float tolerance);
    float getProjectionAngularTolerance() const;
    void setMinResponseThreshold(float threshold);
    float getMinResponseThreshold() const;
    // The force and torque the joint applied to actor 0 in the last step,
    // in world axes; the torque is taken about the joint's anchor.
    void getForce(Vec3& linear, Vec3& angular) const;

    void* userData = nullptr;
    JointState* state() const { return m_State; }

private:
    friend D6Joint* D6JointCreate(Physics&, RigidActor*, const Transform&, RigidActor*, const Transform&);
    D6Joint() = default;
    ~D6Joint() = default;
    JointState* m_State = nullptr;
};

// Null (with an invalid-parameter report) for two null actors, one actor
// twice, or an invalid frame.
D6Joint* D6JointCreate(Physics& physics, RigidActor* actor0, const Transform& localFrame0, RigidActor* actor1,
                       const Transform& localFrame1);

// A broken joint as the scene reports it.
struct ConstraintInfo
{
    D6Joint* joint = nullptr;
    void* externalReference = nullptr; // the joint's userData
};
} // namespace Nuvra::PhysicsKit
