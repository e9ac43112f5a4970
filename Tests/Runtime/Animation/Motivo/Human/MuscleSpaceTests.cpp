// Muscle space: the rest rotation, limits and signs of each conversion
// type, wraps and clamps, bones without axes, the Euler type and its
// near-vertical inverse, round trips, stored axes indexes past the array,
// and the three polynomials against the library.

#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"

#include "Runtime/Animation/Motivo/Human/FastTrigonometry.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Tests/Runtime/Animation/Motivo/Human/HumanPoseTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
using MathSimd::Float4;
using Testing::ExpectFloat4Near;

// One root node with axes and one without.
struct OneBone
{
    // Node 1 is a child of node 0. The skeleton holds a single axes entry, and only node 0 is
    // pointed at it here, so node 1 takes the path for bones without axes.
    OneBone()
    {
        skeleton = Testing::MakeSkeleton(allocator, {-1, 0}, {1, 2}, 1);
        skeleton->m_Node[0].m_AxesId = 0;
        pose = CreateSkeletonPose(*skeleton, allocator);
    }
    Axes& axes() { return skeleton->m_AxesArray[0]; }
    // Writes the muscle values into the pose and hands back the local rotation they became. Get
    // reads the same slot, so Set followed by Get is a round trip, and a test can also write m_X
    // itself to try the inverse alone.
    float4 Set(const float4& m, int32_t node = 0)
    {
        SkeletonSetDoF(*skeleton, *pose, m, node);
        return pose->m_X[size_t(node)].q;
    }
    float4 Get(int32_t node = 0) { return SkeletonGetDoF(*skeleton, *pose, node); }

    // The skeleton and the pose are both created from this allocator and are not freed one by one,
    // so neither pointer may be used after the fixture is gone.
    memory::ChainedAllocator allocator;
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
};

float4 Normalized(float4 q)
{
    return float4(QuaternionNormalize(q.Get()));
}

// Half the angle goes into the sine and cosine: axis 1 with 0.4 gives about (0, 0.199, 0, 0.980).
// The library functions are used so that expected values do not depend on the polynomials under
// test.
float4 AxisAngle(int axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return float4(axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, std::cos(angle * 0.5f));
}

// pre (x) r (x) conj(post).
float4 InFrame(const Axes& axes, const float4& r)
{
    // With the identity for r this leaves pre (x) conj(post), the rotation of a bone whose muscles
    // are all 0.
    return float4(QuaternionNormalize(QuaternionMultiply(QuaternionMultiply(axes.m_PreQ.Get(), r.Get()),
                                                         QuaternionConjugate(axes.m_PostQ.Get()))));
}

// Gives all three axes the same range and a tilted frame on both sides. The two frames differ, so
// the rest rotation is not the identity and a swapped or dropped frame shows. m_Sgn is left alone.
void SetLimits(Axes& axes, uint32_t type, float minimum, float maximum)
{
    axes.m_Type = type;
    axes.m_Limit.m_Min = float4(minimum, minimum, minimum, 0.0f);
    axes.m_Limit.m_Max = float4(maximum, maximum, maximum, 0.0f);
    axes.m_PreQ = Normalized(float4(0.1f, 0.2f, -0.1f, 1.0f));
    axes.m_PostQ = Normalized(float4(-0.2f, 0.1f, 0.3f, 1.0f));
}

TEST(MuscleSpace, RestRotationAndFullMuscleForEveryType)
{
    for (uint32_t type : {1u, 2u, 3u, 0u})
    {
        OneBone bone;
        SetLimits(bone.axes(), type, -1.2f, 1.2f);
        const float4 rest = InFrame(bone.axes(), float4(0, 0, 0, 1));
        ExpectFloat4Near(bone.Set(float4()), rest, 1e-6f, "rest");
        // Type 3 takes its input as radians and ignores the limits, so a muscle of 1 would not
        // turn by 1.2 there.
        if (type == 3)
            continue;
        for (int axis = 0; axis < 3; ++axis)
        {
            // One axis at a time: the order in which a type combines its axes then has no
            // influence, and 1.0 times the limit of 1.2 is the whole angle.
            const float4 m(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, 0.0f);
            ExpectFloat4Near(bone.Set(m), InFrame(bone.axes(), AxisAngle(axis, 1.2f)), 2e-4f, "1.2 radians");
        }
    }
}

TEST(MuscleSpace, LimitsSignsWrapsAndClamps)
{
    OneBone bone;
    SetLimits(bone.axes(), 0, -0.5f, 0.0f);
    bone.axes().m_PreQ = float4(0, 0, 0, 1);
    bone.axes().m_PostQ = float4(0, 0, 0, 1);
    // A maximum of 0 locks the positive side, both ways.
    ExpectFloat4Near(bone.Set(float4(0.0f, 0.8f, 0.0f, 0.0f)), float4(0, 0, 0, 1), 0.0f, "locked");
    bone.pose->m_X[0].q = AxisAngle(1, 0.4f);
    // The pose is turned by 0.4 on the locked side. Dividing that by the maximum of 0 would give
    // infinity, so the inverse has to answer exactly 0.
    EXPECT_EQ(bone.Get().y, 0.0f);
    // The negative side scales by -m_Min; a negative sign turns the other way.
    ExpectFloat4Near(bone.Set(float4(0.0f, -1.0f, 0.0f, 0.0f)), AxisAngle(1, -0.5f), 2e-4f, "min");
    bone.axes().m_Sgn = float4(1, -1, 1, 1);
    // The limit is picked by the sign of the muscle, before m_Sgn applies: -1 times 0.5 is -0.5,
    // and the sign turns it into +0.5. Picking by the final angle would hit the locked maximum of
    // 0.
    ExpectFloat4Near(bone.Set(float4(0.0f, -1.0f, 0.0f, 0.0f)), AxisAngle(1, 0.5f), 2e-4f, "sign");
    EXPECT_NEAR(bone.Get().y, -1.0f, 1e-3f);

    // Beyond pi the angle wraps: 1.5 pi turns as -0.5 pi.
    SetLimits(bone.axes(), 0, -1.0f, 1.0f);
    // SetLimits has just written tilted frames again, so the identity is put back, and the sign
    // left from the step above is cleared next.
    bone.axes().m_PreQ = bone.axes().m_PostQ = float4(0, 0, 0, 1);
    bone.axes().m_Sgn = float4(1, 1, 1, 1);
    // With limits of 1 the muscle is the angle: 4.712 less 6.283 is -1.571. Without the wrap the
    // quaternion would come out negated, the same rotation but different components.
    ExpectFloat4Near(bone.Set(float4(1.5f * 3.1415927f, 0, 0, 0)), AxisAngle(0, -0.5f * 3.1415927f), 2e-4f,
                     "wrapped");
    // Exactly pi: the half angle is clamped below pi / 2 and t stays finite.
    const float4 half = bone.Set(float4(0, 3.1415927f, 0, 0));
    EXPECT_TRUE(std::isfinite(half.y) && std::isfinite(half.w));
    // A half turn is the same rotation either way round, so only the size of y is checked.
    EXPECT_NEAR(std::fabs(half.y), 1.0f, 1e-4f);
}

TEST(MuscleSpace, BoneWithoutAxesUsesTheVectorPartOverW)
{
    OneBone bone;
    const float4 m(0.3f, -0.2f, 0.5f, 0.0f);
    const float4 q = bone.Set(m, 1);
    // The vector (0.3, -0.2, 0.5, 1) has length 1.175, so w becomes 0.851 and x 0.255. Dividing x
    // by w gives the 0.3 back.
    ExpectFloat4Near(q, Normalized(float4(0.3f, -0.2f, 0.5f, 1.0f)), 1e-6f, "set");
    ExpectFloat4Near(bone.Get(1), m, 1e-6f, "get");
    // w exactly 0 divides by 1e-6 instead.
    bone.pose->m_X[1].q = float4(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(bone.Get(1).x, 1e6f, 1.0f);
}

TEST(MuscleSpace, EulerTypeIgnoresLimitsForwardAndDividesBack)
{
    OneBone bone;
    SetLimits(bone.axes(), 3, -0.6f, 0.6f);
    ExpectFloat4Near(bone.Set(float4(0.3f, 0, 0, 0)), InFrame(bone.axes(), AxisAngle(0, 0.3f)), 1e-4f, "x");
    // The forward step turned by 0.3 radians, but the inverse divides by the limit and answers
    // 0.5. The tolerance is the error allowed for FastAtan2, divided by the same limit.
    EXPECT_NEAR(bone.Get().x, 0.3f / 0.6f, 6e-3f / 0.6f);
    EXPECT_NEAR(bone.Get().y, 0.0f, 1e-4f);

    // Near 90 degrees about y the second formula answers, with z 0.
    bone.axes().m_PreQ = bone.axes().m_PostQ = float4(0, 0, 0, 1);
    bone.axes().m_Limit = Limit(); // the default axes: pass-through
    bone.pose->m_X[0].q = Normalized(float4(0.001f, 0.7071f, 0.0f, 0.7071f));
    const float4 m = bone.Get();
    // At a quarter turn about y the x and z turns share one axis and cannot be told apart, so x
    // carries all of it and z is exactly 0.
    EXPECT_EQ(m.z, 0.0f);
    EXPECT_NEAR(std::fabs(m.y), 1.5707964f, 0.01f);

    // The default axes of a skeleton invert exactly (within the polynomials).
    OneBone plain;
    // Every y here stays inside a quarter turn and x and z inside a half turn. Outside that range
    // the same rotation has another set of angles and the inverse could answer with those.
    for (const float4& angles : {float4(0.3f, -0.2f, 0.5f, 0), float4(-1.0f, 0.6f, 2.0f, 0), float4(0.0f, 0.0f, -2.5f, 0)})
    {
        plain.Set(angles);
        ExpectFloat4Near(plain.Get(), angles, 6e-3f, "default axes round trip");
    }
}

TEST(MuscleSpace, RoundTripsOverAGrid)
{
    for (uint32_t type : {1u, 2u, 0u})
    {
        OneBone bone;
        // Uneven limits and mixed signs make a swapped limit or a missed sign visible. The largest
        // angle is 1.3, well below pi, so no wrap disturbs the round trip.
        SetLimits(bone.axes(), type, -0.9f, 1.3f);
        bone.axes().m_Sgn = float4(-1, 1, -1, 1);
        float worst = 0.0f;
        // Steps of 0.25 are exact in binary, so the loops do reach 1.0 and cover 0, where the
        // limit in use changes sides.
        for (float x = -1.0f; x <= 1.0f; x += 0.25f)
            for (float y = -1.0f; y <= 1.0f; y += 0.25f)
                for (float z = -1.0f; z <= 1.0f; z += 0.25f)
                {
                    bone.Set(float4(x, y, z, 0));
                    const float4 back = bone.Get();
                    worst = std::fmax(worst, std::fmax(std::fabs(back.x - x),
                                                       std::fmax(std::fabs(back.y - y), std::fabs(back.z - z))));
                }
        EXPECT_LT(worst, 1e-3f) << "type " << type;
    }
}

TEST(MuscleSpace, StoredAxesIndexPastTheArrayCountsAsNone)
{
    OneBone bone;
    // Index 1 is the first one past a single-entry array, and -7 below is negative without being
    // the usual -1. Both must end as -1.
    bone.skeleton->m_Node[0].m_AxesId = 1; // one axes only
    bone.skeleton->m_Node[1].m_AxesId = -7;
    EXPECT_TRUE(SkeletonClearInvalidAxes(*bone.skeleton));
    EXPECT_EQ(bone.skeleton->m_Node[0].m_AxesId, -1);
    EXPECT_EQ(bone.skeleton->m_Node[1].m_AxesId, -1);
    // A second run finds nothing left to clear and says so.
    EXPECT_FALSE(SkeletonClearInvalidAxes(*bone.skeleton));
    ExpectFloat4Near(bone.Set(float4(0.3f, 0, 0, 0)), Normalized(float4(0.3f, 0, 0, 1)), 1e-6f, "no axes");
}

TEST(MuscleSpace, PolynomialsStayWithinTheirErrors)
{
    float sinCos = 0.0f, atan2Error = 0.0f, asinError = 0.0f;
    // The range spans about three full turns each way, so bringing large angles back into range is
    // tested along with the polynomial.
    for (float a = -20.0f; a <= 20.0f; a += 0.01f)
    {
        const SinCos sc = FastSinCos(a);
        sinCos = std::fmax(sinCos, std::fmax(std::fabs(sc.m_Sin - std::sin(a)), std::fabs(sc.m_Cos - std::cos(a))));
    }
    for (float y = -3.0f; y <= 3.0f; y += 0.05f)
        for (float x = -3.0f; x <= 3.0f; x += 0.05f)
            atan2Error = std::fmax(atan2Error, std::fabs(FastAtan2(y, x) - std::atan2(y, x)));
    for (float s = -1.0f; s <= 1.0f; s += 0.001f)
        asinError = std::fmax(asinError, std::fabs(FastAsin(s) - std::asin(s)));
    EXPECT_LT(sinCos, 4e-4f);
    EXPECT_LT(atan2Error, 6e-3f);
    EXPECT_LT(asinError, 1.2e-3f);
    // The result at 1 is the polynomial's own end value, about 3.4e-4 below pi / 2. The summed
    // steps of the loop above may miss 1.0, so it is checked by itself.
    EXPECT_EQ(FastAsin(1.0f), 1.57046f);
    // Both inputs 0 have no direction, and the answer has to be 0 and not the NaN of 0 / 0.
    EXPECT_EQ(FastAtan2(0.0f, 0.0f), 0.0f);
}
} // namespace
} // namespace Nuvra::Motivo
