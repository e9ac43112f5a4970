// The D6 joint over the library's six-degree-of-freedom spring constraint.
// The kit's settings are kept on the joint and written to the library's
// constraint before each step; the constraint itself is built when the
// joint's actors are in a world, and rebuilt when they change.

#include "Platform/PhysicsKit/KitJoints.h"
#include "Platform/PhysicsKit/Private/KitInternal.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Nuvra::PhysicsKit
{
// Turns stored joint settings into live Bullet constraints and reads the solver's forces back.
// Setters check and store values; prepareJoints walks a scene's actors, builds, rebuilds or drops
// each joint's constraint and writes the stored values into it. reportBrokenJoints then works from
// the feedback the solver left: it keeps force and torque for getForce and takes out joints above
// their break limits. A joint stands in the joint list of each of its actors, so both passes stamp
// it with a shared visit number to handle it once. The constraint refers to the bodies, the
// feedback and the joint's own world body, so it has to go before any of them.
struct JointState
{
    D6Joint* joint = nullptr;
    RigidActor* actors[2] = {nullptr, nullptr};
    Transform frames[2];
    // No finite force exceeds FLT_MAX, so a new joint holds until setBreakForce lowers these two.
    float breakForce = FLT_MAX;
    float breakTorque = FLT_MAX;
    uint16_t flags = 0;
    // With all six axes locked a new joint welds its two frames together; setMotion opens single
    // axes.
    D6Motion motions[6] = {D6Motion::Locked, D6Motion::Locked, D6Motion::Locked,
                           D6Motion::Locked, D6Motion::Locked, D6Motion::Locked};
    JointAngularLimitPair twist;
    JointLimitCone swing;
    float projectionLinear = 1e10f;
    float projectionAngular = 3.1415927f;
    float minResponse = 0.0f;

    // The library's side: present while the joint takes part in a world.
    btGeneric6DofSpring2Constraint* constraint = nullptr;
    // Remembered apart from the actors' scene, so that the constraint can be taken out of the
    // world it was added to even after an actor has moved on.
    btDiscreteDynamicsWorld* world = nullptr;
    // The bodies the constraint was built on. A Bullet constraint keeps its two bodies for life,
    // so prepareJoints compares these with the current ones and rebuilds on a difference.
    btRigidBody* bodies[2] = {nullptr, nullptr};
    // Bullet takes the collision choice when the constraint is added, so a later change of the
    // flag also needs a rebuild.
    bool collisionWhenAdded = false;
    // The solver writes here through a pointer held by the constraint; the state must stay at its
    // address while a constraint exists.
    btJointFeedback feedback;
    Vec3 lastForce;
    Vec3 lastTorque;
    // Number of the last pass that handled this joint; see s_Visit.
    uint64_t visit = 0;
    // The world's side: a body of its own that never moves. The library's
    // shared fixed body would keep a list of every joint in memory that
    // outlives the kit.
    btRigidBody* worldBody = nullptr;

    // A live constraint would still refer to worldBody, so removeFromWorld has to run before the
    // state is destroyed, as D6Joint::release does.
    ~JointState() { delete worldBody; }
    // A null actor gets a body of mass zero, made on first use and kept for the joint's life. Its
    // address therefore stays the same from step to step, and prepareJoints sees no change that
    // would force a rebuild.
    btRigidBody* bodyOf(int side)
    {
        if (actors[side] != nullptr)
            return actors[side]->state()->body;
        if (worldBody == nullptr)
            worldBody = new btRigidBody(0.0f, nullptr, nullptr);
        return worldBody;
    }

    // Can be called at any time: without a constraint it does nothing. Removing from the world
    // comes before the delete, because the world holds a plain pointer and also updates the
    // constraint lists of both bodies, which must still exist here.
    void removeFromWorld()
    {
        if (constraint == nullptr)
            return;
        if (world != nullptr)
            world->removeConstraint(constraint);
        delete constraint;
        constraint = nullptr;
        world = nullptr;
        bodies[0] = bodies[1] = nullptr;
    }
    // The scene both actors are in, or null when the joint cannot act now.
    Scene* activeScene() const
    {
        Scene* scene = nullptr;
        for (RigidActor* actor : actors)
        {
            if (actor == nullptr)
                continue;
            ActorState& state = *actor->state();
            // One unusable actor is enough to switch the joint off. With one actor in scene S and
            // a null other side the result is S; with actors in S and T it is null.
            if (state.scene == nullptr || !state.bodyInWorld || (scene != nullptr && scene != state.scene))
                return nullptr;
            scene = state.scene;
        }
        return scene;
    }
    void wakeActors() const
    {
        // A sleeping body would not react to a joint that appears or goes away. The isDynamic test
        // also guards the cast below it.
        for (RigidActor* actor : actors)
            if (actor != nullptr && actor->state()->isDynamic() && !actor->state()->isKinematic() &&
                actor->state()->scene != nullptr)
                static_cast<RigidDynamic*>(actor)->wakeUp();
    }
};

namespace
{
// With the rotation order x, y, z the library's y angle stays short of a
// right angle; wider swing cones are held there.
constexpr float kMaxSwingY = 1.5607964f;

// Each pass takes the next number, so no joint needs its mark reset. It is raised before use, so a
// new joint with visit 0 does not look handled.
uint64_t s_Visit = 0;

void forget(KitVector<D6Joint*>& joints, D6Joint* joint)
{
    joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
}

// The frame in the library body's own space (the body sits at the centre of mass).
btTransform bodyFrame(RigidActor* actor, const Transform& frame)
{
    // The world body sits at the origin without rotation, so a frame on the world side passes
    // unchanged. For an actor the frame is shifted: with the centre of mass at (0,1,0), unrotated,
    // a frame at (0,3,0) becomes (0,2,0).
    if (actor == nullptr)
        return toBt(frame);
    return toBt(multiply(actor->state()->cmassInverse, frame));
}

void applyLimitSoftness(btGeneric6DofSpring2Constraint& constraint, int index, const JointLimitParameters& limit,
                        float dt)
{
    // The limit setters do not check restitution, so it is brought into 0 to 1 here.
    constraint.setBounce(index, std::clamp(limit.restitution, 0.0f, 1.0f));
    // Turns a spring into Bullet's error reduction and constraint softness for this step length.
    // With dt 1/60, stiffness 600 and damping 10, dt * stiffness is 10 and the denominator 20,
    // giving an ERP of 0.5 and a CFM of 0.05. Because dt enters, the values must be worked out
    // again for each step.
    if (limit.stiffness > 0.0f && dt > 0.0f)
    {
        const float denominator = dt * limit.stiffness + limit.damping;
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, dt * limit.stiffness / denominator, index);
        constraint.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / denominator, index);
    }
}

// Needs an existing constraint. The setters touch stored values alone, so this is where a change
// made between steps takes effect.
void applySettings(JointState& state, float dt)
{
    btGeneric6DofSpring2Constraint& constraint = *state.constraint;
    // Setting the frames each time lets setLocalPose work without a rebuild.
    constraint.setFrames(bodyFrame(state.actors[0], state.frames[0]), bodyFrame(state.actors[1], state.frames[1]));
    // Bullet reads a lower limit above the upper one as a free axis and equal limits as a locked
    // one; hence 1, -1 and 0, 0 here and for the angles below.
    for (int axis = 0; axis < 3; ++axis)
    {
        // A limited linear axis has no extent of its own here: it holds.
        if (state.motions[axis] == D6Motion::Free)
            constraint.setLimit(axis, 1.0f, -1.0f);
        else
            constraint.setLimit(axis, 0.0f, 0.0f);
    }
    // Twist ends are sorted, so lower 0.8 and upper 0.2 give the range 0.2 to 0.8. Swing ranges
    // are symmetric about zero, and a yAngle of 2.0 is cut to kMaxSwingY on both sides.
    const float lows[3] = {std::min(state.twist.lower, state.twist.upper), -std::min(state.swing.yAngle, kMaxSwingY),
                           -state.swing.zAngle};
    const float highs[3] = {std::max(state.twist.lower, state.twist.upper), std::min(state.swing.yAngle, kMaxSwingY),
                            state.swing.zAngle};
    for (int angle = 0; angle < 3; ++angle)
    {
        // Angles 0, 1, 2 are Twist, Swing1 and Swing2, at indices 3 to 5 in both D6Axis and
        // Bullet. The two swing angles are limited independently, so together they bound a
        // rectangle of angles and not a round cone.
        const int index = 3 + angle;
        switch (state.motions[index])
        {
        case D6Motion::Free: constraint.setLimit(index, 1.0f, -1.0f); break;
        case D6Motion::Limited: constraint.setLimit(index, lows[angle], highs[angle]); break;
        default: constraint.setLimit(index, 0.0f, 0.0f); break;
        }
        applyLimitSoftness(constraint, index, angle == 0 ? static_cast<const JointLimitParameters&>(state.twist)
                                                         : static_cast<const JointLimitParameters&>(state.swing),
                           dt);
    }
}

bool refuse(const JointState& state, const char* operation)
{
    // Null sides have nothing to ask. The first actor that refuses ends the search, and callers
    // must then return before changing anything.
    for (RigidActor* actor : state.actors)
        if (actor != nullptr && actor->state()->refuseWhileSimulating(operation))
            return true;
    return false;
}
} // namespace

D6Joint* D6JointCreate(Physics&, RigidActor* actor0, const Transform& localFrame0, RigidActor* actor1,
                       const Transform& localFrame1)
{
    if ((actor0 == nullptr && actor1 == nullptr) || actor0 == actor1 || !isValid(localFrame0) ||
        !isValid(localFrame1))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6JointCreate: invalid actors or frames");
        return nullptr;
    }
    void* memory = kitAllocate(sizeof(D6Joint), "D6Joint");
    JointState* state = kitNew<JointState>();
    // The joint and its state are two allocations; if either fails, both are handed back and the
    // caller gets null.
    if (memory == nullptr || state == nullptr)
    {
        kitDeallocate(memory);
        kitDelete(state);
        return nullptr;
    }
    D6Joint* joint = new (memory) D6Joint();
    joint->m_State = state;
    state->joint = joint;
    state->frames[0] = localFrame0;
    state->frames[1] = localFrame1;
    // Enters the joint in its actors' lists, which is how prepareJoints finds it. No constraint is
    // made yet.
    joint->setActors(actor0, actor1);
    return joint;
}

void D6Joint::release()
{
    JointState* state = m_State;
    if (refuse(*state, "D6Joint::release"))
        return;
    // Order matters: the constraint goes while its bodies exist, the actors are woken while the
    // state still names them, and the state is freed last because it owns the world body.
    state->removeFromWorld();
    state->wakeActors();
    for (RigidActor* actor : state->actors)
        if (actor != nullptr)
        {
            forget(actor->state()->joints, this);
            // Called after the joint has left the list, so that the actor's membership is worked
            // out without it.
            actor->state()->updateWorldMembership();
        }
    kitDelete(state);
    // The object ends its own life here; neither it nor its state may be touched afterwards.
    this->~D6Joint();
    kitDeallocate(this);
}

void D6Joint::setActors(RigidActor* actor0, RigidActor* actor1)
{
    JointState& state = *m_State;
    // Checked before any change, so a rejected call leaves the old pair and its constraint as they
    // were.
    if ((actor0 == nullptr && actor1 == nullptr) || actor0 == actor1)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6Joint::setActors: invalid actors");
        return;
    }
    if (refuse(state, "D6Joint::setActors"))
        return;
    RigidActor* previous[2] = {state.actors[0], state.actors[1]};
    for (RigidActor* actor : state.actors)
        if (actor != nullptr)
            forget(actor->state()->joints, this);
    // Taken out while the old bodies are still in place; the membership updates that follow may
    // change them.
    state.removeFromWorld();
    // An actor that is in both the old and the new pair is skipped. It is updated once below, when
    // the joint is back in its list, and not in between as if it had lost the joint.
    for (RigidActor* actor : previous)
        if (actor != nullptr && actor != actor0 && actor != actor1)
            actor->state()->updateWorldMembership();
    state.actors[0] = actor0;
    state.actors[1] = actor1;
    for (RigidActor* actor : state.actors)
        if (actor != nullptr)
        {
            actor->state()->joints.push_back(this);
            actor->state()->updateWorldMembership();
        }
}

void D6Joint::getActors(RigidActor*& actor0, RigidActor*& actor1) const
{
    actor0 = m_State->actors[0];
    actor1 = m_State->actors[1];
}

void D6Joint::setLocalPose(int index, const Transform& pose)
{
    if (index < 0 || index > 1 || !isValid(pose))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6Joint::setLocalPose: invalid index or pose");
        return;
    }
    m_State->frames[index] = pose;
}

Transform D6Joint::getLocalPose(int index) const
{
    // Any index other than 1 reads frame 0.
    return m_State->frames[index == 1 ? 1 : 0];
}

void D6Joint::setBreakForce(float force, float torque)
{
    // NaN must be kept out because a comparison with it is false, and the joint could then not
    // break. Infinity is accepted, and 0 breaks on any force at all.
    if (std::isnan(force) || std::isnan(torque) || force < 0.0f || torque < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6Joint::setBreakForce: invalid force or torque");
        return;
    }
    m_State->breakForce = force;
    m_State->breakTorque = torque;
}

void D6Joint::getBreakForce(float& force, float& torque) const
{
    force = m_State->breakForce;
    torque = m_State->breakTorque;
}

void D6Joint::setConstraintFlag(ConstraintFlag flag, bool value)
{
    // Broken is the kit's to set.
    if (flag == kConstraintBroken)
        return;
    // Example: flags 40 (collision 8 and visualization 32) with collision switched off become 32.
    // prepareJoints picks up the collision bit on its next pass.
    m_State->flags = value ? (m_State->flags | flag) : (m_State->flags & ~flag);
}

uint16_t D6Joint::getConstraintFlags() const { return m_State->flags; }

void D6Joint::setMotion(D6Axis axis, D6Motion motion)
{
    // An enum value can be cast from any integer, so the index is checked before it reaches the
    // array; getMotion answers Locked for a bad one.
    const int index = static_cast<int>(axis);
    if (index < 0 || index > 5)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6Joint::setMotion: invalid axis");
        return;
    }
    m_State->motions[index] = motion;
}

D6Motion D6Joint::getMotion(D6Axis axis) const
{
    const int index = static_cast<int>(axis);
    return index >= 0 && index <= 5 ? m_State->motions[index] : D6Motion::Locked;
}

void D6Joint::setTwistLimit(const JointAngularLimitPair& limit)
{
    // The two ends may pass each other while a caller sets them one at a
    // time; the step takes the smaller as the lower.
    if (!std::isfinite(limit.lower) || !std::isfinite(limit.upper) || std::fabs(limit.lower) > 6.2831855f ||
        std::fabs(limit.upper) > 6.2831855f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6Joint::setTwistLimit: invalid limit");
        return;
    }
    // Stored in the caller's order; getTwistLimit returns the ends unsorted.
    m_State->twist = limit;
}

JointAngularLimitPair D6Joint::getTwistLimit() const { return m_State->twist; }

void D6Joint::setSwingLimit(const JointLimitCone& limit)
{
    // The negated comparisons also reject NaN. A yAngle of 2.0 is accepted and read back as 2.0,
    // though the step holds it at kMaxSwingY.
    if (!(limit.yAngle > 0.0f) || !(limit.zAngle > 0.0f) || limit.yAngle >= 3.1415927f ||
        limit.zAngle >= 3.1415927f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "D6Joint::setSwingLimit: invalid cone");
        return;
    }
    m_State->swing = limit;
}

JointLimitCone D6Joint::getSwingLimit() const { return m_State->swing; }

void D6Joint::setProjectionLinearTolerance(float tolerance) { m_State->projectionLinear = tolerance; }
float D6Joint::getProjectionLinearTolerance() const { return m_State->projectionLinear; }
void D6Joint::setProjectionAngularTolerance(float tolerance) { m_State->projectionAngular = tolerance; }
float D6Joint::getProjectionAngularTolerance() const { return m_State->projectionAngular; }
void D6Joint::setMinResponseThreshold(float threshold) { m_State->minResponse = threshold; }
float D6Joint::getMinResponseThreshold() const { return m_State->minResponse; }

void D6Joint::getForce(Vec3& linear, Vec3& angular) const
{
    // Both values come from the last reportBrokenJoints pass that found a constraint, so they stay
    // readable after the joint has broken.
    linear = m_State->lastForce;
    angular = m_State->lastTorque;
}

// ---- in the step -----------------------------------------------------------------

void prepareJoints(SceneState& scene, float dt)
{
    const uint64_t visit = ++s_Visit;
    for (RigidActor* actor : scene.actors)
    {
        for (D6Joint* joint : actor->state()->joints)
        {
            JointState& state = *joint->state();
            if (state.visit == visit)
                continue;
            state.visit = visit;
            // A broken joint is treated as having no scene, so its constraint stays out for as
            // long as the flag is set.
            Scene* active = (state.flags & kConstraintBroken) != 0 ? nullptr : state.activeScene();
            // Also reached by a joint whose actors are in two different scenes: activeScene gives
            // null, and neither scene builds it.
            if (active != scene.scene)
            {
                state.removeFromWorld();
                continue;
            }
            btRigidBody* bodyA = state.bodyOf(0);
            btRigidBody* bodyB = state.bodyOf(1);
            const bool collision = (state.flags & kConstraintCollisionEnabled) != 0;
            if (state.constraint != nullptr && (state.bodies[0] != bodyA || state.bodies[1] != bodyB ||
                                                state.collisionWhenAdded != collision))
                state.removeFromWorld();
            if (state.constraint == nullptr)
            {
                // The rotation order matches the layout in applySettings: twist about x, then the
                // swings about y and z.
                state.constraint = new btGeneric6DofSpring2Constraint(
                    *bodyA, *bodyB, bodyFrame(state.actors[0], state.frames[0]),
                    bodyFrame(state.actors[1], state.frames[1]), RO_XYZ);
                // Bullet reports joint forces only to a feedback object it has been given;
                // getForce and the break test depend on this.
                state.constraint->setJointFeedback(&state.feedback);
                state.bodies[0] = bodyA;
                state.bodies[1] = bodyB;
                state.collisionWhenAdded = collision;
                state.world = scene.world;
                // The second argument asks Bullet to disable collision between the two bodies,
                // hence the negation.
                scene.world->addConstraint(state.constraint, !collision);
                // Woken on building alone; doing it every step would keep jointed bodies from
                // falling asleep.
                state.wakeActors();
            }
            applySettings(state, dt);
        }
    }
}

void reportBrokenJoints(SceneState& scene)
{
    KitVector<ConstraintInfo> broken;
    const uint64_t visit = ++s_Visit;
    for (RigidActor* actor : scene.actors)
    {
        for (D6Joint* joint : actor->state()->joints)
        {
            JointState& state = *joint->state();
            // Joints without a constraint in this world have no fresh feedback and keep their last
            // force.
            if (state.visit == visit || state.constraint == nullptr || state.world != scene.world)
                continue;
            state.visit = visit;
            // The feedback holds the last step's force on body A and its
            // torque about A's centre of mass; the torque the joint itself
            // carries is taken about its anchor.
            const btVector3 force = state.feedback.m_appliedForceBodyA;
            // Moves the torque from the centre of mass to the anchor by taking off arm x force.
            // With an arm of (2,0,0) and a force of (0,10,0) that product is (0,0,20), so a
            // feedback torque of (0,0,20) leaves nothing for the joint itself.
            const btVector3 anchor = (state.bodies[0]->getWorldTransform() * state.constraint->getFrameOffsetA()).getOrigin();
            const btVector3 arm = anchor - state.bodies[0]->getCenterOfMassPosition();
            const btVector3 torque = state.feedback.m_appliedTorqueBodyA - arm.cross(force);
            state.lastForce = fromBt(force);
            state.lastTorque = fromBt(torque);
            // Either limit alone is enough, and a value exactly at its limit still holds.
            if (force.length() > state.breakForce || torque.length() > state.breakTorque)
            {
                state.flags |= kConstraintBroken;
                broken.push_back(ConstraintInfo{joint, joint->userData});
            }
        }
    }
    for (const ConstraintInfo& info : broken)
    {
        info.joint->state()->removeFromWorld();
        info.joint->state()->wakeActors();
    }
    // Called last, when the walk over the actors' lists is finished and the broken joints are out
    // of the world. The array is local, so a handler must copy what it wants to keep.
    if (!broken.empty() && scene.desc.simulationEventCallback != nullptr)
        scene.desc.simulationEventCallback->onConstraintBreak(broken.data(), static_cast<uint32_t>(broken.size()));
}

void removeJointsFromWorld(ActorState& actor)
{
    // The joints stay in the actor's list, so a later prepareJoints can build their constraints
    // again.
    for (D6Joint* joint : actor.joints)
        joint->state()->removeFromWorld();
}

void detachJointsFromActor(ActorState& actor)
{
    for (D6Joint* joint : actor.joints)
    {
        JointState& state = *joint->state();
        state.removeFromWorld();
        // Taken by reference so that the joint's own entry is cleared. The frame on that side is
        // kept and from now on read relative to the world. If both sides end up null, the joint is
        // in no list and stays idle until its owner releases it.
        for (RigidActor*& side : state.actors)
            if (side == actor.actor)
                side = nullptr;
    }
    actor.joints.clear();
}
} // namespace Nuvra::PhysicsKit
