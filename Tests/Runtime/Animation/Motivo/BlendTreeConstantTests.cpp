// Blend tree records as stored: old nodes moved to the current form, empty
// data records written in place, 2D pair data, and the release of a
// per-instance tree.

#include "Runtime/Animation/Motivo/BlendTreeConstant.h"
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
using memory::MotivoAllocator;

// A node as the first version stored it: thresholds in the node, no
// parameter IDs and no clip index.
struct FirstVersionNode
{
    // The name of the current node record, not of this struct, so the type tree generated from it
    // describes a BlendTreeNodeConstant in the older layout.
    static constexpr const char* kTypeName = "BlendTreeNodeConstant";

    uint32_t m_BlendType = kBlendTree1D;
    BlobArray<uint32_t> m_ChildIndices;
    // Here the thresholds sit directly in the node. The current node keeps them behind
    // m_Blend1dData, so reading has to move them there.
    BlobArray<float> m_ChildThresholdArray;
    float m_Duration = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Version number, field names and field order together are the stored format being
        // imitated. They stay as they are when BlendTreeNodeConstant changes, or the test no
        // longer covers the old layout.
        transfer.SetVersion(1);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_ChildIndices, "m_ChildIndices");
        transfer.Transfer(m_ChildThresholdArray, "m_ChildThresholdArray");
        transfer.Transfer(m_Duration, "m_Duration");
    }
};

// The node type is a parameter so that nodes of an older layout can be stored inside a tree of the
// current shape.
template <class Node> struct TreeOf
{
    static constexpr const char* kTypeName = "BlendTreeConstant";

    BlobArray<OffsetPtr<Node>> m_NodeArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The same field name as in the current tree, whose paths in the pair data test below also
        // start with m_NodeArray.
        transfer.Transfer(m_NodeArray, "m_NodeArray");
    }
};

// Sizes the array from the allocator, then assigns element by element. Each call in these tests is
// on an array that was not filled before.
template <class T> void Fill(BlobArray<T>& array, const std::vector<T>& values, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    for (size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

TEST(BlendTreeFormat, AFirstVersionNodeGetsItsThresholdsInItsDataAndNoClipOrParameters)
{
    ChainedAllocator allocator;
    TreeOf<FirstVersionNode> stored;
    // One null slot is made first and the node is then set in the slot itself, so no pointer that
    // already refers to a node is copied into the array.
    Fill(stored.m_NodeArray, {OffsetPtr<FirstVersionNode>()}, allocator);
    stored.m_NodeArray[0].Set(NewBlobRecord<FirstVersionNode>(allocator));
    Fill(stored.m_NodeArray[0]->m_ChildIndices, {1u, 2u}, allocator);
    Fill(stored.m_NodeArray[0]->m_ChildThresholdArray, {-1.0f, 0.5f}, allocator);
    stored.m_NodeArray[0]->m_Duration = 2.0f;
    const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
    // Generated from the same object as the bytes, so it describes exactly their layout, but under
    // the name of the current tree type.
    const TypeTree tree = GenerateTree(stored, BlendTreeConstant::kTypeName);

    BlendTreeConstant read;
    // The bytes have the old layout, so the read needs the type tree. The stream reader used in
    // the next test is given none.
    ASSERT_TRUE(ReadBlobGuided(tree, bytes, read, allocator));
    ASSERT_EQ(read.m_NodeArray.size(), 1u);
    const BlendTreeNodeConstant& node = *read.m_NodeArray[0];
    // The stored node has none of these three fields. They must come out as kBlendTreeNone and not
    // as 0, because 0 is a usable clip index.
    EXPECT_EQ(node.m_ClipID, kBlendTreeNone);
    EXPECT_EQ(node.m_BlendEventID, kBlendTreeNone);
    EXPECT_EQ(node.m_BlendEventYID, kBlendTreeNone);
    EXPECT_FALSE(node.IsLeaf());
    EXPECT_EQ(node.m_Duration, 2.0f);
    ASSERT_FALSE(node.m_Blend1dData.IsNull());
    const BlobArray<float>& thresholds = node.m_Blend1dData->m_ChildThresholdArray;
    EXPECT_EQ(std::vector<float>(thresholds.begin(), thresholds.end()), (std::vector<float>{-1.0f, 0.5f}));
    // Reading makes only the record the old data needs. The other two stay null, unlike in
    // writing, which fills in all three (next test).
    EXPECT_TRUE(node.m_Blend2dData.IsNull());
    EXPECT_TRUE(node.m_BlendDirectData.IsNull());
}

TEST(BlendTreeFormat, ALeafWithoutDataIsWrittenWithThreeEmptyRecords)
{
    ChainedAllocator allocator;
    BlendTreeConstant tree;
    Fill(tree.m_NodeArray, {OffsetPtr<BlendTreeNodeConstant>()}, allocator);
    // The three data pointers are left null on purpose; what the write does about them is what is
    // tested.
    BlendTreeNodeConstant* leaf = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    leaf->m_ClipID = 3;
    leaf->m_Duration = 1.0f;
    leaf->m_Mirror = true;
    tree.m_NodeArray[0].Set(leaf);
    const dynamic_array<uint8_t> bytes = WriteBlob(tree, allocator);
    // The output is compared as 32-bit integers, so the duration is needed as its bit pattern:
    // 1.0f is 0x3F800000.
    uint32_t one;
    std::memcpy(&one, &leaf->m_Duration, 4);
    // Node count; type and two IDs; no children; 1D: no thresholds; 2D: five
    // empty arrays; direct: no IDs, a false byte and padding; clip, duration,
    // cycle offset, mirror and padding.
    EXPECT_EQ(WordsOf(bytes), (std::vector<int32_t>{1, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, int32_t(one), 0, 1}));
    // Writing changed its source: the pointers that were null before WriteBlob now refer to
    // records.
    EXPECT_FALSE(leaf->m_Blend1dData.IsNull());
    EXPECT_FALSE(leaf->m_Blend2dData.IsNull());
    EXPECT_FALSE(leaf->m_BlendDirectData.IsNull());

    BlendTreeConstant read;
    // Without a type tree the reader depends on position alone. Clip 3 is word 13 counted from 0,
    // so it comes out right only if each empty record before it took its full space.
    ASSERT_TRUE(ReadBlob<BinaryStreamReader>(bytes, read, allocator));
    EXPECT_EQ(read.m_NodeArray[0]->m_ClipID, 3u);
    EXPECT_TRUE(read.m_NodeArray[0]->m_Mirror);
}

// A 2D node of three children with its pair data (3 x 3 entries), read back
// by every reader, then released from per-instance memory with nothing left.
TEST(BlendTreeFormat, TwoDimensionalPairDataReadsBackAndAPerInstanceTreeIsReleasedWhole)
{
    ChainedAllocator allocator;
    BlendTreeConstant tree;
    Fill(tree.m_NodeArray, {OffsetPtr<BlendTreeNodeConstant>()}, allocator);
    BlendTreeNodeConstant* node = NewBlobRecord<BlendTreeNodeConstant>(allocator);
    node->m_BlendType = kBlendTreeFreeformCartesian2D;
    Fill(node->m_ChildIndices, {1u, 2u, 3u}, allocator);
    Blend2dDataConstant* data = NewBlobRecord<Blend2dDataConstant>(allocator);
    Fill(data->m_ChildPositionArray, {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}, allocator);
    Fill(data->m_ChildMagnitudeArray, {0.0f, 1.0f, 1.0f}, allocator);
    std::vector<Vector2f> pairs;
    std::vector<float> factors;
    // Each entry encodes its own place: i runs fastest, so pair (i, j) lands at j x 3 + i. Entry 7
    // is 2 x 3 + 1 and holds the vector (1, 2); entry 5 holds the factor 5. A transposed or
    // shifted read shows up at once.
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            pairs.emplace_back(float(i), float(j));
            factors.push_back(float(j * 3 + i));
        }
    }
    Fill(data->m_ChildPairVectorArray, pairs, allocator);
    Fill(data->m_ChildPairAvgMagInvArray, factors, allocator);
    // Three empty lists first, then only the last is filled, so the round trip covers arrays
    // nested in an array, both empty and not.
    Fill(data->m_ChildNeighborListArray, std::vector<MotionNeighborList>(3), allocator);
    Fill(data->m_ChildNeighborListArray[2].m_NeighborArray, {0u, 1u}, allocator);
    node->m_Blend2dData.Set(data);
    tree.m_NodeArray[0].Set(node);
    const dynamic_array<uint8_t> bytes = WriteBlob(tree, allocator);
    const TypeTree storedTree = GenerateTree(tree, BlendTreeConstant::kTypeName);
    // Only the "Vector2f" element nodes carry the vector flag; their floats,
    // the arrays around them and the float arrays do not.
    const auto flagsAt = [&](const char* path) {
        // A missing path reports a failure and returns all bits set, which matches neither
        // expected flag value, and the null iterator is not dereferenced. EXPECT is used because
        // gtest's ASSERT macros need a function returning void.
        const TypeTreeIterator node = FindChildByPath(storedTree.Root(), path);
        EXPECT_FALSE(node.IsNull()) << path;
        return node.IsNull() ? 0xFFFFFFFFu : node.GetNode().m_MetaFlags;
    };
    // In each array, "Array.data" is the element. The second "data" steps through the offset
    // pointer to the record it refers to.
    const std::string data2d = "m_NodeArray.Array.data.data.m_Blend2dData.data.";
    for (const char* field : {"m_ChildPositionArray", "m_ChildPairVectorArray"})
    {
        const std::string array = data2d + field + ".Array";
        EXPECT_EQ(flagsAt((array + ".data").c_str()), 0x200000u) << field;
        EXPECT_EQ(flagsAt((array + ".data.x").c_str()), 0u) << field;
        EXPECT_EQ(flagsAt((array + ".data.y").c_str()), 0u) << field;
        EXPECT_EQ(flagsAt(array.c_str()), 0u) << field;
    }
    EXPECT_EQ(flagsAt((data2d + "m_ChildMagnitudeArray.Array.data").c_str()), 0u);

    for (bool guided : {false, true})
    {
        SCOPED_TRACE(guided ? "guided" : "stream");
        // A new counter for each reader, and the root record comes from it too, so the count at
        // the end covers the whole tree.
        CountingAllocator perInstance;
        BlendTreeConstant* read = NewBlobRecord<BlendTreeConstant>(perInstance);
        ASSERT_TRUE(guided ? ReadBlobGuided(storedTree, bytes, *read, perInstance)
                           : ReadBlob<BinaryStreamReader>(bytes, *read, perInstance));
        const Blend2dDataConstant& readData = *read->m_NodeArray[0]->m_Blend2dData;
        // Fatal checks, because entries 7 and 5 are read next.
        ASSERT_EQ(readData.m_ChildPairVectorArray.size(), 9u);
        ASSERT_EQ(readData.m_ChildPairAvgMagInvArray.size(), 9u);
        // The pair (i, j) at j x 3 + i.
        EXPECT_EQ(readData.m_ChildPairVectorArray[7].x, 1.0f);
        EXPECT_EQ(readData.m_ChildPairVectorArray[7].y, 2.0f);
        EXPECT_EQ(readData.m_ChildPairAvgMagInvArray[5], 5.0f);
        EXPECT_EQ(readData.m_ChildNeighborListArray[2].m_NeighborArray[1], 1u);
        // Shows that the tree really came from this allocator; otherwise the 0 after the release
        // would prove nothing.
        EXPECT_GT(perInstance.m_Live, 0);
        DestroyBlendTreeConstant(read, perInstance);
        EXPECT_EQ(perInstance.m_Live, 0);
    }
}
} // namespace
} // namespace Nuvra::Motivo::Testing
