// The quality settings: the built-in levels, the clamps, the level chosen
// from the saved preference, what a level change pushes into the engine,
// and the current and older stored forms.

#include "Runtime/Files/Preferences.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/QualitySeams.h"
#include "Runtime/Player/QualityTextureOptions.h"
#include "Runtime/Textures/StreamedUploadSettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/GuidedReadSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Runs a real QualitySettings manager against recorders that stand in for textures, level of
// detail, the VR device and the graphics device. The fixture starts each test with no saved
// preference, a fresh 1136 x 640 screen and a manager whose level list is empty, so a test that
// needs the six built-in levels calls ResetToDefaults first. Level changes are then judged by the
// text calls the recorders collect, by the preference they save and by whether the screen has a
// resolution request waiting. The last part writes older layouts with their own small structs and
// reads them back through the stored type tree, which is where version conversion shows.
const char* const kLevelNames[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

// Records what a level change pushes into textures and level of detail.
class RecordingQualityTargets final : public QualityTextureServices, public QualityLODServices
{
public:
    // Each push becomes one line of text in a shared list, so a single comparison checks values,
    // order and the absence of extra calls.
    void SetAnisotropicFilteringMode(int32_t mode) override { m_Calls.push_back("aniso " + std::to_string(mode)); }
    void SetGlobalMipLimit(int32_t limit) override { m_Calls.push_back("mip " + std::to_string(limit)); }
    bool HasLODManager() override { return m_HasLODManager; }
    // std::to_string prints a float with six decimals, so a bias of 0.3 is recorded as "bias
    // 0.300000".
    void SetLODBias(float bias) override { m_Calls.push_back("bias " + std::to_string(bias)); }
    void SetMaximumLODLevel(int32_t level) override { m_Calls.push_back("maxlod " + std::to_string(level)); }

    // Tests turn this off to check that the bias and the maximum LOD level are then not pushed.
    bool m_HasLODManager = true;
    std::vector<std::string> m_Calls;
};

class RecordingVRDevice final : public IVRDevice
{
public:
    void OnQualityChanged() override { ++m_QualityChanges; }
    int m_QualityChanges = 0;
};

class QualitySettingsTest : public ::testing::Test
{
protected:
    // The key is deleted before the manager exists, because a level saved by an earlier run would
    // otherwise choose the level in AwakeAfterLoad. The recorders go in before the manager for the
    // same reason: whatever it pushes has to land in m_Targets. The reported view gives the screen
    // a size that a quality change can ask for again.
    QualitySettingsTest()
    {
        DeletePreferenceKey("NuvraGraphicsQuality");
        m_PreviousTextures = SetQualityTextureServices(&m_Targets);
        m_PreviousLOD = SetQualityLODServices(&m_Targets);
        ResetMobileScreenState();
        CreateScreenManager();
        EngineReportViewResize(1136, 640, 3);
        m_Quality = MakeManager<QualitySettings>();
    }
    // The previous services are put back here because m_Targets is a member and dies right after
    // this body; a pointer left behind would dangle into the next test. The key is deleted again
    // since SetCurrentQuality saves into it.
    ~QualitySettingsTest() override
    {
        DestroySingleObject(m_Quality);
        ReleaseScreenManager();
        ResetMobileScreenState();
        SetQualityTextureServices(m_PreviousTextures);
        SetQualityLODServices(m_PreviousLOD);
        DeletePreferenceKey("NuvraGraphicsQuality");
    }

    // Whether a quality change asked the screen for its resolution again;
    // the request is consumed, as the next frame would.
    bool ScreenWasReapplied() { return GetScreenManager().ApplyStoredResolution(); }

    RecordingQualityTargets m_Targets;
    QualityTextureServices* m_PreviousTextures = nullptr;
    QualityLODServices* m_PreviousLOD = nullptr;
    QualitySettings* m_Quality = nullptr;
};

TEST_F(QualitySettingsTest, BuiltinLevelsAfterReset)
{
    EXPECT_EQ(m_Quality->GetLevelCount(), 0); // the factory makes an empty list
    m_Quality->ResetToDefaults();
    ASSERT_EQ(m_Quality->GetLevelCount(), 6);
    // The reset selects the last level, Fantastic, so a test that wants another starting point has
    // to choose it.
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 5);

    // One row per built-in level with the fields that differ between levels; the values all levels
    // share are checked separately at the end of the loop.
    struct Row
    {
        int32_t pixelLights, shadows, shadowResolution, cascades;
        float distance;
        int32_t blendWeights, textureQuality, aniso, antiAliasing;
        bool softParticles, softVegetation, probes, billboards;
        int32_t vSync;
        float lodBias;
        int32_t raycastBudget;
    };
    // The rows are in list order and the index is the level number used throughout these tests.
    // Some later checks depend on single cells: rows 4 and 5 agree in antiAliasing (2) and vSync
    // (1), while rows 2 and 3 differ in vSync (0 and 1) but not in antiAliasing.
    const Row rows[] = {
        {0, 0, 0, 1, 15, 1, 1, 0, 0, false, false, false, false, 0, 0.3f, 4},
        {0, 0, 0, 1, 20, 2, 0, 0, 0, false, false, false, false, 0, 0.4f, 16},
        {1, 1, 0, 1, 20, 2, 0, 1, 0, false, false, false, false, 0, 0.7f, 64},
        {2, 2, 1, 2, 40, 2, 0, 1, 0, false, true, true, true, 1, 1.0f, 256},
        {3, 2, 2, 2, 70, 4, 0, 2, 2, true, true, true, true, 1, 1.5f, 1024},
        {4, 2, 2, 4, 150, 4, 0, 2, 2, true, true, true, true, 1, 2.0f, 4096},
    };
    for (int i = 0; i < 6; ++i)
    {
        const QualitySetting& level = m_Quality->GetLevels()[i];
        const Row& row = rows[i];
        SCOPED_TRACE(kLevelNames[i]);
        EXPECT_EQ(level.name, kLevelNames[i]);
        EXPECT_EQ(level.pixelLightCount, row.pixelLights);
        EXPECT_EQ(level.shadows, row.shadows);
        EXPECT_EQ(level.shadowResolution, row.shadowResolution);
        EXPECT_EQ(level.shadowCascades, row.cascades);
        // Floats are compared exactly. That works because both sides come from the same float
        // literals and nothing is computed in between.
        EXPECT_EQ(level.shadowDistance, row.distance);
        EXPECT_EQ(level.blendWeights, row.blendWeights);
        EXPECT_EQ(level.textureQuality, row.textureQuality);
        EXPECT_EQ(level.anisotropicTextures, row.aniso);
        EXPECT_EQ(level.antiAliasing, row.antiAliasing);
        EXPECT_EQ(level.softParticles, row.softParticles);
        EXPECT_EQ(level.softVegetation, row.softVegetation);
        EXPECT_EQ(level.realtimeReflectionProbes, row.probes);
        EXPECT_EQ(level.billboardsFaceCameraPosition, row.billboards);
        EXPECT_EQ(level.vSyncCount, row.vSync);
        EXPECT_EQ(level.lodBias, row.lodBias);
        EXPECT_EQ(level.particleRaycastBudget, row.raycastBudget);
        // Shared by every level.
        EXPECT_EQ(level.shadowProjection, 1);
        EXPECT_EQ(level.shadowNearPlaneOffset, 2.0f);
        EXPECT_EQ(level.shadowCascade2Split, 0.33333334f);
        // The three splits are the floats nearest to 1/15, 3/15 and 7/15, so the four cascades
        // take 1, 2, 4 and 8 fifteenths of the distance.
        EXPECT_EQ(level.shadowCascade4Split.x, 0.06666667f);
        EXPECT_EQ(level.shadowCascade4Split.y, 0.2f);
        EXPECT_EQ(level.shadowCascade4Split.z, 0.46666667f);
        EXPECT_EQ(level.maximumLODLevel, 0);
        EXPECT_EQ(level.asyncUploadTimeSlice, 2);
        EXPECT_EQ(level.asyncUploadBufferSize, 4);
    }
}

TEST_F(QualitySettingsTest, ConsistencyClampsEveryValue)
{
    // Each value drops to the largest permitted one that is not above it: 0, 2, 4 or 8 for
    // antiAliasing, and 1, 2 or 4 for the other two. So 3 gives 2 and 2, 9 gives 8 and 4, and 1
    // gives 0 and 1. Anything below the lowest step, such as -7, ends on that step.
    const std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> cases = {
        // stored, {antiAliasing, shadowCascades / blendWeights}
        {3, {2, 2}}, {5, {4, 4}}, {100, {8, 4}}, {1, {0, 1}}, {0, {0, 1}},
        {9, {8, 4}}, {2, {2, 2}}, {4, {4, 4}},   {8, {8, 4}}, {-7, {0, 1}},
    };
    for (const auto& [stored, expected] : cases)
    {
        QualitySetting level;
        level.antiAliasing = stored;
        level.shadowCascades = stored;
        level.blendWeights = stored;
        // GetLevels hands out the live list, so these values go in unchecked and stay out of range
        // until CheckConsistency runs.
        m_Quality->GetLevels().push_back(level);
    }
    // Every field set here lies outside its range, some below and some above, so one level covers
    // both ends of the simple clamps.
    QualitySetting wild;
    wild.pixelLightCount = -1;
    wild.shadows = 5;
    wild.shadowResolution = -2;
    wild.shadowProjection = 2;
    wild.shadowDistance = -10.0f;
    wild.shadowNearPlaneOffset = -1.0f;
    wild.textureQuality = 11;
    wild.anisotropicTextures = -1;
    wild.vSyncCount = 3;
    wild.lodBias = -0.5f;
    wild.maximumLODLevel = 9;
    m_Quality->GetLevels().push_back(wild);
    QualitySetting notANumber;
    // Every ordered comparison with NaN is false, so a clamp that only asks whether the value is
    // below 0 would let it through. The expected result is 0.
    notANumber.lodBias = std::nanf("");
    notANumber.maximumLODLevel = -1;
    m_Quality->GetLevels().push_back(notANumber);

    m_Quality->CheckConsistency();
    // The results are matched to the cases by index, which relies on CheckConsistency keeping the
    // order and the number of levels when the list is not empty.
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const QualitySetting& level = m_Quality->GetLevels()[i];
        EXPECT_EQ(level.antiAliasing, cases[i].second.first) << "antiAliasing " << cases[i].first;
        EXPECT_EQ(level.shadowCascades, cases[i].second.second) << "shadowCascades " << cases[i].first;
        EXPECT_EQ(level.blendWeights, cases[i].second.second) << "blendWeights " << cases[i].first;
    }
    // The ten cases come first, so the wild level has index 10 and the NaN level index 11.
    const QualitySetting& clamped = m_Quality->GetLevels()[cases.size()];
    EXPECT_EQ(clamped.pixelLightCount, 0);
    EXPECT_EQ(clamped.shadows, 2);
    EXPECT_EQ(clamped.shadowResolution, 0);
    EXPECT_EQ(clamped.shadowProjection, 1);
    EXPECT_EQ(clamped.shadowDistance, 0.0f);
    EXPECT_EQ(clamped.shadowNearPlaneOffset, 0.0f);
    // Together with the lower ends this fixes the ranges: textureQuality stops at 10, vSyncCount
    // at 2 and maximumLODLevel at 7.
    EXPECT_EQ(clamped.textureQuality, 10);
    EXPECT_EQ(clamped.anisotropicTextures, 0);
    EXPECT_EQ(clamped.vSyncCount, 2);
    EXPECT_EQ(clamped.lodBias, 0.0f);
    EXPECT_EQ(clamped.maximumLODLevel, 7);
    EXPECT_EQ(m_Quality->GetLevels()[cases.size() + 1].lodBias, 0.0f);
    EXPECT_EQ(m_Quality->GetLevels()[cases.size() + 1].maximumLODLevel, 0);
}

TEST_F(QualitySettingsTest, EmptyListBecomesTheGoodLevel)
{
    m_Quality->CheckConsistency();
    ASSERT_EQ(m_Quality->GetLevelCount(), 1);
    EXPECT_EQ(m_Quality->GetLevels()[0].name, "Good");
    // The raycast budget of 256 belongs to the built-in Good level alone, so this shows that its
    // values were copied and not just its name.
    EXPECT_EQ(m_Quality->GetLevels()[0].particleRaycastBudget, 256);
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 0);
}

// Guards the never-loaded manager: choosing a level must not clamp into an
// empty list (index -1).
TEST_F(QualitySettingsTest, ChoosingALevelInAnEmptyListFirstMakesOne)
{
    // The index 3 is asked for, but the list has one entry once it is filled, so the choice ends
    // at 0.
    m_Quality->SetCurrentQuality(3, true);
    ASSERT_EQ(m_Quality->GetLevelCount(), 1);
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 0);
    EXPECT_EQ(m_Quality->GetCurrent().name, "Good");
    // The saved number is the clamped index, not the requested 3. The default of -5 cannot be a
    // level, so it would reveal a key that was never written.
    EXPECT_EQ(GetPreferenceInt("NuvraGraphicsQuality", -5), 0);
    EXPECT_EQ(m_Quality->GetShadowDistance(), 40.0f);

    // A second manager, because the first now has a level. Its setter also meets an empty list,
    // and the -3 has to come back as 0.
    QualitySettings* other = MakeManager<QualitySettings>();
    other->SetShadowDistance(-3.0f);
    EXPECT_EQ(other->GetShadowDistance(), 0.0f);
    DestroySingleObject(other);
}

TEST_F(QualitySettingsTest, SavedPreferenceChoosesTheLevelAtLoad)
{
    struct Case
    {
        bool m_Saved;
        int32_t m_Preference;
        int32_t m_Level;
    };
    // A saved 9 is clamped to the last level and -1 to the first, while 2 is taken as it is.
    // Without a saved value the index 4 set below has to survive the load.
    const Case cases[] = {{true, 9, 5}, {true, -1, 0}, {true, 2, 2}, {false, 0, 4}};
    for (const Case& c : cases)
    {
        m_Quality->ResetToDefaults();
        m_Quality->SetCurrentQuality(4, false);
        // SetCurrentQuality saves the index under this key, so the deletion must follow it. In the
        // other order the unsaved case would find a stored 4 and pass without testing anything.
        DeletePreferenceKey("NuvraGraphicsQuality");
        if (c.m_Saved)
            SetPreferenceInt("NuvraGraphicsQuality", c.m_Preference);
        // Choosing level 4 above has already pushed its settings. Clearing the list makes sure
        // that the calls found below come from the load.
        m_Targets.m_Calls.clear();
        m_Quality->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(m_Quality->GetCurrentIndex(), c.m_Level) << c.m_Preference;
        // The chosen level is applied, never with a surface rebuild.
        EXPECT_FALSE(m_Targets.m_Calls.empty());
        EXPECT_FALSE(ScreenWasReapplied());
    }
    // A text under the key is not a number: the stored index stays.
    m_Quality->SetCurrentQuality(1, false);
    // The text replaces the number 1 that the call before has just saved. Reading it as the number
    // 0 would select level 0, which the expected 1 rules out.
    SetPreferenceString("NuvraGraphicsQuality", "high");
    m_Quality->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 1);
}

TEST_F(QualitySettingsTest, LevelChangesPushTexturesAndLevelOfDetail)
{
    m_Quality->ResetToDefaults();
    m_Quality->SetCurrentQuality(3, false);
    // The list has not been cleared since the fixture was built, so this also requires that
    // ResetToDefaults pushes nothing by itself. The values are row 3 of the built-in levels.
    EXPECT_EQ(m_Targets.m_Calls, (std::vector<std::string>{"aniso 1", "mip 0", "bias 1.000000", "maxlod 0"}));
    // The choice is saved even when the caller does not allow the surfaces to be rebuilt.
    EXPECT_EQ(GetPreferenceInt("NuvraGraphicsQuality", -5), 3);
    // Fantastic to Good changes the sample count, but without the flag the
    // surfaces stay.
    EXPECT_FALSE(ScreenWasReapplied());

    // Good has no antiAliasing and Fantastic has 2, so with the flag set this change needs new
    // surfaces. The check that follows also consumes the request, so the next one starts with
    // nothing pending.
    m_Quality->SetCurrentQuality(5, true);
    EXPECT_TRUE(ScreenWasReapplied());
    // Beautiful and Fantastic agree in sample count and sync.
    m_Quality->SetCurrentQuality(4, true);
    EXPECT_FALSE(ScreenWasReapplied());
    m_Quality->SetCurrentQuality(5, true);
    EXPECT_FALSE(ScreenWasReapplied());
    // Simple to Good: only the sync differs.
    m_Quality->SetCurrentQuality(2, false);
    // Both levels have antiAliasing 0, but vSyncCount goes from 0 to 1, and that alone is enough
    // for a rebuild.
    m_Quality->SetCurrentQuality(3, true);
    EXPECT_TRUE(ScreenWasReapplied());
    // Out-of-range indices are clamped.
    m_Quality->SetCurrentQuality(42, false);
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 5);
    m_Quality->SetCurrentQuality(-3, false);
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 0);

    // The stripped level raises the maximum LOD level; no LOD manager, no calls.
    m_Quality->SetStrippedMaximumLODLevel(2);
    m_Targets.m_Calls.clear();
    // The current level is 0 after the clamped -3, so the pushes are those of Fastest. The maximum
    // LOD level is the larger of the level's own 0 and the stripped 2.
    m_Quality->ApplySettings(-1, false);
    EXPECT_EQ(m_Targets.m_Calls, (std::vector<std::string>{"aniso 0", "mip 1", "bias 0.300000", "maxlod 2"}));
    m_Targets.m_HasLODManager = false;
    m_Targets.m_Calls.clear();
    m_Quality->ApplySettings(-1, false);
    // The texture pushes do not depend on the LOD manager and remain; the other two are gone.
    EXPECT_EQ(m_Targets.m_Calls, (std::vector<std::string>{"aniso 0", "mip 1"}));
}

TEST_F(QualitySettingsTest, TexturesFollowTheLevelsLimitAndFiltering)
{
    // The player's own texture options, over a recording device.
    InstallQualityTextureOptions();
    // A local object: the device pointer has to be reset before this scope ends, which the end of
    // the test does.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    // The full mip chain matters here. 64 x 64 has seven levels (64, 32, 16, 8, 4, 2, 1), so one
    // can be dropped from the top.
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
    // The first upload happens before recording starts and therefore does not count among the
    // uploads below.
    texture->Apply(false, false);
    m_Quality->ResetToDefaults();
    // Both sizes differ from each other and from the built-in 4, so the number read later tells
    // which level it came from.
    m_Quality->GetLevels()[0].asyncUploadBufferSize = 16;
    m_Quality->GetLevels()[3].asyncUploadBufferSize = 32;
    // The earlier entry is kept and put back below, because the fixture destroys m_Quality and the
    // table must not go on pointing to it.
    Object* previousQuality = GetManagerFromTable(kQualitySettingsIndex);
    SetManagerInTable(kQualitySettingsIndex, m_Quality);

    // Fastest: texture limit 1 and no anisotropic filtering; the texture is
    // uploaded again without its top level.
    device.SetRecording(true);
    m_Quality->SetCurrentQuality(0, false);
    EXPECT_EQ(GetMasterTextureLimit(), 1);
    EXPECT_EQ(GetAnisotropicFiltering(), 0);
    // Only calls that begin with the upload's name are kept; rfind with position 0 is a
    // starts-with test. Other device calls may occur without failing the test.
    std::vector<std::string> uploads;
    for (const std::string& call : device.GetRecordedCalls())
        if (call.rfind("UploadTexture2D", 0) == 0)
            uploads.push_back(call);
    ASSERT_EQ(uploads.size(), 1u);
    // 64 halved once gives 32, and the chain from 32 down to 1 has six levels.
    EXPECT_NE(uploads[0].find(" 32 32 4 6"), std::string::npos) << uploads[0];
    // A load waiting for streamed pixels sizes its ring by the current level.
    EXPECT_EQ(GetStreamedUploadSettings().GetUploadBufferSizeMB(), 16);

    // Good: full size, filtering per texture.
    m_Quality->SetCurrentQuality(3, false);
    EXPECT_EQ(GetMasterTextureLimit(), 0);
    EXPECT_EQ(GetAnisotropicFiltering(), 1);
    EXPECT_EQ(GetStreamedUploadSettings().GetUploadBufferSizeMB(), 32);
    SetManagerInTable(kQualitySettingsIndex, previousQuality);

    // The texture is destroyed while the device it was uploaded to is still installed.
    DestroySingleObject(texture);
    SetGfxDevice(nullptr);
    RemoveQualityTextureOptions();
    EXPECT_NE(&GetQualityTextureServices(), static_cast<QualityTextureServices*>(&m_Targets))
        << "removing the options leaves the null services, not the test's";
    // With the options removed the size is 4 again, although the levels of this manager still hold
    // 16 and 32.
    EXPECT_EQ(GetStreamedUploadSettings().GetUploadBufferSizeMB(), 4);
}

TEST_F(QualitySettingsTest, VRDeviceHearsOfRebuildsWhenSupported)
{
    RecordingVRDevice device;
    IVRDevice* previousDevice = GetVRDevice();
    SetVRDevice(&device);
    PlayerSettings* settings = MakeManager<PlayerSettings>();
    SetManagerInTable(kPlayerSettingsIndex, settings);
    m_Quality->ResetToDefaults();

    // Going from level 5 to 0 changes both sample count and sync, so surfaces are rebuilt. The VR
    // device is still not told, because the player settings do not yet report VR support.
    m_Quality->SetCurrentQuality(0, true);
    EXPECT_EQ(device.m_QualityChanges, 0);
    settings->virtualRealitySupported = true;
    m_Quality->SetCurrentQuality(5, true);
    EXPECT_EQ(device.m_QualityChanges, 1);
    // Levels 5 and 4 agree in sample count and sync. Nothing is rebuilt, so the count stays at 1
    // even with VR supported.
    m_Quality->SetCurrentQuality(4, true);
    EXPECT_EQ(device.m_QualityChanges, 1);

    DestroySingleObject(settings);
    SetVRDevice(previousDevice);
}

TEST_F(QualitySettingsTest, StoredFormRoundTripAndTree)
{
    m_Quality->ResetToDefaults();
    // The edits differ from the built-in values, as do the index 2 and the stripped level 3 from
    // their state after a reset. A reader that merely fell back to defaults would fail below.
    m_Quality->GetLevels()[2].vSyncCount = 2;
    m_Quality->GetLevels()[2].name = "Mine";
    m_Quality->SetStrippedMaximumLODLevel(3);
    m_Quality->SetCurrentQuality(2, false);
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*m_Quality, kTransferNoFlags);
    // 4 + (4 + 6 levels) + 4; a level: name, 5 ints, 3 floats, a vector,
    // 4 ints, 4 bools, 6 ints.
    const size_t fixedLevelBytes = 5 * 4 + 3 * 4 + 12 + 4 * 4 + 4 + 6 * 4;
    size_t levelBytes = 0;
    // A name is stored as a 4-byte length and its characters, padded to a multiple of 4. "Fastest"
    // has 7 characters, so its level takes 4 + 8 + 88 = 100 bytes; "Mine" takes 4 + 4 + 88 = 96.
    for (const QualitySetting& level : m_Quality->GetLevels())
        levelBytes += 4 + (level.name.size() + 3) / 4 * 4 + fixedLevelBytes;
    // The terms are the current index, the level count, the levels and the stripped level. With
    // these names that is 4 + 4 + 596 + 4 = 608 bytes.
    EXPECT_EQ(bytes.size(), 4 + 4 + levelBytes + 4);

    QualitySettings* back = MakeManager<QualitySettings>();
    ReadFieldsFromBytes(*back, bytes, kTransferNoFlags);
    ASSERT_EQ(back->GetLevelCount(), 6);
    EXPECT_EQ(back->GetCurrentIndex(), 2);
    EXPECT_EQ(back->GetStrippedMaximumLODLevel(), 3);
    EXPECT_EQ(back->GetLevels()[2].name, "Mine");
    EXPECT_EQ(back->GetLevels()[2].vSyncCount, 2);
    // The last level's value is checked too, since an error in the size of any earlier level would
    // shift it.
    EXPECT_EQ(back->GetLevels()[5].particleRaycastBudget, 4096);
    EXPECT_EQ(back->GetLevels()[0].shadowCascade4Split.z, 0.46666667f);
    DestroySingleObject(back);

    TypeTree tree;
    BuildObjectTypeTree(*m_Quality, tree, kTransferNoFlags);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    std::map<std::string, uint32_t> managerFlags;
    TypeTreeIterator levels;
    for (TypeTreeIterator node = tree.Root().FirstChild(); node; node = node.NextSibling())
    {
        // Only the low 12 flag bits are compared; anything set above them is ignored.
        managerFlags[node.GetFieldName()] = node.GetNode().m_MetaFlags & 0xFFF;
        if (std::string(node.GetFieldName()) == "m_QualitySettings")
            levels = node;
    }
    // Comparing the whole map means that an added or missing manager field fails the test as well.
    // The order of the fields is not checked, as the map sorts by name.
    EXPECT_EQ(managerFlags, (std::map<std::string, uint32_t>{
                                {"m_CurrentQuality", 0x800}, {"m_QualitySettings", 0x800}, {"m_StrippedMaximumLODLevel", 0}}));
    ASSERT_TRUE(levels);
    // "vector" -> "Array" -> size, "data" (one level).
    const TypeTreeIterator level = levels.FirstChild().LastChild();
    EXPECT_STREQ(level.GetTypeName(), "QualitySetting");
    EXPECT_EQ(level.GetNode().m_Version, 2);
    int fields = 0;
    for (TypeTreeIterator field = level.FirstChild(); field; field = field.NextSibling(), ++fields)
    {
        const std::string name = field.GetFieldName();
        // softVegetation carries one more bit than the other fields of a level.
        const uint32_t expected = name == "softVegetation" ? 0x801u : 0x800u;
        EXPECT_EQ(field.GetNode().m_MetaFlags & 0xFFF, expected) << name;
        if (name == "shadowCascade4Split")
        {
            EXPECT_STREQ(field.GetTypeName(), "Vector3f");
        }
    }
    // Matches the layout counted for the byte size: 1 name, 5 + 3 numbers, 1 vector, 4 numbers, 4
    // bools and 6 numbers.
    EXPECT_EQ(fields, 24);
}

// Older stored forms, written with their own layouts.
struct OldLevel
{
    // The type name is the one the current level uses, so the stored tree describes a
    // QualitySetting with different contents.
    static constexpr const char* kTypeName = "QualitySetting";
    int m_Version = 2;
    EngineString name;
    int32_t pixelLightCount = 0;
    int32_t shadowProjection = 1;
    // Controls whether the switch is written at all. A level without it has no such field in its
    // stored tree, which is different from storing false.
    bool m_WithSyncToVBL = false;
    bool syncToVBL = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(name, "name");
        transfer.Transfer(pixelLightCount, "pixelLightCount");
        if (m_Version >= 3)
            transfer.Transfer(shadowProjection, "shadowProjection");
        if (m_WithSyncToVBL)
            transfer.Transfer(syncToVBL, "syncToVBL");
        // The switch is a single byte, so the level is padded to keep the following data on a
        // 4-byte boundary.
        transfer.Align();
    }
};

// Up to version 3 the six levels are named children.
struct OldNamedLevels
{
    static constexpr const char* kTypeName = "QualitySettingsLevels";
    OldLevel m_Levels[6];

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The level names serve as field names here, so in the stored tree each level is found by
        // its name and not by a position in a list.
        for (int i = 0; i < 6; ++i)
            transfer.Transfer(m_Levels[i], kLevelNames[i]);
    }
};

struct OldQualitySettings
{
    static constexpr const char* kTypeName = "QualitySettings";
    int m_Version = 4;
    int32_t m_CurrentQuality = 0;
    dynamic_array<OldLevel> m_List{kMemDefault}; // version 4
    OldNamedLevels m_Named;                      // version 3 and lower
    bool m_WithMobileDefault = false;
    int32_t m_DefaultMobileQuality = 0;
    int32_t m_StrippedMaximumLODLevel = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
        // Both forms use the same field name; the version and the shape of the stored data tell
        // them apart.
        if (m_Version >= 4)
            transfer.Transfer(m_List, "m_QualitySettings");
        else
            transfer.Transfer(m_Named, "m_QualitySettings");
        if (m_WithMobileDefault)
            transfer.Transfer(m_DefaultMobileQuality, "m_DefaultMobileQuality");
        transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
    }
};

// The bytes are stored together with a type tree of the old layout, and the manager reads them
// guided by that tree. Reading with ReadFieldsFromBytes would assume the current layout instead.
void ReadOlder(OldQualitySettings& older, QualitySettings& quality)
{
    const StoredData stored = StoreWithTree(older, "QualitySettings");
    EXPECT_TRUE(ReadManagerGuided(quality, stored.m_Tree, stored.m_Bytes));
}

TEST_F(QualitySettingsTest, VersionFourGetsTheBuiltinNamesAndTheMobileDefault)
{
    for (const bool withMobile : {true, false})
    {
        OldQualitySettings older;
        // The stored index 5 is neither of the expected results, 1 and 2, so the test would notice
        // if it were used.
        older.m_CurrentQuality = 5;
        older.m_WithMobileDefault = withMobile;
        older.m_DefaultMobileQuality = 1;
        older.m_StrippedMaximumLODLevel = 1;
        for (int i = 0; i < 6; ++i)
        {
            OldLevel level;
            level.name = "Level" + std::to_string(i);
            // Distinct numbers show that the stored values stay with their levels even though the
            // names are replaced.
            level.pixelLightCount = 10 + i;
            older.m_List.push_back(level);
        }
        ReadOlder(older, *m_Quality);
        ASSERT_EQ(m_Quality->GetLevelCount(), 6);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(m_Quality->GetLevels()[i].name, kLevelNames[i]);
            EXPECT_EQ(m_Quality->GetLevels()[i].pixelLightCount, 10 + i);
            // Absent fields keep the values of the lowest level.
            EXPECT_EQ(m_Quality->GetLevels()[i].particleRaycastBudget, 4);
        }
        // The mobile default becomes the current index when it is stored; without it the index is
        // 2.
        EXPECT_EQ(m_Quality->GetCurrentIndex(), withMobile ? 1 : 2);
        EXPECT_EQ(m_Quality->GetStrippedMaximumLODLevel(), 1);
        // Unless the preference says otherwise.
        m_Quality->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(m_Quality->GetCurrentIndex(), withMobile ? 1 : 2);
        SetPreferenceInt("NuvraGraphicsQuality", 4);
        m_Quality->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(m_Quality->GetCurrentIndex(), 4);
        // Left in place, the saved 4 would decide the first load of the second pass, which expects
        // 2.
        DeletePreferenceKey("NuvraGraphicsQuality");
    }

    // Other than six levels keep their names.
    OldQualitySettings two;
    two.m_List.resize(2);
    two.m_List[0].name = "Low";
    two.m_List[1].name = "High";
    ReadOlder(two, *m_Quality);
    ASSERT_EQ(m_Quality->GetLevelCount(), 2);
    EXPECT_EQ(m_Quality->GetLevels()[1].name, "High");
}

TEST_F(QualitySettingsTest, NamedLevelsOfVersionsThreeToOne)
{
    struct Case
    {
        int m_Version;
        int32_t m_ShadowProjection; // of every level after the read
    };
    // The old levels are identical in all three passes and store no shadowProjection. The
    // different results therefore come from the version of the manager: 1 for version 3, and 0 for
    // versions 2 and 1.
    for (const Case c : {Case{3, 1}, Case{2, 0}, Case{1, 0}})
    {
        OldQualitySettings older;
        older.m_Version = c.m_Version;
        older.m_CurrentQuality = 4;
        for (int i = 0; i < 6; ++i)
        {
            older.m_Named.m_Levels[i].name = kLevelNames[i];
            older.m_Named.m_Levels[i].pixelLightCount = 20 + i;
        }
        // "Good" stored with the old switch on, "Fast" with it off.
        older.m_Named.m_Levels[3].m_Version = 1;
        older.m_Named.m_Levels[3].m_WithSyncToVBL = true;
        // Good's built-in sync is 1 and its switch is false; Fast's is 0 and its switch is true.
        // Each switch contradicts the built-in value, so the 0 and 1 expected below can only come
        // from converting it.
        older.m_Named.m_Levels[3].syncToVBL = false;
        older.m_Named.m_Levels[1].m_Version = 1;
        older.m_Named.m_Levels[1].m_WithSyncToVBL = true;
        older.m_Named.m_Levels[1].syncToVBL = true;
        ReadOlder(older, *m_Quality);

        SCOPED_TRACE(c.m_Version);
        ASSERT_EQ(m_Quality->GetLevelCount(), 6);
        for (int i = 0; i < 6; ++i)
        {
            const QualitySetting& level = m_Quality->GetLevels()[i];
            EXPECT_EQ(level.name, kLevelNames[i]);
            EXPECT_EQ(level.pixelLightCount, 20 + i);
            EXPECT_EQ(level.shadowProjection, c.m_ShadowProjection);
        }
        // Each is read over its own built-in level.
        EXPECT_EQ(m_Quality->GetLevels()[5].particleRaycastBudget, 4096);
        // Absent fields come from the level of the same name, here Beautiful with its 1.5. A
        // version 4 list fills them from the lowest level instead.
        EXPECT_EQ(m_Quality->GetLevels()[4].lodBias, 1.5f);
        EXPECT_EQ(m_Quality->GetLevels()[3].vSyncCount, 0);
        EXPECT_EQ(m_Quality->GetLevels()[1].vSyncCount, 1);
        // Fantastic stores no switch, so it keeps its built-in sync of 1.
        EXPECT_EQ(m_Quality->GetLevels()[5].vSyncCount, 1);
        // The current index is the mobile default, absent here.
        EXPECT_EQ(m_Quality->GetCurrentIndex(), 2);
    }
}
} // namespace
} // namespace Nuvra::Testing
