// Frustum corners from an inverse projection, slices, spot-light pyramids
// and bounding spheres.

#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Matrix4x4.h"

#include "Tests/Runtime/Core/Math/ExpectNear.h"

#include <gtest/gtest.h>

using namespace Nuvra;

namespace
{
// ASSERT_TRUE leaves the function with a plain return, so this helper must be void and hands the
// corners back through its parameter.
void PerspectiveCorners(Vector3f corners[8])
{
    Matrix4x4f projection, clipToView;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    ASSERT_TRUE(InvertMatrix4x4Full(projection, clipToView));
    ExtractFrustumCorners(clipToView, corners);
}
} // namespace

TEST(Frustum, CornersOfAnInversePerspective)
{
    Vector3f corners[8];
    PerspectiveCorners(corners);
    // Corners 0 to 3 are the near face and 4 to 7 the far face in the same order, so i and i + 4
    // share an edge. At 90 degrees and aspect 1 the half-width equals the depth: 1 at the near
    // plane, 10 at the far one. The view looks down -z.
    const Vector3f expected[8] = {{-1, -1, -1},    {1, -1, -1},    {1, 1, -1},    {-1, 1, -1},
                                  {-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectNear(expected[i], corners[i], 1e-4f);
    }
}

TEST(Frustum, CornerWithZeroWBecomesTheOrigin)
{
    // A matrix whose w row is zero: no corner can be divided out.
    Matrix4x4f m;
    m.SetIdentity();
    // The identity's last row is 0, 0, 0, 1; clearing the 1 makes w zero for every corner.
    m.Get(3, 3) = 0.0f;
    Vector3f corners[8];
    ExtractFrustumCorners(m, corners);
    for (const Vector3f& corner : corners)
        EXPECT_EQ(Vector3f(0, 0, 0), corner);
}

TEST(Frustum, InterpolatedSliceRunsAlongTheEdges)
{
    Vector3f corners[8], slice[8];
    PerspectiveCorners(corners);
    // Fractions run from the near corner to the far one. Corner 6 goes from (1, 1, -1) to (10, 10,
    // -10), so halfway is 1 + 9 × 0.5 = 5.5 on each axis.
    InterpolateFrustumCorners(corners, slice, 0.0f, 0.5f);
    ExpectNear(corners[0], slice[0], 1e-5f);
    ExpectNear(Vector3f(5.5f, 5.5f, -5.5f), slice[6], 1e-4f);
    // Equal fractions collapse the slice: entries 1 and 5 both land on far corner 5.
    InterpolateFrustumCorners(corners, slice, 1.0f, 1.0f);
    ExpectNear(corners[5], slice[1], 1e-4f);
    ExpectNear(corners[5], slice[5], 1e-4f);
}

TEST(Frustum, SpotLightPyramid)
{
    Matrix4x4f light;
    light.SetTranslate(Vector3f(1, 2, 3));
    Vector3f pyramid[5];
    CalculateSpotLightPyramid(light, pyramid, 10.0f, 2.0f); // half-width 5 at range 10
    // Entry 0 is the apex at the light's position; the other four are the base, at z = 3 + 10 = 13
    // with x = 1 ± 5 and y = 2 ± 5. Unlike the view frustum, the pyramid opens along +z.
    EXPECT_EQ(Vector3f(1, 2, 3), pyramid[0]);
    EXPECT_EQ(Vector3f(-4, -3, 13), pyramid[1]);
    EXPECT_EQ(Vector3f(6, -3, 13), pyramid[2]);
    EXPECT_EQ(Vector3f(6, 7, 13), pyramid[3]);
    EXPECT_EQ(Vector3f(-4, 7, 13), pyramid[4]);
}

TEST(Frustum, BoundingSphereHoldsEveryCorner)
{
    Vector3f corners[8];
    PerspectiveCorners(corners);
    Vector3f center;
    float radius = 0.0f;
    CalculateFrustumBoundingSphere(corners, center, radius);
    for (const Vector3f& corner : corners)
        EXPECT_LE(Magnitude(corner - center), radius * 1.0001f);
    // Symmetric about the view axis.
    EXPECT_NEAR(0.0f, center.x, 1e-3f);
    EXPECT_NEAR(0.0f, center.y, 1e-3f);

    // A thin slice: the sphere on the far diagonal already holds the rest.
    Vector3f slice[8];
    // The slice's near face has half-width 1 + 9 × 0.99 = 9.91 against 10 at the far face. Seen
    // from the far face's centre, its corners are about 14.02 away, inside the 14.14 radius of the
    // far diagonal.
    InterpolateFrustumCorners(corners, slice, 0.99f, 1.0f);
    CalculateFrustumBoundingSphere(slice, center, radius);
    ExpectNear((slice[5] + slice[7]) * 0.5f, center, 1e-4f);
    EXPECT_NEAR(Magnitude(slice[5] - slice[7]) * 0.5f, radius, 1e-4f);
}

TEST(Frustum, CircumscribedSphereOfFourPoints)
{
    Vector3f center;
    float radius = 0.0f;
    // Each point lies exactly 2 from (1, 2, 1) along one axis, which gives the centre and radius
    // by hand.
    CircumscribedSphere(Vector3f(3, 2, 1), Vector3f(1, 4, 1), Vector3f(1, 2, 3), Vector3f(-1, 2, 1), center,
                        radius);
    ExpectNear(Vector3f(1, 2, 1), center, 1e-5f);
    EXPECT_NEAR(2.0f, radius, 1e-5f);

    // Coplanar points have no sphere: the result is not finite (documented).
    CircumscribedSphere(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), center,
                        radius);
    // One non-finite value among the two is enough to pass, so callers have to check the result or
    // keep coplanar points out.
    EXPECT_FALSE(std::isfinite(center.x) && std::isfinite(radius));
}
