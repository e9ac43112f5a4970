/*
 * Prepares the humanoid curve table of a clip constant and checks stored counts against the data
 * behind them. Index -1 means "not animated" throughout: the constructor fills it in, the motion
 * query looks for anything else, and validation accepts it as the lowest index.
 */
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra::Motivo
{
ClipMuscleConstant::ClipMuscleConstant()
{
    // Zero would be a valid index, binding every humanoid curve to clip curve 0.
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

bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant)
{
    const char* fault = nullptr;
    const Clip* clip = constant.m_Clip.Get();
    uint64_t curves = 0;
    if (clip == nullptr)
    {
        fault = "it has no curves record";
    }
    else
    {
        const DenseClip& dense = clip->m_DenseClip;
        // Widening the first term makes the whole sum 64-bit, so large stored counts cannot wrap
        // into a plausible total.
        curves = uint64_t(clip->m_StreamedClip.curveCount) + dense.m_CurveCount + clip->m_ConstantClip.data.m_Count;
        // A null binding counts as zero, so it passes only for a clip without curves.
        const uint64_t bindings = clip->m_Binding.IsNull() ? 0 : clip->m_Binding->m_ValueArray.m_Count;
        if (curves != bindings)
            fault = "its curve count differs from its bindings";
        else if (dense.m_FrameCount < 0 ||
                 uint64_t(dense.m_FrameCount) * dense.m_CurveCount != dense.m_SampleArray.m_Count)
            fault = "its dense samples do not fill its frames";
    }
    // Skipped once a fault is found, so the first one is reported. With 5 curves, -1 to 4 pass.
    for (size_t i = 0; fault == nullptr && i < constant.m_IndexArray.size(); ++i)
    {
        if (constant.m_IndexArray[i] < -1 || constant.m_IndexArray[i] >= int64_t(curves))
            fault = "a humanoid curve names a curve it does not have";
    }
    if (fault == nullptr)
        return true;
    ErrorString(FormatString("Muscle clip data is corrupt: %s", fault).c_str());
    return false;
}
} // namespace Nuvra::Motivo
