/*
 * Stores the limits, springs and projection settings of a ragdoll joint and mirrors them onto a
 * six-axis joint of the physics kit. The stored fields are the master copy: a setter writes its
 * field, brings it into range and passes it on only if the kit joint exists. Create makes that
 * joint once and then runs the same setters over the stored values, so settings made earlier reach
 * it too. Both twist ends share one kit record and both swing limits another, so the order of the
 * Apply calls decides whose bounciness and contact distance stay. Transfer also reads an older
 * layout that kept a spring on every limit.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
using PhysicsKit::D6Axis;
using PhysicsKit::D6Motion;

// Data stored as version 1 takes the conversion branch in Transfer.
constexpr int kCharacterJointVersion = 2;
constexpr float kMaxTwist = 177.0f;
constexpr float kMinSwing = 3.0f;
constexpr float kMaxSwing = 177.0f;
// One step below the largest float.
constexpr float kMaxValue = 3.4028233e38f;
// Below this a limit's contact distance would let the limit act too late.
constexpr float kMinContactDistance = 0.2f;
constexpr float kBouncyContactDistance = 1e-5f;
constexpr float kRightAngle = 1.5707964f;

float Radians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}

// NaN goes to the low end.
float Clamp(float value, float low, float high)
{
    return value >= low ? std::min(value, high) : low;
}

// In radians. A bouncy limit ignores the stored distance and gets the tiny constant; any other
// gets at least 0.2, about 11.5 degrees. So 5 degrees (0.087) becomes 0.2, while 30 degrees stays
// 0.524.
float ContactDistance(float bounciness, float contactDistanceDegrees)
{
    return bounciness > 0.0f ? kBouncyContactDistance : std::max(kMinContactDistance, Radians(contactDistanceDegrees));
}

void ClampLimitParameters(SoftJointLimit& limit)
{
    limit.bounciness = Clamp(limit.bounciness, 0.0f, 1.0f);
    limit.contactDistance = Clamp(limit.contactDistance, 0.0f, kMaxValue);
}

void ClampSpring(SoftJointLimitSpring& spring)
{
    spring.spring = Clamp(spring.spring, 0.0f, kMaxValue);
    spring.damper = Clamp(spring.damper, 0.0f, kMaxValue);
}

// Exactly 0 is kept because ApplySwing takes it as the order to lock the axis. Everything else
// lands in the range: 1 and -5 become 3, 200 becomes 177, and NaN becomes 3.
float ClampSwing(float limit)
{
    return limit == 0.0f ? 0.0f : Clamp(limit, kMinSwing, kMaxSwing);
}

// The record of stored version 1, one per limit, spring included.
struct OldSoftJointLimit
{
    static constexpr const char* kTypeName = "SoftJointLimit_Nuvra4";
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
    // The field order differs from SoftJointLimit: spring and damper stand where the contact
    // distance is now, so the two records can't be read with one another's Transfer.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};
} // namespace

void CharacterJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_TwistLimitSpring = SoftJointLimitSpring();
    m_LowTwistLimit = SoftJointLimit{-20.0f, 0.0f, 0.0f};
    m_HighTwistLimit = SoftJointLimit{70.0f, 0.0f, 0.0f};
    m_SwingLimitSpring = SoftJointLimitSpring();
    m_Swing1Limit = SoftJointLimit{40.0f, 0.0f, 0.0f};
    m_Swing2Limit = SoftJointLimit{40.0f, 0.0f, 0.0f};
    m_EnableProjection = false;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 180.0f;
}

void CharacterJoint::ClampAll()
{
    // Both ends are clamped into locals before either is written, since each result needs both.
    // Low 50 with high 20 ends as low 20 and high 50. Only the angles trade places; bounciness and
    // contact distance stay with the record they were set on.
    const float low = Clamp(m_LowTwistLimit.limit, -kMaxTwist, kMaxTwist);
    const float high = Clamp(m_HighTwistLimit.limit, -kMaxTwist, kMaxTwist);
    m_LowTwistLimit.limit = std::min(low, high);
    m_HighTwistLimit.limit = std::max(low, high);
    m_Swing1Limit.limit = ClampSwing(m_Swing1Limit.limit);
    m_Swing2Limit.limit = ClampSwing(m_Swing2Limit.limit);
    for (SoftJointLimit* limit : {&m_LowTwistLimit, &m_HighTwistLimit, &m_Swing1Limit, &m_Swing2Limit})
        ClampLimitParameters(*limit);
    ClampSpring(m_TwistLimitSpring);
    ClampSpring(m_SwingLimitSpring);
    m_ProjectionDistance = Clamp(m_ProjectionDistance, 0.0f, kMaxValue);
    m_ProjectionAngle = Clamp(m_ProjectionAngle, 0.0f, 180.0f);
}

void CharacterJoint::CheckConsistency()
{
    // Corrects the stored fields only; nothing here is sent to an existing kit joint.
    Super::CheckConsistency();
    ClampAll();
}

void CharacterJoint::GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    ComputeWorldAnchorAndAxes(m_SwingAxis, anchor, axis, normal);
}

// ---------------------------------------------------------------------------
// The kit joint

void CharacterJoint::Create()
{
    // May be called again: an existing kit joint is kept and gets every setting anew. Without the
    // physics kit or an own body it returns early, and the fields wait for a later call.
    PhysicsKit::Physics* physics = GetPhysicsKit();
    Rigidbody* own = GetOwnBody();
    if (physics == nullptr || own == nullptr)
        return;
    if (m_KitJoint == nullptr)
    {
        // Each body's actor is set up before GetActor is asked for it below. With no active
        // connected body the second actor is null.
        own->SetupActor(true);
        Rigidbody* connected = GetActiveConnectedBody();
        if (connected != nullptr)
            connected->SetupActor(true);
        PhysicsKit::RigidActor* actor1 = connected != nullptr ? connected->GetActor() : nullptr;
        m_KitJoint = PhysicsKit::D6JointCreate(*physics, own->GetActor(), PhysicsKit::Transform(), actor1,
                                               PhysicsKit::Transform());
        if (m_KitJoint == nullptr)
            return;
    }
    PhysicsKit::D6Joint& joint = *m_KitJoint;
    // Locking the three linear axes holds the anchor in place.
    for (D6Axis axis : {D6Axis::X, D6Axis::Y, D6Axis::Z})
        joint.setMotion(axis, D6Motion::Locked);
    // The angular axes start as limited; the limit setters below lock those whose range is empty.
    for (D6Axis axis : {D6Axis::Twist, D6Axis::Swing1, D6Axis::Swing2})
        joint.setMotion(axis, D6Motion::Limited);
    joint.setProjectionLinearTolerance(m_ProjectionDistance);
    joint.setProjectionAngularTolerance(Radians(m_ProjectionAngle));
    joint.setConstraintFlag(PhysicsKit::kConstraintProjection, m_EnableProjection);
    // Each setter is handed its own field, so the assignment changes nothing and the call serves
    // to clamp and push. The springs come after the limits because ApplyTwistSpring reads the
    // restitution that the limits left on the kit joint.
    SetLowTwistLimit(m_LowTwistLimit);
    SetHighTwistLimit(m_HighTwistLimit);
    SetSwing1Limit(m_Swing1Limit);
    SetSwing2Limit(m_Swing2Limit);
    SetTwistLimitSpring(m_TwistLimitSpring);
    SetSwingLimitSpring(m_SwingLimitSpring);
    ApplyCommonSettings(0);
}

void CharacterJoint::UpdateFrames(int mask)
{
    // The frames are rebuilt only for an existing joint that is active; mask is passed on to
    // choose the parts.
    if (m_KitJoint != nullptr && IsActive())
        SetupFrames(mask);
}

void CharacterJoint::ApplyLowTwist()
{
    // Starts from the kit's current record so that the upper end and the spring values survive.
    PhysicsKit::JointAngularLimitPair twist = m_KitJoint->getTwistLimit();
    twist.restitution = m_LowTwistLimit.bounciness;
    twist.lower = Radians(m_LowTwistLimit.limit);
    twist.contactDistance = ContactDistance(m_LowTwistLimit.bounciness, m_LowTwistLimit.contactDistance);
    // Lifts a lock left by an earlier call, so a range that was empty can open again.
    m_KitJoint->setMotion(D6Axis::Twist, D6Motion::Limited);
    m_KitJoint->setTwistLimit(twist);
    // Equal ends leave no room to twist, so the axis is locked. The test reads both ends back from
    // the kit, as the upper one was written by ApplyHighTwist.
    if (m_KitJoint->getTwistLimit().upper == m_KitJoint->getTwistLimit().lower)
        m_KitJoint->setMotion(D6Axis::Twist, D6Motion::Locked);
}

void CharacterJoint::ApplyHighTwist()
{
    // The mirror of ApplyLowTwist: it replaces the upper end and keeps the lower one, but
    // overwrites the restitution and contact distance the two share.
    PhysicsKit::JointAngularLimitPair twist = m_KitJoint->getTwistLimit();
    twist.restitution = m_HighTwistLimit.bounciness;
    twist.upper = Radians(m_HighTwistLimit.limit);
    twist.contactDistance = ContactDistance(m_HighTwistLimit.bounciness, m_HighTwistLimit.contactDistance);
    m_KitJoint->setMotion(D6Axis::Twist, D6Motion::Limited);
    m_KitJoint->setTwistLimit(twist);
    if (m_KitJoint->getTwistLimit().upper == m_KitJoint->getTwistLimit().lower)
        m_KitJoint->setMotion(D6Axis::Twist, D6Motion::Locked);
}

void CharacterJoint::ApplySwing(bool first)
{
    const SoftJointLimit& limit = first ? m_Swing1Limit : m_Swing2Limit;
    // One cone serves both swings. Only this swing's angle is replaced, but restitution and
    // contact distance are common, so the swing applied last decides them.
    PhysicsKit::JointLimitCone cone = m_KitJoint->getSwingLimit();
    cone.restitution = limit.bounciness;
    // A locked axis still needs a valid cone angle.
    (first ? cone.yAngle : cone.zAngle) = limit.limit == 0.0f ? kRightAngle : Radians(limit.limit);
    cone.contactDistance = ContactDistance(limit.bounciness, limit.contactDistance);
    const D6Axis axis = first ? D6Axis::Swing1 : D6Axis::Swing2;
    m_KitJoint->setMotion(axis, D6Motion::Limited);
    m_KitJoint->setSwingLimit(cone);
    // Comes after the cone is written, because the motion was set to limited above. The exact
    // comparison works since ClampSwing lets no other value below 3 through.
    if (limit.limit == 0.0f)
        m_KitJoint->setMotion(axis, D6Motion::Locked);
}

void CharacterJoint::ApplyTwistSpring()
{
    // Needs the limits applied first: the contact distance is worked out again from the
    // restitution already on the kit joint.
    PhysicsKit::JointAngularLimitPair twist = m_KitJoint->getTwistLimit();
    twist.stiffness = m_TwistLimitSpring.spring;
    twist.damping = m_TwistLimitSpring.damper;
    twist.contactDistance = ContactDistance(twist.restitution, m_LowTwistLimit.contactDistance);
    m_KitJoint->setTwistLimit(twist);
}

void CharacterJoint::ApplySwingSpring()
{
    // Changes stiffness and damping only; angles, restitution and contact distance stay as
    // ApplySwing left them.
    PhysicsKit::JointLimitCone cone = m_KitJoint->getSwingLimit();
    cone.stiffness = m_SwingLimitSpring.spring;
    cone.damping = m_SwingLimitSpring.damper;
    m_KitJoint->setSwingLimit(cone);
}

// ---------------------------------------------------------------------------
// Settings

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    // The axis is stored as given, without normalizing. It affects only the rotation of the
    // frames, so just that part is rebuilt.
    m_SwingAxis = axis;
    UpdateFrames(kFrameRotations);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    ClampAll();
    // The clamp may have moved the other end too (a low limit above the
    // high one swaps them): both ends go to the kit, this one last, as it
    // decides the pair's restitution and contact distance.
    if (m_KitJoint != nullptr)
    {
        // This order also keeps the pair from being inverted on the way. With -20 and 70 on the
        // kit, a new low of 100 is stored as low 70 and high 100; the kit then goes from -20..100
        // to 70..100.
        ApplyHighTwist();
        ApplyLowTwist();
    }
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    ClampAll();
    if (m_KitJoint != nullptr)
    {
        // The reverse order, so the high limit decides the shared values. With -20 and 70 on the
        // kit, a new high of -50 is stored as low -50 and high -20, and the kit passes through
        // -50..70 on its way to -50..-20.
        ApplyLowTwist();
        ApplyHighTwist();
    }
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    ClampAll();
    if (m_KitJoint != nullptr)
        ApplySwing(true);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    ClampAll();
    if (m_KitJoint != nullptr)
        ApplySwing(false);
}

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring)
{
    m_TwistLimitSpring = spring;
    ClampAll();
    if (m_KitJoint != nullptr)
        ApplyTwistSpring();
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring)
{
    m_SwingLimitSpring = spring;
    ClampAll();
    if (m_KitJoint != nullptr)
        ApplySwingSpring();
}

void CharacterJoint::SetEnableProjection(bool value)
{
    m_EnableProjection = value;
    if (m_KitJoint != nullptr)
        m_KitJoint->setConstraintFlag(PhysicsKit::kConstraintProjection, value);
}

void CharacterJoint::SetProjectionDistance(float distance)
{
    // The kit gets the clamped field, not the argument: a negative distance or NaN arrives as 0.
    m_ProjectionDistance = distance;
    ClampAll();
    if (m_KitJoint != nullptr)
        m_KitJoint->setProjectionLinearTolerance(m_ProjectionDistance);
}

void CharacterJoint::SetProjectionAngle(float degrees)
{
    // Stored in degrees and sent in radians: 200 is clamped to 180 and goes out as about 3.1416.
    m_ProjectionAngle = degrees;
    ClampAll();
    if (m_KitJoint != nullptr)
        m_KitJoint->setProjectionAngularTolerance(Radians(m_ProjectionAngle));
}

// ---------------------------------------------------------------------------
// Stored fields

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kCharacterJointVersion);
    // A remapper gets only the base class's fields; this return also skips the break settings at
    // the end.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        transfer.Transfer(m_SwingAxis, "m_SwingAxis");
        // Stays false for everything but a guided reader, so writers always produce the current
        // layout and other readers expect it.
        bool old = false;
        if constexpr (TransferFunction::kIsGuidedReader)
            old = transfer.IsStoredVersionAtMost(1);
        if (!old)
        {
            transfer.Transfer(m_TwistLimitSpring, "m_TwistLimitSpring");
            transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
            transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
            transfer.Transfer(m_SwingLimitSpring, "m_SwingLimitSpring");
            transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
            transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
        }
        else if constexpr (TransferFunction::kIsGuidedReader)
        {
            // Old data kept a spring on every limit; the twist pair and the
            // swing pair now share one each, the stiffer of the two. A
            // record the data lacks keeps this joint's values.
            auto readPair = [&](SoftJointLimit& first, const char* firstName, SoftJointLimit& second,
                                const char* secondName, SoftJointLimitSpring& spring) {
                // Tells whether a record was found yet, so the first one is taken as it is and not
                // compared with the defaults. Spring and damper are then maximised separately:
                // (10, 5) and (30, 2) combine to (30, 5).
                bool any = false;
                SoftJointLimitSpring combined;
                for (auto [limit, name] : {std::pair{&first, firstName}, std::pair{&second, secondName}})
                {
                    OldSoftJointLimit record;
                    transfer.Transfer(record, name);
                    // Without this check, the zeros of an unread record would replace the joint's
                    // limit.
                    if (!transfer.LastFieldWasRead())
                        continue;
                    *limit = SoftJointLimit{record.limit, record.bounciness, 0.0f};
                    combined.spring = any ? std::max(combined.spring, record.spring) : record.spring;
                    combined.damper = any ? std::max(combined.damper, record.damper) : record.damper;
                    any = true;
                }
                // If neither record was found, the pair's spring also keeps its value.
                if (any)
                    spring = combined;
            };
            readPair(m_LowTwistLimit, "m_LowTwistLimit", m_HighTwistLimit, "m_HighTwistLimit", m_TwistLimitSpring);
            readPair(m_Swing1Limit, "m_Swing1Limit", m_Swing2Limit, "m_Swing2Limit", m_SwingLimitSpring);
        }
        transfer.Transfer(m_EnableProjection, "m_EnableProjection");
        // The bool before this is smaller than the floats that follow, so the stream is aligned
        // between them.
        transfer.Align();
        transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
        transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    }
    TransferBreakSettings(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(CharacterJoint)
} // namespace Nuvra
