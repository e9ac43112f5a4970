#pragma once
// A sample muscle clip blob: two streamed curves (keys at 0 and 0.5, then
// the end frame), one dense curve of three frames at 4 per second from 0.25,
// and two constants; root motion on MotionT.x (curve 0) and MotionQ.w
// (curve 4), the rest of the humanoid curves unanimated. And a compressed
// rotation curve of three keys with differing slopes on its middle key.
//
//   ChainedAllocator allocator;
//   ClipMuscleConstant* clip = MakeSampleMuscleClip(allocator);

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"

namespace Nuvra::Testing
{
// A clip blob and a compressed curve stored one after the other.
struct ClipAndCurve
{
    static constexpr const char* kTypeName = "ClipAndCurve";

    OffsetPtr<Motivo::ClipMuscleConstant> m_Clip;
    CompressedAnimationCurve m_Curve;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_Curve, "m_Curve");
    }
};

Motivo::ClipMuscleConstant* MakeSampleMuscleClip(Motivo::memory::Allocator& allocator);
CompressedAnimationCurve MakeSampleCompressedCurve();
} // namespace Nuvra::Testing
