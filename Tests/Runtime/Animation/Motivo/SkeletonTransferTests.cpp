// Skeletons and poses as blobs through the stream writer and every reader:
// round trips, empty skeletons, missing records filled in on write, and
// stored data that disagrees with itself.

#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

// The four routes differ in two ways: whether the writer's type tree steers the read, and whether
// the words arrive in the other byte order.
enum class ReadKind
{
    kPlain,
    kSwapped,
    kGuided,
    kGuidedSwapped,
};

// Reads bytes (written on this machine) back into root the given way.
bool ReadBack(ReadKind kind, const dynamic_array<uint8_t>& bytes, const TypeTree& tree, SkeletonBlob& root,
              memory::Allocator& allocator)
{
    switch (kind)
    {
    case ReadKind::kPlain:
        return ReadBlob<BinaryStreamReader>(bytes, root, allocator);
    case ReadKind::kSwapped:
        // Reversing each 4-byte word gives the bytes a machine of the other byte order would have
        // written. This works because every leaf of the blob is 4 bytes wide, as the type tree
        // test below lists; a bool or 16-bit field would be scrambled.
        return ReadBlob<SwappedBinaryStreamReader>(SwapEveryWord(bytes), root, allocator);
    case ReadKind::kGuided:
        return ReadBlobGuided(tree, bytes, root, allocator);
    case ReadKind::kGuidedSwapped:
        // The guided route takes the byte order as a flag, where the plain route needs another
        // reader class.
        return ReadBlobGuided(tree, SwapEveryWord(bytes), root, allocator, kTransferSwapEndian);
    }
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
    return false;
}

class SkeletonRoundTrip : public ::testing::TestWithParam<ReadKind>
{
};

TEST_P(SkeletonRoundTrip, ReadsBackWhatWasWritten)
{
    ChainedAllocator source;
    SkeletonBlob blob;
    // Three nodes but two axes records, so a reader that took one count for the other would go
    // wrong.
    Skeleton* skeleton = MakeSkeleton(source, {-1, 0, 1}, {0xA0, 0xB1, 0xC2}, 2);
    skeleton->m_Node[1].m_AxesId = 0;
    skeleton->m_Node[2].m_AxesId = 1;
    // These values of the second record come back right only if the first one took up its full
    // size in the stream.
    skeleton->m_AxesArray[1].m_PreQ = float4(0.5f, -0.5f, 0.5f, 0.5f);
    skeleton->m_AxesArray[1].m_Limit.m_Max = float4(2.0f, 3.0f, 4.0f, 0.0f);
    skeleton->m_AxesArray[1].m_Length = 0.25f;
    skeleton->m_AxesArray[1].m_Type = 7;
    blob.m_Skeleton.Set(skeleton);
    blob.m_Pose.Set(MakeDistinctPose(source, *skeleton));
    blob.m_After = 77;
    const dynamic_array<uint8_t> bytes = WriteBlob(blob, source);
    const TypeTree tree = GenerateTree(blob, SkeletonBlob::kTypeName);

    // The copy gets memory of its own, so a match with the original cannot come from shared
    // records.
    ChainedAllocator target;
    SkeletonBlob copy;
    // The asserts end the test early because the comparisons below dereference both links.
    ASSERT_TRUE(ReadBack(GetParam(), bytes, tree, copy, target));
    ASSERT_NE(copy.m_Skeleton.Get(), nullptr);
    ASSERT_NE(copy.m_Pose.Get(), nullptr);
    EXPECT_EQ(Contents(*copy.m_Skeleton), Contents(*skeleton));
    EXPECT_EQ(PoseContents(*copy.m_Pose), PoseContents(*blob.m_Pose));
    // The field behind both links comes out right only if the reader consumed exactly the bytes
    // written for them.
    EXPECT_EQ(copy.m_After, 77);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, SkeletonRoundTrip,
                         ::testing::Values(ReadKind::kPlain, ReadKind::kSwapped, ReadKind::kGuided,
                                           ReadKind::kGuidedSwapped));

TEST(SkeletonTransfer, NoNodesIsThreeEmptyArraysAndAnEmptyPose)
{
    ChainedAllocator allocator;
    SkeletonBlob blob;
    // A skeleton of no nodes is still a record, so neither link is null here. The test after this
    // one starts from null links and gets the same four zeros.
    blob.m_Skeleton.Set(CreateSkeleton(0, 0, allocator));
    blob.m_Pose.Set(CreateSkeletonPose(*blob.m_Skeleton, allocator));
    blob.m_After = 5;
    // Nodes, IDs and axes: three counts of 0; the pose's count 0.
    EXPECT_EQ(WordsOf(WriteBlob(blob, allocator)), (std::vector<int32_t>{0, 0, 0, 0, 5}));

    ChainedAllocator target;
    SkeletonBlob copy;
    ASSERT_TRUE(ReadBlob<BinaryStreamReader>(WriteBlob(blob, allocator), copy, target));
    EXPECT_EQ(copy.m_Skeleton->m_NodeCount, 0u);
    // An empty array reads back as a null pointer, not as a block of length zero, so users must go
    // by the count before touching the data.
    EXPECT_TRUE(copy.m_Skeleton->m_Node.IsNull());
    EXPECT_TRUE(copy.m_Skeleton->m_ID.IsNull());
    EXPECT_TRUE(copy.m_Skeleton->m_AxesArray.m_Data.IsNull());
    EXPECT_TRUE(copy.m_Pose->m_X.m_Data.IsNull());
    EXPECT_EQ(copy.m_After, 5);
}

TEST(SkeletonTransfer, WritingANullLinkWritesAndKeepsADefaultRecord)
{
    ChainedAllocator allocator;
    SkeletonBlob blob;
    blob.m_After = 9;
    // For a null link the writer makes a default record, writes it and sets the link to it.
    // Writing therefore changes the blob, which is why it cannot be const here.
    const dynamic_array<uint8_t> bytes = WriteBlob(blob, allocator);
    EXPECT_EQ(WordsOf(bytes), (std::vector<int32_t>{0, 0, 0, 0, 9}));
    // The records written stay in the blob.
    ASSERT_NE(blob.m_Skeleton.Get(), nullptr);
    ASSERT_NE(blob.m_Pose.Get(), nullptr);
    EXPECT_EQ(blob.m_Skeleton->m_NodeCount, 0u);

    ChainedAllocator target;
    SkeletonBlob copy;
    ASSERT_TRUE(ReadBlob<BinaryStreamReader>(bytes, copy, target));
    EXPECT_EQ(Contents(*copy.m_Skeleton), Contents(*blob.m_Skeleton));
    EXPECT_EQ(PoseContents(*copy.m_Pose), PoseContents(*blob.m_Pose));
}

// Streams written by hand: nodes (parent, axes), IDs, axes count 0, an
// empty pose and the trailing field.
TEST(SkeletonTransfer, DifferingStoredNodeCountsKeepTheSmaller)
{
    // Each row of m_Nodes is parent, axes index and ID. In the first case 3 nodes meet 2 IDs, so
    // the third node (1, -1) is dropped; in the second 1 node meets 3 IDs, so 11 and 12 are.
    const struct
    {
        const char* m_What;
        std::vector<int32_t> m_Words;
        std::vector<std::vector<int64_t>> m_Nodes;
    } cases[] = {
        {"more nodes than IDs", {3, -1, -1, 0, -1, 1, -1, 2, 10, 11, 0, 0, 42}, {{-1, -1, 10}, {0, -1, 11}}},
        {"more IDs than nodes", {1, -1, -1, 3, 10, 11, 12, 0, 0, 42}, {{-1, -1, 10}}},
    };
    for (const auto& c : cases)
    {
        ChainedAllocator allocator;
        SkeletonBlob copy;
        // Counts that disagree are settled, not refused: the read still reports success.
        EXPECT_TRUE(ReadBlob<BinaryStreamReader>(WordBytes(c.m_Words), copy, allocator)) << c.m_What;
        EXPECT_EQ(Contents(*copy.m_Skeleton).m_Nodes, c.m_Nodes) << c.m_What;
        // 42 is reached only if the surplus elements are consumed too. In the first case the third
        // node's two words must be passed before the ID count 2 comes next.
        EXPECT_EQ(copy.m_After, 42) << c.m_What;
    }
}

TEST(SkeletonTransfer, ACountTheDataCannotHoldReadsAsAnEmptyArrayWithoutAllocating)
{
    LogCapture log;
    // A node count of two billion with a handful of bytes behind it.
    const dynamic_array<uint8_t> bytes = WordBytes({0x7FFFFFF0, -1, -1, 1, 10, 0, 0, 42});
    ChainedAllocator allocator;
    SkeletonBlob copy;
    // 0x7FFFFFF0 nodes of 8 bytes would take about 17 GB, while the whole stream is 32 bytes. The
    // read reports failure, yet leaves an empty skeleton behind rather than a null link.
    EXPECT_FALSE(ReadBlob<BinaryStreamReader>(bytes, copy, allocator));
    ASSERT_NE(copy.m_Skeleton.Get(), nullptr);
    EXPECT_EQ(copy.m_Skeleton->m_NodeCount, 0u);
    EXPECT_TRUE(copy.m_Skeleton->m_Node.IsNull());
    // Only the default block was ever asked for.
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    // A tail of the default size shows that no larger block was made for the claimed array.
    EXPECT_EQ(allocator.GetTailCapacity(), ChainedAllocator::kDefaultBlockSize);
    EXPECT_FALSE(TestLogEntries(log).empty());
}

TEST(SkeletonTransfer, TypeTreeNamesTheBlobNodes)
{
    SkeletonBlob blob;
    // The links of this blob are null and it holds no elements, yet the tree still describes the
    // records behind the links and the element type of each array.
    const TypeTree tree = GenerateTree(blob, SkeletonBlob::kTypeName);
    // Type and name of each node, indented by depth.
    std::vector<std::string> shape;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        shape.push_back(std::string(node.GetNode().m_Depth, ' ') + node.GetTypeName() + " " + node.GetFieldName());
    }
    // The order is that of the stream. m_NodeCount has no entry: the count is stored as the size
    // of m_Node and again as the size of m_ID, which is how the two can disagree in stored data.
    const std::vector<std::string> expected = {
        "SkeletonBlob Base",
        " OffsetPtr m_Skeleton",
        "  Skeleton data",
        "   vector m_Node",
        "    Array Array",
        "     int size",
        "     Node data",
        "      int m_ParentId",
        "      int m_AxesId",
        "   vector m_ID",
        "    Array Array",
        "     int size",
        "     unsigned int data",
        "   vector m_AxesArray",
        "    Array Array",
        "     int size",
        "     Axes data",
        "      float4 m_PreQ",
        "       float x",
        "       float y",
        "       float z",
        "       float w",
        "      float4 m_PostQ",
        "       float x",
        "       float y",
        "       float z",
        "       float w",
        "      float4 m_Sgn",
        "       float x",
        "       float y",
        "       float z",
        "       float w",
        "      Limit m_Limit",
        "       float4 m_Min",
        "        float x",
        "        float y",
        "        float z",
        "        float w",
        "       float4 m_Max",
        "        float x",
        "        float y",
        "        float z",
        "        float w",
        "      float m_Length",
        "      unsigned int m_Type",
        " OffsetPtr m_Pose",
        "  SkeletonPose data",
        "   vector m_X",
        "    Array Array",
        "     int size",
        "     xform data",
        "      float4 t",
        "       float x",
        "       float y",
        "       float z",
        "       float w",
        "      float4 q",
        "       float x",
        "       float y",
        "       float z",
        "       float w",
        "      float4 s",
        "       float x",
        "       float y",
        "       float z",
        "       float w",
        " int m_After",
    };
    EXPECT_EQ(shape, expected);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
