/*
 * Maps a curve's attribute hash to one light property and reads or writes it there. The
 * constructor hashes the name table once; GenerateBinding hashes a requested name, BindCurve
 * attaches the light and reports the value type, and the get and set calls look the hash up again
 * each time. The curve passed to those calls must come from a successful BindCurve, because its
 * target is dereferenced without a null test.
 */
#include "Runtime/Lighting/LightPropertyBinding.h"

#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Lighting/Light.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// The order must match kAttributeNames, since FindAttribute returns a table index that the
// switches compare with these values. The four colour channels must also stay adjacent, as
// SetFloatValue treats them as a range.
enum LightAttribute
{
    kColorR,
    kColorG,
    kColorB,
    kColorA,
    kCookieSize,
    kDrawHalo,
    kIntensity,
    kRange,
    kShadowStrength,
    kShadowBias,
    kShadowNormalBias,
    kSpotAngle,
};

constexpr const char* kAttributeNames[LightPropertyBinding::kAttributeCount] = {
    "m_Color.r",  "m_Color.g",           "m_Color.b",        "m_Color.a",
    "m_CookieSize", "m_DrawHalo",        "m_Intensity",      "m_Range",
    "m_Shadows.m_Strength", "m_Shadows.m_Bias", "m_Shadows.m_NormalBias", "m_SpotAngle",
};
} // namespace

uint32_t LightPropertyBinding::HashAttribute(const char* text)
{
    return Crc32(text, std::strlen(text));
}

LightPropertyBinding::LightPropertyBinding()
{
    for (int i = 0; i < kAttributeCount; ++i)
        m_Hashes[i] = HashAttribute(kAttributeNames[i]);
}

int LightPropertyBinding::FindAttribute(uint32_t hash) const
{
    for (int i = 0; i < kAttributeCount; ++i)
        if (m_Hashes[i] == hash)
            return i;
    return -1;
}

float LightPropertyBinding::GetFloatValue(const LightBoundCurve& curve) const
{
    const Light& light = *curve.m_Target;
    const SharedLightData& data = light.GetLightData();
    switch (FindAttribute(curve.m_Attribute))
    {
    case kColorR: return data.m_Color.r;
    case kColorG: return data.m_Color.g;
    case kColorB: return data.m_Color.b;
    case kColorA: return data.m_Color.a;
    case kCookieSize: return data.m_CookieSize;
    case kDrawHalo: return data.m_DrawHalo != 0 ? 1.0f : 0.0f;
    case kIntensity: return data.m_Intensity;
    case kRange: return data.m_Range;
    case kShadowStrength: return data.m_Shadows.m_Strength;
    case kShadowBias: return data.m_Shadows.m_Bias;
    case kShadowNormalBias: return data.m_Shadows.m_NormalBias;
    case kSpotAngle: return data.m_SpotAngle;
    default: return 0.0f;
    }
}

void LightPropertyBinding::SetFloatValue(const LightBoundCurve& curve, float value) const
{
    Light& light = *curve.m_Target;
    const int attribute = FindAttribute(curve.m_Attribute);
    // The light takes a whole colour, so one channel is changed in a copy and the other three are
    // written back as they were. For m_Color.b the attribute is 2, which selects channels[2], the
    // blue one.
    if (attribute >= kColorR && attribute <= kColorA)
    {
        ColorRGBA color = light.GetColor();
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        *channels[attribute - kColorR] = value;
        light.SetColor(color);
        return;
    }
    switch (attribute)
    {
    case kCookieSize: light.SetCookieSize(value); break;
    // Any value except zero switches the halo on, so 0.5 counts as on and reads back as 1.
    case kDrawHalo: light.SetDrawHalo(value != 0.0f); break;
    case kIntensity: light.SetIntensity(value); break;
    case kRange: light.SetRange(value); break;
    case kShadowStrength: light.SetShadowStrength(value); break;
    case kShadowBias: light.SetShadowBias(value); break;
    case kShadowNormalBias: light.SetShadowNormalBias(value); break;
    case kSpotAngle: light.SetSpotAngle(value); break;
    default: break;
    }
}

// The output is filled even when the name is unknown and the result is false. The PPtr flag does
// not affect the result here; BindCurve is what turns such curves down.
bool LightPropertyBinding::GenerateBinding(const char* attribute, bool isPPtrCurve, LightGenericBinding& out) const
{
    out.m_Attribute = HashAttribute(attribute);
    out.m_IsPPtrCurve = isPPtrCurve;
    return FindAttribute(out.m_Attribute) >= 0;
}

int32_t LightPropertyBinding::BindCurve(Light& target, const LightGenericBinding& binding, LightBoundCurve& out) const
{
    // A PPtr curve leaves the output untouched, whereas an unknown hash still fills it before
    // kUnbound is returned, so callers must go by the return value.
    if (binding.m_IsPPtrCurve)
        return kUnbound;
    out.m_Attribute = binding.m_Attribute;
    out.m_Target = &target;
    const int attribute = FindAttribute(binding.m_Attribute);
    if (attribute < 0)
        return kUnbound;
    return attribute == kDrawHalo ? kBindBoolValue : kBindFloatValue;
}

} // namespace Nuvra
