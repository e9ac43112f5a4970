// GI input hashes: quantization, the environment hash's cases, what a
// material hash sees, which light changes change a light hash, and which
// lights realtime GI gathers.

#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Values are scaled by 1000, raised by 0.5 and cut toward zero. For -1.0 that is -1000 + 0.5 =
// -999.5, cut to -999, so negative values do not mirror positive ones. -0.0012 becomes -0.7 and
// then 0, while 0.0016 becomes 2.1 and then 2.
TEST(GIQuantization, RoundsHalfUpThenTruncatesTowardZero)
{
    struct Case
    {
        float value;
        int32_t quantized;
    } cases[] = {{-0.0012f, 0}, {0.0016f, 2}, {1.0f, 1000}, {-1.0f, -999}, {0.0004f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(QuantizeGIFloat(c.value), c.quantized) << c.value;
}

TEST(GIQuantization, VectorHashIsTheHashOfItsQuantizedIntegers)
{
    const int32_t quantized[3] = {0, 2, 1000};
    // SpookyHash takes these two variables as seeds and overwrites them with the result, so they
    // must start at zero to match the function under test.
    uint64_t low = 0, high = 0;
    SpookyHash::Hash128(quantized, sizeof(quantized), low, high);
    const Hash128 hash = HashQuantizedVector3(-0.0012f, 0.0016f, 1.0f);
    EXPECT_EQ(hash.m_Low, low);
    EXPECT_EQ(hash.m_High, high);
}

// Puts a RenderSettings object into the manager table, because the environment hash takes no
// arguments and reads its settings from there. It also builds materials on demand for the tests
// that need them.
class GIInputHashesTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        m_Settings =
            static_cast<RenderSettings*>(ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Brings the settings to known values, so each test has to set only what it is about.
        m_Settings->ResetToDefaults();
        m_Objects.push_back(m_Settings->GetInstanceID());
        SetManagerInTable(kRenderSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        // The slot is emptied before the base fixture is torn down, so the table is not left
        // pointing at this test's settings object.
        SetManagerInTable(kRenderSettingsIndex, nullptr);
        LightingTest::TearDown();
    }

    // A material of a shader declaring one texture, float and colour.
    Material* MakeMaterial()
    {
        // The shader is built on the first call and then shared, so materials made in one test
        // start out with the same properties and differ only in what the test changes.
        if (m_Shader == nullptr)
        {
            // The trailing space belongs to the tag: it has to equal the "gles3 " used by the
            // SubProgram entries in the script below.
            GetGraphicsCaps().rendererTags = {"gles3 "};
            m_Shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
            RegisterRuntimeObject(m_Shader);
            m_Objects.push_back(m_Shader->GetInstanceID());
            // The script refers to its programs by index, 0 for vertex and 1 for fragment, so the
            // blob holding them is set first.
            EXPECT_TRUE(SetVertexFragmentBlob(*m_Shader));
            EXPECT_TRUE(m_Shader->SetScriptText(
                "Shader \"T/GI\" { Properties { _Glow (\"G\", Float) = 0.5 _Tint (\"T\", Color) = (1, 1, 1, 1)"
                " _MainTex (\"M\", 2D) = \"white\" {} }\n"
                " SubShader { Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }"));
        }
        Material* material = Material::CreateFromShader(m_Shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    // As members, the device and the program factory exist before SetUp and outlast TearDown, so
    // they cover the whole life of the shader and the materials.
    ScopedKindDevice m_Device{kGfxRendererOpenGLES3x, 2};
    ScopedProgramFactory m_Factory{kGpuProgramFamilyGLSL};
    Shader* m_Shader = nullptr;
    RenderSettings* m_Settings = nullptr;
};

TEST_F(GIInputHashesTest, NoAmbientIntensityMeansNoEnvironment)
{
    // No colour is black, so a zero hash in the loop can come only from the intensity.
    m_Settings->SetAmbientColors(ColorRGBA(1, 0.5f, 0.25f, 1), ColorRGBA(1, 1, 1, 1), ColorRGBA(1, 1, 1, 1));
    for (int32_t mode : {kAmbientSkybox, kAmbientTrilight, kAmbientFlat})
    {
        m_Settings->SetAmbientMode(mode);
        m_Settings->SetAmbientIntensity(0.0f);
        // An empty hash is the answer for no environment, whatever the mode. Raising the intensity
        // to 1 must then move away from it.
        EXPECT_EQ(ComputeGIEnvironmentHash(), Hash128()) << mode;
        m_Settings->SetAmbientIntensity(1.0f);
        EXPECT_NE(ComputeGIEnvironmentHash(), Hash128()) << mode;
    }
}

TEST_F(GIInputHashesTest, BlackFlatSkyHashesOnlyTheIntensityAndTheClosingConstant)
{
    // Only the sky colour is black. The other two stay white, which shows that they do not enter
    // the hash on this path.
    m_Settings->SetAmbientColors(ColorRGBA(0, 0, 0, 1), ColorRGBA(1, 1, 1, 1), ColorRGBA(1, 1, 1, 1));
    m_Settings->SetAmbientIntensity(1.0f);
    uint64_t low = 0, high = 0;
    const float intensity = 1.0f;
    const uint32_t closing = 0x0C02C18A;
    // The two calls are chained: the result of the first is the seed of the second. Swapping them,
    // or hashing both values in one call, would give a different hash.
    SpookyHash::Hash128(&intensity, 4, low, high);
    SpookyHash::Hash128(&closing, 4, low, high);
    // Flat ambient, and skybox ambient without a material, take this path.
    for (int32_t mode : {kAmbientFlat, kAmbientSkybox})
    {
        m_Settings->SetAmbientMode(mode);
        const Hash128 hash = ComputeGIEnvironmentHash();
        EXPECT_EQ(hash.m_Low, low) << mode;
        EXPECT_EQ(hash.m_High, high) << mode;
    }
}

TEST_F(GIInputHashesTest, TrilightHashFollowsEachOfItsColours)
{
    m_Settings->SetAmbientMode(kAmbientTrilight);
    m_Settings->SetAmbientColors(ColorRGBA(0.2f, 0.3f, 0.4f, 1), ColorRGBA(0.5f, 0.5f, 0.5f, 1), ColorRGBA(0.1f, 0, 0, 1));
    const Hash128 before = ComputeGIEnvironmentHash();
    EXPECT_EQ(ComputeGIEnvironmentHash(), before) << "unchanged settings hash equal";
    // Only the red of the third colour changes, from 0.1 to 0.2, so a different hash must come
    // from that one value.
    m_Settings->SetAmbientColors(ColorRGBA(0.2f, 0.3f, 0.4f, 1), ColorRGBA(0.5f, 0.5f, 0.5f, 1), ColorRGBA(0.2f, 0, 0, 1));
    EXPECT_NE(ComputeGIEnvironmentHash(), before);
}

TEST_F(GIInputHashesTest, SkyboxHashSeesPlacementValuesFlagsAndKeywordsButNotTextures)
{
    Material* sky = MakeMaterial();
    m_Settings->SetSkyboxMaterial(sky);
    m_Settings->SetAmbientMode(kAmbientSkybox);
    const Hash128 start = ComputeGIEnvironmentHash();
    // Having no material is allowed and gives the empty hash.
    EXPECT_EQ(ComputeGIMaterialHash(nullptr), Hash128());

    // The spot cookie merely serves as some texture to assign. The hash must stay the same, so
    // swapping a texture does not count as a changed environment.
    sky->SetTexture(GetShaderPropertyId("_MainTex"), m_Settings->GetSpotCookie());
    EXPECT_EQ(ComputeGIEnvironmentHash(), start) << "texture";

    // Every change is made to a fresh material and compared with that material's own earlier hash,
    // so the changes cannot add up or hide one another.
    const auto changes = [&](const char* what, auto change) {
        Material* material = MakeMaterial();
        const Hash128 before = ComputeGIMaterialHash(material);
        change(*material);
        EXPECT_NE(ComputeGIMaterialHash(material), before) << what;
    };
    changes("scale", [](Material& m) {
        m.SetTextureScaleAndOffset(GetShaderPropertyId("_MainTex"), Vector2f(2, 1), Vector2f(0, 0));
    });
    // The scale stays at (1, 1) so that only the offset differs, just as the case above leaves the
    // offset at zero.
    changes("offset", [](Material& m) {
        m.SetTextureScaleAndOffset(GetShaderPropertyId("_MainTex"), Vector2f(1, 1), Vector2f(0, 0.5f));
    });
    changes("float", [](Material& m) { m.SetFloat(GetShaderPropertyId("_Glow"), 0.75f); });
    changes("colour", [](Material& m) { m.SetColor(GetShaderPropertyId("_Tint"), ColorRGBA(1, 0, 0, 1)); });
    changes("lightmap flags", [](Material& m) { m.SetLightmapFlags(1); });
    // The shader's script does not mention this keyword, yet enabling it on the material must
    // still change the hash.
    changes("keywords", [](Material& m) { m.EnableKeyword("_EMISSION"); });
}

TEST_F(GIInputHashesTest, DirectionalLightHashIgnoresPositionButNotRotationOrColour)
{
    Light& light = MakeLight("Sun", Vector3f(1, 2, 3));
    light.SetType(kLightDirectional);
    const Hash128 start = ComputeGILightHash(light);
    // Hashing an untouched light twice must agree, or the light would look changed on every frame.
    EXPECT_EQ(ComputeGILightHash(light), start) << "consecutive frames";

    Transform& transform = light.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(10, -4, 7));
    // The test tells the light itself that its transform has changed, after each edit and before
    // the next hash.
    light.TransformChanged();
    EXPECT_EQ(ComputeGILightHash(light), start) << "moved";

    // A turn of 45 degrees about y: the parts are the sine and cosine of 22.5 degrees.
    transform.SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.9238795f));
    light.TransformChanged();
    const Hash128 rotated = ComputeGILightHash(light);
    EXPECT_NE(rotated, start) << "rotated";

    light.SetColor(ColorRGBA(1, 0.5f, 0.5f, 1));
    // Compared with the rotated hash and not the first one, so the colour alone has to account for
    // the difference.
    EXPECT_NE(ComputeGILightHash(light), rotated) << "colour";
}

TEST_F(GIInputHashesTest, PointLightHashFollowsItsPosition)
{
    Light& light = MakeLight("Lamp", Vector3f(1, 2, 3));
    light.SetType(kLightPoint);
    const Hash128 start = ComputeGILightHash(light);
    // One unit along z is the whole change. The same kind of move leaves a directional light's
    // hash alone.
    light.GetGameObject().GetTransform().SetPosition(Vector3f(1, 2, 4));
    light.TransformChanged();
    EXPECT_NE(ComputeGILightHash(light), start);
}

TEST_F(GIInputHashesTest, LightsAreGatheredByBakeModeMask)
{
    Light& realtime = MakeLight("Realtime");
    realtime.GetWritableLightData().m_Lightmapping = kLightmappingRealtime;
    Light& mixed = MakeLight("Mixed");
    mixed.GetWritableLightData().m_Lightmapping = 1;
    Light& area = MakeLight("Area");
    // Its mode is realtime, yet the realtime mask alone does not gather it, while the mask 1 | 2 |
    // 4 does. The type therefore counts as well as the mode.
    area.SetType(kLightArea);
    area.GetWritableLightData().m_Lightmapping = kLightmappingRealtime;
    Light& unbaked = MakeLight("Unbaked");
    // A mode of 0 has no bit to match, and this light is expected under every mask in the table,
    // even 0.
    unbaked.GetWritableLightData().m_Lightmapping = 0;
    Light& disabled = MakeLight("Disabled");
    disabled.GetWritableLightData().m_Lightmapping = kLightmappingRealtime;
    // Shares the mode of the realtime light but appears in no expected list: disabled lights are
    // left out whatever the mask.
    disabled.SetEnabled(false);

    struct Case
    {
        int32_t mask;
        std::vector<const Light*> gathered;
    } cases[] = {
        {kLightmappingRealtime, {&realtime, &unbaked}},
        {0, {&unbaked}},
        {1 | 2 | 4, {&realtime, &mixed, &area, &unbaked}},
    };
    for (const Case& c : cases)
    {
        std::vector<Light*> lights;
        // The count together with the membership checks pins down the set without demanding an
        // order.
        EXPECT_EQ(CollectRealtimeGILights(lights, c.mask), c.gathered.size()) << c.mask;
        for (const Light* expected : c.gathered)
            EXPECT_NE(std::find(lights.begin(), lights.end(), expected), lights.end()) << c.mask;
    }
}

TEST_F(GIInputHashesTest, LookupsAnswerOnlyLoadedObjectsOfExactlyTheirClass)
{
    Light& light = MakeLight("Lamp");
    EXPECT_EQ(FindLightByInstanceID(light.GetInstanceID()), &light);
    // The id belongs to a live object of another class, so the lookup must check the class and not
    // just cast what it finds.
    EXPECT_EQ(FindLightByInstanceID(light.GetGameObject().GetInstanceID()), nullptr);
    EXPECT_EQ(FindMeshRendererByInstanceID(light.GetInstanceID()), nullptr);
    // An id that no object in this test has gives null, not an error.
    EXPECT_EQ(FindLightByInstanceID(0x7ffffff0), nullptr);
}

TEST_F(GIInputHashesTest, AmbientColoursAreScaledAndOptionallyLinearised)
{
    m_Settings->SetAmbientColors(ColorRGBA(0.5f, 0.5f, 0.5f, 1), ColorRGBA(0.2f, 0.2f, 0.2f, 1),
                                 ColorRGBA(1, 1, 1, 0.5f));
    m_Settings->SetAmbientIntensity(0.5f);
    const ColorRGBA ground = GetGIAmbientColors(kGIAmbientGround);
    EXPECT_FLOAT_EQ(ground.r, 0.5f);
    // Alpha is scaled like the other channels: 0.5 * 0.5 = 0.25. Red goes from 1 to 0.5.
    EXPECT_FLOAT_EQ(ground.a, 0.25f);
    const ColorRGBA sky = GetGIAmbientColorsLinear(kGIAmbientSky);
    // The intensity comes first, 0.5 * 0.5 = 0.25, and the curve second: ((0.25 + 0.055) / 1.055)
    // ^ 2.4 is about 0.0509. The other order would give a different value.
    EXPECT_NEAR(sky.r, 0.0508761f, 1e-6f); // the sRGB curve at 0.25
    // Alpha is scaled from 1 to 0.5 but does not go through the curve.
    EXPECT_FLOAT_EQ(sky.a, 0.5f);
}
} // namespace
} // namespace Nuvra::Testing
