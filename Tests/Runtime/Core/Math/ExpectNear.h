#pragma once
// Component-wise closeness of vectors for the math tests.

#include "Runtime/Core/Math/Vector3.h"

#include <gtest/gtest.h>

namespace Nuvra
{
inline void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace Nuvra
