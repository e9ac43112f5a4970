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
    xform m_X; // relative to the body
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    float4 m_HintT;
    float m_HintWeightT = 0.0f;
};

struct alignas(16) HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {}; // value n of finger f at f * 4 + n
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

struct alignas(16) HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight; // clamp, body, head and eyes weights
    HumanGoal m_GoalArray[kGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kMuscleCount] = {};
    float4 m_TDoFArray[kTDoFCount];
};

// A default pose from the allocator (alignment 16).
HumanPose* CreateHumanPose(memory::Allocator& allocator);
// Releases a pose of CreateHumanPose; null does nothing.
void DestroyHumanPose(HumanPose* pose, memory::Allocator& allocator);
} // namespace Nuvra::Motivo
