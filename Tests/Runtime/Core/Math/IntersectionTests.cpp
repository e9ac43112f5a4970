// Box/box and box/sphere overlap, transformed boxes against spheres, and
// rays and segments against planes.

#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <random>

using namespace Nuvra;

// A box is given by centre and half-size, so a spans -1 to 1 and touching spans 1 to 3 on x. They
// share just the face x = 1, which the strict test rejects and the inclusive one accepts.
TEST(Intersection, TouchingBoxesOverlapOnlyInclusively)
{
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(a, touching));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, touching));

    const AABB overlapping(Vector3f(1.5f, 0.5f, -0.5f), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBAABB(a, overlapping));
    // This box starts at y = 1.5 while a ends at y = 1, so even the inclusive test has to fail.
    const AABB apart(Vector3f(0, 2.5f, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apart));
}

TEST(Intersection, BoxAndSphereUseStrictDistance)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The nearest point of the box is (1, 0, 0), at distance 1. A radius of 1.01 passes that and a
    // radius of exactly 1 does not.
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere(Vector3f(2, 0, 0), 1.01f)));
    EXPECT_FALSE(IntersectAABBSphere(box, Sphere(Vector3f(2, 0, 0), 1.0f))); // touching
    // A centre inside the box is its own nearest point, so the distance is 0 and even a tiny
    // radius hits.
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere(Vector3f(0.5f, 0, 0), 0.0001f)));
}

namespace
{
// Reference: the sphere's centre taken into the box's space exactly, the
// nearest point of the box found there and carried back.
bool SphereHitsTransformedBoxReference(const AABB& box, const Matrix4x4f& m, const Sphere& sphere)
{
    // The matrix has to be invertible, because the result of the inversion is not checked here.
    // The caller's scales stay at about 0.5 or more, which ensures it.
    Matrix4x4f inverse;
    InvertMatrix4x4Full(m, inverse);
    const Vector3f local = inverse.MultiplyPoint3(sphere.m_Center);
    Vector3f closest;
    float unused;
    // Clamping in box space finds the nearest point in world space too, even with unequal scales,
    // because a translate-rotate-scale matrix keeps the axes perpendicular. Under skew this would
    // no longer hold.
    CalculateClosestPoint(local, box, closest, unused);
    return SqrMagnitude(m.MultiplyPoint3(closest) - sphere.m_Center) < sphere.m_Radius * sphere.m_Radius;
}
} // namespace

TEST(Intersection, TransformedBoxAgainstSphereMatchesTheExactTest)
{
    // The fixed seed makes a failing case number repeatable from run to run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    int hits = 0, compared = 0;
    for (int i = 0; i < 3000; ++i)
    {
        // The half-sizes fall between 0.5 and 2.5, so no box is flat or inverted.
        const AABB box(Vector3f(value(rng), value(rng), value(rng)),
                       Vector3f(value(rng) + 1.5f, value(rng) + 1.5f, value(rng) + 1.5f));
        const Quaternionf rotation = Normalize(Quaternionf(value(rng), value(rng), value(rng), value(rng)));
        // The cases cycle through no scale, uniform scale and non-uniform scale, 1000 of each. In
        // the third kind y and z differ (2 and 0.75), so it cannot turn out uniform by chance.
        const int kind = i % 3;
        const Vector3f scale = kind == 0   ? Vector3f(1, 1, 1)
                               : kind == 1 ? Vector3f(2.5f, 2.5f, 2.5f)
                                           : Vector3f(1.0f + value(rng) * 0.5f, 2.0f, 0.75f);
        Matrix4x4f m;
        m.SetTRS(Vector3f(value(rng), value(rng), value(rng)) * 5.0f, rotation, scale);
        const Sphere sphere(Vector3f(value(rng), value(rng), value(rng)) * 5.0f, 1.0f + value(rng) * 0.5f);

        // Cases within a hair of touching may round either way.
        Matrix4x4f inverse;
        InvertMatrix4x4Full(m, inverse);
        Vector3f closest;
        float unused;
        CalculateClosestPoint(inverse.MultiplyPoint3(sphere.m_Center), box, closest, unused);
        const float distance = Magnitude(m.MultiplyPoint3(closest) - sphere.m_Center);
        if (std::fabs(distance - sphere.m_Radius) < 1e-3f)
            continue;

        // The type is computed from the matrix and not taken from kind, so a wrong classification
        // can also show up as a failed comparison.
        const int transformType = ComputeTransformType(m, kTransformTypeEpsilon);
        const bool expected = SphereHitsTransformedBoxReference(box, m, sphere);
        ASSERT_EQ(expected, IntersectTransformedAABBSphere(box, m, transformType, sphere))
            << "case " << i << " type " << transformType;
        hits += expected;
        ++compared;
    }
    // Agreement proves little if nearly all cases give the same answer. With 3000 compared, more
    // than 300 and fewer than 2700 must be hits; if every case were skipped, 0 > 0 would fail.
    EXPECT_GT(hits, compared / 10);
    EXPECT_LT(hits, compared * 9 / 10);
}

TEST(Intersection, SkewedBoxUsesItsSlabs)
{
    // Axes x and x + y: a parallelogram box; the slab test is conservative
    // (a box of slabs), so check points clearly inside and clearly outside.
    Matrix4x4f m;
    // Local (a, b, c) maps to (a + b, b, c). The world point (1.5, 0.9, 0) is therefore local
    // (0.6, 0.9, 0), inside the unit half-sizes.
    m.SetBasis(Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 1));
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectTransformedAABBSphere(box, m, kTransformNonUniformScale,
                                               Sphere(Vector3f(1.5f, 0.9f, 0), 0.1f)));
    // The parallelogram reaches y = 1 and x = 2, so these two spheres stay 2 and 1.5 away, well
    // beyond their radius of 0.5.
    EXPECT_FALSE(
        IntersectTransformedAABBSphere(box, m, kTransformNonUniformScale, Sphere(Vector3f(0, 3, 0), 0.5f)));
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, m, kTransformNonUniformScale,
                                                Sphere(Vector3f(3.5f, 0, 0), 0.5f)));
}

TEST(Intersection, RayAgainstPlane)
{
    const Plane ground(0, 1, 0, 0);
    // An unlikely start value shows that a parallel ray leaves t unwritten.
    float t = 123.0f;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 1, 0), Vector3f(1, 0, 0)), ground, t)); // parallel
    EXPECT_EQ(123.0f, t);

    // The direction is not normalized and t counts in its lengths: 4 units down at 2 per step
    // gives t = 2.
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 4, 0), Vector3f(0, -2, 0)), ground, t));
    EXPECT_EQ(2.0f, t);

    // The plane behind the origin: t is written, negative, and the answer false.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 4, 0), Vector3f(0, 1, 0)), ground, t));
    EXPECT_EQ(-4.0f, t);
}

TEST(Intersection, SegmentAgainstPlane)
{
    const Plane wall(1, 0, 0, -1); // x = 1
    Vector3f hit(9, 9, 9);
    // The ends lie at signed distances -1 and 3 from the wall, so the crossing is a quarter of the
    // way along, at (1, 1, 0).
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(4, 4, 0), wall, hit));
    EXPECT_EQ(Vector3f(1, 1, 0), hit);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(2, 0, 0), Vector3f(4, 0, 0), wall, hit)); // beyond the end
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 5, 0), wall, hit)); // parallel
    // Still the point from the first call: neither miss wrote to hit.
    EXPECT_EQ(Vector3f(1, 1, 0), hit);
}

TEST(Intersection, TriangleArea)
{
    // Half the length of the edges' cross product: 4 * 3 / 2 = 6. Points on one line give exactly
    // 0.
    EXPECT_EQ(6.0f, TriangleArea(Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 3, 0)));
    EXPECT_EQ(0.0f, TriangleArea(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)));
}
