#include "Runtime/Core/Math/Vector3.h"

#include <gtest/gtest.h>

using namespace Nuvra;

namespace
{
void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float eps)
{
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}
} // namespace

TEST(Vector3NormalizeRobust, DividesOutTheLargestComponentFirst)
{
    const float r = 0.70710677f;
    struct Case
    {
        Vector3f in;
        Vector3f expected;
        float invLength;
    };
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(1e-6f, -1e-5f, 1e-5f), Vector3f(0, 1, 0), 0.0f}, // all within 1e-5 of zero
        {Vector3f(1e-6f, 0, 3), Vector3f(0, 0, 1), 1.0f / 3.0f},   // the tiny x is dropped
        {Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {Vector3f(0, -2, 0), Vector3f(0, -1, 0), 0.5f},
        {Vector3f(2, -2, 1), Vector3f(2.0f / 3, -2.0f / 3, 1.0f / 3), 1.0f / 3.0f},
        {Vector3f(1, 1, 0), Vector3f(r, r, 0), r},                  // a tie keeps x
        {Vector3f(1e30f, 1e30f, 0), Vector3f(r, r, 0), r * 1e-30f}, // the squared length overflows
        {Vector3f(0, 3e-5f, -4e-5f), Vector3f(0, 0.6f, -0.8f), 2e4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        float invLength = -1.0f;
        const Vector3f n = NormalizeRobust(c.in, invLength);
        ExpectVectorNear(c.expected, n, 1e-6f);
        EXPECT_NEAR(c.invLength, invLength, std::fabs(c.invLength) * 1e-6f);
    }
    // Where plain normalisation collapses to zero.
    EXPECT_EQ(Vector3f(0, 0, 0), Normalize(Vector3f(1e30f, 1e30f, 0)));
}

TEST(Vector3OrthoNormalize, MakesAnOrthonormalPairWithFallbacks)
{
    Vector3f a(2, 0, 0), b(1, 1, 0);
    OrthoNormalize(a, b);
    EXPECT_EQ(Vector3f(1, 0, 0), a);
    EXPECT_EQ(Vector3f(0, 1, 0), b);

    // A degenerate a becomes the X axis; a b parallel to a gets an orthogonal vector.
    Vector3f zero(0, 0, 0), parallel(5, 0, 0);
    OrthoNormalize(zero, parallel);
    EXPECT_EQ(Vector3f(1, 0, 0), zero);
    EXPECT_NEAR(1.0f, Magnitude(parallel), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(zero, parallel), 1e-6f);

    const Vector3f normals[] = {Vector3f(0, 0, 1), Vector3f(0, 0.6f, -0.8f), Vector3f(1, 0, 0),
                                Vector3f(0.5f, 0.5f, 0.7f)};
    for (const Vector3f& n : normals)
    {
        const Vector3f o = OrthoNormalVector(n);
        EXPECT_NEAR(1.0f, Magnitude(o), 1e-6f);
        EXPECT_NEAR(0.0f, Dot(n, o), 1e-6f);
    }
}

TEST(Vector3Slerp, InterpolatesDirectionAndLength)
{
    // A quarter turn from length 1 to length 2: halfway is 45° at length 1.5.
    const float h = 1.5f * 0.70710677f;
    ExpectVectorNear(Vector3f(h, h, 0), SlerpVector3(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f), 1e-6f);

    // Opposite vectors turn about an orthogonal axis.
    const Vector3f halfway = SlerpVector3(Vector3f(1, 0, 0), Vector3f(-3, 0, 0), 0.5f);
    EXPECT_NEAR(2.0f, Magnitude(halfway), 1e-5f);
    EXPECT_NEAR(0.0f, halfway.x, 1e-5f);

    // Parallel or zero vectors blend linearly.
    EXPECT_EQ(Vector3f(2, 0, 0), SlerpVector3(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f));
    EXPECT_EQ(Vector3f(0, 1, 0), SlerpVector3(Vector3f(0, 0, 0), Vector3f(0, 2, 0), 0.5f));
}
