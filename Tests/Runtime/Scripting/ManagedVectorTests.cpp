// The managed vector, rotation and matrix value types: exact single-precision
// formulas, the approximate operators against exact Equals, index errors,
// and the engine routines behind their internal calls.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Nuvra
{
namespace
{
using namespace NuvraEngine;
using ScriptingTests::CatchManaged;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string Text(System::String* text) { return Vorpex::StringToUtf8(text).c_str(); }

// Compares through Equals, since Vector3's == accepts small differences. Equals takes an object,
// hence the Box, and lets NaN match NaN.
void ExpectSame(Vector3 actual, Vector3 expected)
{
    EXPECT_TRUE(actual.Equals(Box(expected))) << Text(actual.ToString()) << " != " << Text(expected.ToString());
}

TEST(ManagedVector3, NormalizeGivesZeroAtOrBelowTheThresholdAndForNaN)
{
    struct Case
    {
        Vector3 m_Input;
        Vector3 m_Expected;
    };
    // Lengths 1e-6 and 2e-5 lie on either side of the threshold. A NaN length fails any ordered
    // comparison and so lands with the short ones at zero. The last case divides by its length, 5.
    const Case cases[] = {
        {Vector3(1e-6f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)},
        {Vector3(2e-5f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)},
        {Vector3(kNaN, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)},
        {Vector3(0.0f, 3.0f, 4.0f), Vector3(0.0f, 0.6f, 0.8f)},
    };
    for (const Case& c : cases)
    {
        ExpectSame(Vector3::Normalize(c.m_Input), c.m_Expected);
        Vector3 inPlace = c.m_Input;
        inPlace.Normalize();
        ExpectSame(inPlace, c.m_Expected);
    }
    Vector2 flat(kNaN, 0.0f);
    flat.Normalize();
    EXPECT_TRUE(flat.Equals(Box(Vector2(0.0f, 0.0f))));
}

TEST(ManagedVector3, ApproximateOperatorsAgainstExactEquals)
{
    struct Case
    {
        Vector3 m_A;
        Vector3 m_B;
        // Held apart from m_Unequal because the two are not opposites: the NaN case expects false
        // from both operators.
        bool m_Equal;
        bool m_Unequal;
        bool m_Equals;
    };
    // The threshold on the squared distance is 1e-10. A gap of 1e-5 squares to 1e-10 and fails the
    // strict comparison; 9e-6 squares to 8.1e-11 and passes.
    const Case cases[] = {
        // The squared distance is exactly the threshold: neither equal nor close.
        {Vector3(0, 0, 0), Vector3(1e-5f, 0, 0), false, true, false},
        {Vector3(0, 0, 0), Vector3(9e-6f, 0, 0), true, false, false},
        // NaN: both ordered comparisons fail, the exact one holds.
        {Vector3(kNaN, 0, 0), Vector3(kNaN, 0, 0), false, false, true},
        {Vector3(0.0f, 0, 0), Vector3(-0.0f, 0, 0), true, false, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_A == c.m_B, c.m_Equal) << c.m_B.x;
        EXPECT_EQ(c.m_A != c.m_B, c.m_Unequal) << c.m_B.x;
        EXPECT_EQ(c.m_A.Equals(Box(c.m_B)), c.m_Equals) << c.m_B.x;
    }
    // The boxed type counts too: a Vector2 with matching x and y does not equal a Vector3 whose z
    // is 0, and null is simply unequal.
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(Box(Vector2(1, 2))));
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(nullptr));
    EXPECT_TRUE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 9e-6f));
}

TEST(ManagedVector3, IndexOutsideTheComponentsRaisesAndChangesNothing)
{
    Vector3 v(1, 2, 3);
    for (int32_t index : {3, -1})
    {
        const auto raised = CatchManaged([&] { v.set_Item(index, 9.0f); });
        EXPECT_EQ(raised.m_ClassName, "IndexOutOfRangeException") << index;
    }
    ExpectSame(v, Vector3(1, 2, 3));
    v.set_Item(2, 7.0f);
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_EQ(CatchManaged([] { (void)Vector2(1, 2).get_Item(2); }).m_ClassName, "IndexOutOfRangeException");
    EXPECT_EQ(Vector2(1, 2).get_Item(1), 2.0f);
}

TEST(ManagedVector3, AngleMoveTowardsAndProjectAtTheirEdges)
{
    EXPECT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(0, 0, 0)), 90.0f);
    EXPECT_EQ(Vector3::Angle(Vector3(0, 3, 4), Vector3(0, 3, 4)), 0.0f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);

    const Vector3 p(1, 2, 3);
    // With no distance to cover, dividing by it would give NaN; the point has to come back as it
    // was.
    ExpectSame(Vector3::MoveTowards(p, p, 0.0f), p);
    // Three away with a step of five: reached exactly, not overshot.
    ExpectSame(Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(0, 3, 0), 5.0f), Vector3(0, 3, 0));
    ExpectSame(Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(0, 3, 0), 1.0f), Vector3(0, 1, 0));
    // Projecting divides by the squared length of the second vector, 0 here, so this case needs
    // its own answer. Below, the dot product 4 over the squared length 4 leaves (0, 2, 0)
    // unscaled.
    ExpectSame(Vector3::Project(Vector3(1, 2, 3), Vector3(0, 0, 0)), Vector3(0, 0, 0));
    ExpectSame(Vector3::Project(Vector3(1, 2, 3), Vector3(0, 2, 0)), Vector3(0, 2, 0));
}

TEST(ManagedVector3, SlerpThroughTheEngineClampsAndTurnsOppositeVectorsPerpendicular)
{
    // |z| of the normalised start exceeds 0.70710677: the (0, -z, y) axis.
    const Vector3 half = Vector3::Slerp(Vector3(0, 0, 1), Vector3(0, 0, -1), 0.5f);
    // Opposite vectors leave the plane of rotation open, so only the right angle and the length
    // are checked. A linear mix would give the zero vector at 0.5.
    EXPECT_NEAR(Vector3::Dot(half, Vector3(0, 0, 1)), 0.0f, 1e-6f);
    EXPECT_NEAR(half.get_magnitude(), 1.0f, 1e-6f);
    ExpectSame(Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 1, 0), 2.0f),
               Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 1, 0), 1.0f));
    // A vector shorter than 1e-5 interpolates linearly.
    ExpectSame(Vector3::Slerp(Vector3(0, 0, 0), Vector3(2, 0, 0), 0.25f), Vector3(0.5f, 0, 0));
}

TEST(ManagedVector3, HashesReadTheFloatBitsWithArithmeticShifts)
{
    // -1 is 0xBF800000: shifted right it keeps its sign.
    EXPECT_EQ(Vector3(0.0f, 0.0f, -1.0f).GetHashCode(), static_cast<int32_t>(0xEFE00000u));
    EXPECT_EQ(Vector3(0.0f, -1.0f, 0.0f).GetHashCode(), static_cast<int32_t>(0xFE000000u));
    // w shifts right by one, and the copied sign bit gives 0xDFC00000 where a logical shift would
    // give 0x5FC00000.
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, -1.0f).GetHashCode(), static_cast<int32_t>(0xDFC00000u));
}

TEST(ManagedValueText, ToStringFormatsThroughApiStrings)
{
    EXPECT_EQ(Text(Vector3(1.0f, 2.5f, -3.0f).ToString()), "(1.0, 2.5, -3.0)");
    // 0.25 is exact in binary, so this is a true tie and shows rounding away from zero; rounding
    // to even would print 0.2.
    EXPECT_EQ(Text(Vector2(0.25f, 0.0f).ToString()), "(0.3, 0.0)");
    EXPECT_EQ(Text(Color32(255, 127, 0, 1).ToString()), "RGBA(255, 127, 0, 1)");
    // The constructor takes the full size and the text prints the extents, half of it: 2 becomes
    // 1.
    EXPECT_EQ(Text(Bounds(Vector3(1, 2, 3), Vector3(2, 2, 2)).ToString()), "Centre (1.0, 2.0, 3.0), extents (1.0, 1.0, 1.0)");

    System::Object* args[] = {BoxFloat(0.1f), BoxFloat(kNaN)};
    // Doubled braces print one literal brace, so the first group is a brace, argument 0 and a
    // brace. The same argument appears again with three decimals.
    EXPECT_EQ(Text(FormatBoxed("{{{0}}} {1} {0:F3}", {args[0], args[1]})), "{0.1} NaN 0.100");
    EXPECT_EQ(CatchManaged([&] { FormatBoxed("{2}", {args[0]}); }).m_ClassName, "ArgumentException");
    EXPECT_EQ(CatchManaged([] { ApiStrings::Format(nullptr, nullptr); }).m_ClassName, "ArgumentException");
}

TEST(ManagedQuaternion, AngleAxisAndAngleAtTheirEdges)
{
    // A zero axis cannot be normalised, so the angle is dropped and the result is the identity.
    const Quaternion identity = Quaternion::AngleAxis(90.0f, Vector3(0, 0, 0));
    EXPECT_TRUE(identity.Equals(Box(Quaternion(0, 0, 0, 1))));
    // The axis of length 2 is normalised, or y would be 2. The half angle of 90 degrees is a float
    // slightly above the true value, so its cosine, w, is a small negative number and not 0.
    const Quaternion half = Quaternion::AngleAxis(180.0f, Vector3(0, 2, 0));
    EXPECT_TRUE(half.Equals(Box(Quaternion(0.0f, 1.0f, 0.0f, -4.37113883e-08f)))) << Text(half.ToString()) << half.w;

    const Quaternion q = Quaternion::AngleAxis(30.0f, Vector3(1, 2, 3));
    // q and -q describe the same rotation, so the angle must not depend on the sign of the dot
    // product; otherwise the pair would read as 360 degrees apart.
    const Quaternion minusQ(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_EQ(Quaternion::Angle(q, minusQ), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::get_identity(), Quaternion::AngleAxis(90.0f, Vector3(0, 1, 0))), 90.0f,
                1e-3f);
}

TEST(ManagedQuaternion, LookRotationOfAZeroOrAnUpwardDirection)
{
    LogCapture log;
    const Quaternion zero = Quaternion::LookRotation(Vector3(0, 0, 0));
    EXPECT_TRUE(zero.Equals(Box(Quaternion(0, 0, 0, 1))));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Look rotation viewing vector is zero");
    EXPECT_EQ(log.Entries()[0].m_Mode, 4u);

    // Parallel to the up hint: the shortest arc from forward.
    const Quaternion up = Quaternion::LookRotation(Vector3(0, 1, 0));
    EXPECT_TRUE(up.Equals(Box(Quaternion::FromToRotation(Vector3(0, 0, 1), Vector3(0, 1, 0)))));
    EXPECT_TRUE(up * Vector3(0, 0, 1) == Vector3(0, 1, 0));
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(ManagedQuaternion, EulerRoundTripAndRotateTowards)
{
    EXPECT_TRUE(Quaternion::Euler(0, 0, 0).Equals(Box(Quaternion(0, 0, 0, 1))));
    // Angles come back in positive form: -90 degrees about y reads as 270.
    const Vector3 euler = Quaternion::Euler(0.0f, -90.0f, 0.0f).get_eulerAngles();
    EXPECT_NEAR(euler.y, 270.0f, 1e-3f);
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);

    const Quaternion from = Quaternion::AngleAxis(10.0f, Vector3(0, 1, 0));
    const Quaternion to = Quaternion::AngleAxis(70.0f, Vector3(0, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 0.0f), from), 0.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 20.0f), from), 20.0f, 1e-2f);
    // Equal rotations: `to` itself, untouched by any interpolation.
    const Quaternion scaled(0.0f, 0.0f, 0.0f, 2.0f);
    // The length of 2 makes any normalising visible, since that would return w as 1.
    EXPECT_TRUE(Quaternion::RotateTowards(scaled, scaled, 5.0f).Equals(Box(scaled)));
}

TEST(ManagedQuaternion, ProductsAndTheInverse)
{
    const Vector3 v(1.5f, -2.0f, 0.25f);
    ExpectSame(Quaternion::get_identity() * v, v);
    // The all-zero quaternion's terms vanish and leave the vector.
    ExpectSame(Quaternion(0, 0, 0, 0) * v, v);
    const Quaternion quarter = Quaternion::AngleAxis(90.0f, Vector3(0, 1, 0));
    const Quaternion twice = quarter * quarter;
    const Quaternion half = Quaternion::AngleAxis(180.0f, Vector3(0, 1, 0));
    EXPECT_NEAR(twice.y, half.y, 1e-6f);
    EXPECT_NEAR(twice.w, half.w, 1e-6f);
    EXPECT_TRUE(quarter * Vector3(1, 0, 0) == Vector3(0, 0, -1));
    // Only x, y and z change sign. Nothing is divided by the squared length, 21 here, so the
    // result is a true inverse for unit quaternions only.
    const Quaternion inverse = Quaternion::Inverse(Quaternion(1.0f, -2.0f, 0.0f, 4.0f));
    EXPECT_TRUE(inverse.Equals(Box(Quaternion(-1.0f, 2.0f, -0.0f, 4.0f))));
    // 0 and -0 compare equal as floats, so the negated zero needs a look at its sign bit.
    EXPECT_TRUE(std::signbit(inverse.z));
    const Quaternion lerped = Quaternion::Lerp(Quaternion::get_identity(), quarter, 2.0f);
    EXPECT_NEAR(Quaternion::Angle(lerped, quarter), 0.0f, 1e-2f);
}

// Each cell holds its flat index plus one, so 16 distinct values expose a mix-up of rows and
// columns. The rows are linearly dependent: the matrix has no inverse.
Matrix4x4 Numbered()
{
    Matrix4x4 m{};
    for (int32_t i = 0; i < 16; ++i)
        m.set_Item(i, static_cast<float>(i + 1));
    return m;
}

TEST(ManagedMatrix4x4, RowColumnAgainstFlatIndexAndItsErrors)
{
    const Matrix4x4 m = Numbered();
    EXPECT_EQ(m.get_Item(1, 0), m.m10);
    EXPECT_EQ(m.get_Item(1, 0), 2.0f);
    // Storage runs down the columns: row 0, column 1 is flat index 0 + 1 * 4 = 4, which holds 5.
    EXPECT_EQ(m.get_Item(0, 1), 5.0f);
    EXPECT_EQ(m.GetColumn(3).x, 13.0f);
    EXPECT_EQ(CatchManaged([&] { (void)m.get_Item(16); }).m_ClassName, "IndexOutOfRangeException");
    Matrix4x4 copy = m;
    EXPECT_EQ(CatchManaged([&] { copy.set_Item(-1, 0.0f); }).m_ClassName, "IndexOutOfRangeException");
    EXPECT_TRUE(copy.Equals(Box(m)));
    // A row outside 0..3 stores what it reaches before raising.
    EXPECT_EQ(CatchManaged([&] { copy.SetRow(5, Vector4(-1, -1, -1, -1)); }).m_ClassName, "IndexOutOfRangeException");
    // Row 5 steps through flat indexes 5, 9 and 13 before 17 falls outside, so the write at 5
    // remains.
    EXPECT_EQ(copy.get_Item(5), -1.0f);
}

TEST(ManagedMatrix4x4, InverseTransposeAndTRS)
{
    Matrix4x4 zeroColumn = Numbered();
    // Clears the whole second column, which makes the determinant 0. The inverse is then the
    // all-zero matrix, not the outcome of a division by zero.
    zeroColumn.m01 = zeroColumn.m11 = zeroColumn.m21 = zeroColumn.m31 = 0.0f;
    const Matrix4x4 inverse = Matrix4x4::Inverse(zeroColumn);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(inverse.get_Item(i), 0.0f) << i;

    const Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::get_identity(), Vector3(1, 1, 1));
    ExpectSame(trs.MultiplyPoint3x4(Vector3(0, 0, 0)), Vector3(1, 2, 3));
    ExpectSame(trs.MultiplyVector(Vector3(4, 5, 6)), Vector3(4, 5, 6));
    ExpectSame(trs.MultiplyPoint(Vector3(1, 1, 1)), Vector3(2, 3, 4));

    const Matrix4x4 turned =
        Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::AngleAxis(40.0f, Vector3(1, 1, 0)), Vector3(2, 3, 4));
    EXPECT_TRUE(turned * turned.get_inverse() == Matrix4x4::get_identity());
    EXPECT_EQ(Matrix4x4::Transpose(Numbered()).get_Item(1, 0), Numbered().get_Item(0, 1));
}

TEST(ManagedMatrix4x4, AMillionthApartIsEqualButNotEquals)
{
    const Matrix4x4 m = Numbered();
    Matrix4x4 nudged = m;
    nudged.m22 += 1e-6f;
    // m22 is 11, where neighbouring floats are about 9.5e-7 apart, so adding 1e-6 moves it by one
    // step. Without this check a nudge lost to rounding would let the == test pass for nothing.
    ASSERT_NE(nudged.m22, m.m22);
    EXPECT_TRUE(m == nudged);
    EXPECT_FALSE(m != nudged);
    EXPECT_FALSE(m.Equals(Box(nudged)));
    EXPECT_TRUE(m.Equals(Box(Numbered())));
}
} // namespace
} // namespace Nuvra
