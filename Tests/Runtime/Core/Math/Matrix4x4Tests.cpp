/*
 * Checks 4x4 matrix building, multiplication, inversion, classification, projection and point
 * transforms, mostly by comparing a fast routine with a slower or independent way to the same
 * result. The helpers at the top supply that second way, along with seeded random matrices and
 * outputs filled beforehand with junk so that an element left unwritten shows up. Storage is
 * column by column: element (row, column) is m_Data[4 * column + row], so indices 3, 7, 11 and 15
 * form the bottom row and 12 to 14 the translation. Many tests repeat a call with the output
 * aliasing an input, and a tolerance of 0 there demands identical results.
 */
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/RotationConversions.h"

#include <gtest/gtest.h>

#include <random>

using namespace Nuvra;

namespace
{
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Gives outputs a known non-zero content, so a routine that skips an element is caught.
Matrix4x4f FilledWith(float value)
{
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value;
    return m;
}

// Negative zero counts as zero here, and a NaN makes the answer false.
bool IsAllZero(const Matrix4x4f& m)
{
    for (float e : m.m_Data)
        if (e != 0.0f)
            return false;
    return true;
}

// The textbook product, summed in the same order as the four-wide one.
Matrix4x4f NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // The sum starts from the first product and adds the others in order of k. Float
            // addition depends on order, and the comparison with a tolerance of 0 relies on both
            // sides adding alike.
            float sum = a.Get(row, 0) * b.Get(0, column);
            for (int k = 1; k < 4; ++k)
                sum += a.Get(row, k) * b.Get(k, column);
            out.Get(row, column) = sum;
        }
    return out;
}

// Entries start in -2 to 2. With affine set, the bottom row becomes 0, 0, 0, 1, as the 3x4 product
// and the 3D inverse expect.
Matrix4x4f RandomMatrix(std::mt19937& rng, bool affine)
{
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value(rng);
    if (affine)
    {
        m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
        m.m_Data[15] = 1.0f;
    }
    // A dominant diagonal keeps the matrix well conditioned.
    for (int i = 0; i < 3; ++i)
        m.Get(i, i) += 5.0f;
    // An affine matrix is left out here because its last element must stay 1.
    if (!affine)
        m.Get(3, 3) += 5.0f;
    return m;
}

// Applies the full matrix to (p, 1) and divides by w, so w must not be zero. With a perspective
// matrix w is -z, which rules out points on the camera plane.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    return Vector3f(x / w, y / w, z / w);
}

void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float eps)
{
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}
} // namespace

TEST(Matrix4x4Multiply, MatchesTheTextbookProductExactlyAndToleratesAliasing)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i)
    {
        const Matrix4x4f a = RandomMatrix(rng, false);
        const Matrix4x4f b = RandomMatrix(rng, false);
        // Worked out before any aliased call, from inputs that stay const. Each later call works
        // on a copy that it overwrites.
        const Matrix4x4f expected = NaiveProduct(a, b);

        Matrix4x4f out;
        MultiplyMatrices4x4(a, b, out);
        EXPECT_TRUE(CompareApproximately(expected, out, 0.0f));

        // With the output on top of the left factor, then the right one, a routine that stored
        // results before it had read all its inputs would mix old and new elements.
        Matrix4x4f intoA = a;
        MultiplyMatrices4x4(intoA, b, intoA);
        EXPECT_TRUE(CompareApproximately(expected, intoA, 0.0f));

        Matrix4x4f intoB = b;
        MultiplyMatrices4x4(a, intoB, intoB);
        EXPECT_TRUE(CompareApproximately(expected, intoB, 0.0f));

        Matrix4x4f inPlace = a;
        inPlace.MultiplyInPlace(b);
        EXPECT_TRUE(CompareApproximately(expected, inPlace, 0.0f));
    }
}

TEST(Matrix4x4Multiply, RightFactorAppliesFirst)
{
    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(1, 2, 3));
    scale.SetScale(Vector3f(2, 2, 2));
    // (T·S)·p scales first, then translates.
    EXPECT_EQ(Vector3f(3, 4, 5), (translate * scale).MultiplyPoint3(Vector3f(1, 1, 1)));
    // Translating first gives (2, 3, 4), which the scale then doubles to (4, 6, 8).
    EXPECT_EQ(Vector3f(4, 6, 8), (scale * translate).MultiplyPoint3(Vector3f(1, 1, 1)));
}

TEST(Matrix4x4Multiply, ThreeByFourUsesRowsZeroToTwoAndForcesTheBottomRow)
{
    std::mt19937 rng(11);
    const Matrix4x4f a = RandomMatrix(rng, true);
    const Matrix4x4f b = RandomMatrix(rng, true);
    const Matrix4x4f expected = NaiveProduct(a, b);

    // Only the left factor is spoiled. The expected product comes from the clean one, so a match
    // shows that its bottom row was not read.
    Matrix4x4f aWithGarbageBottomRow = a;
    aWithGarbageBottomRow.m_Data[3] = 7.0f;
    aWithGarbageBottomRow.m_Data[15] = 9.0f;
    Matrix4x4f out = FilledWith(5.0f);
    MultiplyMatrices3x4(aWithGarbageBottomRow, b, out);
    EXPECT_TRUE(CompareApproximately(expected, out, 1e-5f));
    // Exact comparison, as the bottom row must be written as constants and not computed. The 5s
    // put in beforehand would otherwise remain.
    EXPECT_EQ(0.0f, out.m_Data[3]);
    EXPECT_EQ(0.0f, out.m_Data[7]);
    EXPECT_EQ(0.0f, out.m_Data[11]);
    EXPECT_EQ(1.0f, out.m_Data[15]);
}

TEST(Matrix4x4Build, TRSAndPostMultipliedTranslateAndScaleMatchTheirProducts)
{
    // The negative z scale makes the transform a mirror, so code that assumes positive scales
    // would not pass.
    const Vector3f position(1.5f, -2.0f, 3.0f);
    const Quaternionf rotation = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.8f));
    const Vector3f scale(2.0f, 0.5f, -3.0f);

    Matrix4x4f t, r, s, trs;
    t.SetTranslate(position);
    QuaternionToMatrix4x4(rotation, r);
    s.SetScale(scale);
    trs.SetTRS(position, rotation, scale);
    EXPECT_TRUE(CompareApproximately(t * r * s, trs, 1e-6f));

    Matrix4x4f tr;
    tr.SetTR(position, rotation);
    EXPECT_TRUE(CompareApproximately(t * r, tr, 1e-6f));

    Matrix4x4f inverse;
    // The pair has no scale, so its inverse needs just the transposed rotation and a rotated,
    // negated position. It is checked against tr, not trs, for that reason.
    inverse.SetTRInverse(position, rotation);
    EXPECT_TRUE(CompareApproximately(Identity(), inverse * tr, 1e-6f));

    Matrix4x4f translated = trs;
    // Translate multiplies on the right: the offset is first scaled and rotated by the existing
    // matrix, not added directly to its position.
    translated.Translate(Vector3f(4, 5, 6));
    Matrix4x4f byTranslation;
    byTranslation.SetTranslate(Vector3f(4, 5, 6));
    EXPECT_TRUE(CompareApproximately(trs * byTranslation, translated, 1e-5f));

    Matrix4x4f scaled = trs;
    // Scale also multiplies on the right, so it stretches the columns and leaves the position
    // alone.
    scaled.Scale(Vector3f(2, 3, 4));
    Matrix4x4f byScale;
    byScale.SetScale(Vector3f(2, 3, 4));
    EXPECT_TRUE(CompareApproximately(trs * byScale, scaled, 1e-6f));
}

TEST(Matrix4x4Build, BasisColumnsRowsAndTranspose)
{
    // Twelve different numbers, so two axes or components in each other's place cannot compare
    // equal.
    const Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9), p(10, 11, 12);
    Matrix4x4f basis = FilledWith(5.0f);
    basis.SetPositionAndBasis(p, x, y, z);
    EXPECT_EQ(x, basis.GetAxisX());
    EXPECT_EQ(z, basis.GetAxisZ());
    EXPECT_EQ(p, basis.GetPosition());
    EXPECT_EQ(0.0f, basis.m_Data[3]);
    EXPECT_EQ(1.0f, basis.m_Data[15]);

    // The position still holds (10, 11, 12) from the call above, so this shows that SetBasis
    // resets it.
    basis.SetBasis(x, y, z);
    EXPECT_EQ(Vector3f(), basis.GetPosition());

    Matrix4x4f transposed;
    transposed.SetBasisTransposed(x, y, z);
    basis.Transpose();
    EXPECT_TRUE(CompareApproximately(basis, transposed, 0.0f));
    // The x axis now lies along row 0, so column 1 of that row holds its y component, 2.
    EXPECT_EQ(2.0f, transposed.Get(0, 1));
}

TEST(Matrix4x4Build, DeterminantAndAxisLength)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    // The determinant of a pure scale is the product of its factors: 2 * 3 * 4 = 24.
    EXPECT_EQ(24.0f, m.GetDeterminant());
    EXPECT_EQ(2.0f, m.GetAxisXLength());

    // Swapping two axes flips the sign.
    Matrix4x4f swapped;
    swapped.SetBasis(Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1));
    EXPECT_EQ(-1.0f, swapped.GetDeterminant());

    std::mt19937 rng(3);
    const Matrix4x4f a = RandomMatrix(rng, false);
    const Matrix4x4f b = RandomMatrix(rng, false);
    // The determinant of a product equals the product of the determinants. The tolerance is
    // relative because the rounding error grows with the size of the result.
    EXPECT_NEAR(a.GetDeterminant() * b.GetDeterminant(), (a * b).GetDeterminant(),
                1e-4f * std::fabs((a * b).GetDeterminant()));
}

TEST(Matrix4x4Invert, FullInverseOfWellConditionedMatricesGivesIdentity)
{
    std::mt19937 rng(42);
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f m = RandomMatrix(rng, false);
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4Full(m, inverse));
        // Both orders are checked against the identity, so the result has to work as a right and
        // as a left inverse.
        EXPECT_TRUE(CompareApproximately(Identity(), m * inverse, 1e-5f));
        EXPECT_TRUE(CompareApproximately(Identity(), inverse * m, 1e-5f));

        Matrix4x4f inPlace = m;
        ASSERT_TRUE(InvertMatrix4x4Full(inPlace, inPlace));
        // Inverting in place must give the same elements as inverting into a separate matrix,
        // hence the tolerance of 0.
        EXPECT_TRUE(CompareApproximately(inverse, inPlace, 0.0f));
    }
}

TEST(Matrix4x4Invert, FullInversePivotsPastZeroDiagonalEntries)
{
    // A permutation has zeros on the diagonal; its inverse is its transpose.
    Matrix4x4f permutation;
    // Column 0 has its 1 in row 1, so element (0, 0) is zero and elimination without a row
    // exchange would divide by zero at once. The test also needs a new matrix to start with zeros
    // in the other twelve places.
    permutation.Get(0, 2) = permutation.Get(1, 0) = permutation.Get(2, 3) = permutation.Get(3, 1) = 1.0f;
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4Full(permutation, inverse));
    Matrix4x4f transposed = permutation;
    transposed.Transpose();
    EXPECT_TRUE(CompareApproximately(transposed, inverse, 0.0f));
}

TEST(Matrix4x4Invert, SingularMatricesGiveFalseAndZerosAlsoInPlace)
{
    struct Case
    {
        const char* what;
        int zeroColumn;  // -1: none
        int repeatedRow; // -1: none (row 3 becomes a copy of this row)
    };
    // The zero columns sit at different positions, so that the failure can arise early or late in
    // the elimination. The repeated row has no zeros to give it away; the matrix proves singular
    // only once the rows are combined.
    const Case cases[] = {{"zero column 0", 0, -1},
                          {"zero column 2", 2, -1},
                          {"zero column 3", 3, -1},
                          {"row 3 repeats row 1", -1, 1}};
    std::mt19937 rng(5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix4x4f m = RandomMatrix(rng, false);
        if (c.zeroColumn >= 0)
            for (int row = 0; row < 4; ++row)
                m.Get(row, c.zeroColumn) = 0.0f;
        if (c.repeatedRow >= 0)
            for (int column = 0; column < 4; ++column)
                m.Get(3, column) = m.Get(c.repeatedRow, column);

        // The 3s must all be gone afterwards: a failed inversion writes zeros and does not leave
        // the output as it was.
        Matrix4x4f out = FilledWith(3.0f);
        EXPECT_FALSE(InvertMatrix4x4Full(m, out));
        EXPECT_TRUE(IsAllZero(out));

        // In place, failure costs the caller the input matrix, so code that still needs it must
        // keep a copy.
        Matrix4x4f inPlace = m;
        EXPECT_FALSE(InvertMatrix4x4Full(inPlace, inPlace));
        EXPECT_TRUE(IsAllZero(inPlace));
    }
}

TEST(Matrix4x4Invert, General3DInvertsAffineMatricesAndIgnoresTheBottomRow)
{
    std::mt19937 rng(9);
    for (int i = 0; i < 20; ++i)
    {
        const Matrix4x4f m = RandomMatrix(rng, true);
        Matrix4x4f expected;
        // The general 4x4 inverse of the clean matrix serves as the reference for the affine
        // routine.
        ASSERT_TRUE(InvertMatrix4x4Full(m, expected));

        Matrix4x4f withBottomRow = m;
        // The reference was taken before these two writes, so the results match only if the affine
        // routine treats the bottom row as 0, 0, 0, 1.
        withBottomRow.m_Data[3] = 4.0f;
        withBottomRow.m_Data[15] = 2.0f;
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4General3D(withBottomRow, inverse));
        EXPECT_TRUE(CompareApproximately(expected, inverse, 1e-5f));

        ASSERT_TRUE(InvertMatrix4x4General3D(withBottomRow, withBottomRow));
        EXPECT_TRUE(CompareApproximately(inverse, withBottomRow, 0.0f));
    }
}

TEST(Matrix4x4Invert, General3DDeterminantThreshold)
{
    // det = 1e-15, det² = 1e-30: refused with zeros, also in place.
    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-5f, 1e-5f, 1e-5f));
    Matrix4x4f out = FilledWith(3.0f);
    EXPECT_FALSE(InvertMatrix4x4General3D(tiny, out));
    EXPECT_TRUE(IsAllZero(out));
    // Runs after the separate-output call because it overwrites tiny with zeros.
    EXPECT_FALSE(InvertMatrix4x4General3D(tiny, tiny));
    EXPECT_TRUE(IsAllZero(tiny));

    // det = 1e-12, det² = 1e-24: inverted.
    Matrix4x4f small;
    small.SetScale(Vector3f(1e-4f, 1e-4f, 1e-4f));
    // A small translation lets the test see the position part of the inverse as well: -(1e4 *
    // 1e-4) = -1.
    small.Get(0, 3) = 1e-4f;
    // Here out still holds zeros from the refused case, so every value checked below comes from
    // this call.
    ASSERT_TRUE(InvertMatrix4x4General3D(small, out));
    EXPECT_NEAR(1e4f, out.Get(0, 0), 1e-1f);
    EXPECT_NEAR(1e4f, out.Get(2, 2), 1e-1f);
    EXPECT_NEAR(-1.0f, out.Get(0, 3), 1e-5f);
    EXPECT_EQ(1.0f, out.m_Data[15]);
}

TEST(Matrix4x4TransformType, ClassifiesColumnLengths)
{
    struct Case
    {
        Vector3f lengths;
        TransformScaleType expected;
    };
    // The first case is slightly off 1 and must still count as no scale. In the last, all three
    // lengths agree and yet the result is non-uniform, so equal lengths alone do not make a scale
    // uniform.
    const Case cases[] = {
        {Vector3f(1.000005f, 1.000005f, 1.000005f), kTransformNoScale},
        {Vector3f(1, 1, 1), kTransformNoScale},
        {Vector3f(2, 2, 2), kTransformUniformScale},
        {Vector3f(0.5f, 0.5f, 0.5f), kTransformUniformScale},
        {Vector3f(1, 1, 2), kTransformNonUniformScale},
        {Vector3f(0, 1, 1), kTransformNonUniformScale},
        {Vector3f(0, 0, 0), kTransformNonUniformScale},
    };
    // The lengths are put on rotated axes, so only lengths can matter.
    Matrix4x4f rotation;
    QuaternionToMatrix4x4(Normalize(Quaternionf(0.3f, 0.1f, -0.2f, 0.9f)), rotation);
    for (const Case& c : cases)
    {
        Matrix4x4f m = rotation;
        // A rotation's columns have length 1, so after this multiplication each column has exactly
        // the length listed, up to rounding.
        m.Scale(c.lengths);
        m.Get(0, 3) = 100.0f; // translation plays no part
        EXPECT_EQ(c.expected, ComputeTransformType(m, kTransformTypeEpsilon))
            << c.lengths.x << ", " << c.lengths.y << ", " << c.lengths.z;
    }
}

TEST(Matrix4x4Projection, PerspectiveValuesAndDepthRange)
{
    // The 5s make sure that the zero elements are really written, such as 12 and 15 below.
    Matrix4x4f m = FilledWith(5.0f);
    m.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    // The cotangent of half the angle, 30 degrees, is 1.7320508. With an aspect of 1 both diagonal
    // entries are equal.
    EXPECT_NEAR(1.7320508f, m.m_Data[0], 1e-6f);
    EXPECT_NEAR(1.7320508f, m.m_Data[5], 1e-6f);
    // This -1 makes w equal to -z, which is positive for points in front of the camera.
    EXPECT_EQ(-1.0f, m.m_Data[11]);
    EXPECT_EQ(0.0f, m.m_Data[15]);
    EXPECT_EQ(0.0f, m.m_Data[12]);
    // Depth runs from −1 at near to +1 at far along −Z.
    EXPECT_NEAR(-1.0f, ProjectPoint(m, Vector3f(0, 0, -0.3f)).z, 1e-5f);
    EXPECT_NEAR(1.0f, ProjectPoint(m, Vector3f(0, 0, -1000.0f)).z, 1e-4f);

    m.SetPerspective(90.0f, 2.0f, 1.0f, 10.0f);
    // The cotangent of 45 degrees is 1, and the aspect of 2 halves it for x alone, so the angle
    // given is the vertical one.
    EXPECT_NEAR(0.5f, m.m_Data[0], 1e-6f);
    Matrix4x4f cotan;
    // This variant takes the cotangent directly and has no aspect, so its x entry equals the y
    // entry of m. The depth terms must agree exactly.
    cotan.SetPerspectiveCotan(m.m_Data[5], 1.0f, 10.0f);
    EXPECT_EQ(m.m_Data[10], cotan.m_Data[10]);
    EXPECT_EQ(m.m_Data[14], cotan.m_Data[14]);
    EXPECT_EQ(m.m_Data[5], cotan.m_Data[0]);
}

TEST(Matrix4x4Projection, FrustumTakesTopBeforeBottomAndOrthoBottomBeforeTop)
{
    // Neither pair is symmetric about zero, so the off-centre terms matter and two exchanged
    // arguments change the result.
    const float left = -1.0f, right = 3.0f, bottom = -1.0f, top = 2.0f, zNear = 1.0f, zFar = 10.0f;

    Matrix4x4f frustum;
    // All parameters are plain floats, so the compiler cannot catch top and bottom given in the
    // wrong order. Exchanging them would turn the y of 1 expected below into -1.
    frustum.SetFrustum(left, right, top, bottom, zNear, zFar);
    ExpectVectorNear(Vector3f(1, 1, -1), ProjectPoint(frustum, Vector3f(right, top, -zNear)), 1e-5f);
    ExpectVectorNear(Vector3f(-1, -1, -1), ProjectPoint(frustum, Vector3f(left, bottom, -zNear)), 1e-5f);
    EXPECT_NEAR(1.0f, ProjectPoint(frustum, Vector3f(0, 0, -zFar)).z, 1e-5f);
    EXPECT_EQ(-1.0f, frustum.m_Data[11]);

    Matrix4x4f ortho;
    ortho.SetOrtho(left, right, bottom, top, zNear, zFar);
    ExpectVectorNear(Vector3f(1, 1, -1), ProjectPoint(ortho, Vector3f(right, top, -zNear)), 1e-6f);
    ExpectVectorNear(Vector3f(-1, -1, 1), ProjectPoint(ortho, Vector3f(left, bottom, -zFar)), 1e-6f);
    // An orthographic matrix keeps w at 1, so the division in ProjectPoint changes nothing there.
    EXPECT_EQ(1.0f, ortho.m_Data[15]);
}

TEST(Matrix4x4TransformPoints, StridedTransformsReadAndWriteOnlyThePoints)
{
    // The position comes first, so a pointer to the array is also a pointer to the first point.
    // The uv pair makes the stride larger than a point.
    struct Vertex
    {
        Vector3f position;
        float uv[2];
    };
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f)), Vector3f(2, 1, 0.5f));

    Vertex vertices[5];
    for (int i = 0; i < 5; ++i)
        vertices[i] = Vertex{Vector3f(float(i), float(-i) * 0.5f, 2.0f + float(i)), {7.0f, 8.0f}};

    // Cleared to zero while the source uv holds 7 and 8, so the check below would notice both a
    // copied uv and a write that ran past the position.
    Vertex transformed[5] = {};
    TransformPoints3x4Strided(m, vertices, sizeof(Vertex), transformed, sizeof(Vertex), 5);
    Vector3f directions[5];
    // Input and output strides differ here: read from spaced vertices, written tightly packed.
    // This form applies no translation, as for directions.
    TransformPoints3x3Strided(m, vertices, sizeof(Vertex), directions, sizeof(Vector3f), 5);
    for (int i = 0; i < 5; ++i)
    {
        ExpectVectorNear(m.MultiplyPoint3(vertices[i].position), transformed[i].position, 1e-6f);
        ExpectVectorNear(m.MultiplyVector3(vertices[i].position), directions[i], 1e-6f);
        EXPECT_EQ(0.0f, transformed[i].uv[0]); // untouched by the transform
    }

    // In place, and nothing at all for count <= 0.
    Vector3f points[2] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    // A negative count must do nothing; read as an unsigned number it would become a huge one.
    TransformPoints3x3(m, points, points, 0);
    TransformPoints3x3(m, points, points, -1);
    TransformPoints3x4Strided(m, points, sizeof(Vector3f), points, sizeof(Vector3f), -3);
    EXPECT_EQ(Vector3f(1, 0, 0), points[0]);
    TransformPoints3x3(m, points, points, 2);
    // The expected value uses the original point (0, 1, 0), as points[1] has been overwritten in
    // place.
    ExpectVectorNear(m.MultiplyVector3(Vector3f(0, 1, 0)), points[1], 1e-6f);
}
