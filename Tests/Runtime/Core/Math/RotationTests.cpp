/*
 * Checks the conversions between Euler angles, quaternions and matrices, and the rotations built
 * by slerp, look-at and from-to, against references computed here from the half-angle formula or
 * by hand. The helpers supply those references and compare quaternions up to sign. A table of the
 * six rotation orders drives the sequence, round-trip and gimbal-lock tests, so these cover the
 * same orders. Tolerances are wider where rounding is magnified, as near a pitch of 90°.
 */
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/RotationConversions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

using namespace Nuvra;

namespace
{
void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float eps)
{
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

// q and −q are the same rotation.
void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float eps)
{
    // The sign of the dot product tells whether both lie in the same hemisphere. Expected (0, 0,
    // 0, 1) against actual (0, 0, 0, −1) gives −1, so actual is negated before the components are
    // compared.
    const float sign = Dot(expected, actual) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(expected.x, actual.x * sign, eps);
    EXPECT_NEAR(expected.y, actual.y * sign, eps);
    EXPECT_NEAR(expected.z, actual.z * sign, eps);
    EXPECT_NEAR(expected.w, actual.w * sign, eps);
}

// Builds a reference from the half-angle formula, independently of the conversions under test. The
// axis needn't be of unit length, as it is normalised first; the angle is in radians.
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    const Vector3f a = Normalize(axis) * std::sin(angle * 0.5f);
    return Quaternionf(a.x, a.y, a.z, std::cos(angle * 0.5f));
}

// Normalises four components drawn from [−1, 1). C++ leaves the evaluation order of the four calls
// open, so the same seed can give other rotations on another compiler.
Quaternionf RandomRotation(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    return Normalize(Quaternionf(value(rng), value(rng), value(rng), value(rng)));
}

// The angle QuaternionToEuler should return for an input angle: wrapped into
// [0, 2π) unless within 1e-4 below 0.
float Wrapped(float angle)
{
    // −1.0 becomes about 5.283, while −0.00005 stays as it is.
    return angle < -1e-4f ? angle + kTwoPI : angle;
}

struct OrderCase
{
    RotationOrder order;
    const char* axes; // axes in the order they are applied
    int middleAxis;   // the angle limited to (−90°, 90°) for a unique answer
};
// middleAxis is the index of the second letter in axes: XZY has Z in the middle, so 2. The
// round-trip and gimbal-lock tests both depend on that match.
const OrderCase kOrders[] = {
    {kRotationOrderXYZ, "XYZ", 1}, {kRotationOrderXZY, "XZY", 2}, {kRotationOrderYZX, "YZX", 2},
    {kRotationOrderYXZ, "YXZ", 0}, {kRotationOrderZXY, "ZXY", 0}, {kRotationOrderZYX, "ZYX", 1},
};

float Component(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
} // namespace

TEST(RotationEuler, EachOrderAppliesItsAxesInSequence)
{
    const Vector3f euler(0.4f, -1.1f, 2.3f);
    const Vector3f probe(0.3f, -0.5f, 0.8f);
    for (const OrderCase& c : kOrders)
    {
        SCOPED_TRACE(c.axes);
        Vector3f expected = probe;
        for (const char* axis = c.axes; *axis; ++axis)
        {
            const int index = *axis - 'X';
            const Vector3f unit(index == 0 ? 1.0f : 0.0f, index == 1 ? 1.0f : 0.0f, index == 2 ? 1.0f : 0.0f);
            // Each turn is about a fixed coordinate axis and acts on the vector as the earlier
            // turns left it. For ZXY the probe turns by 2.3 about Z, then 0.4 about X, then −1.1
            // about Y.
            expected = RotateVectorByQuaternion(AxisAngle(unit, Component(euler, index)), expected);
        }
        ExpectVectorNear(expected, RotateVectorByQuaternion(EulerToQuaternion(euler, c.order), probe), 1e-5f);
    }
}

TEST(RotationEuler, EulerToMatrixIsTheZXYOrder)
{
    const Vector3f angles[] = {Vector3f(0.4f, -1.1f, 2.3f), Vector3f(-1.5f, 3.0f, 0.1f), Vector3f(0, 0, 0)};
    for (const Vector3f& e : angles)
    {
        Matrix3x3f direct, viaQuaternion;
        EulerToMatrix(e, direct);
        QuaternionToMatrix3x3(EulerToQuaternion(e, kRotationOrderZXY), viaQuaternion);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(viaQuaternion.m_Data[i], direct.m_Data[i], 1e-6f);
    }
}

TEST(RotationEuler, RoundTripsEveryOrderIntoTheWrappedRange)
{
    // The outer angles stay within ±π and the middle one within ±π/2, so each triple is the only
    // answer up to whole turns. A middle angle of 2.0 would have a second triple, with its middle
    // angle in range, that names the same rotation.
    const float outer[] = {-2.8f, -1.0f, 0.3f, 1.7f, 3.0f};
    const float middle[] = {-1.4f, -0.4f, 0.5f, 1.3f};
    for (const OrderCase& c : kOrders)
    {
        SCOPED_TRACE(c.axes);
        for (float a : outer)
            for (float b : outer)
                for (float m : middle)
                {
                    float angles[3];
                    int next = 0;
                    // Puts m on the middle axis and a, then b, on the other two in X, Y, Z order:
                    // with middleAxis 1 the triple is (a, m, b), with middleAxis 0 it is (m, a,
                    // b).
                    for (int axis = 0; axis < 3; ++axis)
                        angles[axis] = axis == c.middleAxis ? m : (next++ == 0 ? a : b);
                    const Vector3f e(angles[0], angles[1], angles[2]);
                    const Vector3f back = QuaternionToEuler(EulerToQuaternion(e, c.order), c.order);
                    ExpectVectorNear(Vector3f(Wrapped(e.x), Wrapped(e.y), Wrapped(e.z)), back, 2e-5f);
                    EXPECT_GE(back.x, 0.0f);
                    EXPECT_LT(back.x, kTwoPI);
                }
    }
}

TEST(RotationEuler, AnglesJustBelowZeroStayAndFartherOnesWrap)
{
    const Vector3f nearZero =
        QuaternionToEuler(EulerToQuaternion(Vector3f(-0.00005f, 0, 0), kRotationOrderZXY), kRotationOrderZXY);
    EXPECT_NEAR(-0.00005f, nearZero.x, 1e-6f);

    const Vector3f wrapped =
        QuaternionToEuler(EulerToQuaternion(Vector3f(-0.0002f, 0, 0), kRotationOrderZXY), kRotationOrderZXY);
    EXPECT_NEAR(kTwoPI - 0.0002f, wrapped.x, 1e-6f);
}

TEST(RotationEuler, GimbalLockMovesTheTurnOfTheZeroedAngle)
{
    // ZXY at a pitch of exactly 90°: yaw and roll turn about the same axis,
    // Z becomes 0 and Y carries their difference.
    const Vector3f locked = QuaternionToEuler(
        EulerToQuaternion(Vector3f(kPI * 0.5f, 0.7f, 0.2f), kRotationOrderZXY), kRotationOrderZXY);
    // Near 90° the sine is almost flat: an error of 1e-7 in it shifts the angle by about
    // sqrt(2e-7) ≈ 4.5e-4, hence the tolerance of 1e-3.
    EXPECT_NEAR(kPI * 0.5f, locked.x, 1e-3f);
    EXPECT_EQ(0.0f, locked.z);
    // Yaw minus roll: 0.7 − 0.2 = 0.5.
    EXPECT_NEAR(0.5f, locked.y, 1e-3f);

    // Every order at ±90° of its middle angle: the answer names the same rotation.
    const float zeroedAxis[] = {0, 0, 1, 1, 2, 2}; // X for orders 0-1, Y for 2-3, Z for 4-5
    for (const OrderCase& c : kOrders)
        for (float pitch : {kPI * 0.5f, -kPI * 0.5f})
        {
            SCOPED_TRACE(c.axes);
            float angles[3] = {0.9f, -0.6f, 0.35f};
            angles[c.middleAxis] = pitch;
            const Quaternionf q = EulerToQuaternion(Vector3f(angles[0], angles[1], angles[2]), c.order);
            const Vector3f e = QuaternionToEuler(q, c.order);
            // The table is indexed by the enum value, not by the position in kOrders, so
            // renumbering RotationOrder means reordering zeroedAxis too.
            EXPECT_EQ(0.0f, Component(e, int(zeroedAxis[c.order])));
            ExpectSameRotation(q, EulerToQuaternion(e, c.order), 2e-3f);
        }
}

TEST(RotationEuler, AnOrderOutsideTheSixGivesANeutralResult)
{
    // Both inputs below are real turns, so a neutral result can only come from the order and not
    // from the input.
    const RotationOrder invalid = static_cast<RotationOrder>(kRotationOrderCount);
    EXPECT_EQ(Quaternionf::Identity(), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f), invalid));
    EXPECT_EQ(Vector3f(0, 0, 0), QuaternionToEuler(AxisAngle(Vector3f(0, 1, 0), 0.5f), invalid));
}

// The three fixed rotations turn by 3.0 rather than π, so w = cos 1.5 ≈ 0.071 and the trace, 4w² −
// 1, is about −0.98.
TEST(RotationMatrixQuaternion, RoundTripGivesBackTheRotationOnEveryBranch)
{
    // Half turns about X, Y, Z make each diagonal element the largest in turn
    // with a negative trace; the random ones mostly take the trace branch.
    std::vector<Quaternionf> rotations = {AxisAngle(Vector3f(1, 0.1f, 0), 3.0f),
                                          AxisAngle(Vector3f(0.1f, 1, 0), 3.0f),
                                          AxisAngle(Vector3f(0, 0.1f, 1), 3.0f), Quaternionf::Identity()};
    std::mt19937 rng(1);
    for (int i = 0; i < 50; ++i)
        rotations.push_back(RandomRotation(rng));

    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m3;
        QuaternionToMatrix3x3(q, m3);
        Quaternionf back;
        MatrixToQuaternion(m3, back);
        ExpectSameRotation(q, back, 1e-5f);

        Matrix4x4f m4;
        QuaternionToMatrix4x4(q, m4);
        EXPECT_EQ(Vector3f(), m4.GetPosition());
        EXPECT_EQ(1.0f, m4.m_Data[15]);
        MatrixToQuaternion(m4, back);
        ExpectSameRotation(q, back, 1e-5f);
        // The matrix rotates as the quaternion does.
        ExpectVectorNear(RotateVectorByQuaternion(q, Vector3f(1, 2, 3)),
                         m3.MultiplyVector3(Vector3f(1, 2, 3)), 1e-5f);
    }

    // A scaled rotation block still gives a unit quaternion.
    Matrix3x3f scaled;
    // Index 5 is the second random rotation, after the four fixed ones. Only the length of the
    // result is checked below, not its direction.
    QuaternionToMatrix3x3(rotations[5], scaled);
    scaled.Scale(Vector3f(2, 2, 2));
    Quaternionf unit;
    MatrixToQuaternion(scaled, unit);
    EXPECT_NEAR(1.0f, Magnitude(unit), 1e-6f);
}

TEST(RotationMatrixQuaternion, AxisAngleMatchesTheQuaternion)
{
    Matrix3x3f fromAxisAngle, fromQuaternion;
    const Vector3f axis = Normalize(Vector3f(1, -2, 0.5f));
    fromAxisAngle.SetAxisAngle(axis, 1.2f);
    QuaternionToMatrix3x3(AxisAngle(axis, 1.2f), fromQuaternion);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fromQuaternion.m_Data[i], fromAxisAngle.m_Data[i], 1e-6f);
}

TEST(RotationSlerp, TakesTheShortArcAndExtrapolates)
{
    const Vector3f up(0, 1, 0);
    const Quaternionf q = AxisAngle(Vector3f(1, 2, 3), 1.0f);

    // q and −q: the hemisphere flip makes it a zero-length arc.
    const Quaternionf same = Slerp(q, -q, 0.3f);
    ExpectSameRotation(q, same, 1e-6f);
    // The comparison above ignores the sign, so this one pins it: the result has to be near q (w ≈
    // 0.878) and not near −q.
    EXPECT_NEAR(q.w, same.w, 1e-6f);

    const Quaternionf a = Quaternionf::Identity();
    const Quaternionf b = AxisAngle(up, 1.2f);
    // Slerp scales the angle by t and doesn't clamp t: 1.2 · 0.25 = 0.3, 1.2 · 2 = 2.4 and 1.2 ·
    // −0.5 = −0.6.
    ExpectSameRotation(AxisAngle(up, 0.3f), Slerp(a, b, 0.25f), 1e-6f);
    ExpectSameRotation(AxisAngle(up, 2.4f), Slerp(a, b, 2.0f), 1e-5f);
    ExpectSameRotation(AxisAngle(up, -0.6f), Slerp(a, b, -0.5f), 1e-5f);
    // The far representation of b gives the same short-arc blend.
    ExpectSameRotation(Slerp(a, b, 0.4f), Slerp(a, -b, 0.4f), 1e-6f);

    // Nearly parallel inputs take the normalised linear blend: still unit and halfway.
    const Quaternionf near = AxisAngle(up, 0.2f);
    // Without the normalising step the midpoint would have length cos 0.05 ≈ 0.99875, far outside
    // the 1e-6 allowed below.
    const Quaternionf half = Slerp(a, near, 0.5f);
    EXPECT_NEAR(1.0f, Magnitude(half), 1e-6f);
    ExpectSameRotation(AxisAngle(up, 0.1f), half, 1e-6f);
}

TEST(RotationLookAt, BuildsAnOrthonormalBasisAlongTheView)
{
    Matrix3x3f m;
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 5), Vector3f(0, 1, 0), m));
    // The columns are the side, up and view axes. A tolerance of 0 demands exact values, with the
    // view's length of 5 divided out.
    ExpectVectorNear(Vector3f(1, 0, 0), m.GetColumn(0), 0.0f);
    ExpectVectorNear(Vector3f(0, 1, 0), m.GetColumn(1), 0.0f);
    ExpectVectorNear(Vector3f(0, 0, 1), m.GetColumn(2), 0.0f);

    const Vector3f view(1, -2, 3);
    ASSERT_TRUE(LookRotationToMatrix(view, Vector3f(0, 1, 0), m));
    ExpectVectorNear(Normalize(view), m.GetColumn(2), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(m.GetColumn(0), m.GetColumn(1)), 1e-6f);
    EXPECT_NEAR(0.0f, m.GetColumn(0).y, 1e-6f); // the side axis stays horizontal
    EXPECT_GT(m.GetColumn(1).y, 0.0f);

    Quaternionf q;
    ASSERT_TRUE(LookRotationToQuaternion(view, Vector3f(0, 1, 0), q));
    ExpectVectorNear(Normalize(view), RotateVectorByQuaternion(q, Vector3f(0, 0, 1)), 1e-6f);
}

TEST(RotationLookAt, DegenerateInputGivesFalseAndTheIdentity)
{
    struct Case
    {
        const char* what;
        Vector3f view;
        Vector3f up;
    };
    const Case cases[] = {
        {"zero view", Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
        {"view shorter than 1e-5", Vector3f(0, 0, 5e-6f), Vector3f(0, 1, 0)},
        {"view parallel to up", Vector3f(0, 3, 0), Vector3f(0, 1, 0)},
        {"view opposite to up", Vector3f(0, -1, 0), Vector3f(0, 1, 0)},
        {"zero up", Vector3f(1, 0, 0), Vector3f(0, 0, 0)},
    };
    Matrix3x3f identity;
    identity.SetIdentity();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix3x3f m;
        // Starts from a matrix that isn't the identity, so the check below shows that the failing
        // call wrote the identity.
        m.SetScale(Vector3f(7, 7, 7));
        EXPECT_FALSE(LookRotationToMatrix(c.view, c.up, m));
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(identity.m_Data[i], m.m_Data[i]);

        // The quaternion form leaves its output alone.
        Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_FALSE(LookRotationToQuaternion(c.view, c.up, q));
        EXPECT_EQ(Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), q);
    }
}

TEST(RotationLookAt, UpAlmostAlongTheViewFailsWithoutTouchingTheOutput)
{
    // The side axis is just long enough to be used, but its rounding leaves
    // the up axis measurably shorter than 1.
    const Vector3f view(1.0f, 2.01399994f, 3.0f);
    const Vector3f up(0.266726464f, 0.537196219f, 0.800173223f);
    Matrix3x3f m;
    m.SetScale(Vector3f(7, 7, 7));
    // Unlike the degenerate inputs, this failure doesn't write the identity, so a caller can't
    // count on the matrix contents after false.
    EXPECT_FALSE(LookRotationToMatrix(view, up, m));
    Matrix3x3f untouched;
    untouched.SetScale(Vector3f(7, 7, 7));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(untouched.m_Data[i], m.m_Data[i]);
}

TEST(RotationFromTo, MapsFromOntoToIncludingOppositeVectors)
{
    struct Case
    {
        Vector3f from;
        Vector3f to;
    };
    const Case cases[] = {
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)}, // half turn
        {Vector3f(0, 2, 0), Vector3f(0, -3, 0)}, // half turn, scaled inputs
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},  {Vector3f(1, 2, 3), Vector3f(-3, 0.5f, 2)},
        {Vector3f(0, 0, 4), Vector3f(0, 0, 1)}, // parallel: identity
    };
    for (const Case& c : cases)
    {
        const Quaternionf q = FromToQuaternion(c.from, c.to);
        EXPECT_NEAR(1.0f, Magnitude(q), 1e-6f);
        ExpectVectorNear(Normalize(c.to), RotateVectorByQuaternion(q, Normalize(c.from)), 1e-5f);
    }

    // The half turn's axis is orthogonal to the vectors.
    const Quaternionf halfTurn = FromToQuaternion(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    // A half turn has w = cos 90° = 0, and x = 0 puts the axis at right angles to X. Which axis in
    // the YZ plane is chosen stays open.
    EXPECT_NEAR(0.0f, halfTurn.w, 1e-6f);
    EXPECT_NEAR(0.0f, halfTurn.x, 1e-6f);

    // Too short to have a direction: the identity.
    EXPECT_EQ(Quaternionf::Identity(), FromToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0)));
    EXPECT_EQ(Quaternionf::Identity(), FromToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 5e-6f, 0)));
}
