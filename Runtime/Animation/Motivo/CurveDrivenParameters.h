#pragma once
// Controller parameters that clip curves drive: after a tree evaluated,
// the values its curves wrote are copied into the controller's parameters,
// so conditions and blend trees of the next frame see them.

#include <cstdint>

namespace Nuvra::Motivo
{
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;

// parameterToCurve holds, per controller parameter (count of them), the
// float value the curves write for it, -1 for none. Only values the mask
// marks as written are copied (every value without a mask). An int takes
// the value truncated, a bool or trigger is set when it is away from 0.
void CopyCurveDrivenParameters(const ValueArray& evaluatedValues, const ValueArrayMask* evaluatedMask,
                               const ValueArrayConstant& parameters, ValueArray& controllerValues,
                               const int32_t* parameterToCurve, uint32_t count);
} // namespace Nuvra::Motivo
