/*
 * Visits a hierarchy in one recursive walk that hashes paths on the way down, then turns the
 * temporary list into a binding record owned by the caller's allocator. One creator fills a slot
 * per skeleton node and captures the bound pose, while the other keeps a compact array of the
 * root's children. Both finish by registering a destroy callback that holds the record's address
 * and nulls slots in place. Teardown therefore removes the callbacks first and frees memory
 * afterwards. The two pose copies work on the slot array and pass over empty slots.
 */
#include "Runtime/Animation/PropertyBindings/AvatarTransformBindings.h"

#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Animation/PropertyBindings/AnimatedTransformWrites.h"
#include "Runtime/Animation/PropertyBindings/SkinnedMeshRootBone.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/Transform.h"

namespace Nuvra
{
using namespace Motivo;

namespace
{
// The entry of the avatar's name list equal to hash, -1 when none. The
// list names avatar nodes: an entry past the skeleton addresses nothing.
int32_t FindNameListIndex(const AvatarConstant& avatar, uint32_t hash)
{
    const uint32_t nodeCount = AvatarSkeletonNodeCount(avatar);
    const BlobArray<uint32_t>& names = avatar.m_SkeletonNameIDArray;
    for (uint32_t i = 0; i < names.size() && i < nodeCount; ++i)
    {
        if (names[i] == hash)
            return int32_t(i);
    }
    return -1;
}

// Both arrays are scanned to the end. The array that a variant does not use has count 0, so its
// loop does not run. Slots are nulled rather than removed, because a slot's position is its node
// number.
void OnAvatarTransformDestroyed(void* userData, Object* object, ObjectEventKind kind)
{
    if (kind != kObjectEventDestroyed)
        return;
    AvatarTransformBindings& bindings = *static_cast<AvatarTransformBindings*>(userData);
    for (uint64_t i = 0; i < bindings.m_SkeletonNodeCount; ++i)
    {
        if (bindings.m_Transforms[i] == object)
            bindings.m_Transforms[i] = nullptr;
    }
    for (uint64_t i = 0; i < bindings.m_ExposedTransformCount; ++i)
    {
        if (bindings.m_ExposedTransforms[i].m_Transform == object)
            bindings.m_ExposedTransforms[i].m_Transform = nullptr;
    }
}

void WatchTransform(Transform* transform, AvatarTransformBindings& bindings)
{
    // The check allows one registration per transform and record. The record's address is part of
    // the key, so another record can watch the same transform independently.
    if (transform != nullptr && !HasObjectEventCallback(transform, &OnAvatarTransformDestroyed, &bindings))
        AddObjectEventCallback(transform, &OnAvatarTransformDestroyed, &bindings);
}

void RegisterDestroyCallbacks(AvatarTransformBindings& bindings)
{
    for (uint64_t i = 0; i < bindings.m_SkeletonNodeCount; ++i)
        WatchTransform(bindings.m_Transforms[i], bindings);
    for (uint64_t i = 0; i < bindings.m_ExposedTransformCount; ++i)
        WatchTransform(bindings.m_ExposedTransforms[i].m_Transform, bindings);
}

// Must run while the record still exists, since the registered callback carries its raw address.
void UnwatchTransform(Transform* transform, AvatarTransformBindings& bindings)
{
    if (transform != nullptr)
        RemoveObjectEventCallback(transform, &OnAvatarTransformDestroyed, &bindings);
}
} // namespace

void CollectBindingTransforms(Transform& root, uint32_t state, dynamic_array<BindingTransform>& list,
                              const AvatarConstant& avatar, bool useSkeleton)
{
    BindingTransform entry;
    entry.m_PathHash = PathHashFromState(state);
    entry.m_Transform = &root;
    if (useSkeleton)
    {
        const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        entry.m_SkeletonIndex = skeleton != nullptr ? SkeletonFindNode(*skeleton, entry.m_PathHash) : -1;
    }
    else
    {
        entry.m_SkeletonIndex = FindNameListIndex(avatar, entry.m_PathHash);
    }
    // Pushing before the recursion puts shallower and earlier transforms first. Siblings with
    // equal names get equal hashes, and the users of the list let the first entry win.
    list.push_back(entry);
    for (size_t i = 0; i < root.GetChildrenCount(); ++i)
    {
        Transform& child = root.GetChild(i);
        // The child's state extends the parent's, so a hash covers the path below the walk's root.
        // The root's own name is not part of it, and renaming the root changes no hash.
        CollectBindingTransforms(child, AppendPathHash(state, child.GetName()), list, avatar, useSkeleton);
    }
}

AvatarTransformBindings* CreateAvatarTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                       memory::Allocator& allocator)
{
    dynamic_array<BindingTransform> list(kMemTempAlloc);
    CollectBindingTransforms(root, kEmptyPathState, list, avatar, true);

    AvatarTransformBindings* bindings = NewBlobRecord<AvatarTransformBindings>(allocator);
    const uint32_t nodeCount = AvatarSkeletonNodeCount(avatar);
    bindings->m_SkeletonNodeCount = nodeCount;
    bindings->m_Transforms = memory::NewZeroedArray<Transform*>(nodeCount, allocator);
    bindings->m_RootInstanceID = root.GetGameObjectPtr() != nullptr ? root.GetGameObject().GetInstanceID() : 0;
    // An avatar without nodes gets a record with no bound pose, no change mask and no callbacks.
    if (nodeCount == 0)
        return bindings;

    const Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    bindings->m_BoundPose = CreateSkeletonPose(skeleton, allocator);

    // Only the nodes of human bones, and the chain above the first, are
    // bound: the humanoid pose drives them. Indices come from the avatar
    // asset; one outside the skeleton marks nothing.
    dynamic_array<uint8_t> marked(kMemTempAlloc);
    marked.resize(nodeCount);
    const BlobArray<int32_t>& humanNodes = avatar.m_HumanSkeletonIndexArray;
    auto inSkeleton = [&](int32_t node) { return node >= 0 && uint32_t(node) < nodeCount; };
    if (humanNodes.size() != 0 && inSkeleton(humanNodes[0]))
    {
        // Climbs from the first human node to the top, where the parent is -1. If that node is 3
        // with parents 1 and 0, nodes 3, 1 and 0 are marked.
        for (int32_t node = humanNodes[0]; node != -1; node = SkeletonParent(skeleton, node))
            marked[uint32_t(node)] = 1;
    }
    // The other human nodes are marked singly. A non-human node between two of them stays
    // unmarked, and so unbound, unless it lies on the chain above.
    for (int32_t node : humanNodes)
    {
        if (inSkeleton(node))
            marked[uint32_t(node)] = 1;
    }

    for (const BindingTransform& entry : list)
    {
        const int32_t node = entry.m_SkeletonIndex;
        // The last test makes the first transform in pre-order win when several share a path.
        // Replacing it would bind the node to a later duplicate.
        if (!inSkeleton(node) || marked[uint32_t(node)] == 0 || bindings->m_Transforms[node] != nullptr)
            continue;
        bindings->m_Transforms[node] = entry.m_Transform;
        bindings->m_ChangeMask = kTransformChangePosition | kTransformChangeRotation;
    }
    // Needs the slots filled. Nodes without a transform keep what CreateSkeletonPose gave them.
    ReadTransformsIntoPose(*bindings, *bindings->m_BoundPose);
    RegisterDestroyCallbacks(*bindings);
    return bindings;
}

AvatarTransformBindings* CreateOptimizedAvatarBindings(Transform& root, const AvatarConstant& avatar,
                                                       memory::Allocator& allocator)
{
    dynamic_array<BindingTransform> list(kMemTempAlloc);
    CollectBindingTransforms(root, kEmptyPathState, list, avatar, false);

    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    dynamic_array<ExposedTransformBinding> kept(kMemTempAlloc);
    for (const BindingTransform& entry : list)
    {
        // Drops the root itself, whose parent is not the root, and everything deeper than its
        // direct children.
        if (entry.m_Transform->GetParent() != &root)
            continue;
        // Both indices start as the child's own node, so a child without a skinned mesh root bone
        // is driven by that node.
        ExposedTransformBinding record{entry.m_Transform, entry.m_SkeletonIndex, entry.m_SkeletonIndex};
        if (GameObject* gameObject = entry.m_Transform->GetGameObjectPtr(); gameObject != nullptr && skeleton != nullptr)
        {
            // A root bone found in the skeleton replaces the driving node but not the child's own
            // index. A child at node 4 whose root bone is node 7 becomes {4, 7}, and a child that
            // is no node becomes {-1, 7} and is still kept. A hash of 0, or one the skeleton
            // lacks, changes nothing.
            const uint32_t rootBone = GetSkinnedMeshRootBoneQuery().GetRootBoneNameHash(*gameObject);
            const int32_t node = rootBone != 0 ? SkeletonFindNode(*skeleton, rootBone) : -1;
            if (node != -1)
                record.m_DrivingNodeIndex = node;
        }
        if (record.m_DrivingNodeIndex != -1)
            kept.push_back(record);
    }

    AvatarTransformBindings* bindings = NewBlobRecord<AvatarTransformBindings>(allocator);
    // The node count stays 0 in this variant, so the pose copies below have nothing to walk.
    bindings->m_ExposedTransformCount = kept.size();
    bindings->m_ExposedTransforms = memory::NewZeroedArray<ExposedTransformBinding>(kept.size(), allocator);
    for (size_t i = 0; i < kept.size(); ++i)
        bindings->m_ExposedTransforms[i] = kept[i];
    RegisterDestroyCallbacks(*bindings);
    return bindings;
}

void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Callbacks go before the arrays, as the slots are needed to find the watched transforms.
    // Slots already nulled by the destroy callback are passed over.
    for (uint64_t i = 0; i < bindings->m_SkeletonNodeCount; ++i)
        UnwatchTransform(bindings->m_Transforms[i], *bindings);
    for (uint64_t i = 0; i < bindings->m_ExposedTransformCount; ++i)
        UnwatchTransform(bindings->m_ExposedTransforms[i].m_Transform, *bindings);
    if (bindings->m_Transforms != nullptr)
        allocator.Deallocate(bindings->m_Transforms);
    if (bindings->m_ExposedTransforms != nullptr)
        allocator.Deallocate(bindings->m_ExposedTransforms);
    DestroySkeletonPose(bindings->m_BoundPose, allocator);
    allocator.Deallocate(bindings);
}

void ReadTransformsIntoPose(const AvatarTransformBindings& bindings, SkeletonPose& pose)
{
    // The smaller count bounds the loop, so a pose with fewer nodes than the record is not read
    // past its end.
    const uint64_t count = bindings.m_SkeletonNodeCount < pose.m_X.size() ? bindings.m_SkeletonNodeCount
                                                                            : pose.m_X.size();
    for (uint64_t i = 0; i < count; ++i)
    {
        const Transform* transform = bindings.m_Transforms[i];
        if (transform == nullptr)
            continue;
        const Vector3f& position = transform->GetLocalPosition();
        const Quaternionf& rotation = transform->GetLocalRotation();
        xform& x = pose.m_X[uint32_t(i)];
        x.t = float4(position.x, position.y, position.z, 0.0f);
        x.q = float4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
}

void SetTransformsFromPose(const AvatarTransformBindings& bindings, const SkeletonPose& pose, uint32_t firstNode)
{
    const uint64_t count = bindings.m_SkeletonNodeCount < pose.m_X.size() ? bindings.m_SkeletonNodeCount
                                                                            : pose.m_X.size();
    // A firstNode of 1 leaves node 0 alone, and one at or past count writes nothing.
    for (uint64_t i = firstNode; i < count; ++i)
    {
        Transform* transform = bindings.m_Transforms[i];
        if (transform == nullptr)
            continue;
        const xform& x = pose.m_X[uint32_t(i)];
        StoreAnimatedLocalPosition(*transform, Vector3f(x.t.x, x.t.y, x.t.z));
        // A pose rotation need not have unit length, so it is normalised on the way out. The pose
        // itself is const and keeps its value.
        const float4 q(QuaternionNormalizeOrIdentity(x.q.Get()));
        StoreAnimatedLocalRotation(*transform, Quaternionf(q.x, q.y, q.z, q.w));
    }
}
} // namespace Nuvra
