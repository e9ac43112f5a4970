#pragma once
// Animation curves on blend shapes: a float curve named "blendShape." plus a
// channel name drives that channel's weight on a SkinnedMeshRenderer (custom
// type 20). The binding also converts between such attributes and the
// stored property paths of the weights ("m_BlendShapeWeights.Array.data[N]").
//
//   BlendshapePropertyBinding binding;
//   GenericBinding generic;
//   binding.BuildBindingFromAttribute("blendShape.Jaw", false, generic);  // attribute = CRC-32 of "Jaw"
//   binding.BindToTarget(renderer, generic, bound);                       // bound index = Jaw's channel
//
// SkinnedMeshRenderer::InitializeClass registers it; main thread only.

#include "Runtime/Objects/AnimationBinding.h"

#include <string>

namespace Nuvra
{
class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomType = 20;

    float GetFloatValue(const BoundProperty& bound) const override;
    void SetFloatValue(const BoundProperty& bound, float value) const override;
    void SetReferenceValue(const BoundProperty&, int32_t) const override {}
    int32_t GetReferenceValue(const BoundProperty&) const override { return 0; }
    bool BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve,
                                   GenericBinding& binding) const override;
    int32_t BindToTarget(Object& target, const GenericBinding& binding, BoundProperty& bound) const override;

    // "blendShape." plus the channel name of the path's index; empty when the
    // target has no such channel.
    std::string PropertyPathToAttribute(Object& target, const char* path) const;
    std::string AttributeToPropertyPath(const BoundProperty& bound) const;
};

void RegisterBlendShapeAnimationBinding();
void UnregisterBlendShapeAnimationBinding();
} // namespace Nuvra
