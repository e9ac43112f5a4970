// Animation curves on light properties: which attribute names bind, with
// which value type, and what a sampled value does to the light.

#include "Runtime/Lighting/LightPropertyBinding.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace Nuvra::Testing
{
namespace
{
// The complemented CRC-32 of the text, bit by bit, as clips store attribute hashes.
uint32_t ReferenceHash(const char* text)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // The cast keeps a char above 127 from being sign-extended, which would flip the upper 24
        // bits as well.
        crc ^= static_cast<uint8_t>(*c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // An empty text skips the loop and hashes to 0, the complement of the starting value.
    return ~crc;
}

class LightPropertyBindingTest : public LightingTest
{
protected:
    // Binds the attribute on the light; the value type the binding answers.
    int32_t Bind(Light& light, const char* attribute, LightBoundCurve& curve, bool reference = false)
    {
        // The answer of GenerateBinding is dropped here: a refused attribute still shows, because
        // BindCurve then returns kUnbound.
        LightGenericBinding generic;
        m_Binding.GenerateBinding(attribute, reference, generic);
        return m_Binding.BindCurve(light, generic, curve);
    }
    LightPropertyBinding m_Binding;
};

TEST_F(LightPropertyBindingTest, SampledValuesGoThroughTheLightsOwnSetters)
{
    Light& light = MakeLight("Lamp");
    struct Case
    {
        const char* attribute;
        float value;
        std::function<void(const Light&)> check;
    };
    // Several values lie outside the accepted range, so the check sees the setter's clamp:
    // intensity 12 becomes 8, range -3 becomes 0, spot angle 200 becomes 179. The two biases come
    // through unchanged.
    const Case cases[] = {
        {"m_Color.a", 0.5f,
         [](const Light& l) {
             EXPECT_EQ(l.GetColor(), ColorRGBA(0.2f, 0.4f, 0.6f, 0.5f));
             // The derived data must follow too; a curve that wrote only the stored colour would
             // leave the final colour stale.
             EXPECT_EQ(l.GetLightData().m_FinalColor[3], 0.5f);
         }},
        {"m_Intensity", 12.0f, [](const Light& l) { EXPECT_EQ(l.GetIntensity(), 8.0f); }},
        {"m_Range", -3.0f,
         [](const Light& l) {
             EXPECT_EQ(l.GetRange(), 0.0f);
             EXPECT_EQ(l.GetLightData().m_VertexLight.m_Range, 0.0f);
         }},
        {"m_Shadows.m_Bias", 20.0f, [](const Light& l) { EXPECT_EQ(l.GetLightData().m_Shadows.m_Bias, 20.0f); }},
        {"m_Shadows.m_NormalBias", 7.0f,
         [](const Light& l) { EXPECT_EQ(l.GetLightData().m_Shadows.m_NormalBias, 7.0f); }},
        {"m_SpotAngle", 200.0f, [](const Light& l) { EXPECT_EQ(l.GetSpotAngle(), 179.0f); }},
        {"m_CookieSize", -1.0f, [](const Light& l) { EXPECT_EQ(l.GetCookieSize(), 0.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        // Each case starts from defaults, so no earlier sample leaks into it. The colour is set
        // after the reset, as the alpha case expects its red, green and blue to survive.
        light.ResetToDefaults();
        light.SetColor(ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f));
        LightBoundCurve curve;
        ASSERT_EQ(Bind(light, c.attribute, curve), kBindFloatValue);
        // The hash is compared with one computed here, independently of the binding's own code.
        EXPECT_EQ(curve.m_Attribute, ReferenceHash(c.attribute));
        m_Binding.SetFloatValue(curve, c.value);
        c.check(light);
    }
}

TEST_F(LightPropertyBindingTest, TheHaloCurveIsABooleanThatAddsAndRemovesTheEntry)
{
    Light& light = MakeLight("Lamp");
    LightBoundCurve curve;
    ASSERT_EQ(Bind(light, "m_DrawHalo", curve), kBindBoolValue);
    // A small non-zero sample already counts as true, and it reads back as exactly 1 rather than
    // 0.01.
    m_Binding.SetFloatValue(curve, 0.01f);
    EXPECT_EQ(m_Binding.GetFloatValue(curve), 1.0f);
    EXPECT_EQ(m_Entries.m_Halos.size(), 1u);
    m_Binding.SetFloatValue(curve, 0.0f);
    EXPECT_EQ(m_Binding.GetFloatValue(curve), 0.0f);
    EXPECT_TRUE(m_Entries.m_Halos.empty());
    // Handle 0 means the light holds no halo entry, so the removal must also reset the handle.
    EXPECT_EQ(light.GetHaloHandle(), 0);
}

TEST_F(LightPropertyBindingTest, OnlyTheTwelveFloatAttributesBind)
{
    Light& light = MakeLight("Lamp");
    LightBoundCurve curve;
    // Among the refused names are the whole colour, where only single channels bind, and a channel
    // with a lower-case c, since names match by case.
    for (const char* attribute : {"m_Shadows.m_NearPlane", "m_Type", "m_Lightmapping", "m_Color", "m_color.r"})
    {
        LightGenericBinding generic;
        EXPECT_FALSE(m_Binding.GenerateBinding(attribute, false, generic)) << attribute;
        // The binding is passed on although it was refused, to show that BindCurve rejects it as
        // well.
        EXPECT_EQ(m_Binding.BindCurve(light, generic, curve), kUnbound) << attribute;
    }
    // A reference-valued curve never binds, whatever it names.
    EXPECT_EQ(Bind(light, "m_Intensity", curve, true), kUnbound);
    // An unbound attribute reads 0 and ignores writes.
    LightBoundCurve stray{ReferenceHash("m_Type"), &light};
    // This curve was filled in by hand, so the read and the write meet an attribute that BindCurve
    // would not have let through.
    EXPECT_EQ(m_Binding.GetFloatValue(stray), 0.0f);
    m_Binding.SetFloatValue(stray, 0.0f);
    EXPECT_EQ(light.GetType(), kLightPoint);
}
} // namespace
} // namespace Nuvra::Testing
