#pragma once
// AvatarConstant: the blob that describes a character rig. It holds the
// rig's transform hierarchy (the avatar skeleton) with its stored and
// default poses and the IDs of the node names, an optional humanoid
// description (Human.h) whose skeleton maps onto the avatar skeleton
// through index tables, and the root-motion description of generic rigs.
//
//   AvatarConstant* constant = CreateAvatarConstant(skeleton, pose, defaultPose, human,
//                                                   nullptr, -1, xform(), allocator);
//   constant->m_HumanSkeletonIndexArray[humanNode];    // its avatar node, -1 when none
//   DestroyAvatarConstant(constant, allocator);         // the three index tables and the record
//
// Stored as "AvatarConstant" version 3. Reading data of version 1 builds the
// root-motion description, version 2 the reverse index table. Every index a
// read brings in is checked against the table it points into: an entry
// outside -1 .. count - 1 is stored as -1 (reported once per read), so no
// later step reads past a skeleton or the collider array.

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Animation/Motivo/Xform.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct alignas(16) AvatarConstant
{
    static constexpr const char* kTypeName = "AvatarConstant";
    static constexpr int kVersion = 3;
    // The last stored versions without the root-motion skeleton and without
    // the reverse index table.
    static constexpr int kLastVersionWithoutRootMotionSkeleton = 1;
    static constexpr int kLastVersionWithoutReverseIndex = 2;

    OffsetPtr<Skeleton> m_AvatarSkeleton; // node 0 is the rig's root
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    BlobArray<uint32_t> m_SkeletonNameIDArray; // per avatar node, the ID of its name
    OffsetPtr<Human> m_Human;
    BlobArray<int32_t> m_HumanSkeletonIndexArray;        // per human node, its avatar node
    BlobArray<int32_t> m_HumanSkeletonReverseIndexArray; // per avatar node, its human node
    int32_t m_RootMotionBoneIndex = -1;                  // avatar node carrying root motion
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    BlobArray<int32_t> m_RootMotionSkeletonIndexArray; // per root-motion node, its avatar node

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The avatar skeleton's node count; 0 without a skeleton.
uint32_t AvatarSkeletonNodeCount(const AvatarConstant& constant);
// The human skeleton's node count; 0 without a human or its skeleton.
uint32_t HumanSkeletonNodeCount(const AvatarConstant& constant);
// Humanoid: a human whose skeleton has at least one node.
inline bool IsHumanoid(const AvatarConstant& constant)
{
    return HumanSkeletonNodeCount(constant) != 0;
}

// A new record (alignment 16) with every given part set (null stays null).
// With a human: the human skeleton index table and the reverse table are
// built against the avatar skeleton. Otherwise, with a root-motion bone,
// the root-motion skeleton index table is.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const xform& rootMotionBoneX,
                                     memory::Allocator& allocator);
// Releases the index tables that are set and the record; the skeletons,
// poses and human belong to their creator. Null does nothing.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

// After a read: clears the stored indices outside their tables (reporting
// once), then, with an allocator, builds what data of an older stored
// version lacks. A stream read passes the current version.
void CompleteStoredAvatarConstant(AvatarConstant& constant, int storedVersion, memory::Allocator* allocator);

// Replaces the human skeleton index table by one of one entry per human
// node built against the avatar skeleton. Nothing without a human.
void RebuildHumanSkeletonIndexArray(AvatarConstant& constant, memory::Allocator& allocator);
template <class TransferFunction> void AvatarConstant::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        transfer.Transfer(m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
        transfer.Transfer(m_Human, "m_Human");
        transfer.Transfer(m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
        transfer.Transfer(m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        transfer.Transfer(m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
        {
            int storedVersion = kVersion;
            if constexpr (TransferFunction::kIsGuidedReader)
            {
                if (transfer.IsStoredVersionAtMost(kLastVersionWithoutRootMotionSkeleton))
                    storedVersion = kLastVersionWithoutRootMotionSkeleton;
                else if (transfer.IsStoredVersionAtMost(kLastVersionWithoutReverseIndex))
                    storedVersion = kLastVersionWithoutReverseIndex;
            }
            CompleteStoredAvatarConstant(*this, storedVersion, transfer.GetBlobAllocator());
        }
    }
}
} // namespace Nuvra::Motivo
