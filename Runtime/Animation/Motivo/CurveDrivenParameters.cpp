/*
 * Walks the controller's parameters by position and, where one names a curve, converts that
 * curve's evaluated float to the parameter's type and stores it in the matching typed array of the
 * controller's values. A parameter whose curve, mask entry or slot cannot be resolved keeps its
 * earlier value.
 */
#include "Runtime/Animation/Motivo/CurveDrivenParameters.h"

#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"

namespace Nuvra::Motivo
{
namespace
{
// Float curves drive a boolean when they stand clearly away from 0.
constexpr float kBoolCurveThreshold = 0.001f;
} // namespace

void CopyCurveDrivenParameters(const ValueArray& evaluatedValues, const ValueArrayMask* evaluatedMask,
                               const ValueArrayConstant& parameters, ValueArray& controllerValues,
                               const int32_t* parameterToCurve, uint32_t count)
{
    if (parameterToCurve == nullptr)
        return;
    for (uint32_t p = 0; p < count && p < parameters.m_ValueArray.size(); ++p)
    {
        const int32_t curve = parameterToCurve[p];
        if (curve < 0 || uint32_t(curve) >= evaluatedValues.m_FloatCount)
            continue;
        // A curve beyond the mask's own length counts as not written.
        if (evaluatedMask != nullptr &&
            (uint32_t(curve) >= evaluatedMask->m_FloatCount || !evaluatedMask->m_FloatValues[uint32_t(curve)]))
            continue;
        const float value = evaluatedValues.m_FloatValues[uint32_t(curve)];
        // p picks the parameter and its curve, while m_Index is the slot within the array of the
        // parameter's type.
        const ValueConstant& parameter = parameters.m_ValueArray[p];
        switch (parameter.m_Type)
        {
        case kFloatValueType:
            if (parameter.m_Index < controllerValues.m_FloatCount)
                controllerValues.m_FloatValues[parameter.m_Index] = value;
            break;
        case kIntValueType:
            // The cast drops the fraction towards zero: 2.9 gives 2, -2.9 gives -2.
            if (parameter.m_Index < controllerValues.m_IntCount)
                controllerValues.m_IntValues[parameter.m_Index] = int32_t(value);
            break;
        case kBoolValueType:
        case kTriggerValueType:
            // Either sign sets it: -0.5 gives true, 0.0005 gives false. False is stored as well,
            // so a curve back at 0 clears the value.
            if (parameter.m_Index < controllerValues.m_BoolCount)
                controllerValues.m_BoolValues[parameter.m_Index] =
                    value > kBoolCurveThreshold || value < -kBoolCurveThreshold;
            break;
        default:
            break;
        }
    }
}
} // namespace Nuvra::Motivo
