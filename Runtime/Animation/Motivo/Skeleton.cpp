/*
 * Allocates, copies, searches and releases skeletons and the poses sized after them. A record and
 * each of its arrays are separate allocations from the caller's allocator, so a create call has to
 * be paired with the matching destroy call on that same allocator. Node lookup goes by ID, and the
 * two index-array builders use it to relate the nodes of one skeleton to those of another.
 */
#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstring>
#include <new>

namespace Nuvra::Motivo
{
namespace
{
// count elements of T from allocator, each built by init; null for 0.
template <class T, class Init> T* NewArray(uint32_t count, memory::Allocator& allocator, Init init)
{
    if (count == 0)
        return nullptr;
    // The cast keeps the product 64-bit even where size_t has 32 bits: 0x20000000 nodes of 8 bytes
    // take 2^32 bytes, which would otherwise wrap to 0.
    T* elements = static_cast<T*>(allocator.Allocate(static_cast<uint64_t>(count) * sizeof(T), alignof(T)));
    for (uint32_t i = 0; i < count; ++i)
        init(elements + i);
    return elements;
}
} // namespace

Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
{
    Skeleton* skeleton = NewBlobRecord<Skeleton>(allocator);
    skeleton->m_NodeCount = nodeCount;
    // Every byte 0xFF: parent and axes -1.
    skeleton->m_Node.Set(NewArray<Node>(nodeCount, allocator, [](Node* node) { std::memset(static_cast<void*>(node), 0xFF, sizeof(Node)); }));
    skeleton->m_ID.Set(NewArray<uint32_t>(nodeCount, allocator, [](uint32_t* id) { *id = 0; }));
    skeleton->m_AxesArray.m_Count = axesCount;
    skeleton->m_AxesArray.m_Data.Set(NewArray<Axes>(axesCount, allocator, [](Axes* axes) { new (axes) Axes(); }));
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The array pointers live in the record, so they have to be read before the record itself
    // goes.
    allocator.Deallocate(skeleton->m_AxesArray.data());
    allocator.Deallocate(skeleton->m_ID.Get());
    allocator.Deallocate(skeleton->m_Node.Get());
    allocator.Deallocate(skeleton);
}

void CopySkeleton(const Skeleton& source, Skeleton& destination)
{
    // The counts are overwritten, so destination no longer tells how much its arrays can hold; a
    // caller that reuses it must keep that size itself.
    destination.m_NodeCount = source.m_NodeCount;
    destination.m_AxesArray.m_Count = source.m_AxesArray.m_Count;
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
    {
        destination.m_Node[i] = source.m_Node[i];
        destination.m_ID[i] = source.m_ID[i];
    }
    for (uint32_t i = 0; i < source.m_AxesArray.m_Count; ++i)
        destination.m_AxesArray[i] = source.m_AxesArray[i];
}

// A linear scan from node 0, so duplicate IDs resolve to the lowest index.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
    {
        if (skeleton.m_ID[i] == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void SkeletonBuildIndexArray(int32_t* out, const Skeleton& source, const Skeleton& destination)
{
    // For source IDs {7, 8, 9} and destination IDs {9, 7} this writes {1, -1, 0}.
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
        out[i] = SkeletonFindNode(destination, source.m_ID[i]);
}

void SkeletonBuildReverseIndexArray(int32_t* out, const int32_t* index, const Skeleton& source,
                                    const Skeleton& destination)
{
    // Filled first because the second loop touches just the nodes that some source node maps to.
    // With index {1, -1, 0} and two destination nodes the result is {2, 0}.
    for (uint32_t j = 0; j < destination.m_NodeCount; ++j)
        out[j] = -1;
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
    {
        const int32_t target = index[i];
        if (target >= 0 && static_cast<uint32_t>(target) < destination.m_NodeCount)
            out[target] = static_cast<int32_t>(i);
    }
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = NewBlobRecord<SkeletonPose>(allocator);
    pose->m_X.m_Count = skeleton.m_NodeCount;
    pose->m_X.m_Data.Set(NewArray<xform>(skeleton.m_NodeCount, allocator, [](xform* x) { new (x) xform(); }));
    return pose;
}

SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonMatrixPose* pose = NewBlobRecord<SkeletonMatrixPose>(allocator);
    pose->m_X.m_Count = skeleton.m_NodeCount;
    pose->m_X.m_Data.Set(NewArray<AffineX>(skeleton.m_NodeCount, allocator, [](AffineX* x) { new (x) AffineX(); }));
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    allocator.Deallocate(pose->m_X.data());
    allocator.Deallocate(pose);
}

void DestroySkeletonPose(SkeletonMatrixPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    allocator.Deallocate(pose->m_X.data());
    allocator.Deallocate(pose);
}
} // namespace Nuvra::Motivo
