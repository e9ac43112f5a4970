#pragma once
// Turning one sampled clip into the values of its animation set: each value
// the clip animates is read from its curves (Euler rotations converted to
// quaternions), each other value takes its default. And the start, stop
// and reference-pose values of a clip, taken from its muscle constant, for
// loop correction and additive reference poses.
//
//   SampleClip(clip, time, clipMemory, *output);
//   ValueArrayFromClip(defaults, *output, set.m_Clips[i], set.m_ReferenceStride, values, mask, false);
//
// Neither allocates. Curve indices are trusted only as far as the clip's
// own curves reach: an index whose value would run past them leaves the
// value as it is for no curve.

#include "Runtime/Animation/Motivo/AnimationSet.h"

namespace Nuvra::Motivo
{
// values (and mask) are of the set's value constant; defaults too.
// unboundMark goes to the mask of every value the clip does not animate.
void ValueArrayFromClip(const ValueArray& defaults, const ClipOutput& clipOutput,
                        const AnimationSetClip& clipRecord, int32_t referenceStride, ValueArray& values,
                        ValueArrayMask& mask, bool unboundMark);

// ValueArrayFromClip into a scratch array followed by
// ValueArrayBlendAccumulate of it into output with weight w, in one pass
// and without the scratch: the same values, sums and flags.
void ValueArrayAccumulateFromClip(const ValueArray& defaults, const ClipOutput& clipOutput,
                                  const AnimationSetClip& clipRecord, int32_t referenceStride, ValueArray& output,
                                  ValueArrayWeight& weights, ValueArrayMask& outputMask, bool unboundMark, float w);

// Only values whose mask flag is set and that the clip animates are
// written; the reference pose falls back on the start values.
void GetClipStartStopValues(const ClipMuscleConstant& muscleConstant, const AnimationSetClip& clipRecord,
                            const ValueArrayMask& mask, ValueArray& start, ValueArray& stop,
                            ValueArray& reference);
} // namespace Nuvra::Motivo
