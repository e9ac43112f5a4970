// Mathf, the geometry value types and the colours: rounding, saturation,
// angle wrapping, damping, the power-of-two internal calls, containment
// edges, raycasts and the colour conversions.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/FloatLimits.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Nuvra
{
namespace
{
using namespace NuvraEngine;
using ScriptingTests::CatchManaged;

// Unequal even to itself, so the tests look for it with std::isnan or Equals and not with
// EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

TEST(Mathf, RoundsHalvesToEvenAndSaturatesIntConversions)
{
    struct Case
    {
        float m_Input;
        float m_Round;
        int32_t m_RoundToInt;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The input 0.49999997 guards
    // against rounding by adding 0.5 and taking the floor, because that sum is rounded to 1.0 in
    // float and would give 1 instead of 0.
    const Case cases[] = {
        {2.5f, 2.0f, 2}, {3.5f, 4.0f, 4}, {-2.5f, -2.0f, -2}, {-3.5f, -4.0f, -4},
        {2.4999f, 2.0f, 2}, {0.5f, 0.0f, 0}, {1.5f, 2.0f, 2}, {0.49999997f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Mathf::Round(c.m_Input), c.m_Round) << c.m_Input;
        EXPECT_EQ(Mathf::RoundToInt(c.m_Input), c.m_RoundToInt) << c.m_Input;
    }
    struct Saturation
    {
        float m_Input;
        int32_t m_Expected;
    };
    // 1e10 lies beyond the int32_t range of about 2.1e9, and NaN has no integer value. A plain C++
    // cast is undefined for such inputs, so the conversions must settle them: the nearest limit,
    // or 0 for NaN.
    for (const Saturation& c : {Saturation{1e10f, kIntMax}, Saturation{-1e10f, kIntMin}, Saturation{kNaN, 0}})
    {
        EXPECT_EQ(Mathf::CeilToInt(c.m_Input), c.m_Expected) << c.m_Input;
        EXPECT_EQ(Mathf::FloorToInt(c.m_Input), c.m_Expected) << c.m_Input;
        EXPECT_EQ(Mathf::RoundToInt(c.m_Input), c.m_Expected) << c.m_Input;
    }
    // Negative input tells the directions apart: the ceiling of -1.5 is -1 and its floor is -2,
    // while truncation would give -1 for both.
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
}

TEST(Mathf, SignClampAndAbsAtTheirEdges)
{
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    // Both zeros count as positive, but NaN, which compares false with zero, gets -1.
    EXPECT_EQ(Mathf::Sign(kNaN), -1.0f);
    // The lower bound is tested first.
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    // The bounds are reversed here, 10 as the minimum and 0 as the maximum. The integer overload
    // must settle this as the float one does: 5 is below 10, so 10 is returned.
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
    // The smallest int has no positive counterpart in 32 bits, so Abs hands it back unchanged and
    // the result can be negative.
    EXPECT_EQ(Mathf::Abs(kIntMin), kIntMin);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    // The logarithm of 1 is zero in any base, and the zero must be positive. Dividing by the
    // negative logarithm of 0.5 would give -0, which an equality check cannot tell from 0.
    EXPECT_FALSE(std::signbit(Mathf::Log(1.0f, 2.0f)));
    EXPECT_FALSE(std::signbit(Mathf::Log(1.0f, 0.5f)));
}

TEST(Mathf, DeltaAngleAndApproximately)
{
    struct Angles
    {
        float m_Current;
        float m_Target;
        float m_Expected;
    };
    // The result is the shorter way round: from 10 to 350 is 340, less a full turn of 360, so -20.
    // An exact half turn stays +180, also when 540 is first reduced by 360.
    for (const Angles& c : {Angles{10, 350, -20}, Angles{0, 180, 180}, Angles{0, 540, 180}, Angles{350, 10, 20}})
        EXPECT_EQ(Mathf::DeltaAngle(c.m_Current, c.m_Target), c.m_Expected) << c.m_Current << " " << c.m_Target;

    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The difference of about 1.2e-7 is within the tolerance at this size, the 1e-5 in the next
    // line is not.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // Near zero the floor is Epsilon * 8.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 9e-38f));
    // Epsilon * 8 is about 9.4e-38, so 9e-38 above lies just inside the floor and 1e-37 just
    // outside.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-37f));
    EXPECT_EQ(Mathf::Epsilon, 1.17549435e-38f);
    EXPECT_EQ(Mathf::Epsilon, NuvraEngineSupport::FloatLimits::ReadSmallestNormalFloat());
    EXPECT_EQ(NuvraEngineSupport::FloatLimits::ReadSmallestDenormalFloat(), 1.401298e-45f);
}

TEST(Mathf, PowersOfTwoThroughTheEngine)
{
    struct Case
    {
        int32_t m_Input;
        int32_t m_Next;
        bool m_IsPower;
    };
    // The edge rows follow the 32-bit pattern. Zero counts as a power, and so does kIntMin, which
    // has a single bit set. The next power after 2^30 + 1 is 2^31, which does not fit and appears
    // as kIntMin; -5 gives 0.
    const Case cases[] = {
        {0, 0, true}, {1, 1, true}, {5, 8, false}, {6, 8, false}, {8, 8, true},
        {-5, 0, false}, {(1 << 30) + 1, kIntMin, false}, {kIntMin, kIntMin, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.m_Input), c.m_Next) << c.m_Input;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.m_Input), c.m_IsPower) << c.m_Input;
    }
}

TEST(Mathf, SmoothDampStopsAtTheTargetAndArrays)
{
    // At the target the velocity is written back as (goal - goal) / deltaTime.
    float velocity = -0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, INFINITY, 0.02f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    // The velocity went in as -0.0, which equals 0.0, so only the sign bit shows that it was
    // written back.
    EXPECT_FALSE(std::signbit(velocity));
    velocity = 0.0f;
    // The velocity is passed by reference and carries the motion from call to call, hence the
    // reset before this call. One step of 0.02 against a smoothing time of 0.3 must move towards
    // 10 without reaching it.
    const float step = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, INFINITY, 0.02f);
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, 10.0f);
    EXPECT_GT(velocity, 0.0f);

    // An empty array gives 0, whereas a null array raises, as the last check of this test shows.
    EXPECT_EQ(Mathf::Min(Vorpex::NewArray<float>(0)), 0.0f);
    System::ArrayOf<float>* values = Vorpex::NewArray<float>(3);
    (*values)[0] = 3.0f;
    (*values)[1] = 7.0f;
    (*values)[2] = 5.0f;
    EXPECT_EQ(Mathf::Max(values), 7.0f);
    EXPECT_EQ(Mathf::Min(values), 3.0f);
    (*values)[0] = kNaN;
    // The NaN stands in the first place; other positions are not covered by this check.
    EXPECT_TRUE(std::isnan(Mathf::Max(values)));
    EXPECT_EQ(CatchManaged([] { Mathf::Min(nullptr); }).m_ClassName, "NullReferenceException");
}

TEST(ManagedGeometry, ContainmentEdgesOfBoundsAndRect)
{
    // The arguments are centre and size, so this box reaches from -1 to 1 on each axis. Points on
    // either face belong to it.
    const Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(box.Contains(Vector3(1, 0, 0)));
    EXPECT_TRUE(box.Contains(Vector3(-1, -1, -1)));
    EXPECT_FALSE(box.Contains(Vector3(1.0001f, 0, 0)));

    // Unlike the box, a rectangle contains its lower edges but not its upper ones, so rectangles
    // laid side by side never share a point.
    const Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.Contains(Vector2(0, 0)));
    EXPECT_TRUE(rect.Contains(Vector2(0, 5)));
    EXPECT_FALSE(rect.Contains(Vector2(10, 5)));
    EXPECT_FALSE(rect.Contains(Vector2(5, 10)));

    Rect moved = rect;
    // Moving xMin keeps the right edge at 10, so the width shrinks to 5. Setting x below moves the
    // whole rectangle and keeps the width at 10.
    moved.set_xMin(5.0f);
    EXPECT_TRUE(moved == Rect(5, 0, 5, 10));
    moved = rect;
    moved.set_x(5.0f);
    EXPECT_TRUE(moved == Rect(5, 0, 10, 10));

    const Rect withNaN(kNaN, 0, 1, 1);
    // Equals treats a NaN field as equal to itself, while the operators follow the float rule, so
    // the two can disagree about the same value.
    EXPECT_TRUE(withNaN.Equals(Box(withNaN)));
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
}

TEST(ManagedGeometry, PlaneRaycastsAndADegenerateRay)
{
    // The normal need not have unit length: (0, 2, 0) becomes (0, 1, 0). The distance is the
    // negated dot product of normal and point, here -3.
    const Plane plane(Vector3(0, 2, 0), Vector3(0, 3, 0));
    EXPECT_TRUE(plane.get_normal().Equals(Box(Vector3(0, 1, 0))));
    EXPECT_EQ(plane.get_distance(), -3.0f);
    float enter = -1.0f;
    EXPECT_TRUE(plane.Raycast(Ray(Vector3(0, 0, 0), Vector3(0, 1, 0)), enter));
    EXPECT_EQ(enter, 3.0f);
    enter = -1.0f;
    // A ray parallel to the plane never meets it, and enter is set to 0 instead of keeping its -1.
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)), enter));
    EXPECT_EQ(enter, 0.0f);
    // Behind the ray: the distance is written, the answer is false.
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(0, 0, 0), Vector3(0, -1, 0)), enter));
    EXPECT_EQ(enter, -3.0f);

    const Ray still(Vector3(1, 2, 3), Vector3(0, 0, 0));
    // A zero direction stays zero; dividing by its length would have filled it with NaN. Every
    // point along such a ray is its origin.
    EXPECT_TRUE(still.get_direction().Equals(Box(Vector3(0, 0, 0))));
    EXPECT_TRUE(still.GetPoint(5.0f).Equals(Box(Vector3(1, 2, 3))));

    Bounds grown(Vector3(0, 0, 0), Vector3(2, 2, 2));
    grown.Encapsulate(Vector3(3, 0, 0));
    // Only the side towards the new point moves: the maximum x grows from 1 to 3 and the minimum
    // corner stays.
    EXPECT_TRUE(grown.get_max() == Vector3(3, 1, 1));
    EXPECT_TRUE(grown.get_min() == Vector3(-1, -1, -1));
}

TEST(ManagedGeometry, NameToLayerOfAnUnknownNameIsMinusOne)
{
    EXPECT_EQ(LayerMask::NameToLayer(Vorpex::NewString("No Such Layer")), -1);
    EXPECT_EQ(LayerMask::NameToLayer(nullptr), -1);
}

TEST(ManagedColor, Color32ConversionTable)
{
    struct Case
    {
        Color m_Color;
        Color32 m_Bytes;
    };
    // Channels are limited to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
    // and so 127, 0.999 gives 254.7 and so 254. A NaN channel becomes 0.
    const Case cases[] = {
        {Color(1.0f, 0.5f, 0.0f, 2.0f), Color32(255, 127, 0, 255)},
        {Color(-1.0f, 0.999f, 1.0f, 0.0039f), Color32(0, 254, 255, 0)},
        {Color(kNaN, 0.2f, 0.0f, 1.0f), Color32(0, 51, 0, 255)},
    };
    for (const Case& c : cases)
    {
        const Color32 bytes = c.m_Color;
        EXPECT_EQ(bytes.r, c.m_Bytes.r);
        EXPECT_EQ(bytes.g, c.m_Bytes.g);
        EXPECT_EQ(bytes.b, c.m_Bytes.b);
        EXPECT_EQ(bytes.a, c.m_Bytes.a);
    }
    // The way back divides by 255, so 128 gives 0.50196 and 51 gives 0.2. Since 0.5 turns into
    // 127, a round trip need not return the same colour.
    const Color back = Color32(255, 128, 0, 51);
    EXPECT_TRUE(back.Equals(Box(Color(1.0f, 0.50196081f, 0.0f, 0.2f))));
}

TEST(ManagedColor, LerpClampsAndEqualityIsApproximate)
{
    EXPECT_TRUE(Color::Lerp(Color::get_black(), Color::get_white(), 2.0f).Equals(Box(Color::get_white())));
    EXPECT_TRUE(Color::Lerp(Color::get_black(), Color::get_white(), -1.0f).Equals(Box(Color::get_black())));
    const Color a(0, 0, 0, 0);
    const Color b(0, 0, 0, 1e-6f);
    // The operator accepts a small difference such as 1e-6 in alpha, while Equals compares
    // exactly, so the two answers differ for this pair.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(Box(b)));
    EXPECT_TRUE(Color::get_gray() == Color::get_grey());
    EXPECT_EQ(Color::get_yellow().g, 235.0f / 255.0f);
}
} // namespace
} // namespace Nuvra
