// Box and sphere tests against plane sets: masks, the grouped four-wide form
// against the scalar one, and the distance outside a set.

#include "Runtime/Core/Math/Culling.h"

#include <gtest/gtest.h>

#include <random>

using namespace Nuvra;

namespace
{
// Three planes, each cutting away one side: x >= 0, y >= 0, z >= 0.
const Plane kPositiveOctant[3] = {Plane(1, 0, 0, 0), Plane(0, 1, 0, 0), Plane(0, 0, 1, 0)};

// The normal has unit length, so GetDistanceToPoint gives true distances that can be compared with
// a sphere radius. Offsets stay within 20 of the origin while box centres spread to 30 on each
// axis, which lets planes cut through the cloud of boxes.
Plane RandomPlane(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    const Vector3f n = Normalize(Vector3f(value(rng), value(rng), value(rng)));
    return Plane(n, value(rng) * 20.0f);
}

// Adding 1 before scaling keeps each half-size between 0 and 6; a negative extent would turn the
// box inside out.
AABB RandomBox(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    return AABB(Vector3f(value(rng), value(rng), value(rng)) * 30.0f,
                Vector3f(value(rng) + 1.0f, value(rng) + 1.0f, value(rng) + 1.0f) * 3.0f);
}
} // namespace

TEST(Culling, BoxOutsideAPlaneOnlyWhenWhollyBehindIt)
{
    const Plane floor(0, 1, 0, 0);
    // The top face sits at -1 + 1 = 0, exactly on the plane, and contact still counts as not
    // outside. Lowering the centre by 0.01 is enough to flip the answer.
    EXPECT_FALSE(IsAABBOutsidePlane(AABB(Vector3f(0, -1, 0), Vector3f(1, 1, 1)), floor)); // touches
    EXPECT_TRUE(IsAABBOutsidePlane(AABB(Vector3f(0, -1.01f, 0), Vector3f(1, 1, 1)), floor));
    // With no planes nothing can reject the box, so a count of zero or below accepts it.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(), kPositiveOctant, 0));
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(), kPositiveOctant, -3));
}

TEST(Culling, MaskedTestExaminesOnlyTheMaskedPlanes)
{
    // Outside plane 1 (y >= 0) only.
    const AABB box(Vector3f(5, -5, 5), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBPlaneBounds(box, kPositiveOctant, 3));
    // Bit i of the mask selects plane i: 0b101 skips plane 1, the one that rejects this box, and
    // 0b010 tests that plane alone. An empty mask accepts, like an empty plane set.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, kPositiveOctant, 0b101));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(box, kPositiveOctant, 0b010));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, kPositiveOctant, 0));
}

TEST(Culling, PreparedPlanesPadWithTheLastPlane)
{
    Plane planes[6];
    // The four components differ within a plane and from plane to plane, so a swapped component or
    // slot shows up as a mismatch.
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(float(i), float(i) + 0.5f, -float(i), 10.0f + float(i));
    PlaneGroup groups[GetPlaneGroupCount(6)];
    ASSERT_EQ(2, GetPlaneGroupCount(6));
    // The return value is the padded count, 8 for 6 planes, and it is this count that the grouped
    // tests take.
    EXPECT_EQ(8, PrepareOptimizedPlanes(planes, 6, groups));
    for (int slot = 0; slot < 8; ++slot)
    {
        // Slots 6 and 7 repeat plane 5. Testing a plane twice cannot change the answer, whereas an
        // unfilled slot could reject boxes at random.
        const Plane& source = planes[slot < 6 ? slot : 5];
        const PlaneGroup& group = groups[slot / 4];
        EXPECT_EQ(source, Plane(group.m_NormalX[slot % 4], group.m_NormalY[slot % 4],
                                group.m_NormalZ[slot % 4], group.m_Distance[slot % 4]));
    }
    EXPECT_EQ(0, PrepareOptimizedPlanes(planes, 0, groups));
    EXPECT_EQ(4, PrepareOptimizedPlanes(planes, 4, groups));
}

TEST(Culling, GroupedTestsAgreeWithScalarOnRandomBoxes)
{
    // A fixed seed repeats the same sets on every run of a build, so the set and box numbers in a
    // failure message can be found again.
    std::mt19937 rng(42);
    int visible = 0;
    for (int set = 0; set < 100; ++set)
    {
        // Plane counts 1 to 8 exercise every amount of padding.
        const int count = 1 + set % 8;
        Plane planes[8];
        for (int i = 0; i < count; ++i)
            planes[i] = RandomPlane(rng);
        PlaneGroup groups[2];
        const int paddedCount = PrepareOptimizedPlanes(planes, count, groups);
        for (int i = 0; i < 1000; ++i)
        {
            const AABB box = RandomBox(rng);
            const bool scalar = IntersectAABBPlaneBounds(box, planes, count);
            ASSERT_EQ(scalar, IntersectAABBPlaneBoundsOptimized(box, groups, paddedCount))
                << "set " << set << " box " << i;
            visible += scalar;

            // The radius is borrowed from the box and can be close to zero. The scalar reference
            // keeps a sphere unless its centre lies more than one radius behind some plane.
            const Sphere sphere(box.m_Center, box.m_Extent.x);
            bool sphereScalar = true;
            for (int p = 0; p < count; ++p)
                sphereScalar =
                    sphereScalar && planes[p].GetDistanceToPoint(sphere.m_Center) >= -sphere.m_Radius;
            ASSERT_EQ(sphereScalar, IntersectSpherePlaneBoundsOptimized(sphere, groups, paddedCount));
        }
    }
    // Both answers occur often, so agreement is not trivial.
    EXPECT_GT(visible, 10000);
    // Of 100 sets × 1000 boxes = 100000 answers, each outcome must make up more than a tenth.
    EXPECT_LT(visible, 90000);
}

TEST(Culling, DistanceOutsidePlanesIsTheNearestViolatedPlane)
{
    EXPECT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(1, 1, 1), kPositiveOctant, 3));
    // The point is 2 behind the y plane and 5 behind the z plane. The result is the smaller
    // violation, not the larger one or the straight-line distance to the octant.
    EXPECT_EQ(2.0f, DistanceOutsidePlanes(Vector3f(1, -2, -5), kPositiveOctant, 3));
    EXPECT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(-1, -1, -1), kPositiveOctant, 0));
}
