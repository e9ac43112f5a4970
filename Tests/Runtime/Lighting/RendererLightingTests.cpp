// What one renderer is lit with: whether it uses light probes, which probe
// it gets, and its lightmap keywords and bound lightmap textures.

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RendererLighting.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/LightProbeGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Testing
{
namespace
{
// Checks how a renderer's lightmap indices, probe usage and anchor, together with the current
// LightmapSettings, decide its keywords, bound textures and light probe. The fixture keeps one
// settings object in the manager table; the lightmap test hands it over directly, while the probe
// test installs probes on it and calls SelectRendererProbe, which takes no settings argument.
// Tests make renderers with MakeRenderer and read texture slots back with Bound. This constant is
// written to the slots beforehand: finding it afterwards means the slot was not touched, while 0
// means it was bound to no texture.
constexpr uint32_t kUnbound = 999;

class RendererLightingTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        BuildBuiltinParamTables();
        m_Settings = static_cast<LightmapSettings*>(
            ProduceObject(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        m_Objects.push_back(m_Settings->GetInstanceID());
        // SelectRendererProbe has to find the installed probes through this slot, so it is filled
        // before a test body runs.
        SetManagerInTable(kLightmapSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        // Emptied before the base fixture tears down, since the table holds a raw pointer.
        SetManagerInTable(kLightmapSettingsIndex, nullptr);
        LightingTest::TearDown();
    }

    // Takes the static index first and the realtime index second; the bool passed to
    // SetLightmapIndex tells the two apart.
    Renderer& MakeRenderer(uint16_t lightmap, uint16_t realtime, int32_t probeUsage)
    {
        auto* renderer =
            static_cast<Renderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        renderer->SetLightmapIndex(lightmap, false);
        renderer->SetLightmapIndex(realtime, true);
        renderer->SetLightProbeUsage(probeUsage);
        m_Objects.push_back(renderer->GetInstanceID());
        return *renderer;
    }

    // Probes on a 3 x 3 x 3 grid whose first red coefficient is the probe's
    // x, so an interpolation answers the x it was made at.
    void InstallProbes()
    {
        auto* probes =
            static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(probes->GetInstanceID());
        // Three probes along each axis at a spacing of 1, 27 in all.
        const LightProbeGrid grid = MakeLightProbeGrid(3, 1.0f);
        dynamic_array<SphericalHarmonicsL2> coefficients;
        for (const Vector3f& position : grid.m_Positions)
        {
            SphericalHarmonicsL2 sh;
            sh.m_Coefficients[0] = position.x;
            // Coefficients are added in the order of the positions, because SetData matches the
            // two by index.
            coefficients.push_back(sh);
        }
        // A failed ASSERT leaves this function but not the test that called it, so the checks
        // there still run and fail as well.
        ASSERT_TRUE(probes->SetData(grid.m_Positions, grid.m_Tetrahedra, grid.m_HullRays, coefficients));
        m_Settings->SetLightProbes(probes);
    }

    // Reads the texture ID the device has for a slot, whether set by the code under test or by the
    // test's own reset.
    static uint32_t Bound(const char* slot)
    {
        return GetGfxDevice().GetBuiltinParamValues().m_Textures[FindBuiltinTexture(slot)].m_TextureID;
    }

    LightmapSettings* m_Settings = nullptr;
};

// Each keyword that a case can expect, so that enabling them all beforehand shows which ones the
// set-up clears.
const char* const kLightmapKeywords[] = {"LIGHTMAP_OFF",         "LIGHTMAP_ON",         "DIRLIGHTMAP_OFF",
                                         "DIRLIGHTMAP_COMBINED", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF",
                                         "DYNAMICLIGHTMAP_ON"};
// The order is that of the m_Textures columns in the cases: two static slots, then three realtime
// ones.
const char* const kLightmapSlots[] = {"nuvra_Lightmap", "nuvra_LightmapInd", "nuvra_DynamicLightmap",
                                      "nuvra_DynamicDirectionality", "nuvra_DynamicNormal"};
} // namespace

TEST_F(RendererLightingTest, LightmapKeywordsAndTexturesFollowTheRendererIndicesAndTheMode)
{
    ScopedRecordingDevice device;
    // Two lightmaps whose textures have device IDs, and one realtime atlas.
    dynamic_array<LightmapData> lightmaps;
    lightmaps.resize(2);
    for (LightmapData& lightmap : lightmaps)
    {
        auto* colour = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        auto* indirect = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(colour->GetInstanceID());
        m_Objects.push_back(indirect->GetInstanceID());
        lightmap.m_Lightmap = colour;
        lightmap.m_IndirectLightmap = indirect;
    }
    m_Settings->SetLightmaps(lightmaps);
    // The three IDs are the realtime lightmap, its directionality and its normals, in slot order.
    // With one atlas installed, 0 is the one valid realtime index.
    const RealtimeAtlasTextureIDs atlas{21, 22, 23};
    m_Settings->SetRealtimeAtlasTextureIDs(&atlas, 1);
    // Read after SetLightmaps, which is what gives the settings their texture IDs. Index 1 is used
    // so that always taking the first lightmap would fail.
    const uint32_t colour1 = m_Settings->GetLightmapTextureIDs()[1].m_Color;
    const uint32_t indirect1 = m_Settings->GetLightmapTextureIDs()[1].m_Indirect;
    // With an ID of 0 a bound lightmap could not be told from an index past the end, which expects
    // 0 too.
    ASSERT_NE(colour1, 0u);

    struct Case
    {
        const char* m_Name;
        uint16_t m_Static, m_Dynamic;
        // Lightmaps mode 0 is non-directional, 1 combined and 2 separate. It has no effect on the
        // keywords when the renderer has no lightmap, as the first case shows with mode 1.
        int32_t m_Mode, m_RuntimeMode;
        // One keyword from each of three groups, in the alphabetical order in which ToString lists
        // them, because the whole string is compared.
        std::string m_Keywords;
        uint32_t m_Textures[5];
    };
    // An index past the end still turns its keyword on, but binds 0 to the slots. Realtime slots
    // depend on the mode: separate binds all three, combined leaves the normals alone, and
    // non-directional binds the lightmap only. For the static index both 0xFFFE and 0xFFFF mean no
    // lightmap; for the realtime index just 0xFFFF does.
    const Case cases[] = {
        {"no lightmaps", 0xFFFE, 0xFFFF, 1, 1, "DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_OFF LIGHTMAP_OFF",
         {kUnbound, kUnbound, kUnbound, kUnbound, kUnbound}},
        {"static index past the lightmaps", 3, 0xFFFF, 1, 1, "DIRLIGHTMAP_COMBINED DYNAMICLIGHTMAP_OFF LIGHTMAP_ON",
         {0, 0, kUnbound, kUnbound, kUnbound}},
        {"static lightmap", 1, 0xFFFF, 2, 1, "DIRLIGHTMAP_SEPARATE DYNAMICLIGHTMAP_OFF LIGHTMAP_ON",
         {colour1, indirect1, kUnbound, kUnbound, kUnbound}},
        {"run-time mode 2 turns directional lightmaps off", 1, 0xFFFF, 2, 2,
         "DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_OFF LIGHTMAP_ON", {colour1, indirect1, kUnbound, kUnbound, kUnbound}},
        {"realtime only, separate", 0xFFFE, 0, 2, 1, "DIRLIGHTMAP_SEPARATE DYNAMICLIGHTMAP_ON LIGHTMAP_OFF",
         {kUnbound, kUnbound, 21, 22, 23}},
        {"realtime only, combined", 0xFFFF, 0, 1, 1, "DIRLIGHTMAP_COMBINED DYNAMICLIGHTMAP_ON LIGHTMAP_OFF",
         {kUnbound, kUnbound, 21, 22, kUnbound}},
        {"realtime only, non-directional", 0xFFFE, 0, 0, 1, "DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_ON LIGHTMAP_OFF",
         {kUnbound, kUnbound, 21, kUnbound, kUnbound}},
        {"dynamic marker 0xFFFE is an index past the atlases", 0xFFFE, 0xFFFE, 2, 1,
         "DIRLIGHTMAP_SEPARATE DYNAMICLIGHTMAP_ON LIGHTMAP_OFF", {kUnbound, kUnbound, 0, 0, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        // Reset for each case, or a texture bound by the previous one would look like a result of
        // this one.
        for (const char* slot : kLightmapSlots)
            GetGfxDevice().GetBuiltinParamValues().m_Textures[FindBuiltinTexture(slot)].m_TextureID = kUnbound;
        m_Settings->SetLightmapsMode(test.m_Mode);
        m_Settings->SetRuntimeLightmapMode(test.m_RuntimeMode);
        // Keywords from an earlier renderer must not survive.
        ShaderKeywordSet keywords;
        for (const char* keyword : kLightmapKeywords)
            keywords.Enable(ShaderKeywordMap::Create(keyword));
        // Has to switch off the unwanted keyword of each pair or group as well as switch on the
        // right one, since the set starts with all seven enabled.
        SetupLightmapKeywordsAndTextures(*m_Settings, test.m_Static, test.m_Dynamic, keywords);
        std::string names;
        ShaderKeywordSet::ToString(keywords, names);
        EXPECT_EQ(names, test.m_Keywords);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Bound(kLightmapSlots[i]), test.m_Textures[i]) << kLightmapSlots[i];
    }
}

TEST_F(RendererLightingTest, ALightmappedRendererNeverUsesProbesWhateverItsMode)
{
    struct Case
    {
        uint16_t m_Static, m_Dynamic;
        int32_t m_Mode;
        // Mode 1 depends on the first flag and mode 2 on the second: mode 2 accepts (false, true)
        // and refuses (true, false), while mode 1 refuses (false, true).
        bool m_Interpolation, m_Present;
        bool m_Expected;
    };
    // A static index of 0xFFFE leaves probes possible, while 0xFFFD already counts as a lightmap
    // and rules them out. A realtime index such as 5 rules them out just the same, even with both
    // flags set.
    const Case cases[] = {
        {0xFFFE, 0xFFFF, 1, true, true, true},   {0xFFFF, 0xFFFE, 1, false, true, false},
        {0xFFFE, 0xFFFF, 2, false, true, true},  {0xFFFE, 0xFFFF, 2, true, false, false},
        {0xFFFE, 0xFFFF, 0, true, true, false},  {0, 0xFFFF, 1, true, true, false},
        {0xFFFE, 5, 2, true, true, false},       {0xFFFD, 0xFFFF, 1, true, true, false},
    };
    for (const Case& test : cases)
    {
        Renderer& renderer = MakeRenderer(test.m_Static, test.m_Dynamic, test.m_Mode);
        EXPECT_EQ(RendererUsesLightProbes(renderer, test.m_Interpolation, test.m_Present), test.m_Expected)
            << test.m_Static << " " << test.m_Dynamic << " mode " << test.m_Mode;
    }
}

TEST_F(RendererLightingTest, InterpolatedProbesAreTakenAtTheAnchorElseAtTheBoundsCentre)
{
    InstallProbes();
    SphericalHarmonicsL2 ambient;
    // No result expected from the probes is -1, so a fall back to the ambient probe cannot pass
    // for an interpolation.
    ambient.m_Coefficients[0] = -1.0f;
    Renderer& renderer = MakeRenderer(0xFFFE, 0xFFFF, 1);
    SphericalHarmonicsL2 sh;
    // The first coefficient equals x throughout the grid, so the centre at x = 1.5 must give 1.5.
    SelectRendererProbe(renderer, Vector3f(1.5f, 1.2f, 0.7f), ambient, true, sh);
    EXPECT_FLOAT_EQ(sh.m_Coefficients[0], 1.5f);
    EXPECT_GE(renderer.GetLightProbeTetrahedronHint(), 0) << "the cell found is kept for the next walk";

    GameObject* anchor = CreateGameObject("Anchor", "Transform", nullptr);
    m_Objects.push_back(anchor->GetInstanceID());
    anchor->GetTransform().SetPosition(Vector3f(0.25f, 1.0f, 1.0f));
    renderer.SetProbeAnchorInstanceID(anchor->GetTransform().GetInstanceID());
    // The centre is the same as before, so the change from 1.5 to 0.25 comes from the anchor
    // alone.
    SelectRendererProbe(renderer, Vector3f(1.5f, 1.2f, 0.7f), ambient, true, sh);
    EXPECT_FLOAT_EQ(sh.m_Coefficients[0], 0.25f);

    // Mode 2: one stored probe by index.
    renderer.SetLightProbeUsage(2);
    // The probe at index 2 stands at x = 2. The anchor is still set at x = 0.25, which shows that
    // this mode looks at neither the anchor nor the centre passed in.
    renderer.SetLightProbeIndex(2);
    SelectRendererProbe(renderer, Vector3f(), ambient, true, sh);
    EXPECT_EQ(sh.m_Coefficients[0], 2.0f);

    // Not using probes, or a mode without a probe: the ambient probe.
    SelectRendererProbe(renderer, Vector3f(), ambient, false, sh);
    EXPECT_EQ(sh, ambient);
    // Here the flag is true again, and usage 0 by itself leads to the ambient probe.
    renderer.SetLightProbeUsage(0);
    SelectRendererProbe(renderer, Vector3f(), ambient, true, sh);
    EXPECT_EQ(sh, ambient);
}
} // namespace Nuvra::Testing
