/*
 * Derives a body transform from global joint positions in two independent parts. The translation
 * is the average of SegmentCentre over the mapped bones, weighted by mass; the rotation comes from
 * an up and a right direction read off the hips and upper arms, made into a matrix and then a
 * quaternion. Positions is the shared lookup from human bone to pose node. If the directions are
 * unusable, the translation is still returned.
 */
#include "Runtime/Animation/Motivo/Human/BodyFrame.h"

#include "Runtime/Animation/Motivo/Human/Vector3.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <cmath>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
constexpr float kThird = 0.33333334f;
// Below this squared length a direction has no usable orientation.
constexpr float kDegenerate = 1e-12f;

float4 Add3(const float4& a, const float4& b)
{
    return float4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f);
}

float4 Scale3(const float4& a, float s)
{
    return float4(a.x * s, a.y * s, a.z * s, 0.0f);
}

// Holds references only, so it must not outlive the human and the pose it was built from.
struct Positions
{
    const Human& human;
    const SkeletonPose& pose;
    bool Has(int32_t bone) const { return human.m_HumanBoneIndex[size_t(bone)] >= 0; }
    // Needs a mapped bone: an index of -1 would become a huge size_t, so optional bones go through
    // Has first.
    float4 operator()(int32_t bone) const { return pose.m_X[size_t(human.m_HumanBoneIndex[size_t(bone)])].t; }
};

// The point whose mass bone b carries.
float4 SegmentCentre(const Positions& p, int32_t b)
{
    switch (b)
    {
    case kHips:
        return Scale3(Add3(Add3(p(kLeftUpperLeg), p(kRightUpperLeg)), p(kSpine)), kThird);
    case kLeftUpperLeg:
    case kRightUpperLeg:
    case kLeftLowerLeg:
    case kRightLowerLeg:
    case kLeftShoulder:
    case kRightShoulder:
    case kLeftUpperArm:
    case kRightUpperArm:
    case kLeftLowerArm:
    case kRightLowerArm:
        // Relies on b + 2 being the next joint of the same limb, with left and right alternating
        // in the bone numbering; the centre is midway between the two.
        return Scale3(Add3(p(b), p(b + 2)), 0.5f);
    case kSpine:
        if (p.Has(kChest))
            return Scale3(Add3(p(kSpine), p(kChest)), 0.5f);
        // Without a chest the spine segment reaches up to the shoulders. The weights add up to 1
        // (0.1 + 2 * 0.45): spine at height 1.0 and arms at 1.4 give 1.36.
        return Add3(Scale3(p(kSpine), 0.1f), Scale3(Add3(p(kLeftUpperArm), p(kRightUpperArm)), 0.45f));
    case kChest:
        if (p.Has(kNeck) && p.Has(kLeftShoulder) && p.Has(kRightShoulder))
            return Scale3(Add3(Add3(p(kChest), p(kNeck)), Add3(p(kLeftShoulder), p(kRightShoulder))), 0.25f);
        return Scale3(Add3(Add3(p(kChest), p(kLeftUpperArm)), p(kRightUpperArm)), kThird);
    case kNeck:
        return Scale3(Add3(p(kNeck), p(kHead)), 0.5f);
    default:
        return p(b);
    }
}

float4 Normalized3(const float4& v, bool& ok)
{
    const float lengthSquared = Dot3(v, v);
    // Written as a negated comparison so that a NaN length fails too. ok is only ever cleared,
    // which lets one flag cover several calls.
    if (!(lengthSquared > kDegenerate))
    {
        ok = false;
        return float4();
    }
    return Scale3(v, 1.0f / std::sqrt(lengthSquared));
}

// The rotation of the matrix with columns x, y, z, normalised.
Float4 MatrixQuaternion(const float4& x, const float4& y, const float4& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    Float4 q;
    // The branches pick the quaternion component whose diagonal sum is at least 1 for a rotation
    // matrix, so normalising never divides by something near 0. The identity takes the w branch
    // and gives (0, 0, 0, 4), then (0, 0, 0, 1).
    if (m00 < 0.0f)
    {
        if (m11 - m22 >= 0.0f)
            q = Float4{m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20};
        else
            q = Float4{m02 + m20, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01};
    }
    else if (m11 + m22 >= 0.0f)
        q = Float4{m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22};
    else
        q = Float4{1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12};
    return QuaternionNormalizeOrIdentity(q);
}
} // namespace

xform HumanComputeBodyX(const Human& human, const SkeletonPose& globalPose)
{
    const Positions p{human, globalPose};
    xform body;
    float4 weighted;
    float total = 0.0f;
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
    {
        if (!p.Has(b))
            continue;
        const float mass = human.m_HumanBoneMass[size_t(b)];
        weighted = Add3(weighted, Scale3(SegmentCentre(p, b), mass));
        // Only the bones present are summed, so the division makes up for absent ones: masses 0.3
        // and 0.1 at heights 1 and 2 give 0.5 / 0.4 = 1.25.
        total += mass;
    }
    // Masses come from the file: with nothing to weigh by, the hips stand for the centre.
    body.t = total != 0.0f && std::isfinite(total) ? Scale3(weighted, 1.0f / total) : Scale3(p(kHips), 1.0f);

    bool ok = true;
    const float4 up = Normalized3(Sub3(Scale3(Add3(p(kLeftUpperArm), p(kRightUpperArm)), 0.5f),
                                       Scale3(Add3(p(kLeftUpperLeg), p(kRightUpperLeg)), 0.5f)),
                                  ok);
    // Hip and shoulder directions are added, so a torso twisted between them faces somewhere in
    // the middle.
    const float4 right =
        Normalized3(Add3(Sub3(p(kRightUpperLeg), p(kLeftUpperLeg)), Sub3(p(kRightUpperArm), p(kLeftUpperArm))), ok);
    const float4 z = Cross3(right, up);
    if (!ok || !(Dot3(z, z) > kDegenerate))
        return body; // no torso orientation to read: the identity rotation
    // right need not be perpendicular to up, so the sideways axis is rebuilt from up and z, and up
    // keeps its direction.
    const float4 x = Cross3(up, z);
    // Multiplying by the conjugate of the root rotation gives the identity when the torso is
    // oriented exactly as m_RootX.
    body.q.Set(QuaternionNormalizeOrIdentity(
        QuaternionMultiply(MatrixQuaternion(x, up, z), QuaternionConjugate(human.m_RootX.q.Get()))));
    return body;
}
} // namespace Nuvra::Motivo
