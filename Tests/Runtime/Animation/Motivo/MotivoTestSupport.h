#pragma once
// Helpers for the Motivo tests: a small asset-like root holding a skeleton
// and its pose as a blob, skeletons made from parent and ID lists, and the
// blob moved through the stream writer and each reader with a blob
// allocator set, as an owner sets it right before its blob.
//
//   ChainedAllocator allocator;
//   SkeletonBlob blob;
//   blob.m_Skeleton.Set(MakeSkeleton(allocator, {-1, 0, 1}, {10, 11, 12}));
//   dynamic_array<uint8_t> bytes = WriteBlob(blob, allocator);
//   SkeletonBlob copy;
//   EXPECT_TRUE(ReadBlob<BinaryStreamReader>(bytes, copy, allocator));

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <initializer_list>
#include <vector>

namespace Nuvra::Motivo::Testing
{
// What an asset keeps of a skeleton: the blob, then a field of its own that
// shows the stream stayed in step.
struct SkeletonBlob
{
    static constexpr const char* kTypeName = "SkeletonBlob";

    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_Pose;
    int32_t m_After = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_Pose, "m_Pose");
        transfer.Transfer(m_After, "m_After");
    }
};

// Counts live allocations of per-instance memory, so a release can be
// checked to give back everything it took.
struct CountingAllocator final : memory::Allocator
{
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        ++m_Live;
        return m_Heap.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override
    {
        if (pointer != nullptr)
            --m_Live;
        m_Heap.Deallocate(pointer);
    }
    memory::MotivoAllocator m_Heap{kMemAnimation};
    int m_Live = 0;
};

// A skeleton with the given parents and IDs (one per node) and axesCount
// default axes.
Skeleton* MakeSkeleton(memory::Allocator& allocator, std::initializer_list<int32_t> parents,
                       std::initializer_list<uint32_t> ids, uint32_t axesCount = 0);
// A pose of the skeleton whose node i has translation (i + 1, 2 i, -i),
// a rotation about z and scale (1, 2, 3) scaled by i + 1.
SkeletonPose* MakeDistinctPose(memory::Allocator& allocator, const Skeleton& skeleton);

// A stream of 4-byte values written by hand, and the 4-byte values of one.
dynamic_array<uint8_t> WordBytes(const std::vector<int32_t>& words);
std::vector<int32_t> WordsOf(const dynamic_array<uint8_t>& bytes);

// The stream as a machine of the other byte order would have written it,
// for data made only of 4-byte values.
dynamic_array<uint8_t> SwapEveryWord(const dynamic_array<uint8_t>& bytes);

template <class T> dynamic_array<uint8_t> WriteBlob(T& root, memory::Allocator& allocator)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.SetBlobAllocator(&allocator);
    writer.GetCachedWriter().Open(&provider);
    root.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Reads with a stream reader; true when free of errors and at the end.
template <class Reader, class T>
bool ReadBlob(const dynamic_array<uint8_t>& bytes, T& root, memory::Allocator& allocator)
{
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    root.Transfer(reader);
    const uint64_t end = reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError() && end == bytes.size();
}

// Reads through the guided reader over the stored tree; true when free of
// errors.
template <class T>
bool ReadBlobGuided(const TypeTree& tree, const dynamic_array<uint8_t>& bytes, T& root, memory::Allocator& allocator,
                    uint32_t flags = kTransferNoFlags)
{
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(flags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    if (reader.BeginTransfer("Base", T::kTypeName, nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        root.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// The skeleton's nodes as (parent, axes, ID) triples and its axes count,
// for comparisons.
struct SkeletonContents
{
    std::vector<std::vector<int64_t>> m_Nodes;
    uint32_t m_AxesCount;
    std::vector<float> m_AxesValues;
    bool operator==(const SkeletonContents&) const = default;
};
SkeletonContents Contents(const Skeleton& skeleton);
std::vector<xform> PoseContents(const SkeletonPose& pose);
} // namespace Nuvra::Motivo::Testing
