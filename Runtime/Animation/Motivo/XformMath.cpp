/*
 * Composes and inverts node transforms in two forms: translation, rotation and scale kept apart,
 * or three scaled axes plus an origin. XformToAffine and AffineToXform lead from one form to the
 * other, and the functions share no state. The forms can disagree under an unevenly scaled parent
 * with a rotated child: the separate form multiplies scales lane by lane and cannot hold the shear
 * that AffineMul produces.
 */
#include "Runtime/Animation/Motivo/XformMath.h"

#include "Runtime/Core/Math/RotationConversions.h"

#include <cmath>
#include <xmmintrin.h>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
constexpr float kSingularDeterminant = 1e-6f;

template <int A, int B, int C, int D> Float4 Swizzle(Float4 v)
{
    return __builtin_shufflevector(v, v, A, B, C, D);
}

// The cross product of the x, y, z lanes; w of the result 0 when both w are
// finite.
Float4 Cross(Float4 a, Float4 b)
{
    // The subtraction leaves the result in z, x, y order, which the last shuffle puts right. For a
    // = (1, 0, 0) and b = (0, 1, 0), product is (1, 0, 0) and the result (0, 0, 1).
    const Float4 product = a * Swizzle<1, 2, 0, 3>(b) - Swizzle<1, 2, 0, 3>(a) * b;
    return Swizzle<1, 2, 0, 3>(product);
}

Float4 WithW(Float4 v, float w)
{
    v[3] = w;
    return v;
}

// M (three axes) times the x, y, z of v.
Float4 Transform3(const Float4& axisX, const Float4& axisY, const Float4& axisZ, Float4 v)
{
    // The w of v is not read, so points and directions go through alike and callers add any
    // translation themselves.
    return axisX * MathSimd::Broadcast<0>(v) + axisY * MathSimd::Broadcast<1>(v) + axisZ * MathSimd::Broadcast<2>(v);
}

float Length3(Float4 v)
{
    return std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]);
}
} // namespace

void QuaternionNormalizeOrIdentity4(Float4 (&q)[4])
{
    // Lanes become quaternions: x, y, z and w of all four in one register
    // each, so the length, the estimate and its refinement run side by side.
    __m128 x = q[0], y = q[1], z = q[2], w = q[3];
    _MM_TRANSPOSE4_PS(x, y, z, w);
    // Paired as in the single form; another grouping could round differently and break the match
    // between the two.
    const __m128 lengthSquared =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_add_ps(_mm_mul_ps(z, z), _mm_mul_ps(w, w)));
    __m128 estimate = _mm_rsqrt_ps(lengthSquared);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    for (int step = 0; step < 2; ++step)
        estimate = _mm_mul_ps(
            estimate,
            _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(half, lengthSquared), estimate), estimate)));
    // The single form's guard, lane by lane: not above the smallest length
    // (NaN included) gives the identity.
    const __m128 usable = _mm_cmpgt_ps(lengthSquared, _mm_set1_ps(1e-30f));
    // For a zero quaternion the refinement multiplies 0 by infinity and the estimate ends as NaN,
    // so the mask has to come after the multiplication.
    x = _mm_and_ps(usable, _mm_mul_ps(x, estimate));
    y = _mm_and_ps(usable, _mm_mul_ps(y, estimate));
    z = _mm_and_ps(usable, _mm_mul_ps(z, estimate));
    w = _mm_or_ps(_mm_and_ps(usable, _mm_mul_ps(w, estimate)), _mm_andnot_ps(usable, _mm_set1_ps(1.0f)));
    _MM_TRANSPOSE4_PS(x, y, z, w);
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}

Float4 QuaternionMultiply(Float4 a, Float4 b)
{
    // Each swizzle with its signs is one imaginary unit times b. For i times j, b = (0, 1, 0, 0)
    // reversed is (0, 0, 1, 0), and signsX keeps it so: k.
    const Float4 signsX{1.0f, -1.0f, 1.0f, -1.0f};
    const Float4 signsY{1.0f, 1.0f, -1.0f, -1.0f};
    const Float4 signsZ{-1.0f, 1.0f, 1.0f, -1.0f};
    return MathSimd::Broadcast<3>(a) * b + MathSimd::Broadcast<0>(a) * (Swizzle<3, 2, 1, 0>(b) * signsX) +
           MathSimd::Broadcast<1>(a) * (Swizzle<2, 3, 0, 1>(b) * signsY) +
           MathSimd::Broadcast<2>(a) * (Swizzle<1, 0, 3, 2>(b) * signsZ);
}

Float4 QuaternionConjugate(Float4 q)
{
    // This is the inverse only for a unit quaternion, which XformInvMul relies on.
    return q * Float4{-1.0f, -1.0f, -1.0f, 1.0f};
}

Float4 QuaternionRotate(Float4 q, Float4 v)
{
    // v + w t + u x t with t = 2 (u x v), u the vector part of q.
    const Float4 u = WithW(q, 0.0f);
    const Float4 vector = WithW(v, 0.0f);
    const Float4 t = Cross(u, vector) * MathSimd::Splat(2.0f);
    // A quarter turn about z has u = (0, 0, 0.7071); for v = (1, 0, 0), t is (0, 1.4142, 0) and
    // the sum is (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
    return vector + MathSimd::Broadcast<3>(q) * t + Cross(u, t);
}

xform XformMul(const xform& parent, const xform& local)
{
    xform result;
    const Float4 parentQ = parent.q.Get();
    const Float4 parentS = parent.s.Get();
    // Scale, then rotation, then translation: an unrotated parent at x = 1 with scale 2 puts a
    // child at x = 3 at 1 + 2 * 3 = 7.
    result.t.Set(WithW(parent.t.Get() + QuaternionRotate(parentQ, parentS * local.t.Get()), 0.0f));
    result.q.Set(QuaternionNormalize(QuaternionMultiply(parentQ, local.q.Get())));
    result.s.Set(parentS * local.s.Get());
    return result;
}

xform XformInvMul(const xform& parent, const xform& global)
{
    xform result;
    const Float4 inverseQ = QuaternionConjugate(parent.q.Get());
    const Float4 parentS = parent.s.Get();
    // The steps of XformMul undone in reverse order: (7 - 1) / 2 gives 3 again. The parent's scale
    // must have no zero component, since this line and the scale below divide by it.
    result.t.Set(WithW(QuaternionRotate(inverseQ, global.t.Get() - parent.t.Get()) / parentS, 0.0f));
    result.q.Set(QuaternionNormalize(QuaternionMultiply(inverseQ, global.q.Get())));
    result.s.Set(global.s.Get() / parentS);
    return result;
}

AffineX XformToAffine(const xform& x)
{
    const float qx = x.q.x;
    const float qy = x.q.y;
    const float qz = x.q.z;
    const float qw = x.q.w;
    AffineX m;
    // Holds for a unit quaternion only. The quarter turn about z, (0, 0, 0.7071, 0.7071), gives X
    // = (0, 1, 0) and Y = (-1, 0, 0).
    m.m_X = float4(1.0f - 2.0f * (qy * qy + qz * qz), 2.0f * (qx * qy + qw * qz), 2.0f * (qx * qz - qw * qy), 0.0f);
    m.m_Y = float4(2.0f * (qx * qy - qw * qz), 1.0f - 2.0f * (qx * qx + qz * qz), 2.0f * (qy * qz + qw * qx), 0.0f);
    m.m_Z = float4(2.0f * (qx * qz + qw * qy), 2.0f * (qy * qz - qw * qx), 1.0f - 2.0f * (qx * qx + qy * qy), 0.0f);
    m.m_X.Set(m.m_X.Get() * MathSimd::Splat(x.s.x));
    m.m_Y.Set(m.m_Y.Get() * MathSimd::Splat(x.s.y));
    m.m_Z.Set(m.m_Z.Get() * MathSimd::Splat(x.s.z));
    m.m_T = float4(x.t.x, x.t.y, x.t.z, 0.0f);
    return m;
}

AffineX AffineMul(const AffineX& parent, const AffineX& local)
{
    const Float4 px = parent.m_X.Get();
    const Float4 py = parent.m_Y.Get();
    const Float4 pz = parent.m_Z.Get();
    AffineX result;
    result.m_X.Set(Transform3(px, py, pz, local.m_X.Get()));
    result.m_Y.Set(Transform3(px, py, pz, local.m_Y.Get()));
    result.m_Z.Set(Transform3(px, py, pz, local.m_Z.Get()));
    // Only the origin takes the parent's translation; the axes are directions.
    result.m_T.Set(Transform3(px, py, pz, local.m_T.Get()) + parent.m_T.Get());
    return result;
}

AffineX AffineInvMul(const AffineX& parent, const AffineX& global)
{
    const float4& a = parent.m_X;
    const float4& b = parent.m_Y;
    const float4& c = parent.m_Z;
    // Columns a, b, c; the inverse's rows are the cross products of the
    // other two columns over the determinant.
    const Float4 rowX = Cross(b.Get(), c.Get());
    const Float4 rowY = Cross(c.Get(), a.Get());
    const Float4 rowZ = Cross(a.Get(), b.Get());
    const float determinant = a.x * rowX[0] + a.y * rowX[1] + a.z * rowX[2];
    // These stay in use when the determinant is too small or NaN. The parent's translation is
    // still subtracted below, so only its axes count as the identity.
    Float4 inverseX{1.0f, 0.0f, 0.0f, 0.0f};
    Float4 inverseY{0.0f, 1.0f, 0.0f, 0.0f};
    Float4 inverseZ{0.0f, 0.0f, 1.0f, 0.0f};
    if (std::fabs(determinant) >= kSingularDeterminant)
    {
        const Float4 reciprocal = MathSimd::Splat(1.0f / determinant);
        Float4 r0 = WithW(rowX * reciprocal, 0.0f);
        Float4 r1 = WithW(rowY * reciprocal, 0.0f);
        Float4 r2 = WithW(rowZ * reciprocal, 0.0f);
        Float4 r3{0.0f, 0.0f, 0.0f, 0.0f};
        // Rows into columns.
        MathSimd::Transpose(r0, r1, r2, r3);
        inverseX = r0;
        inverseY = r1;
        inverseZ = r2;
    }
    AffineX result;
    result.m_X.Set(Transform3(inverseX, inverseY, inverseZ, global.m_X.Get()));
    result.m_Y.Set(Transform3(inverseX, inverseY, inverseZ, global.m_Y.Get()));
    result.m_Z.Set(Transform3(inverseX, inverseY, inverseZ, global.m_Z.Get()));
    result.m_T.Set(
        WithW(Transform3(inverseX, inverseY, inverseZ, global.m_T.Get() - parent.m_T.Get()), 0.0f));
    return result;
}

// A matrix back to translation, rotation and scale: the rotation of the
// basis of the first column and the second made orthogonal to it; a
// degenerate column takes the unit axis instead.
xform AffineToXform(const AffineX& m)
{
    constexpr float kDegenerateLength = 1e-6f;
    const Float4 columnX = WithW(m.m_X.Get(), 0.0f);
    const Float4 columnY = WithW(m.m_Y.Get(), 0.0f);
    const Float4 columnZ = WithW(m.m_Z.Get(), 0.0f);
    Float4 axisX = columnX;
    const float lengthX = Length3(axisX);
    axisX = lengthX > kDegenerateLength ? axisX / MathSimd::Splat(lengthX) : Float4{1.0f, 0.0f, 0.0f, 0.0f};
    const Float4 projected = axisX * MathSimd::Splat((axisX[0] * columnY[0] + axisX[1] * columnY[1]) + axisX[2] * columnY[2]);
    Float4 axisY = columnY - projected;
    const float lengthY = Length3(axisY);
    // Both axes fall back together, because one replaced axis need not be perpendicular to the
    // other. A second column parallel to the first therefore discards a usable first one too.
    if (lengthY > kDegenerateLength && lengthX > kDegenerateLength)
        axisY = axisY / MathSimd::Splat(lengthY);
    else
    {
        axisX = Float4{1.0f, 0.0f, 0.0f, 0.0f};
        axisY = Float4{0.0f, 1.0f, 0.0f, 0.0f};
    }
    // Built from the other two axes, not from the third column, so the basis stays right-handed,
    // as a quaternion needs. A mirrored matrix shows as a negative z scale: columns (1, 0, 0), (0,
    // 1, 0), (0, 0, -2) give scale (1, 1, -2).
    const Float4 axisZ{axisX[1] * axisY[2] - axisX[2] * axisY[1], axisX[2] * axisY[0] - axisX[0] * axisY[2],
                       axisX[0] * axisY[1] - axisX[1] * axisY[0], 0.0f};
    Matrix3x3f basis;
    for (int row = 0; row < 3; ++row)
    {
        basis.Get(row, 0) = axisX[row];
        basis.Get(row, 1) = axisY[row];
        basis.Get(row, 2) = axisZ[row];
    }
    Quaternionf rotation;
    MatrixToQuaternion(basis, rotation);
    xform x;
    x.t = float4(m.m_T.x, m.m_T.y, m.m_T.z, 0.0f);
    x.q.Set(QuaternionNormalizeOrIdentity(Float4{rotation.x, rotation.y, rotation.z, rotation.w}));
    auto dot3 = [](Float4 a, Float4 b) { return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]; };
    // Shear is lost here: columns (2, 0, 0) and (1, 3, 0) give x and y scales 2 and 3, and the 1
    // along x is dropped.
    x.s = float4(dot3(axisX, columnX), dot3(axisY, columnY), dot3(axisZ, columnZ), 1.0f);
    return x;
}
} // namespace Nuvra::Motivo
