#pragma once
// ClipMuscleConstant: the run-time form of a clip the animator plays: its
// curves (Clip), its humanoid summary (the pose delta, the start transforms
// of body and feet, average speeds), its time range, which curve animates
// each of the 155 humanoid curves, each value's start and stop, and the
// loop and root-motion settings. One read-only blob in the clip's chained
// allocator.

#include "Runtime/Animation/Motivo/Clip.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Serialize/StaticArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct ValueDelta
{
    static constexpr const char* kTypeName = "ValueDelta";

    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

struct alignas(16) ClipMuscleConstant
{
    static constexpr const char* kTypeName = "ClipMuscleConstant";
    static constexpr int kVersion = 2;
    // Stored constants of version 1 had no m_LoopTime of their own.
    static constexpr int kLastVersionWithoutLoopTime = 1;

    ClipMuscleConstant();

    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    // Per humanoid curve, the clip curve animating it; -1 for none.
    StaticArray<int32_t, kHumanCurveCount> m_IndexArray;
    BlobArray<ValueDelta> m_ValueArrayDelta;
    BlobArray<float> m_ValueArrayReferencePose;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// True when the clip animates any of the seven root-motion curves.
bool ClipHasMotionCurves(const ClipMuscleConstant& constant);

// True when the stored counts that size a player's buffers are backed by
// the data: one binding per curve, the dense samples of every frame and
// curve, and humanoid indexes naming curves the clip has. Otherwise logs
// one error and answers false; the owner then plays no muscle clip, as
// sizing memory by such counts could ask for gigabytes.
bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant);

template <class TransferFunction> void ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        transfer.Transfer(m_IndexArray, "m_IndexArray");
        transfer.Transfer(m_ValueArrayDelta, "m_ValueArrayDelta");
        transfer.Transfer(m_ValueArrayReferencePose, "m_ValueArrayReferencePose");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            if (transfer.IsStoredVersionAtMost(kLastVersionWithoutLoopTime))
                m_LoopTime = m_LoopBlend;
        }
    }
}
} // namespace Nuvra::Motivo
