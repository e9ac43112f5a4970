/*
 * Keeps the list of quality levels usable, chooses the current one and pushes its values to the
 * textures, the level of detail and the screen. Transfer fills the list and converts older stored
 * forms; AwakeAfterLoad then takes the index from the saved preference and applies the level
 * without rebuilding surfaces. Later choices go through SetCurrentQuality, which saves the index
 * and applies it. The list and the index are separate state that can drift apart, so GetCurrent
 * fills an empty list and clamps the index before it looks up a level.
 */
#include "Runtime/Player/QualitySettings.h"

#include "Runtime/Files/Preferences.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySeams.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <cassert>

namespace Nuvra
{
namespace
{
// Meta flag of the fields the settings inspector shows.
constexpr uint32_t kMetaSettingsField = 0x800;
constexpr uint32_t kMetaSettingsFieldWithReference = 0x801;

// Written by SetCurrentQuality and read back by AwakeAfterLoad; with another key, choices already
// saved would no longer be found.
constexpr const char* kQualityPreferenceKey = "NuvraGraphicsQuality";

// Stored forms: up to version 4 the per-platform default levels, up to 3
// the six levels as named children, up to 2 without the shadow projection;
// levels up to version 1 hold the old vertical-sync switch.
constexpr int kLastVersionWithPlatformDefaults = 4;
// The ranges nest: version 2 data goes through all three conversions, version 3 data through the
// named levels and the platform defaults, version 4 data through the platform defaults only.
constexpr int kLastVersionWithNamedLevels = 3;
constexpr int kLastVersionWithoutShadowProjection = 2;
// Compared with the version of a single level, not with that of the manager.
constexpr int kLastLevelVersionWithSyncToVBL = 1;
constexpr int32_t kOldDefaultStandaloneQuality = 3;
constexpr int32_t kOldDefaultWebPlayerQuality = 3;
constexpr int32_t kOldDefaultMobileQuality = 2;
constexpr int32_t kGoodLevel = 3;

// The built-in levels, from the "Fastest" defaults; one row each.
struct BuiltinLevelRow
{
    // Also the field name under which TransferOlderLevels looks for the level in old data, so a
    // renamed row would no longer match that data.
    const char* m_Name;
    int32_t m_PixelLightCount, m_Shadows, m_ShadowResolution, m_ShadowCascades;
    float m_ShadowDistance;
    int32_t m_BlendWeights, m_TextureQuality, m_AnisotropicTextures, m_AntiAliasing;
    bool m_SoftParticles, m_SoftVegetation, m_RealtimeReflectionProbes, m_BillboardsFaceCameraPosition;
    int32_t m_VSyncCount;
    float m_LodBias;
    int32_t m_ParticleRaycastBudget;
};

// Rows are filled by position: a column added in the middle of BuiltinLevelRow must be added at
// the same place in each row. The row number is the level index used by GetBuiltinLevel,
// kGoodLevel and kFantasticLevel.
constexpr BuiltinLevelRow kBuiltinLevels[QualitySettings::kBuiltinLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, false, false, false, false, 0, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, false, false, false, false, 0, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, false, false, false, false, 0, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, false, true, true, true, 1, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, true, true, true, true, 1, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, true, true, true, true, 1, 2.0f, 4096},
};

// Expects low to be no greater than high; the lower bound is tested first.
template <class T> T Clamp(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

// 1, 2 or 4: clamped to 1..4, then 3 becomes 2.
int32_t ClampOneTwoFour(int32_t value)
{
    value = Clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Rounds down to 0, 2, 4 or 8 samples: 1 and negative counts give 0, 3 gives 2, 6 gives 4 and 16
// gives 8.
int32_t ClampSampleCount(int32_t value)
{
    if (value <= 1)
        return 0;
    if (value < 4)
        return 2;
    if (value < 8)
        return 4;
    return 8;
}
} // namespace

// The same function serves reading and writing, so the strings are the stored field names and the
// order of the calls is the order of the fields. Changing either changes the stored form.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    transfer.Transfer(name, "name", kMetaSettingsField);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kMetaSettingsField);
    transfer.Transfer(shadows, "shadows", kMetaSettingsField);
    transfer.Transfer(shadowResolution, "shadowResolution", kMetaSettingsField);
    transfer.Transfer(shadowProjection, "shadowProjection", kMetaSettingsField);
    transfer.Transfer(shadowCascades, "shadowCascades", kMetaSettingsField);
    transfer.Transfer(shadowDistance, "shadowDistance", kMetaSettingsField);
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset", kMetaSettingsField);
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kMetaSettingsField);
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split", kMetaSettingsField);
    transfer.Transfer(blendWeights, "blendWeights", kMetaSettingsField);
    transfer.Transfer(textureQuality, "textureQuality", kMetaSettingsField);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kMetaSettingsField);
    transfer.Transfer(antiAliasing, "antiAliasing", kMetaSettingsField);
    transfer.Transfer(softParticles, "softParticles", kMetaSettingsField);
    transfer.Transfer(softVegetation, "softVegetation", kMetaSettingsFieldWithReference);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kMetaSettingsField);
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kMetaSettingsField);
    // Ends the run of bool fields, so that the integer after them starts aligned.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kMetaSettingsField);
    // Only the guided reader can ask for the stored version; for other transfers this block is not
    // compiled, so the old switch is never written.
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(kLastLevelVersionWithSyncToVBL))
        {
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            // Old data that has the switch decides the count, on giving 1 and off giving 0.
            // Without the switch, vSyncCount keeps the value it had.
            if (transfer.LastFieldWasRead())
                vSyncCount = syncToVBL ? 1 : 0;
        }
    }
    transfer.Transfer(lodBias, "lodBias", kMetaSettingsField);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kMetaSettingsField);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kMetaSettingsField);
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice", kMetaSettingsField);
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize", kMetaSettingsField);
    transfer.Align();
}

QualitySettings::QualitySettings(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QualitySettings(label)
{
}

QualitySettings::~QualitySettings() = default;

QualitySetting QualitySettings::GetBuiltinLevel(int32_t index)
{
    // Fields without a column in the table, such as shadowProjection, maximumLODLevel and the
    // upload sizes, keep the initial values of the struct.
    QualitySetting level;
    if (index < 0 || index >= kBuiltinLevelCount)
        return level;
    const BuiltinLevelRow& row = kBuiltinLevels[index];
    level.name = row.m_Name;
    level.pixelLightCount = row.m_PixelLightCount;
    level.shadows = row.m_Shadows;
    level.shadowResolution = row.m_ShadowResolution;
    level.shadowCascades = row.m_ShadowCascades;
    level.shadowDistance = row.m_ShadowDistance;
    level.blendWeights = row.m_BlendWeights;
    level.textureQuality = row.m_TextureQuality;
    level.anisotropicTextures = row.m_AnisotropicTextures;
    level.antiAliasing = row.m_AntiAliasing;
    level.softParticles = row.m_SoftParticles;
    level.softVegetation = row.m_SoftVegetation;
    level.realtimeReflectionProbes = row.m_RealtimeReflectionProbes;
    level.billboardsFaceCameraPosition = row.m_BillboardsFaceCameraPosition;
    level.vSyncCount = row.m_VSyncCount;
    level.lodBias = row.m_LodBias;
    level.particleRaycastBudget = row.m_ParticleRaycastBudget;
    return level;
}

void QualitySettings::EnsureOneLevel()
{
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinLevel(kGoodLevel));
}

int32_t QualitySettings::ClampToLevels(int32_t index) const
{
    // Needs a list that is not empty: with no levels the upper bound would be -1 and index 0 would
    // come back as -1. The callers therefore run EnsureOneLevel first.
    return Clamp(index, 0, GetLevelCount() - 1);
}

// Not const, because it repairs the state before the lookup. If the list was cut to three levels
// through GetLevels while the index was 5, the index becomes 2 and stays 2. The reference points
// into the list, so don't hold it across a change of the list.
const QualitySetting& QualitySettings::GetCurrent()
{
    EnsureOneLevel();
    m_CurrentQuality = ClampToLevels(m_CurrentQuality);
    return m_QualitySettings[m_CurrentQuality];
}

void QualitySettings::ResetToDefaults()
{
    m_QualitySettings.clear();
    for (int32_t index = 0; index < kBuiltinLevelCount; ++index)
        m_QualitySettings.push_back(GetBuiltinLevel(index));
    // Sets the index only; nothing is pushed into the engine and the saved preference is not
    // touched.
    m_CurrentQuality = kFantasticLevel;
}

void QualitySettings::CheckConsistency()
{
    EnsureOneLevel();
    for (QualitySetting& level : m_QualitySettings)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = Clamp(level.shadows, 0, 2);
        level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
        // 0 becomes 1, 3 becomes 2 and 9 becomes 4; blendWeights follows the same rule.
        level.shadowCascades = ClampOneTwoFour(level.shadowCascades);
        level.shadowDistance = std::max(level.shadowDistance, 0.0f);
        level.shadowNearPlaneOffset = std::max(level.shadowNearPlaneOffset, 0.0f);
        level.antiAliasing = ClampSampleCount(level.antiAliasing);
        level.blendWeights = ClampOneTwoFour(level.blendWeights);
        level.textureQuality = Clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 2);
        level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
        // Written so that a stored NaN becomes 0 as well.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
    }
    // Comes after EnsureOneLevel, so the highest valid index is at least 0.
    m_CurrentQuality = ClampToLevels(m_CurrentQuality);
}

void QualitySettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    EnsureOneLevel();
    // The index from the loaded data is handed over as the fallback for a missing preference.
    const int32_t saved = GetPreferenceInt(kQualityPreferenceKey, m_CurrentQuality);
    // The project may now have fewer levels than when the preference was saved: with six levels a
    // saved 9 gives 5, and a negative value gives 0. The preference itself is not rewritten here.
    m_CurrentQuality = saved < 0 ? 0 : std::min(saved, GetLevelCount() - 1);
    // There is no earlier level to compare with at load, so -1 is passed and only the texture and
    // level-of-detail values are pushed.
    ApplySettings(-1, false);
}

void QualitySettings::SetCurrentQuality(int32_t index, bool applyExpensiveChanges)
{
    // A manager made but never loaded has no level to clamp into.
    EnsureOneLevel();
    // Kept before the index is overwritten, because ApplySettings compares the old level with the
    // new one. It may be out of range; ApplySettings checks that.
    const int32_t previous = m_CurrentQuality;
    m_CurrentQuality = ClampToLevels(index);
    // Saves the clamped index, not the requested one: a request for 7 with three levels is stored
    // as 2.
    SetPreferenceInt(kQualityPreferenceKey, m_CurrentQuality);
    ApplySettings(previous, applyExpensiveChanges);
}

void QualitySettings::ApplySettings(int32_t previousIndex, bool applyExpensiveChanges)
{
    // Also makes the index valid and the list non-empty, which the steps below rely on.
    const QualitySetting& level = GetCurrent();

    QualityTextureServices& textures = GetQualityTextureServices();
    textures.SetAnisotropicFilteringMode(level.anisotropicTextures);
    textures.SetGlobalMipLimit(level.textureQuality);

    QualityLODServices& lod = GetQualityLODServices();
    // The build holds no level of detail above the stripped one.
    const int32_t maximumLODLevel = std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel);
    if (lod.HasLODManager())
    {
        lod.SetLODBias(level.lodBias);
        // With a level's own maximum of 0 and a stripped maximum of 2, the manager is given 2.
        lod.SetMaximumLODLevel(maximumLODLevel);
    }

    // Without a valid previous index there is nothing to compare, so a change of samples or sync
    // can't be detected and the surfaces stay.
    if (!applyExpensiveChanges || previousIndex < 0 || previousIndex >= GetLevelCount())
        return;
    const QualitySetting& previous = m_QualitySettings[previousIndex];
    // Choosing the same level again, or one that differs only in other values, ends here and
    // spares the rebuild.
    if (previous.antiAliasing == level.antiAliasing && previous.vSyncCount == level.vSyncCount)
        return;
    // The surfaces are rebuilt with the new sample count and sync.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ReapplyResolution();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Reached only when the sample count or the sync differs, and the device is told only if the
    // player settings enable virtual reality.
    if (IVRDevice* device = GetVRDevice(); device != nullptr && settings != nullptr && settings->virtualRealitySupported)
        device->OnQualityChanged();
}

float QualitySettings::GetShadowDistance()
{
    return GetCurrent().shadowDistance;
}

void QualitySettings::SetShadowDistance(float distance)
{
    // Called for its side effect: afterwards the list has a level and the index is valid. Its
    // result is const, so the level is looked up again to be changed.
    GetCurrent();
    // Changes the level in the list, so the distance lasts when another level is chosen and this
    // one comes back. Neither ApplySettings nor the saved preference is involved.
    m_QualitySettings[m_CurrentQuality].shadowDistance = std::max(distance, 0.0f);
}

template <class TransferFunction>
void QualitySettings::TransferOlderLevels(TransferFunction& transfer)
{
    // Six named children, each read over the built-in level of its name;
    // they sit inside "m_QualitySettings" or, failing that, in the manager.
    dynamic_array<QualitySetting> levels(GetMemoryLabel());
    for (int32_t index = 0; index < kBuiltinLevelCount; ++index)
        levels.push_back(GetBuiltinLevel(index));
    FieldConverter converter = nullptr;
    // If the group is absent, no nested scope is opened and the loop below looks for the six
    // children among the manager's own fields.
    const bool grouped = transfer.BeginTransfer("m_QualitySettings", "QualitySettingsLevels", &converter,
                                                TypeTreeGuidedReader::kAcceptAnyStoredType) !=
                         TypeTreeGuidedReader::kFieldAbsent;
    for (int32_t index = 0; index < kBuiltinLevelCount; ++index)
        transfer.Transfer(levels[index], kBuiltinLevels[index].m_Name);
    // EndTransfer must pair with a BeginTransfer that found its field; without a group there is
    // nothing to close.
    if (grouped)
        transfer.EndTransfer();
    // Data this old has no projection field, so the levels would keep the initial value 1; they
    // get 0 instead.
    if (transfer.IsStoredVersionAtMost(kLastVersionWithoutShadowProjection))
        for (QualitySetting& level : levels)
            level.shadowProjection = 0;
    // The converted levels replace the whole list, including levels a reset had put there.
    m_QualitySettings = levels;
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kMetaSettingsField);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(kLastVersionWithNamedLevels))
            TransferOlderLevels(transfer);
        else
        {
            // Stored levels are read over the default level, not over the
            // levels the reset left in place.
            dynamic_array<QualitySetting> levels(GetMemoryLabel());
            transfer.Transfer(levels, "m_QualitySettings", kMetaSettingsField);
            // When the field is missing, the list already in place stays.
            if (transfer.LastFieldWasRead())
                m_QualitySettings = levels;
        }
        // Runs after the levels are read, because the renaming below depends on how many there
        // are. Version 3 data has just been through TransferOlderLevels and comes here as well.
        if (transfer.IsStoredVersionAtMost(kLastVersionWithPlatformDefaults))
        {
            int32_t standalone = kOldDefaultStandaloneQuality;
            int32_t webPlayer = kOldDefaultWebPlayerQuality;
            int32_t mobile = kOldDefaultMobileQuality;
            int32_t editor = 0;
            transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
            transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
            transfer.Transfer(editor, "m_EditorQuality");
            // Replaces the index read at the top of this function. Of the four old values the
            // mobile one decides; if it is absent, its start value 2 selects "Simple" in the
            // built-in order.
            m_CurrentQuality = mobile;
            // The names are assigned by position, which fits only a list with exactly the built-in
            // number of levels; lists of other lengths keep their stored names.
            if (m_QualitySettings.size() == static_cast<size_t>(kBuiltinLevelCount))
                for (int32_t index = 0; index < kBuiltinLevelCount; ++index)
                    m_QualitySettings[index].name = kBuiltinLevels[index].m_Name;
        }
    }
    else
    {
        transfer.Transfer(m_QualitySettings, "m_QualitySettings", kMetaSettingsField);
    }
    // Read and written last for every version; ApplySettings uses it as the lower bound of the
    // maximum level of detail.
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

QualitySettings& GetQualitySettings()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    // The assertion disappears when NDEBUG is defined, so code that may run before the managers
    // are loaded must use GetQualitySettingsPtr and test for null.
    assert(settings != nullptr && "the quality settings are loaded with the global managers");
    return *settings;
}

QualitySettings* GetQualitySettingsPtr()
{
    // The cast is unchecked and relies on this table slot holding a QualitySettings object.
    return static_cast<QualitySettings*>(GetManagerFromTable(kQualitySettingsIndex));
}

NUVRA_IMPLEMENT_OBJECT_CLASS(QualitySettings)

// A level is also written and read on its own (the stored form's tests).
NUVRA_INSTANTIATE_STRUCT_TRANSFER(QualitySetting)
} // namespace Nuvra
