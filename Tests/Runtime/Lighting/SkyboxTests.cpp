// The skybox: which material a camera's sky draws, which path a material
// takes (face by face or the sphere) and where the sky lands in depth.

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/CameraSkyOverride.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Testing
{
namespace
{
// Builds cameras, render settings and materials with a chosen number of passes, then checks which
// material the sky takes, whether it is drawn face by face and which matrices place it. The
// renderer tags are narrowed before a shader text is parsed, because the programs in MakeMaterial
// carry that one tag. The helpers record what they make in the inherited m_Objects, while TearDown
// restores the two globals the tests change, the device caps and the settings slot of the manager
// table.
class SkyboxTest : public LightingTest
{
protected:
    // Passes are kept only when the device's program level has programs for them.
    void SetUp() override
    {
        LightingTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        // The tag must equal the SubProgram name in MakeMaterial, trailing space included, or the
        // passes are dropped and the pass counts under test are wrong.
        GetGraphicsCaps().rendererTags = {"gles3 "};
    }

    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        // Only a test that called MakeSettings has this to undo; the slot is emptied first so that
        // the table no longer hands out the object.
        if (m_Settings != nullptr)
        {
            SetManagerInTable(kRenderSettingsIndex, nullptr);
            RenderSettings::CleanupClass();
        }
        LightingTest::TearDown();
    }

    Material* MakeMaterial(int32_t passes)
    {
        // The count is part of the name, so materials of different counts in one test get shaders
        // of different names, such as Test/Sky6 and Test/Sky1.
        std::string text = "Shader \"Test/Sky" + std::to_string(passes) + "\" { SubShader {";
        for (int32_t i = 0; i < passes; ++i)
            text += " Pass { ZWrite Off Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }";
        text += " } }";
        Shader* shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(shader->GetInstanceID());
        // The programs go in before the text, whose GpuProgramIndex 0 and 1 refer to them.
        EXPECT_TRUE(SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(text.c_str()));
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    Camera& MakeCamera(const Vector3f& position)
    {
        GameObject* object = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Objects.push_back(object->GetInstanceID());
        object->GetTransform().SetPosition(position);
        return *object->QueryComponent<Camera>();
    }

    void MakeSettings()
    {
        RenderSettings::InitializeClass();
        m_Settings = static_cast<RenderSettings*>(
            ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        m_Objects.push_back(m_Settings->GetInstanceID());
        SetManagerInTable(kRenderSettingsIndex, m_Settings);
    }

    RenderSettings* m_Settings = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(SkyboxTest, AnOverrideWithAMaterialWinsElseTheScenesSkybox)
{
    Camera& camera = MakeCamera(Vector3f());
    // No settings object is in the table yet and the camera has no override, so the lookup has to
    // cope with both missing and return null.
    EXPECT_EQ(FindCameraSkyboxMaterial(camera), nullptr);
    MakeSettings();
    Material* scene = MakeMaterial(6);
    m_Settings->SetSkyboxMaterial(scene);
    EXPECT_EQ(FindCameraSkyboxMaterial(camera), scene);

    EngineString error;
    auto* sky = static_cast<CameraSkyOverride*>(camera.GetGameObject().AddComponentByName("CameraSkyOverride", &error));
    ASSERT_NE(sky, nullptr) << error.c_str();
    // Enabled but without a material: the scene's sky.
    EXPECT_EQ(FindCameraSkyboxMaterial(camera), scene);
    Material* own = MakeMaterial(1);
    sky->SetMaterial(own);
    EXPECT_EQ(FindCameraSkyboxMaterial(camera), own);
    // The override still holds its material here, so this shows that being disabled is enough to
    // fall back to the scene.
    sky->SetEnabled(false);
    EXPECT_EQ(FindCameraSkyboxMaterial(camera), scene);
}

TEST_F(SkyboxTest, OnlySixPassesDrawFaceByFace)
{
    const struct
    {
        int32_t m_Passes;
        // Five and seven sit on both sides of six: a test for "at least six" would fail on the
        // last case.
        bool m_Faces;
    } cases[] = {{6, true}, {5, false}, {1, false}, {7, false}};
    for (const auto& test : cases)
        EXPECT_EQ(IsSixSidedSky(*MakeMaterial(test.m_Passes)), test.m_Faces) << test.m_Passes;
}

TEST_F(SkyboxTest, TheSkyLiesJustInFrontOfTheFarPlaneAroundTheCamera)
{
    Camera& camera = MakeCamera(Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetNear(0.3f);
    camera.SetFar(50.0f);
    const SkyMatrices sky = ComputeSkyMatrices(camera);
    // The sky's near distance is a hundredth of the camera's here: 0.3 gives 0.003.
    EXPECT_FLOAT_EQ(sky.m_NearSky, 0.003f);
    EXPECT_EQ(sky.m_Projection.Get(2, 2), -0.999999f);
    EXPECT_FLOAT_EQ(sky.m_Projection.Get(2, 3), 0.003f * -1.999999f);
    EXPECT_EQ(sky.m_Projection.Get(3, 2), -1.0f);
    // At the camera, 10 x far across.
    EXPECT_EQ(sky.m_World.MultiplyPoint3(Vector3f()), Vector3f(1.0f, 2.0f, 3.0f));
    // One unit along x becomes 10 x 50 = 500, plus the camera's x of 1.
    EXPECT_EQ(sky.m_World.MultiplyPoint3(Vector3f(1.0f, 0.0f, 0.0f)), Vector3f(501.0f, 2.0f, 3.0f));

    // Every point of the cube in front of the camera: depth below 1, above the scene's.
    for (const Vector3f corner : {Vector3f(0.0f, 0.0f, -1.0f), Vector3f(1.0f, 1.0f, -1.0f), Vector3f(-1.0f, 0.5f, -1.0f),
                                  Vector3f(1.0f, -1.0f, -0.2f)})
    {
        const Vector3f eye = corner * 500.0f;
        const float z = sky.m_Projection.Get(2, 2) * eye.z + sky.m_Projection.Get(2, 3);
        const float w = sky.m_Projection.Get(3, 2) * eye.z;
        // For a corner at z = -1 the eye z is -500, so depth is (499.9995 - 0.006) / 500, about
        // 0.999987. At z = -0.2 it is about 0.99994, still inside both limits.
        const float depth = z / w;
        EXPECT_LT(depth, 1.0f) << corner.x << " " << corner.y << " " << corner.z;
        EXPECT_GT(depth, 0.9999f);
    }

    // An orthographic camera: the same three elements on an identity.
    camera.SetOrthographic(true);
    const SkyMatrices ortho = ComputeSkyMatrices(camera);
    EXPECT_EQ(ortho.m_Projection.Get(0, 0), 1.0f);
    EXPECT_EQ(ortho.m_Projection.Get(3, 2), -1.0f);
    // The identity's 1 stays in the corner, so w is 1 - z here.
    EXPECT_EQ(ortho.m_Projection.Get(3, 3), 1.0f);
}
} // namespace
} // namespace Nuvra::Testing
