// 2D colliders: shapes Box2D accepts, which body the fixtures go on, when
// they are rebuilt, and what they take from materials and bodies.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
// A friction no build ever gives: it survives only while the fixture is not rebuilt.
constexpr float kMarker = 123.0f;

// Writes straight into the Box2D fixtures, past the collider. A rebuild creates new fixtures with
// friction from the materials, and the marker is lost.
void MarkFixtures(Collider2D& collider)
{
    for (b2Fixture* fixture : collider.GetFixtures())
        fixture->SetFriction(kMarker);
}

// Only meaningful after MarkFixtures, as unmarked fixtures also count as rebuilt. A collider
// without fixtures counts too, which also guards the access to the first one.
bool WasRebuilt(const Collider2D& collider)
{
    return collider.GetFixtures().empty() || collider.GetFixtures()[0]->GetFriction() != kMarker;
}

TEST_F(Physics2DTest, DegenerateBoxesLeaveNoFixture)
{
    GameObject& go = Make("Box", {"BoxCollider2D"});
    BoxCollider2D& box = Get<BoxCollider2D>(go);
    // The setter raises the zero width to 1e-4 and leaves the height alone.
    box.SetSize(Vector2f(0.0f, 5.0f));
    EXPECT_EQ(box.GetSize().x, 1e-4f);
    EXPECT_EQ(box.GetSize().y, 5.0f);
    // 1e-4 wide, the corners weld in Box2D: refused before Box2D sees it.
    EXPECT_TRUE(box.GetFixtures().empty());
    // The collider remembers that its shape was refused, which tells this case apart from one that
    // merely has no fixtures.
    EXPECT_TRUE(box.GetShapeInvalid());
    // Stretched to 0.01 it is a thin but valid polygon.
    go.GetTransform().SetLocalScale(Vector3f(100.0f, 1.0f, 1.0f));
    // Changing the scale alone rebuilds the shape: 1e-4 times 100 is 0.01, wider than the 0.0025
    // within which Box2D merges corners by default.
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_FALSE(box.GetShapeInvalid());
    const auto* polygon = static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    EXPECT_EQ(polygon->m_count, 4);
    // Box2D may reorder the corners when it builds the hull, so the width is taken over all of
    // them and not from fixed indices.
    float minX = polygon->m_vertices[0].x, maxX = minX;
    for (int i = 1; i < polygon->m_count; ++i)
    {
        minX = std::min(minX, polygon->m_vertices[i].x);
        maxX = std::max(maxX, polygon->m_vertices[i].x);
    }
    EXPECT_NEAR(maxX - minX, 0.01f, 1e-6f);

    // A tiny box under a tiny scale fails the polygon check.
    box.SetSize(Vector2f(1e-5f, 1e-5f));
    // Even at the minimum of 1e-4, a scale of 0.01 leaves sides of 1e-6, so all four corners weld
    // into one.
    go.GetTransform().SetLocalScale(Vector3f(0.01f, 0.01f, 1.0f));
    EXPECT_TRUE(box.GetFixtures().empty());
    EXPECT_TRUE(box.GetShapeInvalid());
}

TEST_F(Physics2DTest, PolygonCheckFollowsWhatBox2DAccepts)
{
    struct Case
    {
        const char* name;
        std::vector<b2Vec2> points;
        bool valid;
    };
    // Box2D takes 3 to 8 points and needs a hull with area. In "welded to two" the points 0.001
    // apart merge and leave two. The collinear points stay three, but their hull is a line. The
    // short sides of "tiny area" are 0.00001 and weld as well.
    const Case cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points", std::vector<b2Vec2>(9, b2Vec2(0, 0)), false},
        {"welded to two", {{0, 0}, {0.001f, 0}, {1, 0}, {1.001f, 0}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"tiny area", {{0, 0}, {0.01f, 0}, {0.01f, 0.00001f}, {0, 0.00001f}}, false},
        {"not finite", {{0, 0}, {1, 0}, {std::numeric_limits<float>::infinity(), 1}}, false},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPolygon2D(c.points.data(), static_cast<int>(c.points.size())), c.valid) << c.name;
}

TEST_F(Physics2DTest, OffsetChangesRebuildOnlyBeyondTheTolerance)
{
    BoxCollider2D& box = Get<BoxCollider2D>(Make("Box", {"BoxCollider2D"}));
    box.SetOffset(Vector2f(0.5f, 0.0f));
    // Measured from (0.5, 0), a change of 0.000005 keeps the fixture and one of 0.00002 rebuilds
    // it, so the tolerance lies between the two. The y axis counts as well as x.
    const std::pair<Vector2f, bool> cases[] = {
        {Vector2f(0.5f, 0.0f), false},
        {Vector2f(0.500005f, 0.0f), false},
        {Vector2f(0.5f, 0.00002f), true},
    };
    for (auto [offset, rebuilt] : cases)
    {
        // Marked anew in each round, because a rebuild in one case would otherwise make the next
        // look rebuilt too.
        MarkFixtures(box);
        box.SetOffset(offset);
        EXPECT_EQ(WasRebuilt(box), rebuilt) << offset.x << ", " << offset.y;
    }
}

TEST_F(Physics2DTest, CollidersFollowTheirBodyOrTheGround)
{
    GameObject& parent = Make("Parent", {"Rigidbody2D"}, Vector3f(0, 0, 0));
    GameObject& child = Make("Child", {"BoxCollider2D"}, Vector3f(2, 0, 0), &parent.GetTransform());
    GameObject& loose = Make("Loose", {"BoxCollider2D"}, Vector3f(10, 0, 0));
    BoxCollider2D& onBody = Get<BoxCollider2D>(child);
    BoxCollider2D& onGround = Get<BoxCollider2D>(loose);
    // The body sits on the parent, so the collider has to search up the hierarchy. With no body
    // found, its fixtures go on the shared ground body.
    EXPECT_EQ(onBody.GetAttachedBody(), &Get<Rigidbody2D>(parent));
    EXPECT_EQ(onGround.GetAttachedBody(), nullptr);
    EXPECT_EQ(onGround.GetFirstFixtureBody(), GetPhysics2DGroundBody());
    // A body added after its collider takes the collider over.
    GameObject& late = Make("Late", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(-10, 0, 0));
    EXPECT_EQ(Get<BoxCollider2D>(late).GetAttachedBody(), &Get<Rigidbody2D>(late));

    // The simulation moving the body carries the child's fixture (in the
    // body's frame) along without a rebuild.
    MarkFixtures(onBody);
    Step(25);
    // Read from the transform after the steps, so the overlap tests below follow the body wherever
    // it fell.
    const float y = parent.GetTransform().GetPosition().y;
    // For a box one unit high, a fall of more than 0.5 takes the old centre (2, 0) out of it,
    // which the last overlap test relies on.
    EXPECT_LT(y, -0.5f);
    EXPECT_FALSE(WasRebuilt(onBody));
    EXPECT_TRUE(onBody.OverlapPoint(Vector2f(2, y)));
    EXPECT_FALSE(onBody.OverlapPoint(Vector2f(2, 0)));

    // Moving a collider without a body rebuilds it on the ground at the new place.
    MarkFixtures(onGround);
    // No simulation step follows, so the change of the transform itself must trigger the rebuild.
    loose.GetTransform().SetPosition(Vector3f(10, 5, 0));
    EXPECT_TRUE(WasRebuilt(onGround));
    EXPECT_EQ(onGround.GetFirstFixtureBody(), GetPhysics2DGroundBody());
    EXPECT_TRUE(onGround.OverlapPoint(Vector2f(10, 5)));
    EXPECT_FALSE(onGround.OverlapPoint(Vector2f(10, 0)));
}

TEST_F(Physics2DTest, FrictionAndBouncinessComeFromTheNearestMaterial)
{
    auto makeMaterial = [](float friction, float bounciness) {
        auto* material = static_cast<PhysicsMaterial2D*>(
            ProduceObject(ClassIDs::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetFriction(friction);
        material->SetBounciness(bounciness);
        return material;
    };
    PhysicsMaterial2D* own = makeMaterial(0.9f, 0.5f);
    PhysicsMaterial2D* project = makeMaterial(0.1f, 0.2f);
    struct Case
    {
        PhysicsMaterial2D* own;
        PhysicsMaterial2D* project;
        float friction;
        float restitution;
    };
    // The collider's own material wins over the project default, and with neither the fixture gets
    // friction 0.4 and restitution 0.
    const Case cases[] = {{nullptr, nullptr, 0.4f, 0.0f}, {nullptr, project, 0.1f, 0.2f}, {own, project, 0.9f, 0.5f}};
    for (const Case& c : cases)
    {
        Settings().SetDefaultMaterial(c.project);
        BoxCollider2D& box = Get<BoxCollider2D>(Make("Box", {"BoxCollider2D"}));
        box.SetMaterial(c.own);
        // Friction and restitution are copied into the fixture when it is built, so it is built
        // again with the material in place.
        box.Recreate(false, nullptr);
        ASSERT_EQ(box.GetFixtures().size(), 1u);
        EXPECT_EQ(box.GetFixtures()[0]->GetFriction(), c.friction);
        EXPECT_EQ(box.GetFixtures()[0]->GetRestitution(), c.restitution);
    }
    // Cleared before the material is destroyed, so that the settings do not go on naming an object
    // that is gone.
    Settings().SetDefaultMaterial(nullptr);
    DestroySingleObject(own);
    DestroySingleObject(project);
}

TEST_F(Physics2DTest, DensityCountsOnlyUnderAutoMass)
{
    for (bool autoMass : {false, true})
    {
        GameObject& go = Make("Body", {"Rigidbody2D"});
        // Set before the collider is added, so that the box is built under the chosen mass mode
        // from the start.
        Get<Rigidbody2D>(go).SetUseAutoMass(autoMass);
        EngineString error;
        auto* box = static_cast<BoxCollider2D*>(go.AddComponentByName("BoxCollider2D", &error));
        ASSERT_NE(box, nullptr);
        box->SetDensity(5.0f);
        box->Recreate(false, nullptr);
        // The density of 5 reaches the fixture only under auto mass; otherwise the fixture is
        // given 1.
        EXPECT_EQ(box->GetFixtures()[0]->GetDensity(), autoMass ? 5.0f : 1.0f) << autoMass;
    }
}

// The stored form of old data: the offset under its old key, a size that is not a number.
struct StoredBox
{
    Vector2f m_Center{0.25f, -0.5f};
    // Only x is not a number, yet the whole size is replaced by (1, 1): the valid 2 in y is not
    // kept.
    Vector2f m_Size{std::numeric_limits<float>::quiet_NaN(), 2.0f};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Size, "m_Size");
    }
};

TEST_F(Physics2DTest, OldBoxDataLoadsItsOffsetAndRepairsItsSize)
{
    BoxCollider2D& box = Get<BoxCollider2D>(Make("Box", {"BoxCollider2D"}));
    StoredBox stored;
    ReadStoredInto(box, stored, "BoxCollider2D");
    box.CheckConsistency();
    EXPECT_EQ(box.GetOffset().x, 0.25f);
    EXPECT_EQ(box.GetOffset().y, -0.5f);
    EXPECT_EQ(box.GetSize().x, 1.0f);
    EXPECT_EQ(box.GetSize().y, 1.0f);

    stored.m_Center = Vector2f(std::numeric_limits<float>::infinity(), 0.0f);
    ReadStoredInto(box, stored, "BoxCollider2D");
    // Checked straight after the read, without a consistency check in between, so the load itself
    // must turn the infinite offset into 0.
    EXPECT_EQ(box.GetOffset().x, 0.0f);
}
} // namespace
} // namespace Nuvra::Testing
