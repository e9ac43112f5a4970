#pragma once
// Turning a hand or foot to a goal rotation, then moving the end bone's
// twist into the bone above it so that the twist is carried by the
// forearm or shin rather than the wrist or ankle alone.
//
//   GoalRotationSolve(human, rotation, kLeftHandGoal, local, global, scratch);
//
// Goals: 0 left foot, 1 right foot, 2 left hand, 3 right hand. Only
// rotations of the local pose change; globalPose is read for the goal
// bone's parent and not refreshed.

#include "Runtime/Animation/Motivo/Human.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// rotation is the goal bone's global rotation to reach.
void GoalRotationSolve(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& localPose,
                       const SkeletonPose& globalPose, SkeletonPose& scratchPose);
// Human bones mid (the end's parent) and end; up to iterations passes,
// stopping once the end's twist is under toleranceDegrees. The end bone
// keeps its orientation relative to the mid bone's parent and the mid bone
// keeps the direction of its twist axis.
void EndTwistTransfer(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t midHumanBone,
                      int32_t endHumanBone, int32_t iterations, float toleranceDegrees);

// The goal's goal, top, mid and end human bones.
struct GoalBones
{
    int32_t m_Goal;
    int32_t m_Top;
    int32_t m_Mid;
    int32_t m_End;
};
const GoalBones& GoalBoneTable(int32_t goal);

// The fixed rotation of goal 0 .. 3 between a goal's frame and its end
// bone's axes; any other goal answers the identity.
float4 GoalAxisRotation(int32_t goal);
} // namespace Nuvra::Motivo
