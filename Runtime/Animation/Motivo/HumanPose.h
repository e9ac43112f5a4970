#pragma once
// HumanPose: a humanoid pose as the clips, mixers and retargeting carry it:
// the body transform, the look-at values, four IK goals (left foot, right
// foot, left hand, right hand, each relative to the body), the two hand
// poses, the 52 muscle values (in the order of GetMuscleName) and the seven
// translation values (the bones of GetTDoFBone).
//
//   HumanPose* pose = CreateHumanPose(allocator);   // identity transforms, zero values
//   pose->m_DoFArray[kMuscleCount - 1] = 0.5f;
//   DestroyHumanPose(pose, allocator);
//
// A default pose has identity root, goal and grab transforms and every
// weight, hint and value 0.

#include "Runtime/Animation/Motivo/Float4Record.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/Xform.h"
#include "Runtime/Serialize/StaticArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
enum HumanGoalIndex : int32_t
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal,
    kGoalCount
};

struct alignas(16) HumanGoal
{
    static constexpr const char* kTypeName = "HumanGoal";
    static constexpr uint64_t kStoredSize = 76;

    xform m_X; // relative to the body
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    float4 m_HintT;
    float m_HintWeightT = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
        transfer.Transfer(m_HintT, "m_HintT");
        transfer.Transfer(m_HintWeightT, "m_HintWeightT");
    }
};

struct alignas(16) HandPose
{
    static constexpr const char* kTypeName = "HandPose";

    xform m_GrabX;
    StaticArray<float, kHandDoFCount> m_DoFArray = {}; // value n of finger f at f * 4 + n
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        transfer.Transfer(m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

struct alignas(16) HumanPose
{
    static constexpr const char* kTypeName = "HumanPose";

    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight; // clamp, body, head and eyes weights
    StaticArray<HumanGoal, kGoalCount> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    StaticArray<float, kMuscleCount> m_DoFArray = {};
    StaticArray<float4, kTDoFCount> m_TDoFArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        transfer.Transfer(m_GoalArray, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        transfer.Transfer(m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_TDoFArray, "m_TDoFArray");
    }
};

// A default pose from the allocator (alignment 16).
HumanPose* CreateHumanPose(memory::Allocator& allocator);
// Releases a pose of CreateHumanPose; null does nothing.
void DestroyHumanPose(HumanPose* pose, memory::Allocator& allocator);
} // namespace Nuvra::Motivo
