#pragma once
// LightPropertyBinding: how animation curves reach light properties. A curve
// names one of twelve attributes ("m_Color.r", "m_Intensity",
// "m_Shadows.m_Bias" ...); the binding resolves it by the attribute's
// CRC-32 hash and writes through the same light operations scripts use, so
// copy-on-write and the refresh of derived data, halo and flare happen as
// for any other edit.
//
//   LightPropertyBinding binding;
//   LightGenericBinding generic;
//   if (binding.GenerateBinding("m_Intensity", false, generic))
//   {
//       LightBoundCurve curve;
//       int type = binding.BindCurve(light, generic, curve);   // kBindFloatValue
//       binding.SetFloatValue(curve, 2.0f);
//   }
//
// The light class registers it with the animation module as its custom
// binding when that module is present; without it no binding is made.
// Main thread only.

#include <cstdint>

namespace Nuvra
{
class Light;

// Value-type codes the animation system's binding cache uses.
constexpr int32_t kBindBoolValue = 100001;
constexpr int32_t kBindFloatValue = 100002;
constexpr int32_t kUnbound = -1;
// The light's custom binding type in the animation module's registry.
constexpr int32_t kLightCustomBindingType = 25;

struct LightGenericBinding
{
    uint32_t m_Attribute = 0;
    bool m_IsPPtrCurve = false;
};

struct LightBoundCurve
{
    uint32_t m_Attribute = 0;
    Light* m_Target = nullptr;
};

class LightPropertyBinding
{
public:
    static constexpr int kAttributeCount = 12;

    LightPropertyBinding();
    virtual ~LightPropertyBinding() = default;

    virtual float GetFloatValue(const LightBoundCurve& curve) const;
    virtual void SetFloatValue(const LightBoundCurve& curve, float value) const;
    virtual void SetPPtrValue(const LightBoundCurve& curve, int32_t instanceID) const {}
    virtual int32_t GetPPtrValue(const LightBoundCurve& curve) const { return 0; }
    virtual bool GenerateBinding(const char* attribute, bool isPPtrCurve, LightGenericBinding& out) const;
    // The value type of the bound curve, or kUnbound.
    virtual int32_t BindCurve(Light& target, const LightGenericBinding& binding, LightBoundCurve& out) const;
    virtual const char* GetAttributeName(const LightBoundCurve&) const { return ""; }
    virtual const char* GetSerializedName(const LightGenericBinding&) const { return ""; }

    // The attribute hash of a text: the complemented CRC-32.
    static uint32_t HashAttribute(const char* text);

private:
    // The index of the hash in the table, or -1.
    int FindAttribute(uint32_t hash) const;

    uint32_t m_Hashes[kAttributeCount];
};

} // namespace Nuvra
