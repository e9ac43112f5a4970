// Lightmap settings: the combined lightmap list of several loaded scenes,
// the index shifts of additive loads and unloads, the texture IDs renderers
// bind, the decode vectors, the active-scene hand-over and older stored data.

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Places one settings object with default values in the manager table, where static calls such as
// OnSceneUnloading can reach it.
class LightmapSettingsTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        m_Settings = Make();
        SetManagerInTable(kLightmapSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        // The slot is emptied first, because the base TearDown destroys the settings object and
        // the table would keep a dangling pointer.
        SetManagerInTable(kLightmapSettingsIndex, nullptr);
        LightingTest::TearDown();
    }

    // The result is not put in the table, so further calls can play the settings of a scene being
    // loaded or activated. Recording the ID leaves the destruction to TearDown.
    LightmapSettings* Make()
    {
        auto* settings = static_cast<LightmapSettings*>(
            ProduceObject(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->ResetToDefaults();
        m_Objects.push_back(settings->GetInstanceID());
        return settings;
    }

    Renderer* MakeRenderer(uint16_t lightmap, uint16_t realtime)
    {
        auto* renderer =
            static_cast<Renderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        // The flag picks the slot: false sets the baked index, true the realtime one.
        renderer->SetLightmapIndex(lightmap, false);
        renderer->SetLightmapIndex(realtime, true);
        m_Objects.push_back(renderer->GetInstanceID());
        return renderer;
    }

    // The entries have no textures. Most tests depend only on how many there are.
    static dynamic_array<LightmapData> Lightmaps(size_t count)
    {
        dynamic_array<LightmapData> lightmaps;
        lightmaps.resize(count);
        return lightmaps;
    }

    LightmapSettings* m_Settings = nullptr;
};

} // namespace

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLightmapLimitAndARefusedAppendChangesNothing)
{
    // Leaves room for exactly 533 more. 65000 + 534 = 65534 is one too many and is refused as a
    // whole, while 65000 + 533 = 65533 just fits.
    m_Settings->AppendLightmaps(1, Lightmaps(65000));
    {
        LogCapture log;
        m_Settings->AppendLightmaps(2, Lightmaps(534));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message,
                  "Can't append 534 lightmaps, since that would exceed the 65533 lightmaps limit. ");
    }
    // List, scene ranges and texture IDs are checked together, since a refused append that had
    // changed just one of them would leave them out of step.
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 65000u);
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges().size(), 1u);
    EXPECT_EQ(m_Settings->GetLightmapTextureIDCount(), 65000u);

    m_Settings->AppendLightmaps(2, Lightmaps(533));
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 65533u);
    ASSERT_EQ(m_Settings->GetLightmapSceneRanges().size(), 2u);
    // The new range starts where the first scene's 65000 lightmaps end.
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[1].m_First, 65000);
    EXPECT_EQ(m_Settings->GetLightmapTextureIDCount(), 65533u);
}

TEST_F(LightmapSettingsTest, UnloadingAnEarlierSceneShiftsLaterIndicesButNeverMarkers)
{
    // The three scenes take the indices 0 to 1, 2 to 4 and 5 to 8.
    m_Settings->AppendLightmaps(10, Lightmaps(2));
    m_Settings->AppendLightmaps(11, Lightmaps(3));
    m_Settings->AppendLightmaps(12, Lightmaps(4));
    const uint16_t indices[] = {0, 1, 4, 5, 8, 0xFFFD, 0xFFFE, 0xFFFF};
    // Removing three lightmaps moves indices from 5 upwards down by three: 5 becomes 2, 8 becomes
    // 5 and 0xFFFD becomes 0xFFFA. Index 4 lies in the removed range and stays as it is, and
    // 0xFFFE and 0xFFFF are markers, not positions.
    const uint16_t expected[] = {0, 1, 4, 2, 5, 0xFFFA, 0xFFFE, 0xFFFF};
    std::vector<Renderer*> renderers;
    for (uint16_t index : indices)
        renderers.push_back(MakeRenderer(index, 0xFFFF));

    // Takes only the scene handle; the settings come from the manager table and the renderers are
    // found without being passed in.
    LightmapSettings::OnSceneUnloading(11);
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->GetLightmapIndex(), expected[i]) << "index " << indices[i];
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 6u);
    ASSERT_EQ(m_Settings->GetLightmapSceneRanges().size(), 2u);
    // The range behind the gap moves with its lightmaps, from 5 to 2. Left at 5, a later unload of
    // scene 12 would cut the wrong part of the list.
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[1].m_First, 2);

    // The last scene's range: nothing behind it moves.
    EXPECT_EQ(m_Settings->RemoveSceneLightmaps(12), kNoLightmapRemap);
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 2u);
    // A scene without a range removes nothing.
    EXPECT_EQ(m_Settings->RemoveSceneLightmaps(99), kNoLightmapRemap);
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 2u);
}

TEST_F(LightmapSettingsTest, SettingLightmapsFromCodeForgetsSceneRanges)
{
    m_Settings->AppendLightmaps(7, Lightmaps(2));
    m_Settings->SetLightmaps(Lightmaps(3));
    // Without the cleared ranges this would still remove the first two entries, although the new
    // list no longer belongs to scene 7.
    m_Settings->RemoveSceneLightmaps(7);
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 3u);
    EXPECT_TRUE(m_Settings->GetLightmapSceneRanges().empty());
}

TEST_F(LightmapSettingsTest, AnAdditiveLoadWarnsOfAnotherModeKeepsTheCurrentOneAndShiftsLoadedRenderers)
{
    // The four lightmaps already present become the shift for the loaded baked indices.
    m_Settings->AppendLightmaps(1, Lightmaps(4));
    LightmapSettings* loaded = Make();
    loaded->SetLightmapsMode(2);
    loaded->SetLightmaps(Lightmaps(2));
    EnlightenSystemAtlasInformation atlas;
    // One atlas in the current mapping gives the realtime indices their own shift of one,
    // independent of the lightmap count.
    m_Settings->GetSceneMapping().m_SystemAtlases.push_back(atlas);
    dynamic_array<Object*> objects;
    objects.push_back(MakeRenderer(1, 0));
    objects.push_back(MakeRenderer(0xFFFE, 0xFFFE));

    // Opened after the preparation, so the single entry must come from the merge.
    LogCapture log;
    m_Settings->MergeLoadedScene(2, loaded, objects);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "The loaded level has a different lightmaps mode than the current one. "
                                          "Current: 1. Loaded: 2. Will use: 1.");
    EXPECT_EQ(m_Settings->GetLightmapsMode(), 1);
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 6u);
    auto* shifted = static_cast<Renderer*>(objects[0]);
    auto* markers = static_cast<Renderer*>(objects[1]);
    // Baked 1 + 4 = 5 and realtime 0 + 1 = 1. The second renderer holds markers in both slots, and
    // adding a shift to those would turn them into false indices.
    EXPECT_EQ(shifted->GetLightmapIndex(), 5);
    EXPECT_EQ(shifted->GetRealtimeLightmapIndex(), 1);
    EXPECT_EQ(markers->GetLightmapIndex(), 0xFFFE);
    EXPECT_EQ(markers->GetRealtimeLightmapIndex(), 0xFFFE);
}

TEST_F(LightmapSettingsTest, AnAdditiveLoadIntoEmptySettingsLeavesLoadedIndicesAndTakesTheLoadedProbes)
{
    // The settings in the table hold no lightmaps and no atlases, so both shifts are zero and the
    // loaded indices are already right.
    LightmapSettings* loaded = Make();
    loaded->SetLightmaps(Lightmaps(2));
    auto* probes = static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(probes->GetInstanceID());
    dynamic_array<Vector3f> positions;
    positions.push_back(Vector3f(0, 0, 0));
    // One position without tetrahedra lets the two queries at the end give different answers.
    probes->SetData(positions, dynamic_array<LightProbeTetrahedron>(), dynamic_array<Vector3f>(),
                    dynamic_array<SphericalHarmonicsL2>());
    loaded->SetLightProbes(probes);
    dynamic_array<Object*> objects;
    objects.push_back(MakeRenderer(1, 0));

    m_Settings->MergeLoadedScene(3, loaded, objects);
    EXPECT_EQ(static_cast<Renderer*>(objects[0])->GetLightmapIndex(), 1);
    EXPECT_EQ(static_cast<Renderer*>(objects[0])->GetRealtimeLightmapIndex(), 0);
    // The current settings had no probes of their own, so the loaded ones are taken over as the
    // same object.
    EXPECT_EQ(m_Settings->GetLightProbes(), probes);
    EXPECT_TRUE(m_Settings->HasLightProbePositions());
    EXPECT_FALSE(m_Settings->HasLightProbeTetrahedra());
}

TEST_F(LightmapSettingsTest, ASingleLoadWithoutLightmapsKeepsThePreviousRanges)
{
    m_Settings->AppendLightmaps(4, Lightmaps(2));
    LightmapSettings* empty = Make();
    // With no lightmaps there is nothing to cover, so no empty range is made for the scene.
    empty->ResetSceneRanges(5);
    EXPECT_TRUE(empty->GetLightmapSceneRanges().empty());
    m_Settings->ResetSceneRanges(5);
    ASSERT_EQ(m_Settings->GetLightmapSceneRanges().size(), 1u);
    // The range of scene 4 is replaced by one for handle 5 that spans both lightmaps, so they will
    // leave with the new scene.
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[0].m_SceneHandle, 5);
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[0].m_Count, 2);
}

TEST_F(LightmapSettingsTest, MissingLightmapTexturesBindTheBlackTexture)
{
    // The device and the built-in textures must exist before the black texture's ID can be asked
    // for.
    ScopedRecordingDevice device;
    InitializeBuiltinTextures();
    auto* texture = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(texture->GetInstanceID());
    dynamic_array<LightmapData> lightmaps = Lightmaps(2);
    // Entry 0 has a colour texture but no indirect one. Entry 1 has no colour texture, and its
    // indirect ID resolves to no object. Both kinds of gap must end in the black texture.
    lightmaps[0].m_Lightmap = texture;
    lightmaps[1].m_IndirectLightmap.SetInstanceID(987654); // never existed
    m_Settings->SetLightmaps(lightmaps);

    const TextureID black = GetBlackTextureID();
    // If the two IDs were equal, the checks below could not tell a bound texture from the
    // fallback.
    ASSERT_NE(black, texture->GetTextureID());
    const LightmapTextureIDPair* ids = m_Settings->GetLightmapTextureIDs();
    EXPECT_EQ(ids[0].m_Color, texture->GetTextureID());
    EXPECT_EQ(ids[0].m_Indirect, black);
    EXPECT_EQ(ids[1].m_Color, black);
    EXPECT_EQ(ids[1].m_Indirect, black);
    // Runs while the recording device is still in scope.
    CleanupBuiltinTextures();
}

TEST_F(LightmapSettingsTest, RealtimeDecodeValuesFollowTheColourSpace)
{
    // No player settings loaded: the active colour space is unknown (-1).
    EXPECT_EQ(GetRealtimeLightmapDecodeValues().y, 1.0f);
    {
        ScopedColorSpace gamma(kGammaColorSpace);
        const Vector4f decode = GetRealtimeLightmapDecodeValues();
        EXPECT_EQ(decode.x, 5.0f);
        // This is 1 / 2.2, the power that takes linear values to gamma space.
        EXPECT_EQ(decode.y, 0.45454547f);
    }
    ScopedColorSpace linear(kLinearColorSpace);
    EXPECT_EQ(GetRealtimeLightmapDecodeValues().y, 1.0f);
}

TEST_F(LightmapSettingsTest, TheActiveSceneChangeMovesTheCombinedDataButNotTheScenesOwnSettings)
{
    // Each kind of combined data gets at least one element, so that a part left behind by the move
    // shows up as a count of zero.
    m_Settings->AppendLightmaps(1, Lightmaps(3));
    m_Settings->SetLightmapsMode(2);
    EnlightenSystemInformation system;
    m_Settings->GetSceneMapping().m_Systems.push_back(system);
    const RealtimeAtlasTextureIDs atlas{1, 2, 3};
    m_Settings->SetRealtimeAtlasTextureIDs(&atlas, 1);

    LightmapSettings* next = Make();
    next->SetLightmapsMode(0);
    LightmapSettings::MoveCombinedData(*m_Settings, *next);
    EXPECT_EQ(next->GetLightmaps().size(), 3u);
    EXPECT_EQ(next->GetLightmapTextureIDCount(), 3u);
    EXPECT_EQ(next->GetLightmapSceneRanges().size(), 1u);
    EXPECT_EQ(next->GetSceneMapping().m_Systems.size(), 1u);
    EXPECT_EQ(next->GetRealtimeAtlasTextureIDCount(), 1);
    // The mode belongs to the scene's own settings: the target keeps its 0 and does not take the 2
    // of the source.
    EXPECT_EQ(next->GetLightmapsMode(), 0);

    // The same object on both sides only refreshes its texture IDs.
    LightmapSettings::MoveCombinedData(*next, *next);
    // A move that cleared its source without checking for the same object would leave nothing
    // here.
    EXPECT_EQ(next->GetLightmaps().size(), 3u);
    EXPECT_EQ(next->GetLightmapTextureIDCount(), 3u);
}

namespace
{
// Real scenes with their own level managers, and the scene callbacks the
// player registers at start-up.
class LightmapScenesTest : public LightmapSettingsTest
{
protected:
    void SetUp() override
    {
        LightmapSettingsTest::SetUp();
        // In these tests the settings come from the scenes' own level managers, so the object
        // placed by the base fixture is taken out of the slot. The scene manager is made anew to
        // start without scenes.
        SetManagerInTable(kLightmapSettingsIndex, nullptr);
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        LightmapSettings::InitializeClass();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the class set-up first, then the scenes and their manager, and
        // the base fixture last.
        LightmapSettings::CleanupClass();
        GetRuntimeSceneManager().UnloadAllScenes();
        DestroyRuntimeSceneManager();
        LightmapSettingsTest::TearDown();
    }
};
} // namespace

TEST_F(LightmapScenesTest, TheCombinedLightmapsFollowTheActiveSceneAndLeaveWithTheirUnloadedScene)
{
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    RuntimeScene* first = scenes.CreateAndActivateScene();
    RuntimeScene* second = scenes.CreateScene();
    LightmapSettings* current = GetLightmapSettings();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current, first->GetLevelManager(kLightmapSettingsIndex));
    // The second scene came additively: its three lightmaps follow the first's two.
    current->AppendLightmaps(first->GetHandle(), Lightmaps(2));
    // The ranges are now 0 to 1 for the first scene and 2 to 4 for the second, so the renderer's
    // index 3 is the second scene's middle lightmap.
    current->AppendLightmaps(second->GetHandle(), Lightmaps(3));
    Renderer* inSecond = MakeRenderer(3, 0xFFFF);

    ASSERT_TRUE(scenes.SetActiveScene(second));
    // Has to be fetched again, because activating a scene puts that scene's settings object in
    // charge. All five lightmaps must have moved over to it.
    LightmapSettings* next = GetLightmapSettings();
    ASSERT_EQ(next, second->GetLevelManager(kLightmapSettingsIndex));
    EXPECT_EQ(next->GetLightmaps().size(), 5u);
    EXPECT_EQ(next->GetLightmapTextureIDCount(), 5u);

    // Takes the first scene's two lightmaps out of the list that now lives with the second scene.
    // The pointer to the first scene's settings must not be used after this.
    ASSERT_TRUE(scenes.UnloadScene(first));
    EXPECT_EQ(next->GetLightmaps().size(), 3u);
    EXPECT_EQ(inSecond->GetLightmapIndex(), 1) << "the second scene's lightmaps moved down by two";
}

namespace
{
// LightmapSettings as an older writer stored it.
struct StoredLightmapSettings
{
    int m_Version = 1;
    int32_t m_LightmapsMode = 2;
    int32_t m_RuntimeCPUUsage = 40;
    // Writes the fields under the names the real class reads, with the version chosen by the test,
    // so the guided reader can match them through the type tree.
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
        transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    }
};

// GISettings as version 1 stored it, with or without its environment switch.
struct StoredGISettings
{
    bool m_WithDynamicEnv = true;
    bool m_DynamicEnv = false;
    float m_BounceScale = 2.0f;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_BounceScale, "m_BounceScale");
        // When the switch is off the field is missing from the data and from its type tree, which
        // differs from a stored false.
        if (m_WithDynamicEnv)
            transfer.Transfer(m_DynamicEnv, "m_DynamicEnv");
        transfer.Align();
    }
};
} // namespace

TEST_F(LightmapSettingsTest, OlderStoredDataReadsWithTheCurrentMeaning)
{
    struct Case
    {
        int m_Version;
        int32_t m_Mode;
        bool m_Realtime;
    };
    // The stored mode is 2 in all three cases. Versions 1 and 3 read it as 1, while version 4
    // keeps 2. Realtime lightmaps are off only for version 1.
    for (const Case& test : {Case{1, 1, false}, Case{3, 1, true}, Case{4, 2, true}})
    {
        SCOPED_TRACE(test.m_Version);
        StoredLightmapSettings stored;
        stored.m_Version = test.m_Version;
        const StoredData data = StoreWithTree(stored, "LightmapSettings");
        LightmapSettings* settings = Make();
        MemoryCacheReader provider(data.m_Bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
        // The cached reader is opened on the stored bytes before the guided read and closed after
        // it, while the provider is still alive.
        reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
        settings->VirtualTransferGuidedRead(reader);
        reader.GetCachedReader().Close();
        EXPECT_EQ(settings->GetLightmapsMode(), test.m_Mode);
        // A field whose meaning did not change shows that the conversion touches only what it
        // should.
        EXPECT_EQ(settings->GetRuntimeCPUUsage(), 40);
        EXPECT_EQ(settings->GetGISettings().m_EnableRealtimeLightmaps, test.m_Realtime);
        EXPECT_TRUE(settings->GetGISettings().m_EnableBakedLightmaps);
    }

    struct GICase
    {
        bool m_WithField;
        bool m_DynamicEnv;
        uint32_t m_Mode;
    };
    // A stored false becomes mode 1 and a stored true mode 0. Data without the field also gives 0,
    // so a missing switch counts as on.
    for (const GICase& test : {GICase{true, false, 1u}, GICase{true, true, 0u}, GICase{false, false, 0u}})
    {
        StoredGISettings stored;
        stored.m_WithDynamicEnv = test.m_WithField;
        stored.m_DynamicEnv = test.m_DynamicEnv;
        const StoredData data = StoreWithTree(stored, "GISettings");
        GISettings gi;
        // 7 is none of the expected results, so a read that leaves the mode untouched fails, also
        // in the case where the field is missing.
        gi.m_EnvironmentLightingMode = 7;
        ASSERT_TRUE(ReadGuided(data, gi, "GISettings"));
        EXPECT_EQ(gi.m_EnvironmentLightingMode, test.m_Mode) << "field " << test.m_WithField;
        EXPECT_EQ(gi.m_BounceScale, 2.0f);
    }
}
} // namespace Nuvra::Testing
