#pragma once
// The goal stages of the humanoid IK pass: the four limb goals of a human
// pose (left foot, right foot, left hand, right hand) reached first by
// position (stretch, two-bone solve, knee or elbow hint), then by rotation.
// Each stage runs only for a weight above 0; weights are clamped to 0 .. 1.
//
//   HumanSolveGoals(human, pose, localPose, globalPose, scratchPose);
//   float4 knee = HumanGoalHint(human, globalPose, 0);
//
// globalPose is expected current with localPose; goals whose limb bones
// the skeleton lacks are passed over.

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/HumanPose.h"

namespace Nuvra::Motivo
{
void HumanSolveGoals(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                     SkeletonPose& scratchPose);

// Where goal's knee or elbow points in globalPose: the elbow itself for a
// hand, for a foot a quarter of the human's scale behind the knee along
// the foot's second axis. The origin when the limb's bones are missing.
float4 HumanGoalHint(const Human& human, const SkeletonPose& globalPose, int32_t goal);
} // namespace Nuvra::Motivo
