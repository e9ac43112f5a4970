#pragma once
// The xform and matrix arithmetic of the pose operations, four lanes at a
// time on MathSimd::Float4. Quaternions are (x, y, z, w), w the scalar;
// products are Hamilton products. Rounding follows the build's rule (no
// fused multiply-add), so results are the same on every machine we run on.

#include "Runtime/Animation/Motivo/Xform.h"
#include "Runtime/Core/Math/Float4.h"

#include <xmmintrin.h>

namespace Nuvra::Motivo
{
// q scaled to unit length by a reciprocal square root estimate refined by
// two Newton steps; a zero quaternion is not guarded. Inline: every blend,
// pose write and transform write runs it once per rotation.
inline MathSimd::Float4 QuaternionNormalize(MathSimd::Float4 q)
{
    const MathSimd::Float4 squares = q * q;
    const float lengthSquared = (squares[0] + squares[1]) + (squares[2] + squares[3]);
    float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(lengthSquared)));
    // Two Newton steps: y' = y (1.5 - 0.5 x y y).
    for (int step = 0; step < 2; ++step)
        estimate = estimate * (1.5f - 0.5f * lengthSquared * estimate * estimate);
    return q * MathSimd::Splat(estimate);
}

// As QuaternionNormalize, except that a quaternion of no length (a blend
// of nothing, a cleared accumulator) has no direction: normalising it would
// give NaN that every later pose and transform inherits, so it becomes the
// identity rotation.
inline MathSimd::Float4 QuaternionNormalizeOrIdentity(MathSimd::Float4 q)
{
    // Below this squared length the reciprocal square root is no longer a
    // number worth trusting.
    constexpr float kSmallestLengthSquared = 1e-30f;
    const MathSimd::Float4 squares = q * q;
    const float lengthSquared = (squares[0] + squares[1]) + (squares[2] + squares[3]);
    if (!(lengthSquared > kSmallestLengthSquared))
        return MathSimd::Float4{0.0f, 0.0f, 0.0f, 1.0f};
    return QuaternionNormalize(q);
}
// Four quaternions through QuaternionNormalizeOrIdentity at once, each lane
// by the same operations in the same order, so every result is the one the
// single form gives; the blends of whole poses use it.
void QuaternionNormalizeOrIdentity4(MathSimd::Float4 (&q)[4]);
MathSimd::Float4 QuaternionMultiply(MathSimd::Float4 a, MathSimd::Float4 b);
MathSimd::Float4 QuaternionConjugate(MathSimd::Float4 q);
// v (x, y, z; w ignored) turned by the unit quaternion q; w of the result 0.
MathSimd::Float4 QuaternionRotate(MathSimd::Float4 q, MathSimd::Float4 v);

// parent composed with a local transform, and the local transform of a
// global one under parent.
xform XformMul(const xform& parent, const xform& local);
xform XformInvMul(const xform& parent, const xform& global);

// The matrix of x: the rotation's columns scaled by s, then t.
AffineX XformToAffine(const xform& x);
AffineX AffineMul(const AffineX& parent, const AffineX& local);
// The local matrix of global under parent; a parent whose 3 x 3 part has
// |determinant| < 1e-6 counts as the identity.
AffineX AffineInvMul(const AffineX& parent, const AffineX& global);
// A matrix back to translation, rotation and scale: the rotation of the
// basis of the first column and the second made orthogonal to it (a
// column of length 1e-6 or less gives the unit axes), the scale the
// columns' extents along that basis.
xform AffineToXform(const AffineX& m);
} // namespace Nuvra::Motivo
