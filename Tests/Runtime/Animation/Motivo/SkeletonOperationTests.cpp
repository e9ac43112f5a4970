// Creating, copying and searching skeletons, making poses, and moving poses
// into and out of value arrays through transform bindings.

#include "Runtime/Animation/Motivo/SkeletonValueArray.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;
using memory::MotivoAllocator;

TEST(CreateSkeleton, FillsDefaultsAndLeavesEmptyArraysNull)
{
    ChainedAllocator allocator;
    // Zero counts still give a valid skeleton, but its arrays stay null instead of pointing at
    // empty blocks.
    const Skeleton* empty = CreateSkeleton(0, 0, allocator);
    EXPECT_EQ(empty->m_NodeCount, 0u);
    EXPECT_TRUE(empty->m_Node.IsNull());
    EXPECT_TRUE(empty->m_ID.IsNull());
    EXPECT_TRUE(empty->m_AxesArray.m_Data.IsNull());

    const Skeleton* skeleton = CreateSkeleton(2, 1, allocator);
    // A fresh node has parent -1, axes -1 and ID 0, so until parents are set each node counts as a
    // root.
    EXPECT_EQ(Contents(*skeleton).m_Nodes, (std::vector<std::vector<int64_t>>{{-1, -1, 0}, {-1, -1, 0}}));
    const Axes& axes = skeleton->m_AxesArray[0];
    EXPECT_EQ(axes.m_PreQ, float4(0, 0, 0, 1));
    EXPECT_EQ(axes.m_PostQ, float4(0, 0, 0, 1));
    EXPECT_EQ(axes.m_Sgn, float4(1, 1, 1, 1));
    // The default minimum lies above the default maximum, 1 against -1, and the test holds that
    // order in place.
    EXPECT_EQ(axes.m_Limit.m_Min, float4(1, 1, 1, 1));
    EXPECT_EQ(axes.m_Limit.m_Max, float4(-1, -1, -1, -1));
    EXPECT_EQ(axes.m_Length, 1.0f);
    EXPECT_EQ(axes.m_Type, 3u);
    // Axes is made of float4 values, so its array has to start on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&axes) % 16, 0u);
}

TEST(CreateSkeletonPose, IdentityPerNodeAndReleasedInReverseOrder)
{
    // The other tests in this file use a ChainedAllocator and destroy nothing. This one releases
    // each block by hand, so it takes the plain allocator.
    MotivoAllocator allocator(kMemAnimation);
    Skeleton* skeleton = CreateSkeleton(3, 0, allocator);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    SkeletonMatrixPose* matrices = CreateSkeletonMatrixPose(*skeleton, allocator);
    ASSERT_EQ(pose->m_X.size(), 3u);
    for (const xform& x : pose->m_X)
        EXPECT_EQ(x, xform());
    const AffineX& m = matrices->m_X[2];
    // Checks the last of the three nodes, which a fill that stopped early would leave out.
    EXPECT_EQ(m.m_X, float4(1, 0, 0, 0));
    EXPECT_EQ(m.m_Y, float4(0, 1, 0, 0));
    EXPECT_EQ(m.m_Z, float4(0, 0, 1, 0));
    EXPECT_EQ(m.m_T, float4(0, 0, 0, 0));
    // Every allocation is given back (the sanitizer build checks for leaks).
    DestroySkeletonPose(matrices, allocator);
    // Blocks go back in the reverse of the order they were made, with the skeleton last.
    DestroySkeletonPose(pose, allocator);
    // Destroying a null pose must do nothing. The cast gives the null pointer its pose type, since
    // the function also takes matrix poses.
    DestroySkeletonPose(static_cast<SkeletonPose*>(nullptr), allocator);
    DestroySkeleton(skeleton, allocator);
}

TEST(CopySkeleton, CopiesCountsNodesIdsAndAxes)
{
    ChainedAllocator allocator;
    Skeleton* source = MakeSkeleton(allocator, {-1, 0}, {5, 6}, 1);
    // Type 9 differs from the default of 3, so axes that were not copied would show.
    source->m_AxesArray[0].m_Type = 9;
    // The destination has more nodes and axes than the source, so its counts have to drop from 4
    // and 2 to 2 and 1.
    Skeleton* destination = CreateSkeleton(4, 2, allocator);
    CopySkeleton(*source, *destination);
    EXPECT_EQ(Contents(*destination), Contents(*source));
}

TEST(SkeletonSearch, FindAndIndexArrays)
{
    ChainedAllocator allocator;
    // IDs 20 twice: the search answers the lower index.
    const Skeleton* full = MakeSkeleton(allocator, {-1, 0, 1, 1}, {10, 20, 30, 20});
    EXPECT_EQ(SkeletonFindNode(*full, 20), 1);
    EXPECT_EQ(SkeletonFindNode(*full, 99), -1);

    const Skeleton* sub = MakeSkeleton(allocator, {-1, 0, 0}, {30, 99, 10});
    // The 7s mark entries that were not written. Sub nodes with IDs 30, 99 and 10 find full nodes
    // 2, none and 0, and a miss is stored as -1.
    int32_t index[3] = {7, 7, 7};
    SkeletonBuildIndexArray(index, *sub, *full);
    EXPECT_EQ(std::vector<int32_t>(index, index + 3), (std::vector<int32_t>{2, -1, 0}));

    // A sub skeleton without nodes writes nothing.
    const Skeleton* none = CreateSkeleton(0, 0, allocator);
    int32_t untouched = 7;
    SkeletonBuildIndexArray(&untouched, *none, *full);
    EXPECT_EQ(untouched, 7);

    // Two source nodes on destination node 2: the later one stays.
    const int32_t mapping[3] = {2, -1, 2};
    // The result has one entry per node of the full skeleton, four here, although the mapping has
    // three. Entries without a source become -1. Source nodes 0 and 2 both map to node 2, so entry
    // 2 is written twice and ends as 2.
    int32_t reverse[4] = {7, 7, 7, 7};
    SkeletonBuildReverseIndexArray(reverse, mapping, *sub, *full);
    EXPECT_EQ(std::vector<int32_t>(reverse, reverse + 4), (std::vector<int32_t>{-1, -1, 2, -1}));
}

// A value array with room for four positions, rotations and scales, every
// entry marked so that untouched ones show.
struct Values
{
    float4 m_Positions[4];
    float4 m_Rotations[4];
    float4 m_Scales[4];
    // Points at the three arrays above, so it can be used only while this object lives.
    ValueArray m_Array;

    Values()
    {
        for (int i = 0; i < 4; ++i)
        {
            m_Positions[i] = m_Rotations[i] = m_Scales[i] = float4(-9, -9, -9, -9);
        }
        // The counts must match the array lengths of four, since they are what the value array
        // knows of its size.
        m_Array.m_PositionCount = m_Array.m_QuaternionCount = m_Array.m_ScaleCount = 4;
        m_Array.m_PositionValues.Set(m_Positions);
        m_Array.m_QuaternionValues.Set(m_Rotations);
        m_Array.m_ScaleValues.Set(m_Scales);
    }
};

constexpr uint32_t kUnbound = TransformBinding::kUnbound;

TEST(SkeletonValueArray, PoseToValuesWritesOnlyBoundChannels)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0}, {1, 2});
    const SkeletonPose* pose = MakeDistinctPose(allocator, *skeleton);
    // A binding lists the position, rotation and scale slots in that order. Node 0 writes position
    // slot 3 and scale slot 0, and node 1 writes rotation slot 1. This call takes no node map, so
    // node i uses binding i.
    const TransformBinding bindings[2] = {{3, kUnbound, 0}, {kUnbound, 1, kUnbound}};
    Values values;
    SkeletonPoseToValueArray(*skeleton, *pose, bindings, values.m_Array);
    EXPECT_EQ(values.m_Positions[3], pose->m_X[0].t);
    EXPECT_EQ(values.m_Scales[0], pose->m_X[0].s);
    EXPECT_EQ(values.m_Rotations[1], pose->m_X[1].q);
    for (const float4* untouched : {&values.m_Positions[0], &values.m_Positions[1], &values.m_Positions[2],
                                    &values.m_Rotations[0], &values.m_Scales[1]})
        EXPECT_EQ(*untouched, float4(-9, -9, -9, -9));
}

TEST(SkeletonValueArray, ChainsRunFromBelowTheStopNodeDownToTheNode)
{
    ChainedAllocator allocator;
    // 0 - 1 - 2 - 3, and 4 under 1.
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0, 1, 2, 1}, {1, 2, 3, 4, 5});
    const SkeletonPose* pose = MakeDistinctPose(allocator, *skeleton);
    // Node n uses binding n; binding n writes position slot n (slot 4 does not exist).
    const TransformBinding bindings[5] = {
        {0, kUnbound, kUnbound}, {1, kUnbound, kUnbound}, {2, kUnbound, kUnbound}, {3, kUnbound, kUnbound},
        {4, kUnbound, kUnbound}};
    // Node and binding numbers are the same here, so slot n always speaks for node n. Node 4 lies
    // on none of the chains below, and a walk that strayed to it would reach for the missing slot
    // 4.
    const int32_t nodeToBinding[5] = {0, 1, 2, 3, 4};
    const float4 marked(-9, -9, -9, -9);

    const struct
    {
        // The walk starts at this node and climbs through the parents.
        int32_t m_Node;
        // The walk ends before this node, so the stop node itself is not written. From 3 with stop
        // 1 it visits 3 and 2.
        int32_t m_Stop;
        // Also read as nodes 0 to 3 when the values are taken back into a pose.
        std::vector<bool> m_Written; // position slots 0 to 3
    } cases[] = {
        {3, 0, {false, true, true, true}}, // up to but excluding the stop node
        {3, 1, {false, false, true, true}},
        {2, 2, {false, false, false, false}},  // node = stop: nothing
        {-1, 0, {false, false, false, false}}, // node -1: nothing
        {3, -1, {true, true, true, true}},     // the chain ends at the root
    };
    for (const auto& c : cases)
    {
        // Made anew for each case, so that slots written by one case do not count for the next.
        Values values;
        SkeletonPoseToValueArrayChain(*skeleton, *pose, bindings, nodeToBinding, values.m_Array, c.m_Node, c.m_Stop);
        for (int slot = 0; slot < 4; ++slot)
        {
            const float4 expected = c.m_Written[slot] ? pose->m_X[slot].t : marked;
            EXPECT_EQ(values.m_Positions[slot], expected) << "node " << c.m_Node << " stop " << c.m_Stop << " slot " << slot;
        }

        // Target and defaults both start as identity poses, so a node the walk leaves out keeps
        // translation zero. If the walk back went too far, it would bring in the -9 marks instead.
        SkeletonPose* target = CreateSkeletonPose(*skeleton, allocator);
        const SkeletonPose* defaults = CreateSkeletonPose(*skeleton, allocator);
        ValueArrayToSkeletonPoseChain(*skeleton, *defaults, values.m_Array, bindings, nodeToBinding, *target, c.m_Node,
                                      c.m_Stop);
        for (int node = 0; node < 4; ++node)
        {
            const float4 expected = c.m_Written[node] ? pose->m_X[node].t : float4(0, 0, 0, 0);
            EXPECT_EQ(target->m_X[node].t, expected) << "node " << c.m_Node << " stop " << c.m_Stop << " at " << node;
        }
    }
}

TEST(SkeletonValueArray, UnboundChannelsTakeTheDefaultPoseElementOfTheBinding)
{
    ChainedAllocator allocator;
    const Skeleton* skeleton = MakeSkeleton(allocator, {-1, 0, 1}, {1, 2, 3});
    const SkeletonPose* defaults = MakeDistinctPose(allocator, *skeleton);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    // Nodes 1 and 2 use bindings 2 and 0, all channels unbound.
    const TransformBinding bindings[3] = {};
    // The node map is shuffled so that a default looked up by node number gives a different answer
    // from one looked up by binding number.
    const int32_t nodeToBinding[3] = {1, 2, 0};
    Values values;
    // Stop 0 leaves the root out, so only nodes 1 and 2 are filled. The -9 marks in the values
    // would show if an unbound channel were read from them.
    ValueArrayToSkeletonPoseChain(*skeleton, *defaults, values.m_Array, bindings, nodeToBinding, *pose, 2, 0);
    EXPECT_EQ(pose->m_X[0], xform());
    // Node 1 uses binding 2, so it takes default element 2 with translation (3, 4, -2), not its
    // own element 1.
    EXPECT_EQ(pose->m_X[1], defaults->m_X[2]);
    EXPECT_EQ(pose->m_X[2], defaults->m_X[0]);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
