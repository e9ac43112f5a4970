#pragma once
// RenderSettings: a scene's environment lighting: ambient light (mode,
// three colours, intensity, a stored probe), fog, the skybox material, halo
// and flare settings, the default spot cookie, the default reflection and
// an optional sun. Every scene file stores one; the current one
// (manager-table entry 24) turns its values into shader state: built-in
// device vectors, global keywords and textures, the ambient probe renderers
// without light probes use, and the reflection-probe manager's default
// reflection.
//
//   RenderSettings* settings = GetRenderSettings();
//   settings->SetFogColor(ColorRGBA(0.2f, 0.3f, 0.4f, 1.0f));   // fog vectors follow
//   settings->SetupAmbient();                                  // per camera
//
// Main thread only.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Cubemap;
class Light;
class Material;
class RuntimeScene;
class Texture2D;

enum AmbientMode : int32_t
{
    kAmbientSkybox = 0,
    kAmbientTrilight = 1,
    kAmbientFlat = 3,
    kAmbientCustom = 4,
};

enum FogMode : int32_t
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

class RenderSettings : public LevelGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager)
public:
    static constexpr int kVersion = 6;

    RenderSettings(MemLabel label, ObjectCreationMode mode);

    // Field renames, the reflection target and the active-scene callback;
    // the clean-up undoes them.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;

    // Pushes every derived state (after an active-scene change).
    void Apply();
    void UpdateAmbientProbe();
    void ApplyFog();
    // The four ambient vectors of the device (per camera).
    void SetupAmbient() const;

    ColorRGBA GetAmbientSkyColorScaled() const { return m_AmbientSkyColor * m_AmbientIntensity; }
    float GetFogDensityFactor(float distance) const;
    Texture2D* GetSpotCookie() const;
    // The sun light, else the main directional light, else null.
    Light* GetSun() const;
    // Null when the reference does not resolve.
    Material* GetSkyboxMaterial() const;
    int32_t GetFogModeInUse() const { return m_Fog ? m_FogMode : kFogDisabled; }

    void SetFogColor(const ColorRGBA& color);
    void SetFogEnabled(bool enabled);
    void SetAmbientSkyColor(const ColorRGBA& color);
    // Tests and tools set the rest directly through these.
    void SetFogMode(int32_t mode) { m_FogMode = mode; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    void SetLinearFogRange(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    void SetAmbientColors(const ColorRGBA& sky, const ColorRGBA& equator, const ColorRGBA& ground);
    void SetAmbientMode(int32_t mode) { m_AmbientMode = mode; }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }
    void SetSkyboxMaterial(Material* material);
    void SetStoredAmbientProbe(const SphericalHarmonicsL2& probe) { m_AmbientProbe = probe; }
    void SetSun(Light* light);
    void SetReflectionBounces(int32_t bounces) { m_ReflectionBounces = bounces; }
    void SetDefaultReflectionResolution(int32_t resolution) { m_DefaultReflectionResolution = resolution; }

    bool GetFogEnabled() const { return m_Fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    const ColorRGBA& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBA& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    const ColorRGBA& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    const ColorRGBA& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    // The probe renderers without light probes are lit with.
    const SphericalHarmonicsL2& GetAmbientProbeInUse() const { return m_AmbientProbeInUse; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    int32_t GetSpotCookieInstanceID() const { return m_SpotCookie.GetInstanceID(); }

    // The active-scene-changed callback: the current settings apply.
    static void OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next);

protected:
    ~RenderSettings() override = default;

private:
    ColorRGBA m_AmbientSkyColor;
    ColorRGBA m_AmbientEquatorColor;
    ColorRGBA m_AmbientGroundColor;
    SphericalHarmonicsL2 m_AmbientProbe;
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = kAmbientSkybox;
    SphericalHarmonicsL2 m_AmbientProbeInUse;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    int32_t m_FogMode = kFogExp2;
    ColorRGBA m_FogColor;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Material> m_SkyboxMaterial;
    float m_ReflectionIntensity = 1.0f;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    PPtr<Cubemap> m_CustomReflection;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;
};

// Manager-table entry 24; null while no scene manager is loaded.
RenderSettings* GetRenderSettings();
} // namespace Nuvra
