#include "Runtime/Textures/TextureSettings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int32_t kForcedMinAniso = 9;
constexpr int32_t kForcedMaxAniso = 16;
// Main-thread options, read when settings are applied.
int32_t s_AnisoMode = 1;
int32_t s_UserMinAniso = 1;
int32_t s_UserMaxAniso = 16;
} // namespace

void TextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int32_t TextureSettings::GetEffectiveAniso() const
{
    if (m_FilterMode == 0 || m_Aniso == 0)
        return 1;
    if (m_Aniso < s_UserMinAniso)
        return s_UserMinAniso;
    return std::min(m_Aniso, s_UserMaxAniso);
}

void TextureSettings::Apply(TextureID texture, TextureDimension dimension, bool hasMipMap, int32_t colorSpace,
                            int32_t shadowSamplingMode, bool nonPowerOfTwo) const
{
    // Tools read and write textures without a device; the settings are kept
    // and reach the device when the texture is uploaded.
    if (!HasGfxDevice())
        return;
    int32_t wrap = m_WrapMode;
    if (nonPowerOfTwo && dimension == kTexDim2D && GetGraphicsCaps().npotSupport < 2)
        wrap = 1;
    GetGfxDevice().SetTextureParams(texture, dimension, m_FilterMode, wrap, GetEffectiveAniso(), m_MipBias,
                                    colorSpace != 0, static_cast<uint32_t>(shadowSamplingMode));
    (void)hasMipMap;
}

void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    s_UserMinAniso = minimum;
    s_UserMaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");

    dynamic_array<Object*> textures(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Texture, textures, false);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySettings();
}

void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = s_UserMinAniso;
    maximum = s_UserMaxAniso;
}

void SetAnisotropicFiltering(int32_t mode)
{
    if (mode == s_AnisoMode)
        return;
    s_AnisoMode = mode;
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(kForcedMinAniso, kForcedMaxAniso);
    else
        SetGlobalAnisoLimits(1, kForcedMaxAniso);
}

int32_t GetAnisotropicFiltering()
{
    return s_AnisoMode;
}
} // namespace Nuvra
