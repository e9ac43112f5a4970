/*
 * Builds an animation clip in memory, with curve values computed from sines instead of loaded from
 * an asset. The samples go into a dense clip, that into a muscle constant, and the constant into
 * the clip object; the records come from the clip's own allocator. The bindings are added last,
 * and their order must follow the order of the curves within each transform.
 */
#include "bench/animation/DenseTransformClip.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"

#include <cmath>

namespace Nuvra
{
namespace
{
using namespace Motivo;

constexpr uint32_t kTransforms = kDenseClipTransforms;
constexpr uint32_t kDenseCurvesPerTransform = 10; // position 3, rotation 4, scale 3
constexpr uint32_t kFrames = 31;
constexpr float kSampleRate = 30.0f;
} // namespace

AnimationClip* MakeDenseTransformClip(float phase)
{
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant* muscle = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* curves = NewBlobRecord<Clip>(allocator);
    const uint32_t curveCount = kTransforms * kDenseCurvesPerTransform;
    DenseClip& dense = curves->m_DenseClip;
    dense.m_FrameCount = int32_t(kFrames);
    dense.m_CurveCount = curveCount;
    dense.m_SampleRate = kSampleRate;
    AllocateBlobArray(dense.m_SampleArray.m_Count, dense.m_SampleArray.m_Data, size_t(kFrames) * curveCount,
                      &allocator);
    for (uint32_t f = 0; f < kFrames; ++f)
    {
        for (uint32_t t = 0; t < kTransforms; ++t)
        {
            // A frame is one row of 1000 values, ten per transform: frame 2, transform 3 starts at
            // 2 * 1000 + 30 = 2030.
            float* v = &dense.m_SampleArray[f * curveCount + t * kDenseCurvesPerTransform];
            const float s = std::sin(0.2f * float(f) + phase + float(t));
            const float half = 0.5f * s;
            // The rotation is about y, (0, sin(half), 0, cos(half)), which has unit length for any
            // angle.
            const float values[kDenseCurvesPerTransform] = {s, 0.5f * s, float(t), 0.0f, std::sin(half), 0.0f,
                                                       std::cos(half), 1.0f + 0.1f * s, 1.0f, 1.0f};
            for (uint32_t c = 0; c < kDenseCurvesPerTransform; ++c)
                v[c] = values[c];
        }
    }
    muscle->m_Clip.Set(curves);
    // 31 frames span 30 intervals, so the clip stops at 30 / 30 = 1 s.
    muscle->m_StopTime = float(kFrames - 1) / kSampleRate;
    muscle->m_LoopTime = true;
    clip->SetMuscleClip(muscle, 1024);
    AnimationClipBindingConstant& stored = clip->GetBindingConstant();
    for (uint32_t t = 0; t < kTransforms; ++t)
    {
        // Position, rotation, scale matches the 3, 4 and 3 values written above; another order
        // would attach curves to the wrong attribute.
        for (uint32_t attribute : {GenericBinding::kPosition, GenericBinding::kRotation, GenericBinding::kScale})
        {
            GenericBinding binding;
            // Paths depend on the transform's index and not on phase, so clips of different phase
            // drive the same paths.
            binding.path = 0x1000u + t;
            binding.attribute = attribute;
            binding.classID = ClassIDs::Transform;
            stored.genericBindings.push_back(binding);
        }
    }
    return clip;
}
} // namespace Nuvra
