#pragma once
// Collider2D: the base of the 2D collider components. A collider owns the
// Box2D fixtures that stand for it on a body: the nearest active
// Rigidbody2D on its game object or above, else the world's static ground
// body. It keeps its pose relative to that body, takes friction and
// bounciness from its material, and rebuilds its fixtures whenever anything
// that shapes them changes (the listener carries its contacts across).
// Subclasses supply the shape (CreateFixtures).
//
//   collider->SetOffset(Vector2f(0.5f, 0));   // rebuilt when it moves by more than 1e-5
//   collider->SetIsTrigger(true);             // fixtures become sensors
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;
struct b2Vec2;

namespace Nuvra
{
class PhysicsMaterial2D;
class Rigidbody2D;

// The polygon Box2D accepts: 3 to 8 points, none within 0.0025 of an
// earlier one, a hull of at least 3 points, no hull edge of squared length
// up to the square of the float epsilon, and a finite area above 1.1920929e-7.
bool IsValidPolygon2D(const b2Vec2* points, int count);

class Collider2D : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(Collider2D, Behaviour)
public:
    static constexpr float kMaxDensity = 1000000.0f;
    static constexpr float kChangeTolerance = 1e-5f;

    Collider2D(MemLabel label, ObjectCreationMode mode);

    // Registers the engine messages every 2D collider handles.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;

    // Wakes the bodies touching the current body, then destroys the
    // fixtures and, while enabled and active, creates them again.
    void Recreate(bool wakeContacts, const Rigidbody2D* ignoreBody);
    void DestroyFixtures(bool recreating);
    // The world is going away with the fixtures in it: forget them.
    void ForgetWorld();
    // The shape onto a body; nothing when inactive.
    virtual void CreateFixtures(const Rigidbody2D* ignoreBody) = 0;

    // The Rigidbody2D of the first fixture's body; null on the ground body.
    Rigidbody2D* GetAttachedBody() const;
    b2Body* GetFirstFixtureBody() const;
    bool OverlapPoint(const Vector2f& point) const;
    void Refilter();

    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetOffset(const Vector2f& offset);
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetDensity(float density) { m_Density = density; }
    float GetDensity() const { return m_Density; }
    void SetMaterial(PhysicsMaterial2D* material);
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    bool GetShapeInvalid() const { return m_ShapeInvalid; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

    void TransformChanged(uint32_t mask);

protected:
    ~Collider2D() override;

    void AddToManager() override;
    void RemoveFromManager() override;

    // The body the fixtures go on and the collider's local-to-body matrix.
    b2Body* FindBodyAndMatrix(const Rigidbody2D* ignoreBody, Matrix4x4f& matrix, Vector3f& bodyPosition) const;
    // Material, density, user data and sensor flag onto the definition, the
    // fixture onto the body, then the mass once.
    void CreateFixture(b2FixtureDef& def, b2Body& body, const Matrix4x4f& matrix, const Vector3f& bodyPosition);
    void SetShapeInvalid(bool invalid) { m_ShapeInvalid = invalid; }

    Vector2f m_Offset;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    float m_Density = 1.0f;
    bool m_IsTrigger = false;
    bool m_UsedByEffector = false;
    bool m_ShapeInvalid = false;
    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_BodyMatrix;
    Vector3f m_BodyPosition;
};

// Every Collider2D on the game object and its active descendants.
void GetColliders2DInHierarchy(GameObject& gameObject, dynamic_array<Collider2D*>& colliders);
} // namespace Nuvra
