// The render loop without a GPU: visible renderers into the opaque and
// transparent queues with their sort distances, the forward pass records a
// queue gives per rendering path, and the spherical-harmonics constants.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
class RenderLoopTest : public Testing::RendererTest
{
protected:
    void RegisterTestHandlers() override { Camera::InitializeClass(); }
    void TearDown() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
        Testing::RendererTest::TearDown();
    }

    Shader* MakeShader(const std::string& body)
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        shader->SetScriptText(("Shader \"Test/Loop\" { " + body + " }").c_str());
        return shader;
    }
    Material* MakeMaterial(Shader* shader, int32_t queue = -1)
    {
        Material* material = Material::CreateFromShader(shader, 0);
        m_Materials.push_back(material);
        material->SetCustomRenderQueue(queue);
        return material;
    }
    Camera& MakeCamera()
    {
        GameObject* gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject->QueryComponent<Camera>();
    }
    // A visible node of renderer as culling would give it.
    VisibleNode Visible(MeshRenderer& renderer)
    {
        VisibleNode node;
        AABB bounds;
        renderer.GetUpdatedBounds(bounds);
        node.m_WorldAABB = bounds;
        node.m_WorldMatrix = renderer.GetWorldMatrix();
        node.m_Renderer = &renderer;
        return node;
    }

    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

TEST_F(RenderLoopTest, VisibleRenderersBecomeRenderObjectsInTwoQueues)
{
    Shader* shader = MakeShader("SubShader { Pass { } }");
    Material* opaque = MakeMaterial(shader, 2500);
    Material* transparent = MakeMaterial(shader, 2501);
    Camera& camera = MakeCamera();
    Mesh& cube = MakeCube();

    MeshRenderer& three = MakeRenderer("Three slots", &cube, Vector3f(0, 0, 3));
    three.SetMaterialCount(3);
    for (int slot = 0; slot < 3; ++slot)
        three.SetMaterialAt((slot == 1 ? transparent : opaque)->GetInstanceID(), slot);
    MeshRenderer& shadowsOnly = MakeRenderer("Shadows only", &cube, Vector3f(0, 0, 4));
    shadowsOnly.SetMaterialCount(1);
    shadowsOnly.SetMaterialAt(opaque->GetInstanceID(), 0);
    shadowsOnly.SetCastShadows(3);

    CullResults results;
    results.m_VisibleNodes.push_back(Visible(three));
    results.m_VisibleNodes.push_back(Visible(shadowsOnly));
    RenderLoop& loop = camera.GetRenderLoop();
    BuildRenderObjectQueues(loop, results);

    // Queue 2500 stays opaque, 2501 is transparent; the shadows-only renderer gives nothing.
    ASSERT_EQ(loop.m_OpaqueQueue.size(), 2u);
    ASSERT_EQ(loop.m_TransparentQueue.size(), 1u);
    EXPECT_EQ(loop.m_OpaqueQueue[0].m_MaterialSlot, 0);
    EXPECT_EQ(loop.m_TransparentQueue[0].m_MaterialSlot, 1);
    EXPECT_EQ(loop.m_OpaqueQueue[1].m_MaterialSlot, 2);
    // Perspective at the origin, centre 3 ahead: minus the squared distance, for every slot.
    for (const RenderObjectData* object : {&loop.m_OpaqueQueue[0], &loop.m_TransparentQueue[0], &loop.m_OpaqueQueue[1]})
    {
        EXPECT_FLOAT_EQ(object->m_Distance, -9.0f);
        EXPECT_FLOAT_EQ(object->m_DistanceAlongView, 3.0f);
    }
    // Orthographic: the view-space z of the centre.
    camera.SetOrthographic(true);
    BuildRenderObjectQueues(loop, results);
    EXPECT_FLOAT_EQ(loop.m_OpaqueQueue[0].m_Distance, -3.0f);
    // A perspective sort forced on the orthographic camera.
    camera.SetTransparencySortMode(1);
    BuildRenderObjectQueues(loop, results);
    EXPECT_FLOAT_EQ(loop.m_OpaqueQueue[0].m_Distance, -9.0f);
}

// Shaders whose passes have (stand-in) programs, so they parse as written.
class PassRecordTest : public ::testing::Test
{
protected:
    PassRecordTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        GetGraphicsCaps().rendererTags = {"gles3 "};
    }
    ~PassRecordTest() override
    {
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
    }

    // passes: each pass's light mode tag, subshader by subshader.
    Shader* MakeShader(const std::vector<std::vector<const char*>>& subShaders)
    {
        std::string text = "Shader \"Test/Passes\" { ";
        for (const auto& passes : subShaders)
        {
            text += "SubShader { ";
            for (const char* mode : passes)
                text += std::string("Pass { Tags { \"LightMode\"=\"") + mode +
                        "\" } Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
                        " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } ";
            text += "} ";
        }
        text += "}";
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        m_Shaders.push_back(shader);
        EXPECT_TRUE(Testing::SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(text.c_str()));
        return shader;
    }
    Material* MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateFromShader(shader, 0);
        m_Materials.push_back(material);
        return material;
    }

    Testing::ScopedKindDevice m_Device;
    Testing::ScopedProgramFactory m_Factory;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

TEST_F(PassRecordTest, PassRecordsFollowThePathAndTheLightModes)
{
    // One subshader of forward passes (base, add, always) and one vertex-lit fallback.
    Shader* shader = MakeShader({{"ForwardBase", "ForwardAdd", "Always"}, {"Vertex", "ForwardBase"}});
    ASSERT_EQ(shader->GetParsedShader()->GetSubShaderCount(), 2);
    RenderObjectQueue queue(kMemRenderer);
    RenderObjectData object;
    object.m_Material = MakeMaterial(shader);
    object.m_Shader = shader;
    queue.push_back(object);

    struct Case
    {
        bool m_VertexLit;
        int m_SubShader;
        std::vector<int> m_Passes;
    };
    // Forward never draws the additive pass without additional lights; vertex
    // lit takes the second subshader and only its light modes 0-3.
    for (const Case& c : {Case{false, 0, {0, 2}}, Case{true, 1, {0}}})
    {
        SCOPED_TRACE(c.m_VertexLit);
        queue[0].m_SubShaderIndex = kNoSubShader;
        dynamic_array<ForwardPassRecord> records(kMemRenderer);
        BuildForwardPassRecords(queue, c.m_VertexLit, records);
        EXPECT_EQ(queue[0].m_SubShaderIndex & kNoSubShader, c.m_SubShader);
        ASSERT_EQ(records.size(), c.m_Passes.size());
        for (size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(int(records[i].m_Flags & 0xFF), c.m_Passes[i]);
            EXPECT_EQ((records[i].m_Flags & kForwardFirstPass) != 0, i == 0);
            EXPECT_EQ((records[i].m_Flags & kForwardMultiplePasses) != 0, c.m_Passes.size() >= 2);
        }
    }
}

TEST_F(PassRecordTest, TransparentRecordsSortFarToNearWithNaNLast)
{
    Shader* shader = MakeShader({{"Always"}});
    Material* material = MakeMaterial(shader);
    RenderObjectQueue queue(kMemRenderer);
    const float distances[] = {-4.0f, std::nanf(""), -25.0f, -1.0f};
    for (float distance : distances)
    {
        RenderObjectData object;
        object.m_Material = material;
        object.m_Shader = shader;
        object.m_Queue = 3000;
        object.m_Distance = distance;
        queue.push_back(object);
    }
    dynamic_array<ForwardPassRecord> records(kMemRenderer);
    BuildForwardPassRecords(queue, false, records);
    SortForwardPassRecords(queue, records, false, false, nullptr);
    ASSERT_EQ(records.size(), 4u);
    std::vector<uint32_t> order;
    for (const ForwardPassRecord& record : records)
        order.push_back(record.m_ObjectIndex);
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 0, 3, 1}));
}

TEST(RenderLoopConstants, SphericalHarmonicsOfZerosAreZeroButTheLastW)
{
    BuildBuiltinParamTables();
    BuiltinShaderParamValues values;
    values.Reset();
    for (Vector4f& v : values.m_Vectors)
        v = Vector4f(7, 7, 7, 7);
    const float zeros[27] = {};
    SetSHConstants(values, nullptr, zeros);
    const char* names[] = {"nuvra_SHAr", "nuvra_SHAg", "nuvra_SHAb", "nuvra_SHBr", "nuvra_SHBg", "nuvra_SHBb"};
    for (const char* name : names)
    {
        const int index = FindBuiltinVector(name);
        ASSERT_GE(index, 0) << name;
        const Vector4f& v = values.m_Vectors[index];
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0) << name;
    }
    const Vector4f& c = values.m_Vectors[FindBuiltinVector("nuvra_SHC")];
    EXPECT_TRUE(c.x == 0 && c.y == 0 && c.z == 0 && c.w == 1);

    // Red channel coefficients 0..8 land where the order says.
    float coefficients[27] = {};
    for (int i = 0; i < 9; ++i)
        coefficients[i] = float(i + 1);
    SetSHConstants(values, nullptr, coefficients);
    const Vector4f& a = values.m_Vectors[FindBuiltinVector("nuvra_SHAr")];
    const Vector4f& b = values.m_Vectors[FindBuiltinVector("nuvra_SHBr")];
    EXPECT_TRUE(a.x == 4 && a.y == 2 && a.z == 3 && a.w == 1 - 7);
    EXPECT_TRUE(b.x == 5 && b.y == 6 && b.z == 21 && b.w == 8);
    EXPECT_EQ(values.m_Vectors[FindBuiltinVector("nuvra_SHC")].x, 9.0f);
}
} // namespace
} // namespace Nuvra
