/*
 * Turns a size and the inherited offset into one four-cornered Box2D polygon. Values arrive
 * through SetSize or through loading, where CheckConsistency repairs them. SetSize then calls the
 * base class's Recreate, which removes the old fixture and comes back here through CreateFixtures.
 * That method takes body and matrix from FindBodyAndMatrix, checks the transformed corners and
 * leaves the actual fixture to the base class's CreateFixture.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kBoxCollider2DVersion = 2;
constexpr float kDefaultFixtureFriction = 0.2f;
constexpr uint16_t kDefaultCategoryBits = 1;
constexpr uint16_t kDefaultMaskBits = 0xFFFF;
} // namespace

BoxCollider2D::BoxCollider2D(MemLabel label, ObjectCreationMode mode) : Collider2D(label, mode), m_Size(1.0f, 1.0f)
{
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // One non-finite side resets both to 1; finite sides are only raised to the minimum, so (-3,
    // 2) becomes (0.0001, 2).
    if (std::isfinite(m_Size.x) && std::isfinite(m_Size.y))
        m_Size = Vector2f(std::max(m_Size.x, kMinSize), std::max(m_Size.y, kMinSize));
    else
        m_Size = Vector2f(1.0f, 1.0f);
}

void BoxCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Size = Vector2f(1.0f, 1.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (std::fabs(size.x - m_Size.x) <= kChangeTolerance && std::fabs(size.y - m_Size.y) <= kChangeTolerance)
        return;
    m_Size = Vector2f(std::max(size.x, kMinSize), std::max(size.y, kMinSize));
    Recreate(true, nullptr);
}

void BoxCollider2D::CreateFixtures(const Rigidbody2D* ignoreBody)
{
    if (GetGameObjectPtr() == nullptr || !IsActive())
        return;
    Matrix4x4f matrix;
    Vector3f bodyPosition;
    b2Body* body = FindBodyAndMatrix(ignoreBody, matrix, bodyPosition);
    if (body == nullptr)
        return;
    const float halfWidth = 0.5f * m_Size.x;
    const float halfHeight = 0.5f * m_Size.y;
    // With size (2, 1) and offset (0.5, 0) the corners span x from -0.5 to 1.5 and y from -0.5 to
    // 0.5.
    const Vector3f corners[4] = {
        Vector3f(m_Offset.x - halfWidth, m_Offset.y - halfHeight, 0.0f),
        Vector3f(m_Offset.x + halfWidth, m_Offset.y - halfHeight, 0.0f),
        Vector3f(m_Offset.x + halfWidth, m_Offset.y + halfHeight, 0.0f),
        Vector3f(m_Offset.x - halfWidth, m_Offset.y + halfHeight, 0.0f),
    };
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
    {
        // Dropping z after the transform projects a tilted box onto the plane, where it may shrink
        // to a line and fail the check below.
        const Vector3f p = matrix.MultiplyPoint3(corners[i]);
        points[i].Set(p.x, p.y);
    }
    // Box2D stops the process on a polygon it cannot build: check first.
    if (!IsValidPolygon2D(points, 4))
    {
        SetShapeInvalid(true);
        return;
    }
    b2PolygonShape shape;
    // Set builds its own hull, so corners that a mirroring matrix has put in clockwise order are
    // accepted.
    shape.Set(points, 4);
    shape.m_radius = GetPhysics2DTuning().m_PolygonRadius;
    b2FixtureDef def;
    def.shape = &shape;
    // Friction, restitution, density and the sensor flag are overwritten in
    // Collider2D::CreateFixture; the filter values are not.
    def.friction = kDefaultFixtureFriction;
    def.restitution = 0.0f;
    def.density = 0.0f;
    def.isSensor = false;
    def.filter.categoryBits = kDefaultCategoryBits;
    def.filter.maskBits = kDefaultMaskBits;
    def.filter.groupIndex = 0;
    CreateFixture(def, *body, matrix, bodyPosition);
}

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    // Has to stay above 1: the base class reads the offset of versions up to 1 from "m_Center".
    transfer.SetVersion(kBoxCollider2DVersion);
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(BoxCollider2D)
} // namespace Nuvra
