#pragma once
// Joint: the base of the 3D joint components. A joint ties the Rigidbody of
// its own game object to a connected Rigidbody, or to the world when none
// is connected (or the connected one is inactive), through one kit D6 joint
// that exists while the game object is active. The base keeps the anchors,
// the axis, the break force and torque and the collision and preprocessing
// switches, computes the kit joint's two local frames, and gives the
// physics step what it needs when the kit reports the joint broken.
//
//   joint->SetAnchor(Vector3f(0, 1, 0));      // frames recomputed when it has a kit joint
//   joint->SetBreakForce(500.0f);             // beyond it "OnJointBreak", then the joint goes
//
// The frames follow the transforms only when they are recomputed (a setter,
// a change of the joined actors, the first creation after a release).
// Main thread only.

#include "Platform/PhysicsKit/KitJoints.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

namespace Nuvra
{
class Rigidbody;

class Joint : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(Joint, Component)
public:
    // UpdateFrames masks: the anchor positions, the frame rotations.
    static constexpr int kFrameRotations = 1;
    static constexpr int kFramePositions = 2;
    static constexpr int kFrameAll = 3;

    Joint(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    // The anchor at the top of the renderer's local bounds, when there is one.
    void ResetWithCallbacks() override;
    void Deactivate(DeactivateOperation operation) override;

    void SetAxis(const Vector3f& axis);
    void SetAnchor(const Vector3f& anchor);
    void SetConnectedAnchor(const Vector3f& anchor);
    void SetAutoConfigureConnectedAnchor(bool value);
    void SetEnableCollision(bool value);
    void SetEnablePreprocessing(bool value);
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    void SetConnectedBody(Rigidbody* body);

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    bool GetEnablePreprocessing() const { return m_EnablePreprocessing; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }

    // The world anchor and the world axis and normal (ortho-normal).
    virtual void GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const = 0;
    // Makes the kit joint, or re-applies everything to the one there is.
    virtual void Create() = 0;
    virtual void UpdateFrames(int mask) = 0;
    // Releases the kit joint and wakes the joined bodies.
    void Cleanup();
    // The kit joint's force and torque in its last step.
    void GetConstraintForce(Vector3f& linear, Vector3f& angular) const;

    PhysicsKit::D6Joint* GetKitJoint() const { return m_KitJoint; }

protected:
    ~Joint() override;

    // Break settings, user data, preprocessing, collision and the actors;
    // ownActorIndex is the side of the own body.
    void ApplyCommonSettings(int ownActorIndex);
    void SetupFrames(int mask);
    // The connected body when it resolves and its game object is active.
    Rigidbody* GetActiveConnectedBody() const;
    Rigidbody* GetOwnBody() const;
    // GetWorldAnchorAndAxes with this normal beside the stored axis.
    void ComputeWorldAnchorAndAxes(const Vector3f& localNormal, Vector3f& anchor, Vector3f& axis,
                                   Vector3f& normal) const;
    // The fields stored after the subclass's own.
    template <class TransferFunction> void TransferBreakSettings(TransferFunction& transfer);

    PhysicsKit::D6Joint* m_KitJoint = nullptr;
    bool m_FramesDirty = true;

private:
    PPtr<Rigidbody> m_ConnectedBody;
    Vector3f m_Anchor;
    Vector3f m_Axis{1.0f, 0.0f, 0.0f};
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_ConnectedAnchor;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision = false;
    bool m_EnablePreprocessing = true;
};
} // namespace Nuvra
