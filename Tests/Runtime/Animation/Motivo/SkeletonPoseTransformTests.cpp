// Pose copies and the local and global conversions, as xforms and as
// matrices, checked against the engine's own quaternion and vector math.

#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

// An absolute tolerance per component, which leaves room for the rounding of a few chained
// compositions.
constexpr float kTolerance = 1e-4f;

// Compares signs too: a rotation returned as -q fails although it is the same rotation, so the
// conversions must keep the sign of the reference.
void ExpectNear(const float4& actual, const float4& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, kTolerance) << what;
}

void ExpectNear(const xform& actual, const xform& expected)
{
    ExpectNear(actual.t, expected.t, "t");
    ExpectNear(actual.q, expected.q, "q");
    ExpectNear(actual.s, expected.s, "s");
}

void ExpectNear(const AffineX& actual, const AffineX& expected)
{
    ExpectNear(actual.m_X, expected.m_X, "x axis");
    ExpectNear(actual.m_Y, expected.m_Y, "y axis");
    ExpectNear(actual.m_Z, expected.m_Z, "z axis");
    ExpectNear(actual.m_T, expected.m_T, "translation");
}

// parent composed with local through Quaternionf and Vector3f.
xform ReferenceCompose(const xform& parent, const xform& local)
{
    // The order is scale, rotate, then translate. For an unrotated parent at (1, 0, 0) with scale
    // (1, 2, 3), a child at (2, 2, -1) lands at (3, 4, -3).
    const Quaternionf parentQ(parent.q.x, parent.q.y, parent.q.z, parent.q.w);
    const Vector3f scaled(parent.s.x * local.t.x, parent.s.y * local.t.y, parent.s.z * local.t.z);
    const Vector3f t = Vector3f(parent.t.x, parent.t.y, parent.t.z) + RotateVectorByQuaternion(parentQ, scaled);
    // The parent stands on the left, so the child's rotation is applied first. Swapping the
    // factors gives another result when the axes differ.
    const Quaternionf q = Normalize(parentQ * Quaternionf(local.q.x, local.q.y, local.q.z, local.q.w));
    xform result;
    result.t = float4(t.x, t.y, t.z, 0.0f);
    result.q = float4(q.x, q.y, q.z, q.w);
    // Scales multiply per component and ignore the rotation between them, as an xform has no place
    // for shear.
    result.s = float4(parent.s.x * local.s.x, parent.s.y * local.s.y, parent.s.z * local.s.z, 1.0f);
    return result;
}

TEST(SkeletonPoseCopy, CopiesTheSmallerCountEitherWay)
{
    ChainedAllocator allocator;
    const Skeleton* three = CreateSkeleton(3, 0, allocator);
    const Skeleton* five = CreateSkeleton(5, 0, allocator);
    for (bool fromSmall : {true, false})
    {
        SkeletonPose* source = MakeDistinctPose(allocator, fromSmall ? *three : *five);
        // Both directions share one check. From three to five, nodes 3 and 4 must keep the
        // identity. From five to three, the copy must end with the destination's last node.
        SkeletonPose* destination = CreateSkeletonPose(fromSmall ? *five : *three, allocator);
        SkeletonPoseCopy(*source, *destination);
        for (uint32_t i = 0; i < destination->m_X.size(); ++i)
            EXPECT_EQ(destination->m_X[i], i < 3 ? source->m_X[i] : xform()) << "from small " << fromSmall << " at " << i;
    }
}

TEST(SkeletonPoseCopy, IndexedCopiesPassOverNodesWithoutATarget)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = CreateSkeleton(3, 0, allocator);
    const SkeletonPose* source = MakeDistinctPose(allocator, *skeleton);
    SkeletonPose* destination = CreateSkeletonPose(*skeleton, allocator);
    SkeletonMatrixPose* matrices = CreateSkeletonMatrixPose(*skeleton, allocator);
    // Source node i goes to index[i]: node 0 lands on node 2, node 1 has no target, and 7 lies
    // beyond the three destination nodes. Both of the latter must be passed over without a write.
    const int32_t index[3] = {2, -1, 7};
    SkeletonPoseCopyIndexed(*source, *destination, 3, index);
    SkeletonPoseToMatricesIndexed(*source, *matrices, 3, index);
    EXPECT_EQ(destination->m_X[2], source->m_X[0]);
    EXPECT_EQ(destination->m_X[0], xform());
    EXPECT_EQ(destination->m_X[1], xform());
    // Compared with a tolerance, since the xform has to be converted to a matrix on the way.
    ExpectNear(matrices->m_X[2], XformToAffine(source->m_X[0]));
    EXPECT_EQ(matrices->m_X[0].m_X, float4(1, 0, 0, 0));
}

TEST(SkeletonPoseComputeGlobal, ComposesDownTheHierarchy)
{
    ChainedAllocator allocator;
    // Two branches under the root: 0 - 1 - 2 and 0 - 3.
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0, 1, 0}, {1, 2, 3, 4});
    const SkeletonPose* local = MakeDistinctPose(allocator, *skeleton);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);

    // The root has no parent to compose with, so its global is its local, bit for bit in value and
    // not merely close.
    EXPECT_EQ(global->m_X[0], local->m_X[0]);
    const xform one = ReferenceCompose(local->m_X[0], local->m_X[1]);
    ExpectNear(global->m_X[1], one);
    // Built from the reference global of node 1 and not from the computed one, so an error higher
    // up is not carried into the expected value.
    ExpectNear(global->m_X[2], ReferenceCompose(one, local->m_X[2]));
    ExpectNear(global->m_X[3], ReferenceCompose(local->m_X[0], local->m_X[3]));

    // Back to local along the chain from node 2 to the root.
    SkeletonPose* back = CreateSkeletonPose(*skeleton, allocator);
    // Here the stop node is included: the walk covers 2, 1 and 0, and the root's local is its
    // global. Each local is worked out from the parent's global, which the walk leaves unchanged
    // because it writes to a separate pose.
    SkeletonPoseComputeLocalNodes(*skeleton, *global, *back, 2, 0);
    for (int node = 0; node < 3; ++node)
        ExpectNear(back->m_X[node], local->m_X[node]);
    EXPECT_EQ(back->m_X[3], xform()); // not on the chain
}

TEST(SkeletonPoseComputeGlobal, OneNodeGlobalIsLocal)
{
    ChainedAllocator allocator;
    // The smallest hierarchy: there is a root to copy and no child to compose.
    const Skeleton* skeleton = CreateSkeleton(1, 0, allocator);
    const SkeletonPose* local = MakeDistinctPose(allocator, *skeleton);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    EXPECT_EQ(global->m_X[0], local->m_X[0]);
}

TEST(SkeletonPoseComputeGlobal, GlobalNodeStopsAtTheStopNode)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0, 1}, {1, 2, 3});
    const SkeletonPose* local = MakeDistinctPose(allocator, *skeleton);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    // The parent's current global, deliberately not what its locals give.
    global->m_X[1].t = float4(100, 0, 0, 0);
    // Node and stop are the same, so just node 2 is computed, on top of whatever global its parent
    // holds. The parent is unrotated and unscaled at (100, 0, 0) and the local translation is (3,
    // 4, -2), which gives (103, 4, -2).
    SkeletonPoseComputeGlobalNode(*skeleton, *local, *global, 2, 2);
    EXPECT_EQ(global->m_X[1].t, float4(100, 0, 0, 0));
    ExpectNear(global->m_X[2], ReferenceCompose(global->m_X[1], local->m_X[2]));

    // Stopping at the root recomputes the whole chain.
    SkeletonPoseComputeGlobalNode(*skeleton, *local, *global, 2, 0);
    const xform one = ReferenceCompose(local->m_X[0], local->m_X[1]);
    ExpectNear(global->m_X[1], one);
    ExpectNear(global->m_X[2], ReferenceCompose(one, local->m_X[2]));
}

TEST(SkeletonPoseComputeLocal, UniformScaleTwoHalvesTheChildTranslation)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0}, {1, 2});
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    global->m_X[0].s = float4(2, 2, 2, 1);
    global->m_X[1].t = float4(2, 0, 0, 0);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
    // Undoing the parent divides by its scale: the translation 2 / 2 gives 1 and the unit scale
    // gives 1 / 2 = 0.5. Powers of two keep the results exact, so they can be compared with ==.
    SkeletonPoseComputeLocalNodes(*skeleton, *global, *local, 1, 1);
    EXPECT_EQ(local->m_X[1].t, float4(1, 0, 0, 0));
    EXPECT_EQ(local->m_X[1].s, float4(0.5f, 0.5f, 0.5f, 1));

    SkeletonMatrixPose* globalMatrices = CreateSkeletonMatrixPose(*skeleton, allocator);
    SkeletonPoseToMatrices(*global, *globalMatrices);
    SkeletonMatrixPose* localMatrices = CreateSkeletonMatrixPose(*skeleton, allocator);
    // The matrix route must reach the same translation by inverting the parent's matrix. Stop 0
    // takes the root in as well.
    SkeletonMatrixPoseComputeLocalNodes(*skeleton, *globalMatrices, *localMatrices, 1, 0);
    EXPECT_EQ(localMatrices->m_X[1].m_T, float4(1, 0, 0, 0));
    // The root reached on the way keeps its global.
    ExpectNear(localMatrices->m_X[0], globalMatrices->m_X[0]);
}

TEST(SkeletonMatrixPose, ASingularParentCountsAsTheIdentity)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0}, {1, 2});
    SkeletonMatrixPose* global = CreateSkeletonMatrixPose(*skeleton, allocator);
    global->m_X[0].m_X = float4(0, 0, 0, 0); // zero scale along x
    global->m_X[0].m_T = float4(1, 1, 1, 0);
    global->m_X[1].m_X = float4(3, 0, 0, 0);
    global->m_X[1].m_T = float4(4, 5, 6, 0);
    SkeletonMatrixPose* local = CreateSkeletonMatrixPose(*skeleton, allocator);
    // A zero x axis leaves the parent's axes without an inverse, so they are treated as the
    // identity and the child's axes pass through unchanged. The parent's translation is still
    // taken off: (4, 5, 6) minus (1, 1, 1) is (3, 4, 5).
    SkeletonMatrixPoseComputeLocalNodes(*skeleton, *global, *local, 1, 1);
    EXPECT_EQ(local->m_X[1].m_X, float4(3, 0, 0, 0));
    EXPECT_EQ(local->m_X[1].m_Y, float4(0, 1, 0, 0));
    EXPECT_EQ(local->m_X[1].m_T, float4(3, 4, 5, 0));
}

TEST(SkeletonMatrixPose, GlobalMatricesMatchTheGlobalXforms)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0, 1, 0}, {1, 2, 3, 4});
    // The distinct pose scales its axes unevenly. Combined with rotations, such scales give shear,
    // which a matrix keeps and an xform cannot, so the two routes would part.
    SkeletonPose* local = MakeDistinctPose(allocator, *skeleton);
    // Matrices and xforms agree for uniform scales.
    for (xform& x : local->m_X)
        x.s = float4(1.5f, 1.5f, 1.5f, 1);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);

    SkeletonMatrixPose* localMatrices = CreateSkeletonMatrixPose(*skeleton, allocator);
    SkeletonPoseToMatrices(*local, *localMatrices);
    SkeletonMatrixPose* globalMatrices = CreateSkeletonMatrixPose(*skeleton, allocator);
    // The two routes to a global are set against each other: compose xforms and convert, or
    // convert and then multiply matrices.
    SkeletonMatrixPoseComputeGlobal(*skeleton, *localMatrices, *globalMatrices);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNear(globalMatrices->m_X[i], XformToAffine(global->m_X[i]));

    SkeletonMatrixPose* partial = CreateSkeletonMatrixPose(*skeleton, allocator);
    // Climbs from node 2 to the root and fills that chain alone, starting from an identity pose.
    // Node 2 comes out right only if nodes 0 and 1 were computed before it.
    SkeletonMatrixPoseComputeGlobalNode(*skeleton, *localMatrices, *partial, 2, 0);
    ExpectNear(partial->m_X[2], globalMatrices->m_X[2]);
}

TEST(XformMath, NormalizeRefinesToUnitLength)
{
    // The input has length sqrt(30), about 5.48, so a plain estimate of the inverse square root
    // would miss the tolerance without refinement.
    const float4 q(QuaternionNormalize(float4(1, 2, 3, 4).Get()));
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    EXPECT_NEAR(length, 1.0f, 1e-6f);
    // Unit length alone would accept a wrong direction. The ratio of y to x must stay 2, as in the
    // input.
    EXPECT_NEAR(q.y / q.x, 2.0f, 1e-6f);
}

// The four-wide form must give every lane exactly the single form's bits:
// blended poses go through one and transform writes through the other.
TEST(XformMath, FourWideNormalizeMatchesTheSingleFormBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The list holds twelve entries, three full groups of four, and should stay a multiple of four
    // because the loop below skips a remainder. The squares cover the hard ranges: 1e19 squared
    // still fits a float, 3e19 squared overflows, and 1e-20 squared falls below the normal range.
    // Ordinary values share groups with extreme ones, so a special case in one lane must not
    // disturb its neighbours.
    std::vector<float4> cases = {
        float4(0, 0, 0, 0),          float4(0, 0, 0, 1e-16f),  float4(1e-15f, 0, 0, 0), float4(1, 2, 3, 4),
        float4(-0.5f, 0.5f, -0.5f, 0.5f), float4(1e19f, 0, 0, 1), float4(3e19f, 3e19f, 0, 0), float4(inf, 0, 0, 1),
        float4(nan, 0, 0, 1),        float4(1e-20f, 1e-20f, 0, 0), float4(0, -0.0f, 0, -1), float4(0.7f, 0, 0.7f, 0.1f),
    };
    // A fixed seed makes the engine repeat its sequence, so a failing case can be run again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    // Scales run from 2^-40 to 2^40. Even the largest square, about 2^80, fits a float, so
    // overflow is left to the fixed cases above.
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 4096; ++i)
    {
        const float scale = std::ldexp(1.0f, exponent(random));
        cases.emplace_back(component(random) * scale, component(random) * scale, component(random) * scale,
                           component(random) * scale);
    }
    for (size_t i = 0; i + 4 <= cases.size(); i += 4)
    {
        MathSimd::Float4 four[4] = {cases[i].Get(), cases[i + 1].Get(), cases[i + 2].Get(), cases[i + 3].Get()};
        // Works in place and overwrites its inputs, so the single form below reads the originals
        // from the list.
        QuaternionNormalizeOrIdentity4(four);
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const MathSimd::Float4 single = QuaternionNormalizeOrIdentity(cases[i + lane].Get());
            // Bytes are compared and not values: two NaNs of the same bits must pass, and 0
            // against -0 must fail.
            EXPECT_EQ(std::memcmp(&single, &four[lane], sizeof(single)), 0)
                << "case " << i + lane << ": " << cases[i + lane].x << " " << cases[i + lane].y << " "
                << cases[i + lane].z << " " << cases[i + lane].w;
        }
    }
}
} // namespace
} // namespace Nuvra::Motivo::Testing
