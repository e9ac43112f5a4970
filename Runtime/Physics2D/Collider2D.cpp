/*
 * Keeps the Box2D fixtures of a collider in step with its component state, transform and nearest
 * rigidbody. Changes to the offset, the trigger flag or the pose end in Recreate, which wakes the
 * touching bodies, destroys the old fixtures and calls the shape's CreateFixtures. The shape asks
 * FindBodyAndMatrix where it belongs and passes its definition to CreateFixture, which adds
 * material, density and the back pointer to the collider. The matrix and body position stored
 * there are what TransformChanged later compares with. The fixtures of a collider all sit on one
 * body, and several methods look only at the first to find it.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kLastVersionWithCenter = 1;
constexpr int kMinPolygonPoints = 3;
constexpr int kMaxPolygonPoints = 8;
// A squared distance: points less than 0.0025 apart count as one, since 0.0025 * 0.0025 = 6.25e-6.
constexpr float kWeldDistanceSquared = 6.25e-6f;
constexpr float kMinEdgeLengthSquared = 1.4210855e-14f;
constexpr float kMinPolygonArea = 1.1920929e-7f;
constexpr float kNoMaterialFriction = 0.4f;
constexpr uint32_t kChangeParent = 0x20;
constexpr uint32_t kChangePoseMask = 0x01 | 0x02 | 0x08;
// Awake modes after which the fixtures are rebuilt: 0 (default) or bit 4 or 16.
constexpr int kAwakeRebuildBits = 4 | 16;

void HandleTransformChanged(Object& receiver, int32_t, const MessageData& data)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    // The manager's own write-back moves transforms to where the bodies already are.
    if (manager != nullptr && !manager->GetTransformCallbacksEnabled())
        return;
    static_cast<Collider2D&>(receiver).TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

void HandleLayersChanged(Object& receiver, int32_t, const MessageData&)
{
    // Box2D keeps its filter decision per contact, so it has to be asked again after a layer
    // change. The body is woken because a sleeping one would not react, for example when its floor
    // no longer holds it. An awake body is left alone, which keeps its sleep timer running.
    auto& collider = static_cast<Collider2D&>(receiver);
    collider.Refilter();
    if (b2Body* body = collider.GetFirstFixtureBody())
        if (!body->IsAwake())
            body->SetAwake(true);
}

// Wakes both bodies of each enabled contact of the body.
void WakeTouchingBodies(b2Body& body)
{
    for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next)
    {
        if (!edge->contact->IsEnabled())
            continue;
        edge->contact->GetFixtureA()->GetBody()->SetAwake(true);
        edge->contact->GetFixtureB()->GetBody()->SetAwake(true);
    }
}

// Positive when b lies counter-clockwise of a as seen from origin: with origin (0, 0), a (1, 0)
// and b (0, 1) it is 1. Zero means the three are on one line.
float Cross(const b2Vec2& origin, const b2Vec2& a, const b2Vec2& b)
{
    return b2Cross(a - origin, b - origin);
}

bool MatricesClose(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Written as a negated "<=" so that a NaN element counts as a difference; a plain ">" would
    // let it pass as equal.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= Collider2D::kChangeTolerance))
            return false;
    return true;
}

// Walks depth first, a parent's colliders before those of its children. An inactive game object
// ends the walk for its whole subtree. Disabled colliders are collected too, as only the game
// object's state is tested.
void CollectColliders(Transform& transform, dynamic_array<Collider2D*>& colliders)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), ClassIDs::Collider2D))
            colliders.push_back(static_cast<Collider2D*>(gameObject->GetComponentPtrAtIndex(i)));
    for (size_t i = 0; i < transform.GetChildrenInternal().size(); ++i)
        if (Transform* child = transform.GetChildrenInternal()[i])
            CollectColliders(*child, colliders);
}
} // namespace

// Tells whether Box2D can build a polygon from the points, in any order, by welding near
// duplicates, wrapping a convex hull and testing its edges and area. Nothing is written back to
// the points, so the caller passes its original ones on to Box2D.
bool IsValidPolygon2D(const b2Vec2* points, int count)
{
    if (count < kMinPolygonPoints || count > kMaxPolygonPoints)
        return false;
    b2Vec2 kept[kMaxPolygonPoints];
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
        bool unique = true;
        // A box of 1 by 0.002 loses two corners here: 0.002 squared is 4e-6, below the limit, so
        // two points remain and the polygon is refused.
        for (int j = 0; j < keptCount && unique; ++j)
            unique = b2DistanceSquared(points[i], kept[j]) >= kWeldDistanceSquared;
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < kMinPolygonPoints)
        return false;

    // Gift wrapping from the rightmost point (lowest y on ties).
    int start = 0;
    // An extreme point is certain to be on the hull, so the walk can end when it comes back to it.
    for (int i = 1; i < keptCount; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int hull[kMaxPolygonPoints];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        // A closed hull has at most 8 points and leaves the loop below before this test. It stops
        // a walk that rounding keeps from returning to its start, before hull is written past its
        // end.
        if (hullCount == kMaxPolygonPoints)
            return false;
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < keptCount; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            // A negative value means j lies clockwise of the current candidate, so the hull is
            // wrapped counter-clockwise. On a straight line the farther point wins, which leaves
            // points in the middle of an edge out of the hull.
            const float c = Cross(kept[current], kept[next], kept[j]);
            if (c < 0.0f)
                next = j;
            if (c == 0.0f && b2DistanceSquared(kept[current], kept[j]) > b2DistanceSquared(kept[current], kept[next]))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < kMinPolygonPoints)
        return false;

    // Sums the cross products of successive corners, which is twice the area: the unit square at
    // the origin gives 0 + 1 + 1 + 0 = 2, hence 1 after halving. The sum is a double because terms
    // far from the origin are large and cancel each other.
    double area = 0.0;
    for (int i = 0; i < hullCount; ++i)
    {
        const b2Vec2& a = kept[hull[i]];
        const b2Vec2& b = kept[hull[(i + 1) % hullCount]];
        if ((b - a).LengthSquared() <= kMinEdgeLengthSquared)
            return false;
        area += b2Cross(a, b);
    }
    const float halfArea = static_cast<float>(0.5 * area);
    return std::isfinite(halfArea) && halfArea > kMinPolygonArea;
}

// Appends to the list without clearing it, so entries already in it are kept.
void GetColliders2DInHierarchy(GameObject& gameObject, dynamic_array<Collider2D*>& colliders)
{
    CollectColliders(gameObject.GetTransform(), colliders);
}

Collider2D::Collider2D(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_BodyMatrix.SetIdentity();
}

Collider2D::~Collider2D() = default;

void Collider2D::InitializeClass()
{
    // The parameter kind has to agree with the handler: HandleTransformChanged reads the change
    // mask with GetInt, while HandleLayersChanged reads nothing.
    RegisterMessageHandler(ClassIDs::Collider2D, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(ClassIDs::Collider2D, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
}

void Collider2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The default mode is tested on its own because its value is 0 and would never match a bit
    // mask. A mode such as 4 or 20 passes through the mask.
    if (!IsActive() || (mode != kAwakeDefault && (mode & kAwakeRebuildBits) == 0))
        return;
    Recreate(true, nullptr);
    // Recreate wakes what touched the old fixtures, but after loading there may have been none, so
    // the new body is woken here. Colliders on the ground body have no attached body and are
    // skipped.
    if (!m_Fixtures.empty() && GetAttachedBody() != nullptr)
        GetFirstFixtureBody()->SetAwake(true);
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN is handled first, since clamp would return it unchanged. Infinity becomes kMaxDensity
    // and a negative density 0.
    m_Density = std::isnan(m_Density) ? 1.0f : std::clamp(m_Density, 0.0f, kMaxDensity);
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f();
}

void Collider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Density = 1.0f;
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Offset = Vector2f();
    m_IsTrigger = false;
    m_UsedByEffector = false;
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The fixtures go first, while the listener can still mark their contacts; only then does it
    // forget the collider.
    DestroyFixtures(false);
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetCollider(*this);
}

void Collider2D::CleanupBeforeDestroy()
{
    // Each fixture holds a raw pointer to this collider in its user data, so the fixtures and the
    // listener's entries have to be gone before the object is.
    DestroyFixtures(false);
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetCollider(*this);
    Super::CleanupBeforeDestroy();
}

void Collider2D::AddToManager()
{
    // CreateFixture appends to the list, so building again over existing fixtures would double the
    // shape.
    if (m_Fixtures.empty())
        CreateFixtures(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures(false);
}

// ---------------------------------------------------------------------------
// Fixtures

void Collider2D::Recreate(bool wakeContacts, const Rigidbody2D* ignoreBody)
{
    // Destroying the fixtures also removes their contacts from the body, so the touching bodies
    // have to be woken before that. Otherwise a box asleep on this collider would stay asleep in
    // the air.
    b2Body* body = GetFirstFixtureBody();
    if (body != nullptr && wakeContacts)
        WakeTouchingBodies(*body);
    if (GetGameObjectPtr() == nullptr || !IsActive())
    {
        DestroyFixtures(false);
        return;
    }
    DestroyFixtures(true);
    // A disabled collider has still lost its old fixtures above, so it ends up with none.
    if (GetEnabled())
        CreateFixtures(ignoreBody);
}

// Removes the fixtures and resets what was derived from them. The flag tells the listener whether
// the contacts are interrupted by a rebuild or dropped for good.
void Collider2D::DestroyFixtures(bool recreating)
{
    if (!m_Fixtures.empty())
    {
        // Box2D ends the contacts of a fixture inside DestroyFixture, so they have to be marked
        // before the loop.
        if (CollisionListener2D* listener = GetCollisionListener2D())
            listener->MarkColliderContacts(*this, recreating ? CollisionListener2D::kStateInterrupted
                                                              : CollisionListener2D::kStateDrop);
        // Fetched before the loop, since the first fixture can no longer be asked for its body
        // once it is destroyed.
        b2Body* body = m_Fixtures[0]->GetBody();
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture);
        // Box2D recomputed the mass with each removal; the mass rule has the last word.
        if (body->GetType() != b2_staticBody)
        {
            if (auto* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
                rigidbody->ApplyMassRule();
        }
    }
    m_Fixtures.clear();
    m_ShapeInvalid = false;
    m_BodyMatrix.SetIdentity();
}

// Drops the fixture pointers without a call into Box2D, unlike DestroyFixtures. It suits a world
// whose fixtures no longer exist; with a living world they would stay on their body.
void Collider2D::ForgetWorld()
{
    m_Fixtures.clear();
    m_BodyMatrix.SetIdentity();
}

// Finds the body the fixtures belong on and the matrix from collider space to that body's space.
// The caller needs both, as Box2D takes a shape relative to its body. Without a usable rigidbody
// the result is the ground body with the plain world matrix.
b2Body* Collider2D::FindBodyAndMatrix(const Rigidbody2D* ignoreBody, Matrix4x4f& matrix, Vector3f& bodyPosition) const
{
    Transform& transform = GetGameObject().GetTransform();
    Matrix4x4f localToWorld;
    transform.GetLocalToWorldMatrixCached(localToWorld);
    // The nearest active Rigidbody2D that has a Box2D body, the collider's own first.
    Rigidbody2D* rigidbody = nullptr;
    for (Transform* at = &transform; at != nullptr && rigidbody == nullptr; at = at->GetParent())
    {
        Rigidbody2D* candidate =
            at->GetGameObjectPtr() != nullptr ? Rigidbody2D::FindRigidbody2DInParents(*at->GetGameObjectPtr(), ignoreBody)
                                              : nullptr;
        if (candidate == nullptr)
            break;
        if (candidate->GetBody() != nullptr)
            rigidbody = candidate;
        else
            at = &candidate->GetGameObject().GetTransform();
    }
    if (rigidbody == nullptr)
    {
        matrix = localToWorld;
        bodyPosition = Vector3f();
        return GetPhysics2DGroundBody();
    }
    Transform& bodyTransform = rigidbody->GetGameObject().GetTransform();
    Vector3f position;
    Quaternionf rotation;
    bodyTransform.GetPositionAndRotation(position, rotation);
    // Box2D bodies turn about z only, so just that part of the rotation is taken out. A tilt about
    // x or y stays in the matrix and shows up as a flattened shape. An angle of 90 degrees gives a
    // twist of about (0, 0, 0.707, 0.707).
    const float angle = TwistAngleZ(rotation);
    const Quaternionf twist(0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle));
    Matrix4x4f inverse;
    if (rigidbody->GetGameObjectPtr() == GetGameObjectPtr())
    {
        // Own body: the body's twist and translation are the body's own pose.
        inverse.SetTRInverse(Vector3f(), twist);
        matrix = inverse * localToWorld;
        // Clearing the translation makes the matrix independent of where the body is; scale and
        // tilt remain in it.
        matrix.Get(0, 3) = matrix.Get(1, 3) = matrix.Get(2, 3) = 0.0f;
    }
    else
    {
        // For a body at (3, 0) turned by 90 degrees and an unscaled child at (3, 2), the child's
        // offset of (0, 2) becomes (2, 0) in the body's space.
        inverse.SetTRInverse(Vector3f(position.x, position.y, position.z), twist);
        matrix = inverse * localToWorld;
    }
    bodyPosition = position;
    return rigidbody->GetBody();
}

// Completes the shape's definition and attaches it; friction, restitution, density, user data and
// sensor flag set by the caller are replaced. The shape may be a local of the caller, as Box2D
// clones it.
void Collider2D::CreateFixture(b2FixtureDef& def, b2Body& body, const Matrix4x4f& matrix, const Vector3f& bodyPosition)
{
    if (!IsActive() || !GetEnabled())
        return;
    float friction = kNoMaterialFriction;
    float restitution = 0.0f;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const PhysicsMaterial2D* material = m_Material.Dereference();
    // The collider's own material comes first, then the default of the settings, and only without
    // either the constants above.
    if (material == nullptr && settings != nullptr)
        material = settings->GetDefaultMaterial();
    if (material != nullptr)
    {
        friction = material->GetFriction();
        restitution = material->GetBounciness();
    }
    def.friction = friction;
    def.restitution = restitution;
    def.restitutionThreshold = GetPhysics2DTuning().m_VelocityThreshold;
    auto* rigidbody = reinterpret_cast<Rigidbody2D*>(body.GetUserData().pointer);
    // m_Density counts only under auto mass; otherwise each fixture gets density 1.
    def.density = rigidbody != nullptr && rigidbody->GetUseAutoMass() ? m_Density : 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.isSensor = m_IsTrigger;
    m_Fixtures.push_back(body.CreateFixture(&def));
    // Box2D recomputes the body's mass when a fixture with density is added, so the rigidbody's
    // own rule is applied afterwards.
    if (rigidbody != nullptr)
        rigidbody->ApplyMassRule();
    m_BodyMatrix = matrix;
    m_BodyPosition = bodyPosition;
}

Rigidbody2D* Collider2D::GetAttachedBody() const
{
    b2Body* body = GetFirstFixtureBody();
    // The ground body carries colliders without a rigidbody, so being on it counts as not
    // attached.
    if (body == nullptr || body == GetPhysics2DGroundBody())
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

b2Body* Collider2D::GetFirstFixtureBody() const
{
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsActive())
        return false;
    const b2Vec2 p(point.x, point.y);
    for (b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), p))
            return true;
    return false;
}

void Collider2D::Refilter()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

void Collider2D::SetMaterial(PhysicsMaterial2D* material)
{
    m_Material = material;
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    // The flag reaches Box2D only through CreateFixture, hence the rebuild; setting the same value
    // again leaves fixtures and contacts alone.
    m_IsTrigger = trigger;
    Recreate(true, nullptr);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    // A skipped change is not stored, so small steps are measured from the last accepted offset
    // and take effect once together they pass the tolerance.
    if (std::fabs(offset.x - m_Offset.x) <= kChangeTolerance && std::fabs(offset.y - m_Offset.y) <= kChangeTolerance)
        return;
    m_Offset = offset;
    Recreate(true, nullptr);
}

void Collider2D::TransformChanged(uint32_t mask)
{
    if (!GetEnabled() || !IsActive())
        return;
    if ((mask & kChangeParent) != 0)
    {
        // A new parent may put another rigidbody above the collider, and a fixture cannot move
        // between bodies, so it has to be rebuilt. If the body is the same, the pose test below
        // decides.
        const Rigidbody2D* now = Rigidbody2D::FindRigidbody2DInParents(GetGameObject(), nullptr);
        if (now != GetAttachedBody())
        {
            Recreate(true, nullptr);
            return;
        }
    }
    Matrix4x4f matrix;
    Vector3f bodyPosition;
    FindBodyAndMatrix(nullptr, matrix, bodyPosition);
    const Vector3f moved = bodyPosition - m_BodyPosition;
    const bool bodyStill = std::fabs(moved.x) <= kChangeTolerance && std::fabs(moved.y) <= kChangeTolerance &&
                           std::fabs(moved.z) <= kChangeTolerance;
    // Compares with the values kept by CreateFixture, so a message that leaves both the body
    // position and the relative matrix within tolerance does not cost the contacts a rebuild.
    if (bodyStill && MatricesClose(matrix, m_BodyMatrix))
        return;
    // A message with only the parent bit stops here, since 0x20 & 0x0B is 0.
    if ((mask & kChangePoseMask) != 0)
        Recreate(true, nullptr);
}

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    // Padding after the two bools, so the order of these calls is part of the stored layout.
    transfer.Align();
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Node version 1 and older kept the offset as "m_Center".
        if (transfer.IsStoredVersionAtMost(kLastVersionWithCenter))
        {
            Vector2f centre = m_Offset;
            transfer.Transfer(centre, "m_Center");
            // If the field is absent the present offset stays; a stored centre with a non-finite
            // part becomes zero.
            if (transfer.LastFieldWasRead())
                m_Offset = std::isfinite(centre.x) && std::isfinite(centre.y) ? centre : Vector2f();
            return;
        }
    }
    transfer.Transfer(m_Offset, "m_Offset");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Collider2D)
} // namespace Nuvra
