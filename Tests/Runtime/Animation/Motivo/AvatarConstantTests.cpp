// The avatar blob: creation with its index tables, the stored form through
// every reader, static arrays stored at other sizes, and stored indices
// that point outside their tables.

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;
using Nuvra::Testing::BuildGenericRig;
using Nuvra::Testing::BuildHumanoidRig;
using Nuvra::Testing::DescribeAvatarConstant;

// An owner of an avatar blob, with a field after it that shows the stream
// stayed in step.
struct AvatarBlob
{
    // Handed to GenerateTree in ReadBack as the name of the tree's root type.
    static constexpr const char* kTypeName = "AvatarBlob";

    OffsetPtr<AvatarConstant> m_Constant;
    // Starts at 0 in a fresh copy, so a different value found there after a read must have come
    // from the stream.
    int32_t m_After = 0;

    // The one field list serves the writer, the readers, the tree generator and the byte swapper,
    // so the order of these two calls is the stored order. Changing it changes the bytes for all
    // of them together.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Constant, "m_Avatar");
        transfer.Transfer(m_After, "m_After");
    }
};

// Copies the blob array into a vector, so that a whole table can be compared in one EXPECT_EQ and
// a failure prints its entries.
std::vector<int32_t> Entries(const BlobArray<int32_t>& array)
{
    return std::vector<int32_t>(array.begin(), array.end());
}

TEST(CreateAvatarConstant, WithNothingGivesTheDefaultRecordWithoutArrays)
{
    ChainedAllocator allocator;
    AvatarConstant* constant =
        CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    ASSERT_NE(constant, nullptr);
    // The record has to start on a 16-byte boundary even when it is created with nothing in it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(constant) % 16, 0u);
    EXPECT_TRUE(constant->m_AvatarSkeleton.IsNull() && constant->m_AvatarSkeletonPose.IsNull() &&
                constant->m_DefaultPose.IsNull() && constant->m_Human.IsNull() &&
                constant->m_RootMotionSkeleton.IsNull() && constant->m_RootMotionSkeletonPose.IsNull());
    // An absent table must have both a zero size and a null offset; a size of zero alone would not
    // show that nothing was allocated for it.
    for (const BlobArray<int32_t>* array :
         {&constant->m_HumanSkeletonIndexArray, &constant->m_HumanSkeletonReverseIndexArray,
          &constant->m_RootMotionSkeletonIndexArray})
    {
        EXPECT_EQ(array->size(), 0u);
        EXPECT_TRUE(array->m_Data.IsNull());
    }
    EXPECT_EQ(constant->m_SkeletonNameIDArray.size(), 0u);
    EXPECT_EQ(constant->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(constant->m_RootMotionBoneX, xform());
    EXPECT_FALSE(IsHumanoid(*constant));
    DestroyAvatarConstant(constant, allocator);
}

// The tables match nodes by their IDs. Human node 0 has ID 12, which is avatar node 2; ID 99 is
// not found and gives -1; ID 10 is avatar node 0. That makes {2, -1, 0}. The reverse table has one
// entry for each of the four avatar nodes: 10 is human node 2, 12 is human node 0, and 11 and 13
// have no human node, so {2, -1, 0, -1}.
TEST(CreateAvatarConstant, BuildsTheIndexTablesOfAHumanOrElseOfTheRootMotionSkeleton)
{
    ChainedAllocator allocator;
    Skeleton* avatar = MakeSkeleton(allocator, {-1, 0, 1, 2}, {10, 11, 12, 13});
    // Human nodes 12, 99 (no such avatar node) and 10.
    Human* human = NewBlobRecord<Human>(allocator);
    human->m_Skeleton.Set(MakeSkeleton(allocator, {-1, 0, 0}, {12, 99, 10}));
    Skeleton* rootMotion = MakeSkeleton(allocator, {-1, 0}, {10, 11});

    const AvatarConstant* humanoid =
        CreateAvatarConstant(avatar, nullptr, nullptr, human, rootMotion, 1, xform(), allocator);
    EXPECT_TRUE(IsHumanoid(*humanoid));
    EXPECT_EQ(Entries(humanoid->m_HumanSkeletonIndexArray), (std::vector<int32_t>{2, -1, 0}));
    EXPECT_EQ(Entries(humanoid->m_HumanSkeletonReverseIndexArray), (std::vector<int32_t>{2, -1, 0, -1}));
    // With a human the root-motion table is not built.
    EXPECT_EQ(humanoid->m_RootMotionSkeletonIndexArray.size(), 0u);

    // The same skeletons without the human: now the root-motion table is built instead, IDs 10 and
    // 11 being avatar nodes 0 and 1, and both human tables stay empty.
    const AvatarConstant* generic =
        CreateAvatarConstant(avatar, nullptr, nullptr, nullptr, rootMotion, 1, xform(), allocator);
    EXPECT_FALSE(IsHumanoid(*generic));
    EXPECT_EQ(Entries(generic->m_RootMotionSkeletonIndexArray), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(generic->m_HumanSkeletonIndexArray.size(), 0u);
    EXPECT_EQ(generic->m_HumanSkeletonReverseIndexArray.size(), 0u);
}

enum class ReadKind
{
    kPlain,
    kSwapped,
    kGuided,
    kGuidedSwapped,
};

// Reads the blob written on this machine back the given way. The swapped
// data is made by walking the field list, as a machine of the other byte
// order would have written it (the human's flags are single bytes).
bool ReadBack(ReadKind kind, AvatarBlob& source, const dynamic_array<uint8_t>& bytes, AvatarBlob& copy,
              memory::Allocator& allocator)
{
    // The source must be the object that bytes was written from, since both the type tree and the
    // walk that swaps the bytes are taken from it.
    const TypeTree tree = GenerateTree(source, AvatarBlob::kTypeName);
    // The swap works in place, so it is done on a copy; the plain and guided cases still need the
    // bytes in this machine's order.
    dynamic_array<uint8_t> swapped(bytes);
    InPlaceByteSwapper swapper(swapped);
    source.Transfer(swapper);
    switch (kind)
    {
    case ReadKind::kPlain:
        return ReadBlob<BinaryStreamReader>(bytes, copy, allocator);
    case ReadKind::kSwapped:
        return ReadBlob<SwappedBinaryStreamReader>(swapped, copy, allocator);
    case ReadKind::kGuided:
        return ReadBlobGuided(tree, bytes, copy, allocator);
    case ReadKind::kGuidedSwapped:
        // The unguided swapped case picks another reader type, while the guided reader learns of
        // the byte order through this flag.
        return ReadBlobGuided(tree, swapped, copy, allocator, kTransferSwapEndian);
    }
    // Reached only with a value that is none of the enumerators.
    return false;
}

class AvatarConstantRoundTrip : public ::testing::TestWithParam<ReadKind>
{
};

TEST_P(AvatarConstantRoundTrip, HumanoidAndGenericRigsReadBackWhatWasWritten)
{
    for (const bool humanoid : {true, false})
    {
        SCOPED_TRACE(humanoid ? "humanoid" : "generic with root motion");
        // The source and the copy use separate allocators, so what the copy reads is allocated
        // apart from the rig it is compared with.
        ChainedAllocator source;
        TOSVector tos;
        AvatarBlob blob;
        blob.m_Constant.Set(humanoid ? BuildHumanoidRig(source, tos) : BuildGenericRig(source, tos, 5, 2));
        blob.m_After = 77;
        const dynamic_array<uint8_t> bytes = WriteBlob(blob, source);

        LogCapture log;
        ChainedAllocator target;
        AvatarBlob copy;
        ASSERT_TRUE(ReadBack(GetParam(), blob, bytes, copy, target));
        ASSERT_NE(copy.m_Constant.Get(), nullptr);
        // Compares descriptions of the contents, as the two records lie in different memory and
        // their offsets need not agree.
        EXPECT_EQ(DescribeAvatarConstant(*copy.m_Constant), DescribeAvatarConstant(*blob.m_Constant));
        EXPECT_EQ(IsHumanoid(*copy.m_Constant), humanoid);
        EXPECT_EQ(copy.m_After, 77);
        // An intact avatar must also read without any message, so the index checks may not report
        // valid data.
        EXPECT_TRUE(TestLogEntries(log).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, AvatarConstantRoundTrip,
                         ::testing::Values(ReadKind::kPlain, ReadKind::kSwapped, ReadKind::kGuided,
                                           ReadKind::kGuidedSwapped));

// A hand stored with count entries (0, 1, 2, ...), then a trailing field.
template <size_t Count> struct StoredHand
{
    // Takes the name of the real Hand, as the field below takes its field's name, so that what is
    // varied is the number of entries.
    static constexpr const char* kTypeName = "Hand";
    StaticArray<int32_t, Count> m_HandBoneIndex;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_HandBoneIndex, "m_HandBoneIndex");
    }
};

// Templated on the hand, so that one wrapper writes a StoredHand of some length and reads the
// result into a Hand.
template <class HandType> struct HandThenValue
{
    static constexpr const char* kTypeName = "HandThenValue";
    HandType m_Hand;
    int32_t m_After = 42;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Hand, "m_Hand");
        transfer.Transfer(m_After, "m_After");
    }
};

// The 15 entries of a hand read from a stored static array of Count
// entries, each way.
template <size_t Count> std::vector<std::vector<int32_t>> ReadStoredHand()
{
    HandThenValue<StoredHand<Count>> stored;
    for (size_t i = 0; i < Count; ++i)
        stored.m_Hand.m_HandBoneIndex[i] = static_cast<int32_t>(i);
    ChainedAllocator allocator;
    const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
    // The tree is made from the stored type and so describes Count entries, not the 15 that Hand
    // holds.
    const TypeTree tree = GenerateTree(stored, HandThenValue<Hand>::kTypeName);

    std::vector<std::vector<int32_t>> results;
    for (ReadKind kind : {ReadKind::kPlain, ReadKind::kSwapped, ReadKind::kGuided})
    {
        HandThenValue<Hand> hand;
        // Cleared because the default is already 42: without this the check below would pass even
        // if the field were never read.
        hand.m_After = 0;
        bool ok = false;
        if (kind == ReadKind::kPlain)
            ok = ReadBlob<BinaryStreamReader>(bytes, hand, allocator);
        else if (kind == ReadKind::kSwapped)
            ok = ReadBlob<SwappedBinaryStreamReader>(SwapEveryWord(bytes), hand, allocator);
        else
            ok = ReadBlobGuided(tree, bytes, hand, allocator);
        EXPECT_TRUE(ok);
        EXPECT_EQ(hand.m_After, 42);
        results.emplace_back(hand.m_Hand.m_HandBoneIndex.begin(), hand.m_Hand.m_HandBoneIndex.end());
    }
    return results;
}

// With 17 stored entries, 0 to 14 fill the hand and the last two must be skipped, or m_After would
// read 15 instead of 42. With 3 stored, the hand reads 0, 1, 2 and its other twelve entries stay
// at -1.
TEST(AvatarConstantStaticArrays, LongerStoredArraysFillAndSkipShorterOnesKeepTheDefaults)
{
    std::vector<int32_t> first15;
    for (int32_t i = 0; i < 15; ++i)
        first15.push_back(i);
    std::vector<int32_t> firstThree = {0, 1, 2};
    firstThree.resize(15, -1);
    for (const std::vector<int32_t>& entries : ReadStoredHand<17>())
        EXPECT_EQ(entries, first15);
    for (const std::vector<int32_t>& entries : ReadStoredHand<3>())
        EXPECT_EQ(entries, firstThree);
}

// Regression: stored indices are used later to index skeletons, poses and
// the collider array unchecked; one outside its table must not survive the
// read.
TEST(AvatarConstantStoredIndices, EntriesOutsideTheirTablesReadAsMinusOneWithOneMessage)
{
    ChainedAllocator source;
    TOSVector tos;
    AvatarBlob blob;
    AvatarConstant* constant = BuildHumanoidRig(source, tos);
    blob.m_Constant.Set(constant);
    Human& human = *constant->m_Human;
    const uint32_t humanNodes = human.m_Skeleton->m_NodeCount;            // 8
    const uint32_t avatarNodes = constant->m_AvatarSkeleton->m_NodeCount; // 10
    // The node count itself is the first index out of range: with 8 nodes the valid ones are 0 to
    // 7.
    human.m_HumanBoneIndex[kJaw] = static_cast<int32_t>(humanNodes);
    // A negative index other than -1, which a check against the upper bound alone would let
    // through.
    human.m_HumanBoneIndex[kLeftEye] = -2;
    human.m_ColliderIndex[kHead] = 2; // two colliders
    human.m_LeftHand->m_HandBoneIndex[4] = 1000;
    constant->m_HumanSkeletonIndexArray[1] = static_cast<int32_t>(avatarNodes);
    constant->m_HumanSkeletonReverseIndexArray[0] = -7;
    constant->m_RootMotionBoneIndex = 12;
    // Axes indexes past the axes array, which the muscle conversions read.
    human.m_Skeleton->m_Node[2].m_AxesId = static_cast<int32_t>(human.m_Skeleton->m_AxesArray.m_Count);
    constant->m_AvatarSkeleton->m_Node[3].m_AxesId = -5;
    // Written after the edits above, so the stored data carries the bad indices.
    const dynamic_array<uint8_t> bytes = WriteBlob(blob, source);
    // Described after the edits too: the last check expects the bad values to be still in the
    // source, not the rig as it was built.
    const std::vector<std::string> untouched = DescribeAvatarConstant(*constant);

    for (ReadKind kind : {ReadKind::kPlain, ReadKind::kGuided})
    {
        LogCapture log;
        ChainedAllocator target;
        AvatarBlob copy;
        // Bad indices do not fail the read; it succeeds and replaces them.
        ASSERT_TRUE(ReadBack(kind, blob, bytes, copy, target));
        const AvatarConstant& read = *copy.m_Constant;
        const Human& readHuman = *read.m_Human;
        EXPECT_EQ(readHuman.m_HumanBoneIndex[kJaw], -1);
        EXPECT_EQ(readHuman.m_HumanBoneIndex[kLeftEye], -1);
        EXPECT_EQ(readHuman.m_ColliderIndex[kHead], -1);
        EXPECT_EQ(readHuman.m_LeftHand->m_HandBoneIndex[4], -1);
        EXPECT_EQ(read.m_HumanSkeletonIndexArray[1], -1);
        EXPECT_EQ(read.m_HumanSkeletonReverseIndexArray[0], -1);
        EXPECT_EQ(read.m_RootMotionBoneIndex, -1);
        EXPECT_EQ(readHuman.m_Skeleton->m_Node[2].m_AxesId, -1);
        EXPECT_EQ(read.m_AvatarSkeleton->m_Node[3].m_AxesId, -1);
        // What was inside its table is kept: the last node and collider.
        EXPECT_EQ(readHuman.m_HumanBoneIndex[kLeftShoulder], static_cast<int32_t>(humanNodes) - 1);
        EXPECT_EQ(readHuman.m_ColliderIndex[kChest], 1);
        EXPECT_EQ(read.m_HumanSkeletonIndexArray[humanNodes - 1], 8);
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        // Nine indices were bad, yet one read logs a single message.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NE(entries[0].m_Message.find("corrupted"), std::string::npos);
    }
    // The writer's own record is left as it was.
    EXPECT_EQ(DescribeAvatarConstant(*constant), untouched);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
