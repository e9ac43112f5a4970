#pragma once
// The light enumerations shared by lights, light culling and the shadow
// code, and the shadow settings record every light carries.

#include <cstdint>

namespace Nuvra
{
enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightShadows : int32_t
{
    kShadowsNone = 0,
    kShadowsHard = 1,
    kShadowsSoft = 2,
};

enum LightRenderMode : int32_t
{
    kLightRenderAuto = 0,
    kLightRenderImportant = 1,     // always per pixel
    kLightRenderNotImportant = 2,  // never the main or a per-pixel light
};

// Bake modes: exactly one of these bits.
enum LightmappingMode : int32_t
{
    kLightmappingMixed = 1,
    kLightmappingBaked = 2,
    kLightmappingRealtime = 4,
};

struct ShadowSettings
{
    static constexpr const char* kTypeName = "ShadowSettings";

    int32_t m_Type = kShadowsNone;
    int32_t m_Resolution = -1; // -1: the quality level's shadow resolution
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;

    void SetDefaults() { *this = ShadowSettings(); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
        transfer.Transfer(m_NearPlane, "m_NearPlane");
    }
};
} // namespace Nuvra
