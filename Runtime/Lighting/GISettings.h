#pragma once
// GISettings: a scene's switches and scales for baked and realtime global
// illumination, stored inside its LightmapSettings.
//
//   const GISettings& gi = GetGISettings();
//   if (gi.UsesRealtimeEnvironment()) ...

#include <cstdint>

namespace Nuvra
{
struct GISettings
{
    static constexpr const char* kTypeName = "GISettings";
    static constexpr int kVersion = 2;

    float m_BounceScale = 1.0f;
    // Weight of realtime GI in light-probe lookups.
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    // 0 realtime environment lighting, other values baked.
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    void ResetToDefaults() { *this = GISettings(); }
    bool UsesRealtimeEnvironment() const
    {
        return m_EnableRealtimeLightmaps && (m_EnvironmentLightingMode == 0 || !m_EnableBakedLightmaps);
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
} // namespace Nuvra
