#pragma once
// Rigidbody2D: gives its game object a Box2D body. Colliders on the game
// object and below it put their fixtures on the nearest active Rigidbody2D
// above them. The component mirrors its properties onto the body, follows
// transform changes into the world and supplies the body's mass whenever
// Box2D recomputes it (the mass rule).
//
//   body->SetMass(3.0f);                     // warned and refused under auto mass
//   body->SetConstraints(Rigidbody2D::kFreezePositionX);
//   body->MovePosition(Vector2f(2, 0));      // reached through velocity in the next step
//
// Main thread only.

#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/AnimatorMoveRecord.h"
#include "Runtime/Objects/Component.h"

class b2Body;
class b2Joint;

namespace Nuvra
{
class Collider2D;
class GameObject;

// A world pose as written to a transform.
struct Pose2D
{
    Vector3f m_Position;
    Quaternionf m_Rotation = Quaternionf::Identity();
};

class Rigidbody2D : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(Rigidbody2D, Component)
public:
    enum Constraints : int32_t
    {
        kFreezePositionX = 1,
        kFreezePositionY = 2,
        kFreezeRotation = 4,
    };
    static constexpr float kMinMass = 1e-4f;
    static constexpr float kMaxMass = 1e6f;

    Rigidbody2D(MemLabel label, ObjectCreationMode mode);

    // Registers the engine messages the body handles.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;

    b2Body* GetBody() const { return m_Body; }
    void CreateBody();

    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetUseAutoMass(bool autoMass);
    bool GetUseAutoMass() const { return m_UseAutoMass; }
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetSleepingMode(uint8_t mode);
    void SetInterpolation(uint8_t mode) { m_Interpolate = mode; }
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetDrag(float linear, float angular);
    void SetSleeping(bool sleep);

    // The mass rule: mass data from the non-sensor fixtures of non-zero
    // density, the chosen mass and the scaled inertia onto the body.
    void ApplyMassRule();
    void UpdateConstraints(bool removeOnly);

    // Kinematic moves: the next step reaches the target through velocity;
    // the step's end restores the earlier velocity and damping.
    void MovePosition(const Vector2f& target);
    void MoveRotation(float targetRadians);
    void FinishLinearMove();
    void FinishAngularMove();
    Vector2f GetExtrapolationVelocity() const;
    float GetExtrapolationAngularSpeed() const; // degrees per second

    void GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const;
    void RefreshColliders();
    void TransformChanged(uint32_t mask);
    void AnimatorMove(AnimatorMoveRecord& move);

    // The Rigidbody2D of the game object unless excluded (its game object
    // active in the hierarchy), else the nearest such one above it.
    static Rigidbody2D* FindRigidbody2DInParents(GameObject& gameObject, const Rigidbody2D* excluded);

    // The manager's view of the body.
    IntrusiveListNode<Rigidbody2D>& GetDepthNode() { return m_DepthNode; }
    IntrusiveListNode<Rigidbody2D>& GetInterpolationNode() { return m_InterpolationNode; }
    Pose2D& GetPreviousPose() { return m_PreviousPose; }
    Pose2D& GetCurrentPose() { return m_CurrentPose; }
    Pose2D& GetLastWrittenPose() { return m_LastWrittenPose; }
    bool GetHasPoses() const { return m_HasPoses; }
    void SetHasPoses(bool value) { m_HasPoses = value; }
    void SetWritingOwnPose(bool value) { m_WritingOwnPose = value; }
    // Back to the transform's pose: previous = current = last written, no poses.
    void ResetPoses();
    // The world is going away with the body in it: forget the body and joints.
    void ForgetWorld();

protected:
    ~Rigidbody2D() override;

private:
    void DestroyBody();
    void ApplyPropertiesToBody();

    bool m_UseAutoMass = false;
    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = 0;
    uint8_t m_SleepingMode = 1;
    uint8_t m_CollisionDetection = 0;
    int32_t m_Constraints = 0;

    b2Body* m_Body = nullptr;
    b2Joint* m_FreezeXJoint = nullptr;
    b2Joint* m_FreezeYJoint = nullptr;
    IntrusiveListNode<Rigidbody2D> m_DepthNode;
    IntrusiveListNode<Rigidbody2D> m_InterpolationNode;
    Pose2D m_PreviousPose;
    Pose2D m_LastWrittenPose;
    Pose2D m_CurrentPose;
    Vector2f m_SavedLinearVelocity;
    float m_SavedAngularVelocity = 0.0f;
    bool m_WritingOwnPose = false;
    bool m_HasPoses = false;
    bool m_LinearMovePending = false;
    bool m_AngularMovePending = false;
};

// The z twist of a rotation: normalised to w >= 0, 2 * atan2(z, w).
float TwistAngleZ(const Quaternionf& rotation);
// The rotation with its twist about world z replaced by angle.
Quaternionf ReplaceTwistZ(const Quaternionf& rotation, float angle);
} // namespace Nuvra
