// The per-frame skinning pass on the OpenGL ES device under Mesa: with the
// GPU-skinning setting on, a renderer without an active blend shape is
// skinned by the device, one with an active blend shape by a CPU job that
// writes the mapped vertex buffer; both read back from the skinned vertex
// buffer as the weighted bone translations say.

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
class GPUSkinningSettings final : public CameraSettingsSource
{
public:
    bool gpuSkinning = true;
    bool GetGPUSkinning() override { return gpuSkinning; }
    int32_t GetQualityBlendWeights() override { return 2; }
};
} // namespace

class SkinnedMeshGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGraphicsTestClassesOnce();
        GameObject::InitializeClass();
        CreateMessageHandler();
        Renderer::InitializeClass();
        SkinnedMeshRenderer::InitializeClass();
        BuildMessageTable();
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        m_PreviousSettings = SetCameraSettingsSource(&m_Settings);
    }
    void TearDown() override
    {
        for (int32_t id : m_Objects)
            if (GameObject* go = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*go);
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
        SetCameraSettingsSource(m_PreviousSettings);
        m_Device.reset();
    }

    // Four vertices in a row with normals, each 0.75 on bone 0 and 0.25 on
    // bone 1, identity bind poses; one blend-shape channel moving vertex 0.
    Mesh& MakeMesh()
    {
        m_Mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<BoneInfluence> weights(4);
        for (BoneInfluence& w : weights)
        {
            w.weight[0] = 0.75f;
            w.weight[1] = 0.25f;
            w.boneIndex[0] = 0;
            w.boneIndex[1] = 1;
        }
        m_Mesh->SetBoneWeights(weights.data(), 4);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
        const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetNormals(normals, 4);
        const uint16_t indices[6] = {0, 1, 2, 1, 2, 3};
        m_Mesh->SetIndices(indices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        m_Mesh->SetBindposes(poses, 2);
        BlendShapeData& shapes = m_Mesh->GetBlendShapeData();
        MeshBlendShapeChannel channel;
        channel.name.Assign("Jaw", kMemString);
        channel.nameHash = Crc32("Jaw", 3);
        channel.frameIndex = 0;
        channel.frameCount = 1;
        MeshBlendShape shape;
        shape.firstVertex = 0;
        shape.vertexCount = 1;
        BlendShapeVertex offset;
        offset.vertex = Vector3f(0, 0, 10);
        offset.index = 0;
        shapes.vertices.push_back(offset);
        shapes.shapes.push_back(shape);
        shapes.fullWeights.push_back(100.0f);
        shapes.channels.push_back(channel);
        return *m_Mesh;
    }

    // Bones at (4, 0, 0) and (0, 8, 0); with extra, that many more bones
    // that are the second one again.
    SkinnedMeshRenderer& MakeRenderer(Mesh& mesh, size_t extra = 0)
    {
        std::vector<int32_t> bones;
        for (const Vector3f& p : {Vector3f(4, 0, 0), Vector3f(0, 8, 0)})
        {
            GameObject* bone = CreateGameObject("Bone", "Transform", nullptr);
            m_Objects.push_back(bone->GetInstanceID());
            bone->GetTransform().SetPosition(p);
            bones.push_back(bone->GetTransform().GetInstanceID());
        }
        bones.resize(bones.size() + extra, bones.back());
        GameObject* go = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        m_Objects.push_back(go->GetInstanceID());
        SkinnedMeshRenderer& renderer = *go->QueryComponent<SkinnedMeshRenderer>();
        renderer.SetSharedMesh(mesh.GetInstanceID());
        renderer.SetBones(bones.data(), bones.size());
        renderer.OnBecameVisibleHandler();
        return renderer;
    }

    static std::vector<float> ReadBack(VertexBuffer* buffer, size_t floats)
    {
        std::vector<float> out(floats, -999.0f);
        DataBufferGLES* data = buffer != nullptr ? static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer() : nullptr;
        if (data == nullptr)
            return out;
        if (const void* mapped = data->Map(0, int32_t(floats * 4), GL_MAP_READ_BIT))
        {
            std::memcpy(out.data(), mapped, floats * 4);
            data->Unmap();
        }
        return out;
    }

    // Each vertex moved by 0.75 x (4, 0, 0) + 0.25 x (0, 8, 0) = (3, 2, 0),
    // vertex 0 also by z.
    static void ExpectMoved(const SkinnedMeshRenderer& renderer, float zOfVertex0)
    {
        const std::vector<float> out = ReadBack(renderer.GetSkinnedVertexBuffer(), 4 * 6);
        for (int v = 0; v < 4; ++v)
        {
            EXPECT_NEAR(float(v) + 3.0f, out[size_t(v) * 6 + 0], 1e-5f) << "vertex " << v;
            EXPECT_NEAR(2.0f, out[size_t(v) * 6 + 1], 1e-5f) << "vertex " << v;
            EXPECT_NEAR(v == 0 ? zOfVertex0 : 0.0f, out[size_t(v) * 6 + 2], 1e-5f) << "vertex " << v;
            EXPECT_NEAR(1.0f, out[size_t(v) * 6 + 5], 1e-5f) << "vertex " << v;
        }
    }

    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    GPUSkinningSettings m_Settings;
    CameraSettingsSource* m_PreviousSettings = nullptr;
    std::vector<int32_t> m_Objects;
    Mesh* m_Mesh = nullptr;
};

TEST_F(SkinnedMeshGLESRender, TheDeviceSkinsUnlessABlendShapeIsActive)
{
    ASSERT_TRUE(GetGraphicsCaps().hasTransformFeedback);
    Mesh& mesh = MakeMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    ASSERT_NE(renderer.GetGPUSkinPoseBuffer(), nullptr);
    ASSERT_TRUE(renderer.CanUseGPUSkinning());

    const auto expectMoved = [&](float zOfVertex0) { ExpectMoved(renderer, zOfVertex0); };

    SkinPassStats stats = SkinVisibleRenderers();
    EXPECT_EQ(1u, stats.skinned);
    EXPECT_EQ(1u, stats.onGPU);
    EXPECT_EQ(2, renderer.GetLastSkinPath());
    expectMoved(0.0f);

    // Half of the channel's offset: the CPU job blends, skins and writes the
    // mapped buffer.
    renderer.SetBlendShapeWeight(0, 50.0f);
    stats = SkinVisibleRenderers();
    EXPECT_EQ(0u, stats.onGPU);
    EXPECT_EQ(1u, stats.wroteMapped);
    EXPECT_EQ(1, renderer.GetLastSkinPath());
    expectMoved(5.0f);

    // Back on the device once the weight is gone; with the setting off the
    // CPU skins again.
    renderer.SetBlendShapeWeight(0, 0.0f);
    EXPECT_EQ(1u, SkinVisibleRenderers().onGPU);
    expectMoved(0.0f);
    m_Settings.gpuSkinning = false;
    EXPECT_FALSE(renderer.CanUseGPUSkinning());
    stats = SkinVisibleRenderers();
    EXPECT_EQ(0u, stats.onGPU);
    EXPECT_EQ(1u, stats.wroteMapped);
    expectMoved(0.0f);
}
TEST_F(SkinnedMeshGLESRender, ARendererTheDeviceCannotSkinIsSkinnedOnTheCPU)
{
    // 20,000 bones where the capabilities promise room for them as plain
    // uniforms: the driver cannot build that program, so the request is
    // refused and the renderer is skinned by a CPU job instead.
    GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t components = caps.maxVertexUniformComponents;
    caps.maxVertexUniformComponents = 1 << 22;
    Mesh& mesh = MakeMesh();
    std::vector<Matrix4x4f> poses(20000);
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    mesh.SetBindposes(poses.data(), uint32_t(poses.size()));
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh, poses.size() - 2);
    ASSERT_TRUE(renderer.CanUseGPUSkinning());
    SkinPassStats stats;
    std::string printed;
    {
        ConsoleCapture console;
        LogCapture log;
        stats = SkinVisibleRenderers();
        printed = console.Text();
    }
    caps.maxVertexUniformComponents = components;
    EXPECT_TRUE(printed.find("ERROR: Unable to compile Transform Feedback vertex shader!\n") != std::string::npos ||
                printed.find("ERROR: Unable to link Transform Feedback shader!\n") != std::string::npos);
    EXPECT_EQ(1u, stats.skinned);
    EXPECT_EQ(0u, stats.onGPU);
    EXPECT_EQ(1u, stats.wroteMapped);
    EXPECT_EQ(1, renderer.GetLastSkinPath());
    ExpectMoved(renderer, 0.0f);
}
} // namespace Nuvra
