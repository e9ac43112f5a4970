#pragma once
// QualitySettings: the project's graphics quality levels, lowest first, and
// the current one. Rendering, lighting, skinning, particles, textures and
// the frame pacing read the current level's values when they need them;
// the manager chooses the level at start-up from the saved preference,
// pushes the texture and level-of-detail values into the engine on every
// change, keeps every value in its valid range and reads the older stored
// forms.
//
//   QualitySettings& quality = GetQualitySettings();
//   quality.SetCurrentQuality(2, true);          // saved as "NuvraGraphicsQuality"
//   int32_t samples = quality.GetCurrent().antiAliasing;
//
// Every path that chooses a level first makes sure the list holds one, so
// GetCurrent always answers a level. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"

#include <cstdint>

namespace Nuvra
{
// One level. The initial values are those of the lowest built-in level,
// "Fastest"; fields absent from stored data keep them.
struct QualitySetting
{
    static constexpr const char* kTypeName = "QualitySetting";
    static constexpr int kVersion = 2;

    EngineString name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split{1.0f / 15.0f, 0.2f, 7.0f / 15.0f};
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class QualitySettings : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager)
public:
    static constexpr int kVersion = 5;
    static constexpr int32_t kBuiltinLevelCount = 6;
    static constexpr int32_t kFantasticLevel = 5;

    // An empty level list until data is read or defaults are set.
    QualitySettings(MemLabel label, ObjectCreationMode mode);

    // Built-in level 0 ("Fastest") to 5 ("Fantastic"); others give "Fastest".
    static QualitySetting GetBuiltinLevel(int32_t index);

    // The current level.
    const QualitySetting& GetCurrent();
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    int32_t GetLevelCount() const { return static_cast<int32_t>(m_QualitySettings.size()); }
    const dynamic_array<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    dynamic_array<QualitySetting>& GetLevels() { return m_QualitySettings; }
    int32_t GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int32_t level) { m_StrippedMaximumLODLevel = level; }

    // Chooses a level (clamped into the list), saves it as the preference
    // and applies it.
    void SetCurrentQuality(int32_t index, bool applyExpensiveChanges);
    // Pushes the current level into the texture system and the
    // level-of-detail manager; with the flag, a change of the sample count
    // or the vertical sync against the previous level asks the screen for
    // new surfaces.
    void ApplySettings(int32_t previousIndex, bool applyExpensiveChanges);
    float GetShadowDistance();
    // A negative distance is stored as 0.
    void SetShadowDistance(float distance);

    // The level from the saved preference, then applied.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Values into their valid ranges; an empty list gets the "Good" level.
    void CheckConsistency() override;
    // The six built-in levels, "Fantastic" current.
    void ResetToDefaults() override;

protected:
    ~QualitySettings() override;

private:
    // A list that is empty gets the built-in "Good" level.
    void EnsureOneLevel();
    int32_t ClampToLevels(int32_t index) const;
    template <class TransferFunction> void TransferOlderLevels(TransferFunction& transfer);

    int32_t m_CurrentQuality = 0;
    dynamic_array<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
};

// The manager of the table (index 11); callers run after it is loaded.
QualitySettings& GetQualitySettings();
// Null when the global managers are not loaded.
QualitySettings* GetQualitySettingsPtr();
} // namespace Nuvra
