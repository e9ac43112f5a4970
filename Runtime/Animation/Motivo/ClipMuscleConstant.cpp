#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"

namespace Nuvra::Motivo
{
ClipMuscleConstant::ClipMuscleConstant()
{
    for (int32_t& index : m_IndexArray)
        index = -1;
}

bool ClipHasMotionCurves(const ClipMuscleConstant& constant)
{
    for (int32_t curve = kMotionCurveStart; curve < kMotionCurveStart + kCurvesPerTransform; ++curve)
    {
        if (constant.m_IndexArray[size_t(curve)] != -1)
            return true;
    }
    return false;
}
} // namespace Nuvra::Motivo
