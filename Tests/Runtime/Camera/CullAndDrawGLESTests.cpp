// Without a camera: a scene of mesh renderers culled against a view and
// projection, the visible ones flattened into render nodes and each node
// drawn through its material's pass and its draw callback on Mesa's
// software rasteriser. The culled cube costs no draw call. A renderer's own
// property overrides tint its draws, both node by node and drawn directly.

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/DrawState.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshBatchRendering.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshIntermediateRenderer.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The target is square to match the aspect of 1.0 in m_Projection. The context, the viewports,
// Project and the pixel indexing all use this one size, so a change here carries through to every
// pixel position.
constexpr int32_t kTargetSize = 64;
// Kept as bytes because the read-back pixels are compared as bytes. The clears divide each channel
// by 255 to hand the device the same colour.
constexpr RGBA8 kClearColor{26, 51, 77, 255};
// The green of 128 matches the 128/255 that MakeOrangeMaterial writes into its texel.
constexpr RGBA8 kOrange{255, 128, 0, 255};

// Gives each test its own context, device, built-in shaders and scene objects. SetUp builds them
// in dependency order and TearDown takes them down again. Tests create objects through Make, Place
// and MakeOrangeMaterial, which record what they create so that TearDown can destroy it, then call
// UpdateRenderers(true) before they draw placed renderers.
class CullAndDrawRender : public testing::Test
{
protected:
    // The order matters: the classes are initialised before the message table is built, the
    // context must be valid before a device is made on it, and the built-ins are loaded before
    // they are installed as the resource query. A fatal failure here skips the test body, but
    // gtest still runs TearDown.
    void SetUp() override
    {
        RegisterGraphicsTestClassesOnce();
        GameObject::InitializeClass();
        CreateMessageHandler();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        MeshFilter::InitializeClass();
        BuildMessageTable();
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        // The query is global, so the previous one is kept for TearDown to put back.
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        ASSERT_NE(Shader::GetErrorShader(), nullptr);
    }

    // Undoes SetUp in reverse. Game objects go first because their renderers refer to the meshes
    // and materials in m_Objects. The default shader is released while the built-ins are still
    // loaded, and the device goes last, after everything that may hold resources on it.
    void TearDown() override
    {
        // Objects are looked up by instance ID rather than by a stored pointer, so one that a test
        // has already destroyed resolves to null and is skipped.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*gameObject);
        // The list runs from newest to oldest, so a material is destroyed before the texture and
        // shader it was made with.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        // Brings the scene up to date with the destroyed renderers. The node count of zero then
        // proves that no test leaves a renderer behind for the next one.
        UpdateRenderers(true);
        EXPECT_EQ(GetRendererScene().GetNodeCount(), 0u);
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // The cast is unchecked, so classID must name the class T. The object belongs to the fixture
    // from here on: a test that destroys one itself must first take it out of m_Objects, or
    // TearDown would destroy it a second time.
    template <class T> T* Make(int32_t classID)
    {
        T* object = static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    // A unit cube whose faces wind clockwise seen from outside.
    Mesh* MakeCube()
    {
        // The bits of the corner number choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 (binary 101) is therefore (0.5, -0.5, 0.5).
        Vector3f corners[8];
        for (int c = 0; c < 8; ++c)
            corners[c] = Vector3f((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        // Six indices make one face, in the order -z, +z, -y, +y, -x, +x. The +z face begins with
        // 4, 6, 5: bottom left, top left, bottom right as seen from +z, which is clockwise.
        const uint16_t indices[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                      2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
        Mesh* mesh = Make<Mesh>(ClassIDs::Mesh);
        mesh->SetVertices(corners, 8);
        EXPECT_TRUE(mesh->SetIndices(indices, 36, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
        return mesh;
    }

    // Builds a game object that shares the given mesh and material, so several renderers can use
    // the same pair. The returned renderer belongs to its game object and lives until TearDown
    // destroys that.
    MeshRenderer& Place(Mesh* mesh, Material* material, const Vector3f& position)
    {
        // The nullptr ends the variable list of component names.
        GameObject* gameObject = CreateGameObject("Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform().SetPosition(position);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
        MeshRenderer& renderer = *gameObject->QueryComponent<MeshRenderer>();
        // The material slot has to exist before slot 0 can be filled.
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(material->GetInstanceID(), 0);
        return renderer;
    }

    // Packs the unlit texture shader from its source and gives it a one-texel orange texture. The
    // test meshes carry no texture coordinates, and with a single texel every coordinate samples
    // the same colour, so a drawn pixel is simply orange times the _Color tint.
    Material* MakeOrangeMaterial()
    {
        ShaderPacker::PackedShader packed;
        std::string error;
        EXPECT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Unlit-Texture.shader", packed, error))
            << error;
        Shader* shader = Make<Shader>(ClassIDs::Shader);
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        Texture2D* texture = Make<Texture2D>(ClassIDs::Texture2D);
        EXPECT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr));
        // 128/255 stores exactly byte 128, the green that the tests expect.
        texture->SetPixel(0, 0, 0, ColorRGBA(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
        texture->Apply(false, false);
        Material* material = Material::CreateFromShader(shader, 0);
        // CreateFromShader does not go through Make, so the material is recorded by hand, at the
        // front like the others, to be destroyed before its texture and shader.
        m_Objects.insert(m_Objects.begin(), material);
        material->SetTexture(GetShaderPropertyId("_MainTex"), texture);
        return material;
    }

    // Where a world point lands on the target, in pixels (bottom row first).
    void Project(const Vector3f& point, int32_t& x, int32_t& y) const
    {
        // The matrix is stored by columns, so row r is made of elements r, 4 + r, 8 + r and 12 +
        // r. The projection alone is enough because the view is the identity.
        const float* m = m_Projection.m_Data;
        float clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = m[r] * point.x + m[4 + r] * point.y + m[8 + r] * point.z + m[12 + r];
        // Divides by w and maps -1..1 onto 0..64. For the left cube's front face centre (-1.2, 0,
        // -4.5), x / w is about -0.46, which gives pixel 17, and y gives 32. Points must lie in
        // front of the eye and inside the view, since callers index the pixels with the result.
        x = static_cast<int32_t>((clip[0] / clip[3] * 0.5f + 0.5f) * kTargetSize);
        y = static_cast<int32_t>((clip[1] / clip[3] * 0.5f + 0.5f) * kTargetSize);
    }

    // Declared before m_Device, so it is constructed first and destroyed last and outlives the
    // device that draws into it.
    GLESRenderContext m_Context{kTargetSize, kTargetSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    // Newest first. TearDown relies on this order.
    std::vector<Object*> m_Objects;
    std::vector<int32_t> m_GameObjects;
    // The view is the identity: the eye at the origin looking down -z.
    Matrix4x4f m_Projection = Matrix4x4f().SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);

    // Two orange cubes left and right of the view's centre, in the scene.
    void PlaceCubePair()
    {
        m_Cube = MakeCube();
        m_Material = MakeOrangeMaterial();
        m_LeftRenderer = &Place(m_Cube, m_Material, m_Left);
        m_RightRenderer = &Place(m_Cube, m_Material, m_Right);
    }
    // With half-edges of 0.5 this cube spans x from -1.7 to -0.7, and its front face lies at z =
    // -4.5, where the view reaches about 2.6 to either side. Both cubes are therefore wholly in
    // view, with a gap of 1.4 between them.
    const Vector3f m_Left{-1.2f, 0.0f, -5.0f};
    const Vector3f m_Right{1.2f, 0.0f, -5.0f};
    Mesh* m_Cube = nullptr;
    Material* m_Material = nullptr;
    MeshRenderer* m_LeftRenderer = nullptr;
    MeshRenderer* m_RightRenderer = nullptr;
};

// Follows the whole path from scene to pixels: cull the scene, turn the visible nodes into render
// nodes, then apply a pass and call the draw callback for each node. The draw counter and the
// pixels are checked at the end.
TEST_F(CullAndDrawRender, VisibleCubesDrawNodeByNodeAndTheCulledOneCostsNothing)
{
    PlaceCubePair();
    Mesh* cube = m_Cube;
    Material* material = m_Material;
    const Vector3f left = m_Left, right = m_Right;
    MeshRenderer& leftRenderer = *m_LeftRenderer;
    MeshRenderer& rightRenderer = *m_RightRenderer;
    // This cube spans z from 4.5 to 5.5. It still gets a scene node, so the scene counts three,
    // and only culling can bring the number down to two.
    Place(cube, material, Vector3f(0.0f, 0.0f, 5.0f)); // behind the eye
    UpdateRenderers(true);
    ASSERT_EQ(GetRendererScene().GetNodeCount(), 3u);

    // Cull.
    Matrix4x4f view;
    view.SetIdentity();
    SceneCullingParameters params;
    SetCullingPlanesFromMatrix(params, m_Projection * view);
    SetRendererSceneList(params, GetRendererScene());
    GetRendererScene().ApplyPendingBoundsUpdates();
    CullResults results;
    CullScene(params, results);
    ASSERT_EQ(results.m_VisibleNodes.size(), 2u);
    // The results are expected in the order in which the renderers were placed, left before right.
    EXPECT_EQ(results.m_VisibleNodes[0].m_Renderer, static_cast<BaseRenderer*>(&leftRenderer));
    EXPECT_EQ(results.m_VisibleNodes[1].m_Renderer, static_cast<BaseRenderer*>(&rightRenderer));

    // Flatten.
    RenderNodeQueue queue;
    // The call answers the index of the node it added, so a negative value means that no node was
    // made.
    for (const VisibleNode& visible : results.m_VisibleNodes)
        EXPECT_GE(visible.m_Renderer->AddAsRenderNode(queue, 0, 0, -1), 0);
    ASSERT_EQ(queue.GetNodeCount(), 2u);

    // Draw each node through its material's pass.
    GfxDeviceGLES& device = *m_Device->Get();
    device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
    device.Clear(kGfxClearColor | kGfxClearDepth,
                 ColorRGBA(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f), 1.0f, 0);
    device.SetProjectionMatrix(m_Projection);
    device.SetViewMatrix(view);
    // Reset after the clear, so that the counter checked below covers the node draws alone.
    device.GetFrameStats().Reset();
    for (size_t i = 0; i < queue.GetNodeCount(); ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        ASSERT_EQ(node.m_MaterialCount, 1);
        Material* nodeMaterial = node.m_Renderer->GetMaterial(0).Dereference();
        ASSERT_EQ(nodeMaterial, material);
        // SetPass makes the pass current and answers its vertex sub-program. The channels of that
        // program's GPU side tell the draw callback which vertex data the shader reads, so the
        // pass has to be applied before the callback runs.
        Vornish::SubProgram* vertex = nodeMaterial->SetPass(0, GlobalShaderState::Get(), 0);
        ASSERT_NE(vertex, nullptr);
        ASSERT_NE(vertex->m_GpuProgram, nullptr);
        const ChannelAssigns& channels = static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels();
        // The node has one material and so one sub-mesh entry, at index 0. The callback sets up
        // the node's own transform; this loop sets no world matrix.
        node.m_DrawCallback(node, queue, channels, queue.GetSubMeshIndices(node)[0]);
    }
    // Three cubes were placed and two calls were made.
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, 2);

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kTargetSize, kTargetSize));
    auto pixel = [&](int32_t x, int32_t y) {
        // Four bytes per pixel, bottom row first. Pixel (17, 32) starts at byte (32 * 64 + 17) * 4
        // = 8260.
        const uint8_t* p = &pixels[(size_t(y) * kTargetSize + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    };
    // The bytes are promoted to int before the subtraction, so a negative difference is handled by
    // abs. Alpha is not compared.
    auto near = [](RGBA8 a, RGBA8 b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    for (const Vector3f& centre : {left, right})
    {
        int32_t x = 0, y = 0;
        // Adding 0.5 to z moves from the cube's centre to the centre of the face turned to the
        // eye, which is the surface that is seen.
        Project(centre + Vector3f(0, 0, 0.5f), x, y);
        const RGBA8 got = pixel(x, y);
        EXPECT_TRUE(near(got, kOrange)) << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " "
                                        << int(got.b);
    }
    // Between the cubes and in the corners: the clear colour.
    int32_t x = 0, y = 0;
    // This point lands on pixel (32, 32). The nearest parts of the cubes, the inner edges of their
    // back faces, end about seven pixels to either side, so rounding cannot make the sample touch
    // a cube.
    Project(Vector3f(0, 0, -5), x, y);
    EXPECT_TRUE(near(pixel(x, y), kClearColor));
    EXPECT_TRUE(near(pixel(0, 0), kClearColor));
    EXPECT_TRUE(near(pixel(kTargetSize - 1, kTargetSize - 1), kClearColor));
    queue.Clear();
}

// Tells two moments apart: a render node keeps the overrides as they were when it was added, while
// Render reads the overrides as they are now. Writing green before the nodes are made and blue
// afterwards makes the two visible as different colours.
TEST_F(CullAndDrawRender, PropertyOverridesTintOnlyTheirRendererAndNodesKeepTheirValues)
{
    PlaceCubePair();
    Material* material = m_Material;
    const Vector3f left = m_Left, right = m_Right;
    MeshRenderer& tinted = *m_LeftRenderer;
    MeshRenderer& plain = *m_RightRenderer;
    UpdateRenderers(true);
    const int32_t tint = GetShaderPropertyId("_Color");
    tinted.GetCustomPropertiesForWrite().SetVector(tint, Vector4f(0, 1, 0, 1), 0);

    RenderNodeQueue queue;
    // The returned indices 0 and 1 also fix the drawing order, with the tinted renderer ahead of
    // the plain one.
    ASSERT_EQ(tinted.AddAsRenderNode(queue, 0, 0, -1), 0);
    ASSERT_EQ(plain.AddAsRenderNode(queue, 0, 0, -1), 1);
    // Written after the nodes were made: only direct draws see blue.
    tinted.GetCustomPropertiesForWrite().SetVector(tint, Vector4f(0, 0, 1, 1), 0);

    GfxDeviceGLES& device = *m_Device->Get();
    device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
    device.SetProjectionMatrix(m_Projection);
    Matrix4x4f view;
    view.SetIdentity();
    device.SetViewMatrix(view);
    auto clear = [&] {
        device.Clear(kGfxClearColor | kGfxClearDepth,
                     ColorRGBA(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f),
                     1.0f, 0);
    };
    // Answers null when the pass yields no vertex program, so that callers can assert on it. The
    // channels belong to the GPU program and are not copied.
    auto applyPass = [&]() -> const ChannelAssigns* {
        Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
        if (vertex == nullptr || vertex->m_GpuProgram == nullptr)
            return nullptr;
        return &static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels();
    };
    // Reads the whole buffer again on each call, so it reports what has been drawn up to that
    // moment.
    auto colourAt = [&](const Vector3f& centre) {
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        int32_t x = 0, y = 0;
        Project(centre + Vector3f(0, 0, 0.5f), x, y);
        const uint8_t* p = &pixels[(size_t(y) * kTargetSize + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    };
    auto near = [](RGBA8 a, RGBA8 b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    // These are the tints multiplied by the orange texel (255, 128, 0). Green (0, 1, 0) leaves (0,
    // 128, 0). Blue (0, 0, 1) meets a texel without blue and leaves black, which is why the value
    // called blue is all zero.
    const RGBA8 green{0, 128, 0, 255}, blue{0, 0, 0, 255};

    // Node by node, each node's pass applied afresh: the tinted node draws
    // with the green it was recorded with, the plain one untinted.
    clear();
    // The tinted node is drawn first, so a tint that leaked into the next draw would show on the
    // right cube.
    for (size_t i = 0; i < queue.GetNodeCount(); ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        const ChannelAssigns* channels = applyPass();
        ASSERT_NE(channels, nullptr);
        node.m_DrawCallback(node, queue, *channels, queue.GetSubMeshIndices(node)[0]);
    }
    EXPECT_TRUE(near(colourAt(left), green));
    EXPECT_TRUE(near(colourAt(right), kOrange));
    EXPECT_TRUE(WriteRenderPNG(m_Context.ReadBackBuffer(), kTargetSize, kTargetSize));

    // Drawn directly, as the render loop's batches do: the renderer's
    // current overrides (blue on orange leaves no red or green).
    clear();
    for (MeshRenderer* renderer : {&tinted, &plain})
    {
        const ChannelAssigns* channels = applyPass();
        ASSERT_NE(channels, nullptr);
        // Render takes only a sub-mesh index and the channels, so the world matrix must be on the
        // device beforehand. Without this call both cubes would be drawn with whatever matrix was
        // set last.
        device.SetWorldMatrixAndType(renderer->GetWorldMatrix(), renderer->GetTransformType());
        renderer->Render(0, *channels);
    }
    EXPECT_TRUE(near(colourAt(left), blue));
    EXPECT_TRUE(near(colourAt(right), kOrange));
    queue.Clear();
}

// A material left at the default white draws its tint through the variant
// without the texture fetch; a texture set later on the material (as a
// script's assignment does) or bound by the renderer's own properties brings
// the textured variant back, and clearing it again returns to the tint.
TEST_F(CullAndDrawRender, AnUntexturedMaterialDrawsItsTintFlatUntilATextureIsBound)
{
    PlaceCubePair();
    Material* material = m_Material;
    const int32_t mainTex = GetShaderPropertyId("_MainTex");
    // Kept so that it can be bound again later. The fixture owns the texture, so taking it off the
    // material does not destroy it.
    Texture* orange = material->GetTexture(mainTex);
    ASSERT_NE(orange, nullptr);
    material->SetTexture(mainTex, nullptr);
    const ColorRGBA tint(0.3f, 0.6f, 0.9f, 1.0f);
    material->SetColor(GetShaderPropertyId("_Color"), tint);
    UpdateRenderers(true);

    GfxDeviceGLES& device = *m_Device->Get();
    device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
    device.SetProjectionMatrix(m_Projection);
    Matrix4x4f view;
    view.SetIdentity();
    device.SetViewMatrix(view);
    // A reference to the global set that SetPass is given through GlobalShaderState, so a keyword
    // changed here affects which variant the next pass picks.
    ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
    const int unset = ShaderKeywordMap::Create("_MAINTEX_UNSET");

    struct Drawn
    {
        // True when the variant that was picked carries the _MAINTEX_UNSET keyword, that is, the
        // one without the texture fetch.
        bool m_Flat = false;
        // Red, green and blue as read back, widened to int so that differences can be negative.
        int32_t m_Channel[3] = {};
    };
    // One object as the forward loop applies it: the draw state, the pass, the draw.
    auto draw = [&](MeshRenderer& renderer, const Vector3f& centre) {
        device.Clear(kGfxClearColor | kGfxClearDepth,
                     ColorRGBA(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f),
                     1.0f, 0);
        VisibleNode node;
        node.m_Renderer = &renderer;
        RenderObjectData object;
        object.m_Material = material;
        object.m_Shader = material->GetShader();
        object.m_VisibleNode = &node;
        // Has to come before SetPass, because it sets or clears the keyword by which the variant
        // is chosen. It takes both the material's texture and the renderer's own properties into
        // account, the latter reached through the visible node.
        SetMainTextureState(keywords, &object);
        Drawn drawn;
        Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
        EXPECT_NE(vertex, nullptr);
        // A plain check with an early return, because gtest's ASSERT macros cannot be used in a
        // lambda that returns a value.
        if (vertex == nullptr || vertex->m_GpuProgram == nullptr)
            return drawn;
        drawn.m_Flat = vertex->m_Keywords.IsEnabled(unset);
        device.SetWorldMatrixAndType(renderer.GetWorldMatrix(), renderer.GetTransformType());
        renderer.Render(0, static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels());
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        int32_t x = 0, y = 0;
        Project(centre + Vector3f(0, 0, 0.5f), x, y);
        for (int c = 0; c < 3; ++c)
            drawn.m_Channel[c] = pixels[(size_t(y) * kTargetSize + x) * 4 + c];
        return drawn;
    };
    // Within one level of the exact value: the driver's texture path and the
    // plain colour may round a half level apart.
    auto expectNear = [](const Drawn& drawn, float r, float g, float b, const char* what) {
        // The wanted values stay unrounded. A tint of 0.3 gives 76.5, so both 76 and 77 are within
        // the allowed distance of one level.
        const float want[3] = {r * 255.0f, g * 255.0f, b * 255.0f};
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(drawn.m_Channel[c] - want[c]), 1.0f) << what << " channel " << c;
    };
    const float orangeGreen = 128.0f / 255.0f;

    // With no texture the tint is expected unchanged: 76.5, 153 and 229.5.
    Drawn drawn = draw(*m_LeftRenderer, m_Left);
    EXPECT_TRUE(drawn.m_Flat);
    expectNear(drawn, tint.r, tint.g, tint.b, "untextured");

    material->SetTexture(mainTex, orange);
    drawn = draw(*m_LeftRenderer, m_Left);
    EXPECT_FALSE(drawn.m_Flat);
    // The texel multiplies the tint: red 255 * 0.3 = 76.5, green 128 * 0.6 = 76.8, blue 0. The
    // missing blue sets this result clearly apart from the flat one.
    expectNear(drawn, tint.r, orangeGreen * tint.g, 0.0f, "texture set");

    material->SetTexture(mainTex, nullptr);
    drawn = draw(*m_LeftRenderer, m_Left);
    EXPECT_TRUE(drawn.m_Flat);
    expectNear(drawn, tint.r, tint.g, tint.b, "texture cleared");

    // The right renderer binds the texture itself; the left keeps the tint.
    m_RightRenderer->GetCustomPropertiesForWrite().SetTexture(mainTex, orange);
    drawn = draw(*m_RightRenderer, m_Right);
    EXPECT_FALSE(drawn.m_Flat);
    expectNear(drawn, tint.r, orangeGreen * tint.g, 0.0f, "renderer's texture");
    // Drawn straight after the textured renderer, which shows that the keyword is worked out anew
    // for each object and does not carry over.
    EXPECT_TRUE(draw(*m_LeftRenderer, m_Left).m_Flat);

    // A null object clears the keyword. The set is global, so leaving the keyword on would affect
    // the tests that run after this one.
    SetMainTextureState(keywords, nullptr);
    EXPECT_FALSE(keywords.IsEnabled(unset));
}

// --- Batched drawing of consecutive mesh renderers ---------------------------------

class MeshBatchingRender : public CullAndDrawRender
{
protected:
    // A cube of half-edge h around the origin (8 vertices, 36 indices).
    Mesh* MakeSmallCube(float h)
    {
        // The index list of MakeCube is reused. It stays valid because the new corners have the
        // same count and the same order.
        Mesh* mesh = MakeCube();
        Vector3f corners[8];
        for (int c = 0; c < 8; ++c)
            corners[c] = Vector3f((c & 1) ? h : -h, (c & 2) ? h : -h, (c & 4) ? h : -h);
        mesh->SetVertices(corners, 8);
        return mesh;
    }

    // Applies the material's pass; answers the pass and its channels.
    const Vornish::Pass* ApplyPass(Material& material, ChannelAssigns& channels)
    {
        // On a missing sub-program the caller's channels are left untouched and null is returned.
        Vornish::SubProgram* vertex = material.SetPass(0, GlobalShaderState::Get(), 0);
        EXPECT_NE(vertex, nullptr);
        if (vertex == nullptr)
            return nullptr;
        channels = ChannelsOf(*vertex);
        // The pass index must be the same 0 that was given to SetPass, so that the batch is told
        // about the pass that is actually applied.
        return &material.GetShader()->GetParsedShader()->GetActiveSubShader().GetPass(0);
    }

    // Starts a measured frame: it clears the target, sets the matrices and finally resets the
    // statistics, so that what Stats() reports afterwards belongs to the draws that follow.
    void BeginFrame()
    {
        GfxDeviceGLES& device = *m_Device->Get();
        device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
        device.Clear(kGfxClearColor | kGfxClearDepth,
                     ColorRGBA(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f), 1.0f,
                     0);
        device.SetProjectionMatrix(m_Projection);
        Matrix4x4f view;
        view.SetIdentity();
        device.SetViewMatrix(view);
        device.ResetFrameStats();
    }

    // Draws every renderer's sub-mesh through one batch (with its item
    // flags, when given).
    void DrawThroughBatch(const std::vector<MeshRenderer*>& renderers, const std::vector<int32_t>& subMeshes,
                          bool dynamicBatching, bool staticBatching, const std::vector<uint32_t>& itemFlags = {})
    {
        // An empty subMeshes list means sub-mesh 0 for every renderer and an empty itemFlags list
        // means no flags. Otherwise each needs one entry per renderer, as both are indexed in step
        // with the renderers.
        ChannelAssigns channels;
        const Vornish::Pass* pass = ApplyPass(*m_Material, channels);
        // A fatal failure here leaves only this helper. The calling test goes on and then fails on
        // its counters.
        ASSERT_NE(pass, nullptr);
        BatchRenderer batch;
        batch.SetDynamicBatching(dynamicBatching);
        batch.SetStaticBatching(staticBatching);
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            AABB bounds;
            renderers[i]->GetUpdatedBounds(bounds);
            batch.AddRenderer(*renderers[i], renderers[i]->GetWorldMatrix(), renderers[i]->GetTransformType(),
                              subMeshes.empty() ? 0 : subMeshes[i], pass, channels,
                              itemFlags.empty() ? 0u : itemFlags[i]);
        }
        // The batch cannot know that no further item will join the current group, so the last
        // group is drawn only by this call. Without it the counters and pixels would come up
        // short.
        batch.Flush();
    }

    // A reference to the device's running statistics, which BeginFrame resets. A value needed
    // after the next frame has begun must be copied first.
    const GfxDeviceStats& Stats() { return m_Device->Get()->GetFrameStats(); }
};

// Draws the same scene twice, first without and then with dynamic batching, and uses the first
// picture as the reference for the second.
TEST_F(MeshBatchingRender, TwoHundredCubesLookTheSameBatchedWithFarFewerDrawCalls)
{
    Mesh* cube = MakeSmallCube(0.12f);
    m_Material = MakeOrangeMaterial();
    std::vector<MeshRenderer*> renderers;
    // The grid covers x from -4.75 to 4.75 and y from -2.25 to 2.25. At depth 9 the view reaches
    // about 5.2 to either side, so all 200 cubes are visible.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 20; ++column)
            renderers.push_back(&Place(cube, m_Material, Vector3f(-4.75f + 0.5f * column, -2.25f + 0.5f * row, -9.0f)));
    UpdateRenderers(true);

    BeginFrame();
    DrawThroughBatch(renderers, {}, false, true);
    // Copied as a number because the next BeginFrame resets the statistics.
    const int32_t unbatchedDraws = Stats().GetDrawCounters().m_DrawCalls;
    const std::vector<uint8_t> unbatched = m_Context.ReadBackBuffer();

    BeginFrame();
    DrawThroughBatch(renderers, {}, true, true);
    const int32_t batchedDraws = Stats().GetDrawCounters().m_DrawCalls;
    const std::vector<uint8_t> batched = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(batched, kTargetSize, kTargetSize));

    EXPECT_EQ(unbatchedDraws, 200);
    EXPECT_EQ(batchedDraws, 1);
    // This counter counts the items merged into batches, not the calls made, so it is 200 while
    // the draw counter is 1.
    EXPECT_EQ(Stats().GetDynamicBatching().m_BatchedDrawCalls, 200);
    EXPECT_TRUE(ComparePixels(
        batched, kTargetSize, kTargetSize,
        [&](int32_t x, int32_t y) {
            // The reference pixel for (x, y), taken from the frame drawn without dynamic batching.
            const uint8_t* p = &unbatched[(size_t(y) * kTargetSize + x) * 4];
            return RGBA8{p[0], p[1], p[2], p[3]};
        },
        2, 0.0));
    // Orange cubes cover part of the target, not all of it.
    size_t orange = 0;
    // Counts the pixels with high red and low blue. The clear colour, with red 26 and blue 77,
    // fails both conditions. Of the 4096 pixels more than 409 must be orange, so two empty
    // pictures that match each other do not pass.
    for (size_t i = 0; i < batched.size(); i += 4)
        orange += batched[i] > 200 && batched[i + 2] < 40;
    EXPECT_GT(orange, batched.size() / 4 / 10);
    EXPECT_LT(orange, batched.size() / 4);
}

TEST_F(MeshBatchingRender, StaticBatchGroupsDrawAsOneCallWithARangePerItem)
{
    // A combined mesh of three quads side by side, one sub-mesh each.
    Mesh* combined = Make<Mesh>(ClassIDs::Mesh);
    std::vector<Vector3f> corners;
    for (int q = 0; q < 3; ++q)
    {
        // The quads start at x = -1.8, -0.5 and 0.8. Each is 1 wide, which leaves gaps of 0.3.
        const float x0 = -1.8f + 1.3f * q;
        for (const auto& [dx, dy] : {std::pair{0.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}})
            corners.emplace_back(x0 + dx, dy, -5.0f);
    }
    combined->SetVertices(corners.data(), 12);
    combined->SetSubMeshCount(3);
    for (uint16_t q = 0; q < 3; ++q)
    {
        const uint16_t b = static_cast<uint16_t>(q * 4);
        // The corners run bottom left, bottom right, top right, top left, so b, b + 2, b + 1 and
        // b, b + 3, b + 2 wind clockwise towards the eye, like the cube's outer faces. For q = 1
        // they are 4, 6, 5 and 4, 7, 6.
        const uint16_t indices[6] = {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                                     b, static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 2)};
        ASSERT_TRUE(combined->SetIndices(indices, 6, q, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    }
    m_Material = MakeOrangeMaterial();
    std::vector<MeshRenderer*> renderers;
    for (uint32_t q = 0; q < 3; ++q)
    {
        // The vertices already hold their final positions, so all three renderers stay at the
        // origin and share one transform.
        MeshRenderer& renderer = Place(combined, m_Material, Vector3f(0, 0, 0));
        renderer.SetSubsetIndices(&q, 1);
        // Giving the renderer its subset is what makes it part of a static batch. A zero ID would
        // mean that it is not, and the counters below would then be testing something else.
        ASSERT_NE(renderer.GetStaticBatchMeshID(), 0);
        renderers.push_back(&renderer);
    }
    UpdateRenderers(true);

    BeginFrame();
    // Dynamic batching is on as well, and quads of four vertices are small. The check for zero
    // dynamic batches therefore shows that static grouping is chosen first.
    DrawThroughBatch(renderers, {0, 1, 2}, true, true);
    const GfxDeviceStats::BatchCounters& statics = Stats().GetStaticBatching();
    EXPECT_EQ(statics.m_Batches, 1);
    EXPECT_EQ(statics.m_BatchedDrawCalls, 3);
    // Three quads of four vertices each.
    EXPECT_EQ(statics.m_Vertices, 12);
    EXPECT_EQ(Stats().GetDynamicBatching().m_Batches, 0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kTargetSize, kTargetSize));
    for (int q = 0; q < 3; ++q)
    {
        int32_t x = 0, y = 0;
        // The quad centres lie at x0 + 0.5, which is -1.3, 0 and 1.3.
        Project(Vector3f(-1.3f + 1.3f * q, 0, -5.0f), x, y);
        const uint8_t* p = &pixels[(size_t(y) * kTargetSize + x) * 4];
        EXPECT_TRUE(p[0] > 250 && p[1] > 120 && p[1] < 136 && p[2] < 5) << "quad " << q;
    }
}

TEST_F(MeshBatchingRender, StaticBatchStopsBeforeTheIndexLimit)
{
    // Three sub-meshes of 19,998 indices: two fit under 49,152, the third
    // starts a group of its own (and, alone, is drawn by its callback).
    Mesh* combined = Make<Mesh>(ClassIDs::Mesh);
    const Vector3f corners[3] = {{-0.1f, -0.1f, -5.0f}, {0.1f, -0.1f, -5.0f}, {0.0f, 0.1f, -5.0f}};
    combined->SetVertices(corners, 3);
    combined->SetSubMeshCount(3);
    std::vector<uint16_t> indices(19998);
    // The same three vertices are used again and again, which makes 6,666 triangles per sub-mesh.
    // Only the index count grows large, so the index limit is the one being tested.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i % 3);
    for (uint32_t s = 0; s < 3; ++s)
        ASSERT_TRUE(combined->SetIndices(indices.data(), 19998, s, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    m_Material = MakeOrangeMaterial();
    std::vector<MeshRenderer*> renderers;
    for (uint32_t s = 0; s < 3; ++s)
    {
        MeshRenderer& renderer = Place(combined, m_Material, Vector3f(0, 0, 0));
        renderer.SetSubsetIndices(&s, 1);
        renderers.push_back(&renderer);
    }
    UpdateRenderers(true);
    BeginFrame();
    // Two sub-meshes come to 39,996 indices, below 49,152. A third would bring the sum to 59,994.
    DrawThroughBatch(renderers, {0, 1, 2}, true, true);
    EXPECT_EQ(Stats().GetStaticBatching().m_Batches, 1);
    EXPECT_EQ(Stats().GetStaticBatching().m_BatchedDrawCalls, 2);
    // The group of two adds two to this counter and the lone item adds one. Static grouping
    // therefore shows in m_Batches and not in a lower number of draw calls.
    EXPECT_EQ(Stats().GetDrawCounters().m_DrawCalls, 3);
}

TEST_F(MeshBatchingRender, WhichMeshesQualifyForDynamicBatching)
{
    struct Case
    {
        const char* name;
        uint32_t vertices;
        uint32_t channelMask; // the batch mask (popcount = channels)
        int32_t topology;
        bool qualifies;
    };
    // Each refused case breaks one rule. 301 vertices with one channel exceed the vertex count
    // alone. 300 vertices with four channels make 1,200 vertex channels, which is too many, while
    // 225 with four make 900 and still pass. The line strip is small enough and fails on its
    // topology.
    const Case cases[] = {
        {"301 vertices", 301, 0x1, kMeshTopologyTriangles, false},
        {"300 vertices, 4 channels", 300, 0x1 | 0x4 | 0x8 | 0x10, kMeshTopologyTriangles, false},
        {"225 vertices, 4 channels", 225, 0x1 | 0x4 | 0x8 | 0x10, kMeshTopologyTriangles, true},
        {"line strip", 8, 0x1, kMeshTopologyLineStrip, false},
        {"triangle strip", 8, 0x1, kMeshTopologyTriangleStrip, true},
    };
    for (const Case& c : cases)
    {
        Mesh* mesh = Make<Mesh>(ClassIDs::Mesh);
        std::vector<Vector3f> positions(c.vertices);
        // The mesh gets positions only. The channel count under test comes from the mask passed to
        // the function, not from the mesh.
        mesh->SetVertices(positions.data(), c.vertices);
        // Every vertex referenced; a triangle list needs whole triangles.
        const uint32_t indexCount = c.topology == kMeshTopologyTriangles ? (c.vertices + 2) / 3 * 3 : c.vertices;
        std::vector<uint16_t> indices(indexCount);
        // Wraps round when whole triangles need more indices than there are vertices: 301 vertices
        // take 303 indices, and the last two are 0 and 1.
        for (uint32_t i = 0; i < indexCount; ++i)
            indices[i] = static_cast<uint16_t>(i % c.vertices);
        ASSERT_TRUE(mesh->SetIndices(indices.data(), indexCount, 0, c.topology, Mesh::kIndices16Bit)) << c.name;
        EXPECT_EQ(QualifiesForDynamicBatch(*mesh, 0, c.channelMask, false, 0), c.qualifies) << c.name;
        // Only meshes that qualify are tried again, since for the others a refusal would say
        // nothing about the extra data or the static batch ID.
        if (c.qualifies)
        {
            EXPECT_FALSE(QualifiesForDynamicBatch(*mesh, 0, c.channelMask, true, 0)) << c.name << " with extra data";
            EXPECT_FALSE(QualifiesForDynamicBatch(*mesh, 0, c.channelMask, false, 7)) << c.name << " in a static batch";
        }
    }
    // Colour and texture coordinate 1 widen to take texture coordinate 0 in between.
    EXPECT_EQ(WidenBatchChannelMask(0x1 | 0x4 | 0x10), 0x1u | 0x4u | 0x8u | 0x10u);
    // Only the gap between 0x4 and 0x10 is filled. A mask of 0x83 does not have that pair and
    // comes back unchanged.
    EXPECT_EQ(WidenBatchChannelMask(0x3 | 0x80), 0x83u);
}

// The small cube would qualify for dynamic batching, but both its neighbours are too large to join
// it, so its group has one item and no batch is made.
TEST_F(MeshBatchingRender, AQualifyingItemAmongOthersIsDrawnByItsOwnCallback)
{
    Mesh* small = MakeSmallCube(0.2f);
    Mesh* large = Make<Mesh>(ClassIDs::Mesh);
    // 400 vertices are more than dynamic batching accepts. They all share one position, so the
    // triangles have no area, which does not matter because only the counters are checked.
    std::vector<Vector3f> positions(400, Vector3f(0, 0, -5));
    large->SetVertices(positions.data(), 400);
    // 399 indices make 133 whole triangles, where 400 would leave one index over.
    std::vector<uint16_t> indices(399);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i);
    ASSERT_TRUE(large->SetIndices(indices.data(), 399, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    m_Material = MakeOrangeMaterial();
    std::vector<MeshRenderer*> renderers = {&Place(large, m_Material, Vector3f(0, 0, 0)),
                                            &Place(small, m_Material, Vector3f(0, 0, -5)),
                                            &Place(large, m_Material, Vector3f(0, 0, 0))};
    UpdateRenderers(true);
    BeginFrame();
    DrawThroughBatch(renderers, {}, true, true);
    EXPECT_EQ(Stats().GetDynamicBatching().m_Batches, 0);
    EXPECT_EQ(Stats().GetDrawCounters().m_DrawCalls, 3);
}

TEST_F(MeshBatchingRender, ItemsFlaggedNeverBatchAreDrawnAlone)
{
    // Five small cubes, the third flagged: the two before it form one
    // dynamic batch, the two after it another, the flagged one draws alone.
    Mesh* cube = MakeSmallCube(0.2f);
    m_Material = MakeOrangeMaterial();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i)
        renderers.push_back(&Place(cube, m_Material, Vector3f(-2.0f + i, 0, -6.0f)));
    UpdateRenderers(true);
    // Taken once the renderers are set up, so that the comparison after the draw concerns only
    // references taken while drawing.
    const int32_t references = cube->GetSharedMeshData().GetRefCount();
    // A clock that moves a millisecond each time it is read.
    static double s_Seconds = 0.0;
    GfxDeviceStats::SetClock([] { return s_Seconds += 0.001; });
    BeginFrame();
    DrawThroughBatch(renderers, {}, true, true, {0, 0, kRenderItemNeverBatch, 0, 0});
    // The clock is shared by all statistics, so it is put back right after the measured draw.
    GfxDeviceStats::SetClock(nullptr);
    EXPECT_EQ(Stats().GetDynamicBatching().m_Batches, 2);
    EXPECT_EQ(Stats().GetDynamicBatching().m_BatchedDrawCalls, 4);
    // Two batches of two cubes and the flagged cube make three calls for five items.
    EXPECT_EQ(Stats().GetDrawCounters().m_DrawCalls, 3);
    // Each batch's time between its start and its draw reached the statistics.
    EXPECT_NEAR(Stats().GetBatchingTime(), 0.002f, 1e-6f);
    // The device was handed a reference of the mesh's data per batched item
    // and has let every one of them go.
    EXPECT_EQ(cube->GetSharedMeshData().GetRefCount(), references);

    // A flagged member of a static batch leaves the group: the items around
    // it are drawn by their own callbacks.
    Mesh* combined = MakeSmallCube(0.2f);
    // All three sub-meshes will hold the same triangle. Only the grouping matters here, not the
    // picture.
    combined->SetSubMeshCount(3);
    const uint16_t triangle[3] = {0, 1, 2};
    for (uint32_t s = 0; s < 3; ++s)
        ASSERT_TRUE(combined->SetIndices(triangle, 3, s, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    std::vector<MeshRenderer*> members;
    for (uint32_t s = 0; s < 3; ++s)
    {
        MeshRenderer& renderer = Place(combined, m_Material, Vector3f(0, 0, -6.0f));
        renderer.SetSubsetIndices(&s, 1);
        members.push_back(&renderer);
    }
    UpdateRenderers(true);
    BeginFrame();
    // Flagging the middle member leaves a single item on each side, and one item alone does not
    // make a batch.
    DrawThroughBatch(members, {0, 1, 2}, true, true, {0, kRenderItemNeverBatch, 0});
    EXPECT_EQ(Stats().GetStaticBatching().m_Batches, 0);
    EXPECT_EQ(Stats().GetDrawCounters().m_DrawCalls, 3);
    BeginFrame();
    // The same members without flags do form a group, which shows that the flag alone kept them
    // apart above.
    DrawThroughBatch(members, {0, 1, 2}, true, true);
    EXPECT_EQ(Stats().GetStaticBatching().m_Batches, 1);
}

// Takes one intermediate renderer through its life: refused without a material, created, kept in
// step with a changed mesh, cut off from a destroyed mesh and finally returned to the pool.
TEST_F(MeshBatchingRender, IntermediateMeshFollowsItsMeshAndDrawsNothingOnceItIsGone)
{
    Mesh* cube = MakeSmallCube(0.5f);
    m_Material = MakeOrangeMaterial();
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 0, -5));
    IntermediateRenderers& list = GetRendererScene().GetIntermediateRenderers();
    // The scene's list may already hold entries, so the test works relative to this count. The new
    // renderer is appended at index before.
    const size_t before = list.GetCount();
    const size_t liveBefore = MeshIntermediateRenderer::GetLiveCount();
    EXPECT_EQ(DrawMeshIntermediate(*cube, matrix, 0, 0, nullptr, 0), nullptr); // no material
    MeshIntermediateRenderer* renderer =
        DrawMeshIntermediate(*cube, matrix, m_Material->GetInstanceID(), 3, nullptr, 0);
    ASSERT_NE(renderer, nullptr);
    // One more entry after two calls, so the refused call added nothing.
    ASSERT_EQ(list.GetCount(), before + 1);
    EXPECT_EQ(MeshIntermediateRenderer::GetLiveCount(), liveBefore + 1);
    EXPECT_EQ(list.GetNodes()[before].m_Layer, 3u);
    EXPECT_NEAR(list.GetBounds()[before].m_Extent.x, 0.5f, 1e-5f);

    // A change (message 1) refreshes the bounds on the next read.
    Vector3f corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] = Vector3f((c & 1) ? 2.0f : -2.0f, (c & 2) ? 2.0f : -2.0f, (c & 4) ? 2.0f : -2.0f);
    cube->SetVertices(corners, 8);
    // SetVertices replaces the corners, and the mesh's own bounds are then recalculated so that
    // the renderer has new values to pick up.
    cube->RecalculateBounds();
    AABB bounds;
    renderer->GetUpdatedBounds(bounds);
    // The matrix only translates, so the extent is the mesh's own half-edge of 2.
    EXPECT_NEAR(bounds.m_Extent.x, 2.0f, 1e-5f);

    // Destruction (message 0): the renderer lets go and draws nothing.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), static_cast<Object*>(cube)));
    DestroySingleObject(cube);
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    BeginFrame();
    ChannelAssigns channels;
    // A valid pass is in place, so the absent mesh is the only reason left for the draw count of
    // zero.
    ASSERT_NE(ApplyPass(*m_Material, channels), nullptr);
    renderer->Render(0, channels);
    EXPECT_EQ(Stats().GetDrawCounters().m_DrawCalls, 0);
    // Removes the entries from index before onwards and leaves the earlier ones. The renderer
    // pointer must not be used after this.
    list.Clear(before);
    EXPECT_EQ(list.GetCount(), before);
    // Its block went back to the pool.
    EXPECT_EQ(MeshIntermediateRenderer::GetLiveCount(), liveBefore);
}
} // namespace
} // namespace Nuvra
