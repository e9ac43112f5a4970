#pragma once
// Finishing a mixer's weighted sum of human poses, and the layer mixer's
// masked blends: a layer over what the layers below produced, overriding
// or adding, restricted to the parts its HumanPoseMask selects (bit 0 the
// root, 1-52 the muscles, 53-56 the goals, 57 and 58 the fingers, 59-65 the
// translations). Goal weights, hints, look-at and the hands' other fields
// are never touched.
//
//   HumanPoseReset(out);
//   HumanPoseLayerOverride(out, base, mask, 1.0f);
//   HumanPoseLayerAdditive(out, wave, armMask, 0.5f);

#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Animation/Motivo/HumanPoseMask.h"

namespace Nuvra::Motivo
{
// The weight the inputs did not bring is filled with the identity
// rotation; positions and values stay as summed.
void HumanPoseBlendComplete(HumanPose& pose, float weightSum);
// The parts whose bit is clear reset to identity and zero.
void HumanPoseMaskClear(HumanPose& pose, const HumanPoseMask& mask);
// out moved towards layer by weight (a weight of 1 or more copies it);
// nothing happens unless weight > 0.
void HumanPoseLayerOverride(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask, float weight);
// layer added onto out by weight; nothing happens unless weight > 0.
void HumanPoseLayerAdditive(HumanPose& out, const HumanPose& layer, const HumanPoseMask& mask, float weight);
} // namespace Nuvra::Motivo
