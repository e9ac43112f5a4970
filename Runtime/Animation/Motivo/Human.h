#pragma once
// Human: the humanoid description an avatar blob may carry. It maps the 24
// human bones (HumanTables.h) onto the nodes of a human skeleton, holds the
// hands, the attachment handles, the body colliders, the bone masses and
// the retargeting factors.
//
//   Human* human = NewBlobRecord<Human>(allocator);       // the defaults of HumanInit
//   human->m_Skeleton.Set(CreateSkeleton(nodeCount, 0, allocator));
//   human->m_HumanBoneIndex[kHips] = 0;                  // node 0 is the hips
//
// Index fields point into other tables: m_HumanBoneIndex and a hand's
// m_HandBoneIndex at human-skeleton nodes, m_ColliderIndex at
// m_ColliderArray; -1 means none. Stored data is checked against those
// tables when an avatar blob is read (AvatarConstant.h).

#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Animation/Motivo/Xform.h"
#include "Runtime/Serialize/StaticArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct Hand
{
    static constexpr const char* kTypeName = "Hand";

    Hand();

    StaticArray<int32_t, kHandBoneCount> m_HandBoneIndex; // per hand bone its human-skeleton node

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_HandBoneIndex, "m_HandBoneIndex");
    }
};

// An attachment point on a human bone.
struct alignas(16) Handle
{
    static constexpr const char* kTypeName = "Handle";
    static constexpr uint64_t kStoredSize = xform::kStoredSize + 4 + 4;

    xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu; // the human bone
    uint32_t m_ID = 0xFFFFFFFFu;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// A body collider. The type and motion codes are carried, not interpreted.
// There is no minimum limit for y and z.
struct alignas(16) Collider
{
    static constexpr const char* kTypeName = "Collider";
    static constexpr uint64_t kStoredSize = xform::kStoredSize + 4 * 4 + 4 * 4;

    xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

struct alignas(16) Human
{
    static constexpr const char* kTypeName = "Human";

    Human();

    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    BlobArray<Handle> m_Handles;
    BlobArray<Collider> m_ColliderArray;
    StaticArray<int32_t, kHumanBoneCount> m_HumanBoneIndex; // human-skeleton node per bone, -1 absent
    StaticArray<float, kHumanBoneCount> m_HumanBoneMass;    // share of the body mass per bone
    StaticArray<int32_t, kHumanBoneCount> m_ColliderIndex;  // entry of m_ColliderArray per bone, -1 none
    float m_Scale;
    float m_ArmTwist;
    float m_ForeArmTwist;
    float m_UpperLegTwist;
    float m_LegTwist;
    float m_ArmStretch;
    float m_LegStretch;
    float m_FeetSpacing;
    bool m_HasLeftHand;
    bool m_HasRightHand;
    bool m_HasTDoF; // the pose carries translation values

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The defaults of a human: identity root, no skeleton, pose or hands, no
// handles or colliders, every bone and collider index -1, the default
// masses normalised to a sum of 1, scale 1, twists 0.5, stretches 0.05,
// feet spacing 0 and the three flags clear.
void HumanInit(Human& human);
// Every hand bone -1.
void HandInit(Hand& hand);

template <class TransferFunction> void Human::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_LeftHand, "m_LeftHand");
        transfer.Transfer(m_RightHand, "m_RightHand");
        transfer.Transfer(m_Handles, "m_Handles");
        transfer.Transfer(m_ColliderArray, "m_ColliderArray");
        transfer.Transfer(m_HumanBoneIndex, "m_HumanBoneIndex");
        transfer.Transfer(m_HumanBoneMass, "m_HumanBoneMass");
        transfer.Transfer(m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Transfer(m_HasTDoF, "m_HasTDoF");
        transfer.Align();
    }
}
} // namespace Nuvra::Motivo
