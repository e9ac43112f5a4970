#pragma once
// Collider: the base of every 3D collider component. A collider owns at
// most one shape in the kit scene, on the actor of the nearest active
// Rigidbody (its own game object first, then its ancestors) or, without
// one, on a static actor of its own. It writes the layer, the contact-report
// requests and its identity into the shape's filter data, keeps the shape's
// pose with the transform and answers bounds and single-collider ray tests.
// Subclasses supply the geometry (Create, ScaleChanged).
//
//   collider->SetIsTrigger(true);     // the shape stops simulating and reports overlaps
//   collider->SetEnabled(false);      // shape released, its trigger pairs forgotten
//
// The collider is named in filter words 1 and 3 by its instance ID, which
// FromFilterData resolves without loading: a destroyed collider is simply
// not found. Main thread only, except FromFilterData and IsIgnoring, which
// the kit's step may call while nothing changes colliders.

#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
class GameObject;
class PhysicMaterial;
class Rigidbody;
class Transform;
struct RaycastHit;

// The local-space bounds of a game object's renderer, which colliders fit
// themselves to on reset. The slot answers from the renderer itself; tests
// install their own answers.
class RendererBoundsQuery
{
public:
    virtual ~RendererBoundsQuery() = default;
    // False when the game object has no renderer.
    virtual bool GetRendererLocalBounds(const GameObject& gameObject, AABB& bounds) { return false; }
};
RendererBoundsQuery& GetRendererBoundsQuery();
RendererBoundsQuery* SetRendererBoundsQuery(RendererBoundsQuery* query);

// Contact-report request bits of filter word 0 for a game object's
// supported-message mask.
uint32_t ContactReportBitsForMask(uint32_t supportedMessages);

class Collider : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(Collider, Component)
public:
    // Transform-change bit a collider adds when its own centre moved.
    static constexpr uint32_t kOwnCentreChanged = 0x80000000u;

    Collider(MemLabel label, ObjectCreationMode mode);

    // Registers the engine messages every collider handles.
    static void InitializeClass();
    // The live collider named by a shape's filter words 1 and 3, or null.
    static Collider* FromFilterData(const PhysicsKit::FilterData& data);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // A collider destroyed without being deactivated first still lets go of its shape.
    void CleanupBeforeDestroy() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsIsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger != 0; }
    // The body whose actor holds the shape; null for a static shape or none.
    virtual Rigidbody* GetRigidbody() const;
    virtual AABB GetBounds() const;
    // Builds the subclass geometry and the shape, skipping ignoreRigidbody.
    virtual void Create(const Rigidbody* ignoreRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    virtual void CreateIfNeeded();
    virtual void CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const;
    virtual void TransformChanged(uint32_t mask);
    virtual void UpdateStaticActorPose();

    bool GetEnabled() const { return m_Enabled != 0; }
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    void SetMaterial(PhysicMaterial* material);
    PhysicsKit::Shape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }

    Rigidbody* FindAttachedRigidbody(const Rigidbody* ignoreRigidbody) const;
    void CreateShape(const PhysicsKit::GeometryHolder& geometry, const Rigidbody* ignoreRigidbody);
    void SetupShape(const PhysicsKit::GeometryHolder& geometry, PhysicsKit::RigidActor& actor, int detectionMode,
                    bool collisionsDisabled);
    // The collider's frame relative to the body's transform (no scale);
    // false, with an error, when it is not finite.
    bool CalculateRelativePose(const Transform& bodyTransform, Matrix4x4f& matrix) const;
    void SetShapeLocalPose(PhysicsKit::Shape& shape, PhysicsKit::RigidActor& actor, const Matrix4x4f& matrix);
    static void WakeMovedBody(PhysicsKit::RigidActor& actor);
    bool KeepsPoseInBody(const Rigidbody& body, uint32_t mask) const;
    void CalculateCenterPoseMatrix(const Transform& transform, const Vector3f& localCentre, Matrix4x4f& matrix) const;
    void UpdateStaticActorPoseAt(const Vector3f& localCentre);
    void UpdateMassDistribution();
    void SetCollisionsDisabled(bool disabled);
    void UpdateLayerFilterData();
    void ForceRecreate();
    void RecreateIgnoring(const Rigidbody* rigidbody);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    bool IsIgnoring(const Collider& other) const;

protected:
    ~Collider() override;

    // The pose steps of a transform change shared by the primitive
    // colliders: scale, static actor or local pose, mass distribution.
    void ApplyPrimitiveTransformChange(uint32_t mask);

    PhysicsKit::Shape* m_Shape = nullptr;

private:
    // The shape's pose in its body when the body's mass properties last
    // followed a move of this collider; valid only for the current shape.
    PhysicsKit::Transform m_MassPose;
    bool m_MassPoseValid = false;
    // Whether the shape has moved in its body beyond rounding since then.
    bool MovedSinceMassUpdate() const;
    // The shape's world pose: its actor's pose times its local pose.
    PhysicsKit::Transform GetShapeWorldPose() const;
    // The trigger rule on a set of shape flags.
    uint8_t TriggerFlags(uint8_t flags, PhysicsKit::GeometryType type, PhysicsKit::RigidActor& actor) const;
    PhysicsKit::Material* ResolveKitMaterial() const;
    uint64_t GetIdentityHandle() const;

    PPtr<PhysicMaterial> m_Material;
    uint8_t m_IsTrigger = 0;
    uint8_t m_Enabled = 1;
    float m_ContactOffset = 0.0f;
    // Made on the loader thread: the default offset is read when it wakes.
    bool m_ContactOffsetPending = false;
    // Instance IDs of ignored colliders, ascending; nothing in this system
    // fills it, the filters consult it.
    dynamic_array<int32_t> m_IgnoreSet;
};
} // namespace Nuvra
