#pragma once
// Rigidbody: a game object that the kit simulates as a dynamic (or
// kinematic) actor. Colliders on its game object and below it, up to the
// next Rigidbody, put their shapes on its actor; its mass properties
// follow those shapes.
//
//   body->SetMass(3.0f);
//   body->SetConstraints(Rigidbody::kFreezeRotationX);  // x rotation frozen
//   body->SetIsKinematic(true);                          // moved only by code
//
// Main thread only.

#include "Platform/PhysicsKit/KitPhysics.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/AnimatorMoveRecord.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace Nuvra
{
class Rigidbody : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(Rigidbody, Component)
public:
    enum Constraints : int32_t
    {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    };
    static constexpr float kMinMass = 1e-7f;
    static constexpr float kMaxMass = 1e9f;

    Rigidbody(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // Non-finite values are refused with an error; the stored value stays.
    void SetMass(float mass);
    float GetMass() const;
    float GetStoredMass() const { return m_Mass; }
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return m_UseGravity; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetConstraints(int32_t constraints);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int32_t mode);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(uint8_t mode);
    void WakeUp();

    // Frozen axes are zeroed first.
    void SetVelocity(const Vector3f& velocity);
    void SetAngularVelocity(const Vector3f& velocity);

    // Motion (RigidbodyMotion.cpp). Force modes: 0 force, 1 impulse,
    // 2 velocity change, 5 acceleration; other values act as a force.
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Vector3f GetWorldCenterOfMass() const;
    bool IsSleeping() const;
    void AddForce(const Vector3f& force, int32_t mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int32_t mode);
    // The point of the shapes' bounds closest to position and its squared distance.
    Vector3f ClosestPointOnBounds(const Vector3f& position, float& squaredDistance) const;
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    // Teleports: the body is not interpolated until the next fixed step.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    // Applies the record unless already handled and marks it handled.
    void ApplyRootMotion(AnimatorMoveRecord& record, float inverseDeltaTime);
    // The reaction to the Transform being moved by other code.
    void TransformChanged(uint32_t mask);
    static void InitializeClass();

    // Makes a fresh actor (moving the old one's state over) unless the
    // current one is already in (or out of) the scene as asked.
    void SetupActor(bool addToScene);
    void SyncActorToTransform();
    // Releases the actor; the colliders on it move to the next body up or
    // to static actors when reattachColliders.
    void ReleaseActor(bool reattachColliders);
    void UpdateMassDistribution();
    void ApplyConstraints();

    PhysicsKit::RigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_InScene; }
    bool IsKinematicMoved() const { return (m_Flags & kKinematicMoved) != 0; }
    const InterpolationNode* GetInterpolationNode() const { return m_Interpolation.m_Link.IsLinked() ? &m_Interpolation : nullptr; }
    IntrusiveListNode<Rigidbody>& GetDepthLink() { return m_DepthLink; }

protected:
    ~Rigidbody() override;

private:
    // Whether a concave mesh collider has, or was refused, a shape on the actor.
    bool HasConcaveMeshCollider() const;
    static constexpr uint32_t kKinematicMoved = 1;

    void SetKinematicTargetPosition(const Vector3f& position);
    void SetKinematicTargetRotation(const Quaternionf& rotation);
    void Teleport(const PhysicsKit::Transform& pose);
    void UpdateInterpolationMembership();
    void UpdateDepthBucket();
    void ApplyStoredSettings();
    // Asks every collider whose shape is on the actor to build it again.
    void RecreateAttachedColliders();
    static bool GetPhysicsKitRunning();

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = 0;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;

    PhysicsKit::RigidDynamic* m_Actor = nullptr;
    bool m_InScene = false;
    int32_t m_AppliedCollisionDetection = 0;
    bool m_DetectCollisions = true;
    bool m_AppliedDetectCollisions = true;
    uint32_t m_Flags = 0;
    // The body's node of the manager's interpolation list, linked while it interpolates.
    InterpolationNode m_Interpolation;
    IntrusiveListNode<Rigidbody> m_DepthLink;
};
} // namespace Nuvra
