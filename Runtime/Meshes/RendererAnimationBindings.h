#pragma once
// The renderer's custom animation bindings: object-reference curves named
// "m_Materials.Array.data[N]" swap the material in slot N (custom type 21),
// float curves named "material." plus a shader property name and an
// optional component letter animate that property in the renderer's own
// property sheet, never in the materials (custom type 22).
//
//   RendererMaterialAnimationBinding binding;
//   GenericBinding generic;
//   binding.BuildBindingFromAttribute("material._Color.a", false, generic);
//   // generic.attribute: hash of "_Color", component 3, kind colour
//
// Renderer::InitializeClass registers both for class 25 (every renderer
// class derives from it); Renderer::CleanupClass takes them back.

#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>

namespace Nuvra
{
class RendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomType = 21;

    float GetFloatValue(const BoundProperty&) const override { return 0.0f; }
    void SetFloatValue(const BoundProperty&, float) const override {}
    void SetReferenceValue(const BoundProperty& bound, int32_t instanceID) const override;
    int32_t GetReferenceValue(const BoundProperty& bound) const override;
    bool BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve, GenericBinding& binding) const override;
    int32_t BindToTarget(Object& target, const GenericBinding& binding, BoundProperty& bound) const override;
};

// The attribute word of a material property curve: bits 0-27 the low 28
// bits of the property name's CRC-32 (after binding: the property ID),
// bits 28-29 the component, bits 30-31 the kind.
struct MaterialPropertyKey
{
    static constexpr uint32_t kIDMask = 0x0FFFFFFFu;
    static constexpr uint32_t kComponentShift = 28;
    static constexpr uint32_t kKindShift = 30;
    enum Kind : uint32_t
    {
        kVector = 0,
        kColor = 1,
        kFloat = 2,
    };

    static uint32_t Make(uint32_t id, uint32_t component, Kind kind)
    {
        return (id & kIDMask) | (component << kComponentShift) | (static_cast<uint32_t>(kind) << kKindShift);
    }
    static uint32_t ID(uint32_t word) { return word & kIDMask; }
    static int Component(uint32_t word) { return static_cast<int>((word >> kComponentShift) & 3u); }
    static Kind GetKind(uint32_t word) { return static_cast<Kind>(word >> kKindShift); }
};

class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomType = 22;

    float GetFloatValue(const BoundProperty& bound) const override;
    void SetFloatValue(const BoundProperty& bound, float value) const override;
    void SetReferenceValue(const BoundProperty&, int32_t) const override {}
    int32_t GetReferenceValue(const BoundProperty&) const override { return 0; }
    bool BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve, GenericBinding& binding) const override;
    int32_t BindToTarget(Object& target, const GenericBinding& binding, BoundProperty& bound) const override;
};

// Made and registered by the renderer's class initialisation; freed at its clean-up.
void RegisterRendererAnimationBindings();
void UnregisterRendererAnimationBindings();
} // namespace Nuvra
