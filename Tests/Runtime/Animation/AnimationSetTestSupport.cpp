#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"

namespace Nuvra::Testing
{
using namespace Motivo;

AnimationClip* MakeAnimatorClip(const AnimatorClipSpec& spec)
{
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant* muscle = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* curves = NewBlobRecord<Clip>(allocator);
    curves->m_StreamedClip.curveCount = spec.m_Streamed;
    curves->m_DenseClip.m_CurveCount = spec.m_Dense;
    AllocateBlobArray(curves->m_ConstantClip.data.m_Count, curves->m_ConstantClip.data.m_Data,
                      spec.m_Constants.size(), &allocator);
    for (size_t i = 0; i < spec.m_Constants.size(); ++i)
        curves->m_ConstantClip.data[i] = spec.m_Constants[i];
    muscle->m_Clip.Set(curves);
    for (const auto& [human, curve] : spec.m_HumanCurves)
        muscle->m_IndexArray[size_t(human)] = curve;
    AllocateBlobArray(muscle->m_ValueArrayDelta.m_Count, muscle->m_ValueArrayDelta.m_Data,
                      spec.m_Deltas.size(), &allocator);
    for (size_t i = 0; i < spec.m_Deltas.size(); ++i)
        muscle->m_ValueArrayDelta[i] = ValueDelta{spec.m_Deltas[i].first, spec.m_Deltas[i].second};
    AllocateBlobArray(muscle->m_ValueArrayReferencePose.m_Count, muscle->m_ValueArrayReferencePose.m_Data,
                      spec.m_ReferencePose.size(), &allocator);
    for (size_t i = 0; i < spec.m_ReferencePose.size(); ++i)
        muscle->m_ValueArrayReferencePose[i] = spec.m_ReferencePose[i];
    clip->SetMuscleClip(muscle, 1024);
    AnimationClipBindingConstant& stored = clip->GetBindingConstant();
    for (const GenericBinding& binding : spec.m_Bindings)
        stored.genericBindings.push_back(binding);
    for (int32_t reference : spec.m_References)
        stored.pptrCurveMapping.push_back(PPtr<Object>::FromInstanceID(reference));
    return clip;
}

GenericBinding TransformBinding(uint32_t path, uint32_t attribute, uint8_t customType)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    binding.classID = ClassIDs::Transform;
    binding.customType = customType;
    return binding;
}

GenericBinding FloatBinding(uint16_t classID, uint32_t attribute)
{
    GenericBinding binding;
    binding.attribute = attribute;
    binding.classID = classID;
    return binding;
}

GenericBinding ReferenceBinding(uint16_t classID, uint32_t attribute)
{
    GenericBinding binding = FloatBinding(classID, attribute);
    binding.isPPtrCurve = 1;
    return binding;
}
} // namespace Nuvra::Testing
