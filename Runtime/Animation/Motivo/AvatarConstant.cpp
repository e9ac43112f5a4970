/*
 * Builds, completes and frees the record that ties an avatar skeleton to its poses, an optional
 * human and the index arrays translating nodes between skeletons. New constants get their arrays
 * on creation; stored ones go through a completion step that first resets out-of-range indices,
 * then adds what older versions lack. Both paths share the reverse-array builder, which depends on
 * the forward human array and rebuilds it when it is too short. Index arrays come from the
 * caller's allocator, so destruction needs that same allocator.
 */
#include "Runtime/Animation/Motivo/AvatarConstant.h"

#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
const char* const kCorruptedIndexMessage =
    "Avatar data is corrupted: an index outside its skeleton or collider table was reset to -1";

// A missing skeleton is replaced by one shared default-constructed instance, so callers can read
// node counts and pass a reference on without a null test.
const Skeleton& SkeletonOrEmpty(const OffsetPtr<Skeleton>& skeleton)
{
    static const Skeleton s_Empty;
    return skeleton.IsNull() ? s_Empty : *skeleton;
}

// A zeroed run of count int32 entries (alignment 4) linked into array;
// count 0 leaves it empty.
int32_t* NewIndexArray(BlobArray<int32_t>& array, uint32_t count, memory::Allocator& allocator)
{
    array.m_Count = 0;
    array.m_Data.Set(nullptr);
    if (count == 0)
        return nullptr;
    // Widening before the multiplication keeps the byte count exact even where size_t has 32 bits:
    // 1073741824 entries need 4294967296 bytes, which would wrap to 0 there.
    auto* entries =
        static_cast<int32_t*>(allocator.Allocate(static_cast<uint64_t>(count) * sizeof(int32_t), 4));
    std::memset(entries, 0, static_cast<size_t>(count) * sizeof(int32_t));
    array.m_Count = count;
    array.m_Data.Set(entries);
    return entries;
}

// Requires a non-null human, which both callers check beforehand. The result has one entry per
// avatar node, whereas the forward array it is built from has one per human node; with no avatar
// nodes, no reverse array is made.
void BuildReverseIndexArray(AvatarConstant& constant, memory::Allocator& allocator)
{
    const Skeleton& human = SkeletonOrEmpty(constant.m_Human->m_Skeleton);
    const Skeleton& avatar = SkeletonOrEmpty(constant.m_AvatarSkeleton);
    // The builder reads one index per human node.
    if (constant.m_HumanSkeletonIndexArray.size() < human.m_NodeCount)
        RebuildHumanSkeletonIndexArray(constant, allocator);
    if (int32_t* reverse =
            NewIndexArray(constant.m_HumanSkeletonReverseIndexArray, avatar.m_NodeCount, allocator))
        SkeletonBuildReverseIndexArray(reverse, constant.m_HumanSkeletonIndexArray.data(), human, avatar);
}

// Entries outside -1 .. count - 1 become -1; answers whether any did.
bool ClearIndicesOutside(int32_t* entries, size_t entryCount, uint32_t count)
{
    bool cleared = false;
    for (size_t i = 0; i < entryCount; ++i)
    {
        // The comparison is done in 64 bits because a mixed 32-bit one would convert -1 to
        // 4294967295 and report a valid "none" entry as corrupted. With a count of 3, entry 2
        // stays, while 3 and -2 become -1; with a count of 0, only -1 is accepted.
        if (entries[i] < -1 || static_cast<int64_t>(entries[i]) >= static_cast<int64_t>(count))
        {
            entries[i] = -1;
            cleared = true;
        }
    }
    return cleared;
}

// Every stored index is used later to index a skeleton, a pose or the
// collider array without further checks; an entry that could reach past
// one is dropped here, once, instead.
void ClearStoredIndicesOutsideTheirTables(AvatarConstant& constant)
{
    const uint32_t avatarNodes = AvatarSkeletonNodeCount(constant);
    const uint32_t humanNodes = HumanSkeletonNodeCount(constant);
    bool cleared = false;
    // Each array is checked against the table its values point into, not the one it is indexed by:
    // the forward array holds avatar nodes, the reverse array human nodes. Using |= rather than ||
    // matters, since || would skip the remaining checks after the first hit.
    cleared |= ClearIndicesOutside(constant.m_HumanSkeletonIndexArray.data(),
                                   constant.m_HumanSkeletonIndexArray.size(), avatarNodes);
    cleared |= ClearIndicesOutside(constant.m_HumanSkeletonReverseIndexArray.data(),
                                   constant.m_HumanSkeletonReverseIndexArray.size(), humanNodes);
    cleared |= ClearIndicesOutside(constant.m_RootMotionSkeletonIndexArray.data(),
                                   constant.m_RootMotionSkeletonIndexArray.size(), avatarNodes);
    cleared |= ClearIndicesOutside(&constant.m_RootMotionBoneIndex, 1, avatarNodes);
    if (Human* human = constant.m_Human.Get())
    {
        cleared |= ClearIndicesOutside(human->m_HumanBoneIndex.data(), kHumanBoneCount, humanNodes);
        cleared |= ClearIndicesOutside(human->m_ColliderIndex.data(), kHumanBoneCount,
                                       static_cast<uint32_t>(human->m_ColliderArray.size()));
        for (Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
        {
            if (hand != nullptr)
                cleared |= ClearIndicesOutside(hand->m_HandBoneIndex.data(), kHandBoneCount, humanNodes);
        }
    }
    // A node's axes index reaches the axes array in every muscle conversion.
    for (OffsetPtr<Skeleton>* skeleton : {&constant.m_AvatarSkeleton, &constant.m_RootMotionSkeleton})
    {
        if (!skeleton->IsNull())
            cleared |= SkeletonClearInvalidAxes(**skeleton);
    }
    if (Human* human = constant.m_Human.Get(); human != nullptr && !human->m_Skeleton.IsNull())
        cleared |= SkeletonClearInvalidAxes(*human->m_Skeleton);
    // One message covers the whole constant, however many entries were reset.
    if (cleared)
        ErrorString(kCorruptedIndexMessage);
}

// Data of version 1 carries a root-motion bone but no root-motion
// skeleton: the whole avatar skeleton becomes that skeleton, mapped onto
// itself.
void BuildRootMotionFromAvatarSkeleton(AvatarConstant& constant, memory::Allocator& allocator)
{
    const Skeleton& avatar = SkeletonOrEmpty(constant.m_AvatarSkeleton);
    Skeleton* skeleton =
        CreateSkeleton(avatar.m_NodeCount, static_cast<uint32_t>(avatar.m_AxesArray.size()), allocator);
    CopySkeleton(avatar, *skeleton);
    constant.m_RootMotionSkeleton.Set(skeleton);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    // Without an avatar pose, the new pose keeps the contents CreateSkeletonPose gave it.
    if (const SkeletonPose* avatarPose = constant.m_AvatarSkeletonPose.Get())
        SkeletonPoseCopy(*avatarPose, *pose);
    constant.m_RootMotionSkeletonPose.Set(pose);
    // Both skeletons have the same nodes in the same order, so 3 nodes map to 0, 1, 2. With no
    // nodes the array is null, but the loop then never runs.
    int32_t* identity = NewIndexArray(constant.m_RootMotionSkeletonIndexArray, avatar.m_NodeCount, allocator);
    for (uint32_t i = 0; i < avatar.m_NodeCount; ++i)
        identity[i] = static_cast<int32_t>(i);
}

} // namespace

void CompleteStoredAvatarConstant(AvatarConstant& constant, int storedVersion, memory::Allocator* allocator)
{
    // Must run first, because the steps below rely on its results: a root-motion bone index reset
    // to -1 no longer triggers building a skeleton, and the reverse array is built from forward
    // entries already in range. It needs no memory, so it also runs when the allocator is null and
    // the later steps are skipped.
    ClearStoredIndicesOutsideTheirTables(constant);
    if (allocator == nullptr)
        return;
    if (storedVersion <= AvatarConstant::kLastVersionWithoutRootMotionSkeleton &&
        constant.m_RootMotionBoneIndex != -1)
        BuildRootMotionFromAvatarSkeleton(constant, *allocator);
    if (storedVersion <= AvatarConstant::kLastVersionWithoutReverseIndex && IsHumanoid(constant))
        BuildReverseIndexArray(constant, *allocator);
}

uint32_t AvatarSkeletonNodeCount(const AvatarConstant& constant)
{
    return SkeletonOrEmpty(constant.m_AvatarSkeleton).m_NodeCount;
}

uint32_t HumanSkeletonNodeCount(const AvatarConstant& constant)
{
    const Human* human = constant.m_Human.Get();
    return human != nullptr ? SkeletonOrEmpty(human->m_Skeleton).m_NodeCount : 0;
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(AvatarConstant)

AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const xform& rootMotionBoneX,
                                     memory::Allocator& allocator)
{
    // The skeletons, poses and human are linked, not copied, so they have to outlive the constant.
    AvatarConstant* constant = NewBlobRecord<AvatarConstant>(allocator);
    constant->m_AvatarSkeleton.Set(avatarSkeleton);
    constant->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    const Skeleton& avatar = SkeletonOrEmpty(constant->m_AvatarSkeleton);
    // A human takes precedence: its forward and reverse arrays are built, and the root-motion map
    // is not, even if a root-motion bone is given. Without a human, that map is built only when
    // the bone index is not -1.
    if (human != nullptr)
    {
        BuildReverseIndexArray(*constant, allocator);
    }
    else if (rootMotionBoneIndex != -1)
    {
        const Skeleton& rootMotion = SkeletonOrEmpty(constant->m_RootMotionSkeleton);
        if (int32_t* index =
                NewIndexArray(constant->m_RootMotionSkeletonIndexArray, rootMotion.m_NodeCount, allocator))
            SkeletonBuildIndexArray(index, rootMotion, avatar);
    }
    return constant;
}

// Frees the three index arrays before the record that holds their pointers. The linked skeletons,
// poses and human are not released here.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.data());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.data());
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.data());
    allocator.Deallocate(constant);
}

// Replaces the forward array with one avatar node index per human node. Does nothing without a
// human; a human skeleton with no nodes leaves the array empty.
void RebuildHumanSkeletonIndexArray(AvatarConstant& constant, memory::Allocator& allocator)
{
    if (constant.m_Human.IsNull())
        return;
    const Skeleton& human = SkeletonOrEmpty(constant.m_Human->m_Skeleton);
    if (int32_t* index = NewIndexArray(constant.m_HumanSkeletonIndexArray, human.m_NodeCount, allocator))
        SkeletonBuildIndexArray(index, human, SkeletonOrEmpty(constant.m_AvatarSkeleton));
}
} // namespace Nuvra::Motivo
