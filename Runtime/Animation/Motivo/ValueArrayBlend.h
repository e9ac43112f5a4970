#pragma once
// The blending kernels of value arrays: weighted accumulation of mixer
// inputs and its completion, one layer over what lies below, subtraction
// of a reference and the loop adjustment. Every array passed to one call is
// made from one ValueArrayConstant; only values whose mask flag is set are
// touched, bools never. No kernel allocates.
//
//   ClearValueArrayMask(outputMask);
//   for (each input)
//       ValueArrayBlendAccumulate(output, weights, outputMask, input, inputMask, weight);
//   ValueArrayBlendComplete(output, outputMask, weights, defaults);
//
// Quaternions whose blend leaves no length (only zero weights and no
// defaults) come out as the identity rotation, never NaN.

#include "Runtime/Animation/Motivo/ValueArray.h"

namespace Nuvra::Motivo
{
// Adds w x input to output where the input's flag is set, marking the
// output's flag; the first touch of a value resets it. Integers take the
// input of the largest weight (the earlier on a tie).
void ValueArrayBlendAccumulate(ValueArray& output, ValueArrayWeight& weights, ValueArrayMask& outputMask,
                               const ValueArray& input, const ValueArrayMask& inputMask, float w);
// Fills values of total weight below 1 up with the defaults (when given)
// and normalises the quaternions.
void ValueArrayBlendComplete(ValueArray& output, const ValueArrayMask& outputMask, const ValueArrayWeight& weights,
                             const ValueArray* defaults);
// One layer of weight w over output (or over the defaults where
// pendingDefault is still set), override or additive; clears pendingDefault
// for every value written.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& pendingDefault, float w);
// values - reference (quaternions: conj(reference) x value).
void ValueArraySub(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// Moves values by w x (start - stop) (quaternions: by the weighted rotation
// from stop to start).
void ValueArrayLoop(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask,
                    float w);
} // namespace Nuvra::Motivo
