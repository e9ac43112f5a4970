#pragma once
// A humanoid clip's body as a HumanPose: the 148 human curves after the
// seven motion curves (root, goals, muscles, fingers, translations), read
// through the clip constant's m_IndexArray from one float per clip curve.
// The same step makes the clip's reference pose from its stored values
// and, for a clip without them, from the start of its value deltas.
//
//   HumanPoseFromCurveValues(constant, sampled, curveCount, pose);
//   HumanPoseFromReferencePose(constant, pose);
//
// A human curve the clip does not animate reads 0 (1 for a rotation's w);
// so does a slot naming a value past the source, as stored data may. Only
// the fields the curves describe change; goal weights, hints, scales,
// look-at and the hands' other fields keep what the pose held, and the
// root's scale becomes 1.

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The value of clip curve `curve`, false when the source has none.
class HumanCurveSource
{
public:
    virtual bool Read(uint32_t curve, float& value) const = 0;

protected:
    ~HumanCurveSource() = default;
};

void HumanPoseFromCurveSource(const ClipMuscleConstant& constant, const HumanCurveSource& source, HumanPose& pose);
void HumanPoseFromCurveValues(const ClipMuscleConstant& constant, const float* values, uint32_t valueCount,
                              HumanPose& pose);
void HumanPoseFromDeltaStart(const ClipMuscleConstant& constant, const BlobArray<ValueDelta>& deltas,
                             HumanPose& pose);
void HumanPoseFromReferencePose(const ClipMuscleConstant& constant, HumanPose& pose);
} // namespace Nuvra::Motivo
