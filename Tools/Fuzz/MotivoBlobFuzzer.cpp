// Fuzz target: read the input as a skeleton-and-pose blob through the
// stream reader, the byte-swapped reader and the guided reader (over the
// blob's own type tree, in both byte orders). Any input must end in an
// answer, never a crash or undefined behaviour: counts the data cannot hold
// leave empty arrays, and the pose operations on whatever was read stay
// inside their arrays.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Tools/Fuzz/FuzzRuntime.h"
#include "Tools/Fuzz/MotivoBlobSeeds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace Nuvra;
using Nuvra::Fuzz::SkeletonPoseBlob;

void Exercise(const SkeletonPoseBlob& blob, Motivo::memory::Allocator& allocator)
{
    const Motivo::Skeleton* skeleton = blob.m_Skeleton.Get();
    const Motivo::SkeletonPose* pose = blob.m_Pose.Get();
    if (skeleton == nullptr || pose == nullptr)
    {
        std::fprintf(stderr, "a read left a link null\n");
        std::abort();
    }
    Motivo::SkeletonPose* global = Motivo::CreateSkeletonPose(*skeleton, allocator);
    Motivo::SkeletonPoseComputeGlobal(*skeleton, *pose, *global);
    if (skeleton->m_NodeCount != 0)
    {
        const int32_t last = static_cast<int32_t>(skeleton->m_NodeCount) - 1;
        Motivo::SkeletonPoseComputeGlobalNode(*skeleton, *pose, *global, last, 0);
        Motivo::SkeletonPoseComputeLocalNodes(*skeleton, *global, *global, last, -1);
        Motivo::SkeletonFindNode(*skeleton, skeleton->m_ID[last]);
        for (uint32_t i = 0; i < skeleton->m_NodeCount; ++i)
        {
            const int32_t axes = skeleton->m_Node[i].m_AxesId;
            if (axes >= 0 && static_cast<uint32_t>(axes) < skeleton->m_AxesArray.size())
                static_cast<void>(skeleton->m_AxesArray[axes].m_Length);
        }
    }
}

template <class Reader> void ReadStream(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Motivo::memory::ChainedAllocator allocator;
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    SkeletonPoseBlob blob;
    blob.Transfer(reader);
    reader.GetCachedReader().Close();
    Exercise(blob, allocator);
}

void ReadGuided(const uint8_t* data, size_t size, const TypeTree& tree, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Motivo::memory::ChainedAllocator allocator;
    TypeTreeGuidedReader reader(flags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.SetBlobAllocator(&allocator);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    SkeletonPoseBlob blob;
    if (reader.BeginTransfer("Base", SkeletonPoseBlob::kTypeName, nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        blob.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    // Links absent from what the guided read found stay null; give them
    // records so the operations run on what was read.
    if (blob.m_Skeleton.IsNull())
        blob.m_Skeleton.Set(Motivo::CreateSkeleton(0, 0, allocator));
    if (blob.m_Pose.IsNull())
        blob.m_Pose.Set(Motivo::CreateSkeletonPose(*blob.m_Skeleton, allocator));
    Exercise(blob, allocator);
}

const TypeTree& BlobTree()
{
    static TypeTree tree = [] {
        TypeTree built;
        SkeletonPoseBlob blob;
        TypeTreeGenerator generator(built, kTransferNoFlags);
        generator.BeginNode("Base", SkeletonPoseBlob::kTypeName, &blob, kMetaNoFlags);
        blob.Transfer(generator);
        generator.EndNode();
        return built;
    }();
    return tree;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStream<BinaryStreamReader>(data, size);
    ReadStream<SwappedBinaryStreamReader>(data, size);
    ReadGuided(data, size, BlobTree(), kTransferNoFlags);
    ReadGuided(data, size, BlobTree(), kTransferSwapEndian);
    return 0;
}
