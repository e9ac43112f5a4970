#pragma once
// TextureSettings: how the device samples a texture (filter, anisotropy,
// mip bias, wrap), stored as "GLTextureSettings", and the process-wide
// texture options it is applied under (anisotropic mode and limits).
//
//   settings.m_FilterMode = 2;
//   settings.Apply(textureID, kTexDim2D, hasMipMap, colorSpace, 2, nonPowerOfTwo);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
struct TextureSettings
{
    static constexpr const char* kTypeName = "GLTextureSettings";

    int32_t m_FilterMode = 1;
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = 0;

    void Reset() { *this = TextureSettings(); }
    bool operator==(const TextureSettings&) const = default;
    // Filter mode into 0..2, wrap mode into 0..1.
    void CheckConsistency();
    int32_t GetEffectiveAniso() const;
    void Apply(TextureID texture, TextureDimension dimension, bool hasMipMap, int32_t colorSpace,
               int32_t shadowSamplingMode, bool nonPowerOfTwo) const;

    // Four 4-byte fields, no alignment between them.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

// Anisotropic filtering: 0 disabled, 1 per texture, 2 forced.
void SetAnisotropicFiltering(int32_t mode);
int32_t GetAnisotropicFiltering();
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);
} // namespace Nuvra
