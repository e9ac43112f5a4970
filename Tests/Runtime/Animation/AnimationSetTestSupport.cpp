/*
 * Builds animation clips for tests out of plain recipes, and the generic bindings that go into
 * them. MakeAnimatorClip allocates the muscle constant, its curve clip and their arrays from the
 * clip's own allocator, links them and passes the result to SetMuscleClip; bindings and object
 * references go separately into the clip's binding constant. The binding helpers fill the fields a
 * test cares about and leave the others as GenericBinding sets them.
 */
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"

namespace Nuvra::Testing
{
using namespace Motivo;

AnimationClip* MakeAnimatorClip(const AnimatorClipRecipe& recipe)
{
    auto* clip = static_cast<AnimationClip*>(
        ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant* muscle = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* curves = NewBlobRecord<Clip>(allocator);
    curves->m_StreamedClip.curveCount = recipe.m_Streamed;
    curves->m_DenseClip.m_CurveCount = recipe.m_Dense;
    // An empty vector in the recipe asks for an array of zero entries, and the loop that fills it
    // then does nothing.
    AllocateBlobArray(curves->m_ConstantClip.data.m_Count, curves->m_ConstantClip.data.m_Data,
                      recipe.m_Constants.size(), &allocator);
    for (size_t i = 0; i < recipe.m_Constants.size(); ++i)
        curves->m_ConstantClip.data[i] = recipe.m_Constants[i];
    muscle->m_Clip.Set(curves);
    // Each pair fills one slot: {3, 7} puts clip curve 7 at index 3. The index is not checked
    // here, so the humanoid curve must be non-negative and inside the array.
    for (const auto& [human, curve] : recipe.m_HumanCurves)
        muscle->m_IndexArray[size_t(human)] = curve;
    AllocateBlobArray(muscle->m_ValueArrayDelta.m_Count, muscle->m_ValueArrayDelta.m_Data,
                      recipe.m_Deltas.size(), &allocator);
    for (size_t i = 0; i < recipe.m_Deltas.size(); ++i)
        muscle->m_ValueArrayDelta[i] = ValueDelta{recipe.m_Deltas[i].first, recipe.m_Deltas[i].second};
    AllocateBlobArray(muscle->m_ValueArrayReferencePose.m_Count, muscle->m_ValueArrayReferencePose.m_Data,
                      recipe.m_ReferencePose.size(), &allocator);
    for (size_t i = 0; i < recipe.m_ReferencePose.size(); ++i)
        muscle->m_ValueArrayReferencePose[i] = recipe.m_ReferencePose[i];
    clip->SetMuscleClip(muscle, 1024);
    AnimationClipBindingConstant& stored = clip->GetBindingConstant();
    for (const GenericBinding& binding : recipe.m_Bindings)
        stored.genericBindings.push_back(binding);
    for (int32_t reference : recipe.m_References)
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
