#pragma once
// CharacterJoint: the ragdoll joint. Its anchor is held in place; about its
// axis it twists between a low and a high limit, and about the swing axis
// and the axis across both it swings within a limit each (0 locks that
// axis). Limits may bounce and may be soft (a spring pulls back past them).
//
//   joint->SetLowTwistLimit(SoftJointLimit{-30, 0, 0});   // degrees
//   joint->SetSwing1Limit(SoftJointLimit{0, 0, 0});       // swing 1 locked
//
// Out-of-range values are clamped without a message: twist limits to
// [-177, 177] (low never above high), swing limits to 0 or [3, 177].

#include "Runtime/Physics/Joint.h"

namespace Nuvra
{
// Angles in degrees.
struct SoftJointLimit
{
    static constexpr const char* kTypeName = "SoftJointLimit";
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(contactDistance, "contactDistance");
    }
};

struct SoftJointLimitSpring
{
    static constexpr const char* kTypeName = "SoftJointLimitSpring";
    float spring = 0.0f;
    float damper = 0.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};

class CharacterJoint : public Joint
{
    NUVRA_DECLARE_OBJECT_CLASS(CharacterJoint, Joint)
public:
    CharacterJoint(MemLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    void CheckConsistency() override;
    void ResetToDefaults() override;
    void GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void UpdateFrames(int mask) override;

    void SetSwingAxis(const Vector3f& axis);
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);
    void SetEnableProjection(bool value);
    void SetProjectionDistance(float distance);
    void SetProjectionAngle(float degrees);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    const SoftJointLimitSpring& GetTwistLimitSpring() const { return m_TwistLimitSpring; }
    const SoftJointLimitSpring& GetSwingLimitSpring() const { return m_SwingLimitSpring; }
    bool GetEnableProjection() const { return m_EnableProjection; }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    float GetProjectionAngle() const { return m_ProjectionAngle; }

protected:
    ~CharacterJoint() override = default;

private:
    // Every stored value into its range.
    void ClampAll();
    // The limits and springs onto the kit joint (each reads the kit's
    // record, changes its part and writes it back).
    void ApplyLowTwist();
    void ApplyHighTwist();
    void ApplySwing(bool first);
    void ApplyTwistSpring();
    void ApplySwingSpring();

    Vector3f m_SwingAxis{0.0f, 1.0f, 0.0f};
    SoftJointLimitSpring m_TwistLimitSpring;
    SoftJointLimit m_LowTwistLimit{-20.0f, 0.0f, 0.0f};
    SoftJointLimit m_HighTwistLimit{70.0f, 0.0f, 0.0f};
    SoftJointLimitSpring m_SwingLimitSpring;
    SoftJointLimit m_Swing1Limit{40.0f, 0.0f, 0.0f};
    SoftJointLimit m_Swing2Limit{40.0f, 0.0f, 0.0f};
    bool m_EnableProjection = false;
    float m_ProjectionDistance = 0.1f;
    float m_ProjectionAngle = 180.0f;
};
} // namespace Nuvra
