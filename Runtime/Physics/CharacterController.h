#pragma once
// CharacterController: a collider moved by explicit displacements instead of
// forces. It wraps one capsule controller of the physics kit, sized from
// its fields and the transform's scale; Move sweeps it through the scene,
// sends "OnControllerColliderHit" for what it touched, writes the result to
// the transform and keeps the velocity, the collision flags and the falling
// speed that the gravity-driven SimpleMove accumulates.
//
//   CharacterController* cc = ...;
//   uint8_t flags = cc->Move(Vector3f(0.1f, 0, 0));   // 1 sides, 2 above, 4 below
//   bool grounded = cc->SimpleMove(Vector3f(2, 0, 0)); // speed in units per second
//
// The controller exists while the game object is active, the collider is
// enabled and the fields make a valid capsule. Main thread only.

#include "Platform/PhysicsKit/Controller/KitController.h"
#include "Runtime/Physics/Collider.h"

namespace Nuvra
{
class CharacterController;
struct AnimatorMoveRecord;

// The kit's query filter for one controller: what its capsule may hit.
class ControllerContactFilter : public PhysicsKit::QueryFilterCallback
{
public:
    PhysicsKit::QueryHitType preFilter(const PhysicsKit::FilterData& filterData, const PhysicsKit::Shape* shape,
                                       const PhysicsKit::RigidActor* actor, uint16_t& hitFlags) override;
    PhysicsKit::QueryHitType postFilter(const PhysicsKit::FilterData& filterData,
                                        const PhysicsKit::LocationHit& hit) override;
    const PhysicsKit::Shape* m_OwnShape = nullptr;
};

// What a move touched, as the "OnControllerColliderHit" message carries it
// (in the order: controller, collider, point, normal, move direction, move
// length, push flag).
struct ControllerColliderHit
{
    CharacterController* m_Controller = nullptr;
    Collider* m_Collider = nullptr;
    Vector3f m_Point;
    Vector3f m_Normal;
    Vector3f m_MoveDirection;
    float m_MoveLength = 0.0f;
    int32_t m_Push = 0;
};

class CharacterController : public Collider
{
    NUVRA_DECLARE_OBJECT_CLASS(CharacterController, Collider)
public:
    enum CollisionFlags : uint8_t
    {
        kCollidedSides = 1,
        kCollidedAbove = 2,
        kCollidedBelow = 4,
    };

    CharacterController(MemLabel label, ObjectCreationMode mode);

    // Registers the handler of the animator's root motion.
    static void InitializeClass();

    void ResetToDefaults() override;
    void ResetWithCallbacks() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() const override;
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t mask) override;

    // Moves by motion; the collision flags (0 without a controller, or for a
    // motion that is not finite, which changes nothing).
    uint8_t Move(const Vector3f& motion);
    // Moves at speed (x, z) under gravity; whether it ends grounded.
    bool SimpleMove(const Vector3f& speed);
    // The animator's root motion: moves by it under the gravity weight and
    // takes its rotation.
    void ApplyAnimatorMove(AnimatorMoveRecord& record);

    Vector3f GetVelocity() const { return m_Velocity; }
    uint8_t GetCollisionFlags() const { return m_CollisionFlags; }
    bool IsGrounded() const { return (m_CollisionFlags & kCollidedBelow) != 0; }
    float GetFallingSpeed() const { return m_FallingSpeed; }
    double GetLastMoveTime() const { return m_LastMoveTime; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre) { m_Center = centre; }

    // The kit's radius and cylinder length for the current scale, both at
    // least 1e-5.
    void GetScaledRadiusAndHeight(float& radius, float& cylinder) const;
    PhysicsKit::CapsuleController* GetController() const { return m_Controller; }
    // The kit's manager let go of every controller: the pointer is stale.
    void ForgetController();

protected:
    ~CharacterController() override;

private:
    // The transform applied to the capsule centre.
    Vector3f GetWorldCenter() const;
    void PushScaledSize();
    void ReportCreateFailure(float scaledRadius, float cylinder);

    float m_Height;
    float m_Radius;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_SkinWidth;
    float m_MinMoveDistance;
    Vector3f m_Center;

    PhysicsKit::CapsuleController* m_Controller = nullptr;
    ControllerContactFilter m_ContactFilter;
    uint8_t m_DetectCollisions = 1;
    float m_FallingSpeed = 0.0f;
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    float m_GroundedSpeedX = 0.0f;
    float m_GroundedSpeedZ = 0.0f;
    uint8_t m_CollisionFlags = 0;
    double m_LastMoveTime = 0.0;
};

// The kit's controller manager for the physics scene (null while physics
// is not running). Kit start-up creates it, a re-created scene gets a new
// one, shutdown releases it.
PhysicsKit::ControllerManager* GetControllerManager();
void CreateControllerManager();
void RecreateControllerManager();
void ReleaseControllerManager();
// Installs the three above as the physics manager's controller-manager hooks.
void InstallControllerManagerHooks();
} // namespace Nuvra
