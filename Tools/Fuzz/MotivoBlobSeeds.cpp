/*
 * Writes a skeleton and its pose as one blob for each of three node counts, giving the fuzz target
 * an empty, a minimal and a larger input. The skeleton is filled first, because the pose is
 * created from it.
 */
#include "Tools/Fuzz/MotivoBlobSeeds.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeMotivoBlobSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (uint32_t nodes : {0u, 1u, 12u})
    {
        Motivo::memory::ChainedAllocator allocator;
        SkeletonPoseBlob blob;
        Motivo::Skeleton* skeleton = Motivo::CreateSkeleton(nodes, nodes / 2, allocator);
        for (uint32_t i = 0; i < nodes; ++i)
        {
            // The nodes form a single chain: node 0 gets parent -1, node 5 gets parent 4.
            skeleton->m_Node[i].m_ParentId = static_cast<int32_t>(i) - 1;
            // With 12 nodes there are 6 axes, so nodes 0 to 5 use axes 0 to 5 and the rest hold
            // -1; a lone node has none.
            skeleton->m_Node[i].m_AxesId = i < nodes / 2 ? static_cast<int32_t>(i) : -1;
            skeleton->m_ID[i] = 1000 + i;
        }
        blob.m_Skeleton.Set(skeleton);
        Motivo::SkeletonPose* pose = Motivo::CreateSkeletonPose(*skeleton, allocator);
        for (Motivo::xform& x : pose->m_X)
            x.t = Motivo::float4(1.0f, 2.0f, 3.0f, 0.0f);
        blob.m_Pose.Set(pose);

        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.SetBlobAllocator(&allocator);
        writer.GetCachedWriter().Open(&provider);
        blob.Transfer(writer);
        writer.GetCachedWriter().Finish();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
