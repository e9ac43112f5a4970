/*
 * Connects float animation curves to blend-shape weights in two steps. Building a binding reduces
 * the attribute to the CRC-32 of its channel name, and binding to a renderer looks that hash up in
 * the mesh and keeps the channel index. Later reads and writes go straight to the weight at that
 * index, without another search. Two further conversions translate between stored property paths
 * and curve attributes, and one shared instance is handed to the animation registry between the
 * register and unregister calls.
 */
#include "Runtime/Meshes/Skinning/BlendShapeAnimationBinding.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Skinning/BlendShapeApply.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GenericBinding.h"

#include <cctype>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr const char kAttributePrefix[] = "blendShape.";
constexpr size_t kAttributePrefixLength = sizeof(kAttributePrefix) - 1;
constexpr const char kPathPrefix[] = "m_BlendShapeWeights.Array.data[";
constexpr size_t kPathPrefixLength = sizeof(kPathPrefix) - 1;

BlendshapePropertyBinding* s_Binding = nullptr;

// The pointer slot carries the channel index itself, not an address, so it must never be
// dereferenced. Channel 0 is stored as a null pointer, which is therefore a valid binding.
uint32_t BoundIndex(const BoundProperty& bound)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bound.m_TargetPtr));
}
} // namespace

float BlendshapePropertyBinding::GetFloatValue(const BoundProperty& bound) const
{
    // The unchecked cast relies on a successful BindToTarget for this object. That method fills
    // only m_TargetPtr, so m_TargetObject has to come from the caller.
    return static_cast<SkinnedMeshRenderer*>(bound.m_TargetObject)->GetBlendShapeWeight(BoundIndex(bound));
}

void BlendshapePropertyBinding::SetFloatValue(const BoundProperty& bound, float value) const
{
    static_cast<SkinnedMeshRenderer*>(bound.m_TargetObject)->SetBlendShapeWeight(BoundIndex(bound), value);
}

bool BlendshapePropertyBinding::BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve,
                                                          GenericBinding& binding) const
{
    if (isReferenceCurve || std::strncmp(attribute, kAttributePrefix, kAttributePrefixLength) != 0)
        return false;
    const char* name = attribute + kAttributePrefixLength;
    binding.attribute = Crc32(name, std::strlen(name));
    return true;
}

int32_t BlendshapePropertyBinding::BindToTarget(Object& target, const GenericBinding& binding,
                                                BoundProperty& bound) const
{
    auto* renderer = dynamic_cast<SkinnedMeshRenderer*>(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return kUnboundValueTypeID;
    // With equal hashes the lowest channel wins. The index is fixed here, so a mesh with another
    // channel order needs a new bind.
    const int32_t index = FindBlendShapeChannelByNameHash(mesh->GetBlendShapeData(), binding.attribute);
    if (index < 0)
        return kUnboundValueTypeID;
    bound.m_TargetPtr = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
    return kFloatValueTypeID;
}

std::string BlendshapePropertyBinding::PropertyPathToAttribute(Object& target, const char* path) const
{
    if (std::strncmp(path, kPathPrefix, kPathPrefixLength) != 0)
        return std::string();
    // 64 bits leave room for the step that crosses the loop's limit: 4294967295 followed by a 9
    // becomes 42949672959, and the loop then stops.
    uint64_t index = 0;
    const char* digit = path + kPathPrefixLength;
    if (!std::isdigit(static_cast<unsigned char>(*digit)))
        return std::string();
    // Digits past what any mesh holds are simply out of range, never wrapped.
    for (; std::isdigit(static_cast<unsigned char>(*digit)) && index <= 0xFFFFFFFFull; ++digit)
        index = index * 10 + uint64_t(*digit - '0');
    // The class test must precede the static_cast below, which checks nothing itself.
    if (!IsDerivedFrom(target.GetClassID(), ClassIDs::SkinnedMeshRenderer))
        return std::string();
    Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr || index >= mesh->GetBlendShapeData().channels.size())
        return std::string();
    return std::string(kAttributePrefix) + GetBlendShapeChannelName(mesh->GetBlendShapeData(), int32_t(index));
}

std::string BlendshapePropertyBinding::AttributeToPropertyPath(const BoundProperty& bound) const
{
    return std::string(kPathPrefix) + std::to_string(BoundIndex(bound)) + "]";
}

void RegisterBlendShapeAnimationBinding()
{
    // A repeated call keeps the registered instance.
    if (s_Binding != nullptr)
        return;
    s_Binding = NUVRA_NEW(BlendshapePropertyBinding, kMemAnimation)();
    GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::SkinnedMeshRenderer,
                                                        BlendshapePropertyBinding::kCustomType, s_Binding);
}

void UnregisterBlendShapeAnimationBinding()
{
    if (s_Binding == nullptr)
        return;
    // The registry is given the raw pointer, so it has to let go before the instance is deleted.
    // Clearing the pointer afterwards allows a later registration.
    GetAnimationBindingRegistry().UnregisterCustomBinding(s_Binding);
    NUVRA_DELETE(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}
} // namespace Nuvra
