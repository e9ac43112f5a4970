// Sprite and trail renderers on Mesa's software rasteriser. 70 sprites cut
// from one atlas, tinted and mirrored, written by two geometry jobs into
// one chunk and drawn with one call through the built-in sprite shader;
// each sprite's left and right quarters are read back: the atlas cells have
// a different colour in each half, so a mirror that did not happen, a wrong
// cell or a lost tint shows. A trail behind an object moving on a circle
// for 30 frames of a manual clock, its strip checked where it must and
// must not be, one PNG every fifth frame.

#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/DrawGUITexture.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Meshes/SpriteRenderer.h"
#include "Runtime/Meshes/TrailRenderer.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Draws sprites, a trail, halos, flares and a bordered screen texture through a real GLES device
// and checks pixels, draw calls, vertex counts or job sizes. The fixture brings up the device and
// the built-in resources before a test and afterwards destroys what the test recorded in its two
// lists. A test loads its shader from the content folder, builds its objects, resets the frame
// statistics just before drawing and reads the results after it. Clocks, asset sources, the shader
// map and the current camera are shared state outside the fixture, so a test that installs one
// puts the former value or null back at its end.
constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 7;
// Ten pixels per unit make the target 100 x 70, which all the tests here share. The trail test's
// scale of 10 and the screen texture's sample points are written out for this size, so they have
// to change together with these constants.
constexpr int32_t kPixelsPerUnit = 10;
constexpr int32_t kWidth = kColumns * kPixelsPerUnit;
constexpr int32_t kHeight = kRows * kPixelsPerUnit;
// The atlas: two cells of 2 x 2 texels, each half of a cell its own colour.
const ColorRGBA kCellColors[2][2] = {{ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1)},
                                     {ColorRGBA(0, 0, 1, 1), ColorRGBA(1, 1, 1, 1)}};
// Cell (k % 2), mirroring ((k / 2) % 2) and tint (k % 3) together repeat only after 12 sprites, so
// 70 sprites show every one of the 2 x 2 x 3 combinations at least five times.
const ColorRGBA kTints[3] = {ColorRGBA(1, 1, 1, 1), ColorRGBA(1, 0.5f, 1, 1), ColorRGBA(0.5f, 1, 0.5f, 1)};
} // namespace

// Ends in "Render": the sanitizer runs take it without the leak check.
class SpriteBatchRender : public testing::Test
{
protected:
    // The message handler exists before the classes initialise, and the table is built after the
    // last of them, so that their handlers are in it. The built-in resources are loaded with a
    // device present and installed before the error shader is asked for. A failed ASSERT here
    // makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        RegisterGraphicsTestClassesOnce();
        // The renderers and the camera follow their transforms through messages.
        GameObject::InitializeClass();
        CreateMessageHandler();
        Renderer::InitializeClass();
        TrailRenderer::InitializeClass();
        Camera::InitializeClass();
        BuildMessageTable();
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        ASSERT_NE(Shader::GetErrorShader(), nullptr);
    }
    // Undoes SetUp from the top down: the scene first, then the assets it uses, then the default
    // shader and the built-in resources, and the device last, while nothing made on it is left in
    // the lists.
    void TearDown() override
    {
        // Game objects are kept by instance ID rather than by pointer: one that is already gone
        // resolves to null and is skipped instead of being destroyed twice.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*gameObject);
        // The renderer update runs between the two loops, so it handles the destroyed renderers
        // while their materials, sprites and textures still exist.
        UpdateRenderers(true);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // Creates a runtime object the fixture owns. The cast is unchecked, so classID has to name the
    // class T. The object goes to the front of the list, which makes TearDown destroy in reverse
    // order of creation: a material made after its shader goes before that shader.
    template <class T> T* Make(int32_t classID)
    {
        T* object = static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(object);
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    // Packs a shader source from the content folder in memory and feeds the result to a new
    // Shader: first the compressed program blob with its unpacked size, then the script text. The
    // text is set second, when the blob it goes with is already there.
    Shader* LoadShader(const char* file)
    {
        ShaderPacker::PackedShader packed;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer. Callers check IsSupported where
        // they depend on the result.
        EXPECT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, file, packed, error)) << error;
        Shader* shader = Make<Shader>(ClassIDs::Shader);
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        return shader;
    }

    // Declared before the device, so it is constructed first and destroyed last. It is up before
    // SetUp asks it for IsValid, and it outlives every device object.
    GLESRenderContext m_Context{kWidth, kHeight, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    std::vector<Object*> m_Objects;
    // IDs of the root objects a test creates. A test has to add each one right after creating it,
    // so that a later failing ASSERT, which leaves the test early, still gets it cleaned up.
    std::vector<int32_t> m_GameObjects;
};

TEST_F(SpriteBatchRender, SeventySpritesOfOneAtlasDrawInOneCall)
{
    Texture2D* atlas = Make<Texture2D>(ClassIDs::Texture2D);
    ASSERT_TRUE(atlas->InitTexture(4, 2, kTexFormatRGBA32, 0, 1, -1, nullptr));
    // x / 2 picks the cell and x % 2 the half: x = 2 is the left half of the second cell, blue.
    // Both rows get the same colour, so only mirroring on x can be told apart.
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 2; ++y)
            atlas->SetPixel(0, x, y, kCellColors[x / 2][x % 2]);
    // With point filtering and clamping a sample takes exactly one texel, so the two halves of a
    // cell and the two neighbouring cells do not blend at their borders.
    atlas->SetFilterMode(0);
    atlas->SetWrapMode(1);
    atlas->Apply(false, false);

    // One sprite per cell: a unit quad whose positions map onto the cell
    // through the coordinate transform (2 texels per unit, cell centre).
    Sprite* cells[2];
    for (int c = 0; c < 2; ++c)
    {
        Sprite* sprite = Make<Sprite>(ClassIDs::Sprite);
        sprite->SetRect(Rectf(2.0f * c, 0, 2, 2));
        sprite->SetPixelsToUnits(2.0f);
        SpriteRenderData& data = sprite->GetRenderData();
        data.m_Texture = atlas;
        data.m_TextureRect = Rectf(2.0f * c, 0, 2, 2);
        // For the second cell (c = 1) the offset is 3: the left vertices at -0.5 give -0.5 * 2 + 3
        // = 2 and the right ones at 0.5 give 4, the texel columns 2 to 4 that the cell covers in
        // the atlas.
        data.m_UVTransform = Vector4f(2.0f, 2.0f * c + 1.0f, 2.0f, 1.0f);
        SharedSpriteRenderData& geometry = data.GetGeometry();
        // Bit 0 of the corner number chooses right or left and bit 1 top or bottom, so the corners
        // run lower left, lower right, upper left, upper right. The index list below depends on
        // that order: its two triangles share the edge between corners 1 and 2.
        for (int corner = 0; corner < 4; ++corner)
            geometry.m_Vertices.push_back(
                SpriteVertex{Vector3f(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, 0), Vector2f()});
        for (uint16_t index : {0, 2, 1, 1, 2, 3})
            geometry.m_Indices.push_back(index);
        // Comes after the texture, the rectangle, the transform and the vertices are set, because
        // the texture coordinates, pushed as zeros above, are worked out from them. The flag
        // checked next shows that this has happened.
        sprite->AwakeAfterLoad(kAwakeDefault);
        ASSERT_FALSE(data.m_UVsOutOfDate);
        cells[c] = sprite;
    }

    Shader* shader = LoadShader("Sprites-Default.shader");
    ASSERT_TRUE(shader->IsSupported());
    Material* material = Material::CreateFromShader(shader, 0);
    // Added by hand because CreateFromShader does not go through Make. The front position puts it
    // ahead of its shader, so it is destroyed first.
    m_Objects.insert(m_Objects.begin(), material);

    std::vector<PendingDraw> draws;
    std::vector<SpriteRenderer*> renderers;
    for (int k = 0; k < kColumns * kRows; ++k)
    {
        GameObject* gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        // The centre of grid cell k: k = 13 lies in column 3, row 1, at (3.5, 1.5). A unit quad
        // scaled to 0.8 leaves 0.1 units, one pixel, free on each side, which is what the gap
        // check samples.
        gameObject->GetTransform().SetLocalPosition(Vector3f(k % kColumns + 0.5f, k / kColumns + 0.5f, 0));
        gameObject->GetTransform().SetLocalScale(Vector3f(0.8f, 0.8f, 1));
        auto* renderer = gameObject->QueryComponent<SpriteRenderer>();
        // All sprites share one material and, through the cells, one texture. That is the
        // condition for the whole run to go out as a single draw.
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
        renderer->SetSprite(cells[k % 2]->GetInstanceID());
        renderer->SetColor(kTints[k % 3]);
        renderer->SetFlipX((k / 2) % 2 == 1);
        AABB bounds;
        renderer->GetUpdatedBounds(bounds);
        PendingDraw& draw = draws.emplace_back();
        draw.m_WorldMatrix = renderer->GetWorldMatrix();
        draw.m_Renderer = renderer;
        renderers.push_back(renderer);
    }

    GfxDeviceGLES& device = *m_Device->Get();
    device.SetViewport(RectInt{0, 0, kWidth, kHeight});
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    // One unit per grid cell, with the origin in the lower left corner. With the identity view,
    // world positions times 10 are pixel positions.
    device.SetProjectionMatrix(Matrix4x4f().SetOrtho(0, kColumns, 0, kRows, -1, 1));
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
    Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
    ASSERT_NE(vertex, nullptr);
    // The vertex channels are read from the program SetPass has just bound, so the geometry is
    // written with the inputs this shader takes. SetPass therefore has to come before
    // RenderMultiple.
    const ChannelAssigns& channels = static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels();
    device.ResetFrameStats();
    // The first renderer draws the whole run. It is called directly with the pending draws, so
    // sorting and culling play no part in the count of one.
    renderers[0]->RenderMultiple(draws.data(), draws.size(), channels, false, false);
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, 1);

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
    auto pixel = [&](int32_t x, int32_t y) {
        // Four bytes per pixel, rows from y = 0 upwards as in the projection: pixel (5, 5) starts
        // at byte (5 * 100 + 5) * 4 = 2020.
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    };
    auto expect = [](const ColorRGBA& texel, const ColorRGBA& tint) {
        // Rounds to the nearest byte: a tint of 0.5 on a full channel gives 127.5 + 0.5 = 128. The
        // comparison below allows a difference of 3 for the rounding in the shader and the target.
        auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        return RGBA8{byte(texel.r * tint.r), byte(texel.g * tint.g), byte(texel.b * tint.b), 255};
    };
    int wrong = 0;
    for (int k = 0; k < kColumns * kRows; ++k)
    {
        // The middle pixel of the sprite's grid cell. For k = 0 it is 5: the sprite covers pixels
        // 1 to 8, the samples at 3 and 6 fall in the left and right halves, and the gap sample is
        // pixel 9.
        const int32_t cx = (k % kColumns) * kPixelsPerUnit + kPixelsPerUnit / 2;
        const int32_t cy = (k / kColumns) * kPixelsPerUnit + kPixelsPerUnit / 2;
        const bool flip = (k / 2) % 2 == 1;
        const ColorRGBA* halves = kCellColors[k % 2];
        for (int side = 0; side < 2; ++side)
        {
            const RGBA8 got = pixel(cx + (side == 0 ? -2 : 1), cy);
            // A mirrored sprite shows its halves in swapped order. Sprite 3 uses the second cell,
            // is mirrored and has the white tint, so white is expected on the left and blue on the
            // right.
            const RGBA8 want = expect(halves[flip ? 1 - side : side], kTints[k % 3]);
            if (std::abs(got.r - want.r) > 3 || std::abs(got.g - want.g) > 3 || std::abs(got.b - want.b) > 3)
            {
                ++wrong;
                ADD_FAILURE() << "sprite " << k << " side " << side << ": " << int(got.r) << " " << int(got.g)
                              << " " << int(got.b) << " instead of " << int(want.r) << " " << int(want.g) << " "
                              << int(want.b);
            }
        }
        // Between the sprites the clear colour stays.
        const RGBA8 gap = pixel(cx + kPixelsPerUnit / 2 - 1, cy);
        // A sprite drawn a pixel too wide, or shifted to the right, colours this column and is
        // caught here even when both half samples still match.
        EXPECT_EQ(gap.r + gap.g + gap.b, 0) << "sprite " << k;
    }
    EXPECT_EQ(wrong, 0);
}

namespace
{
// Time stands still until the test writes m_Time and m_Frame. Fixed, frame and active time are the
// same value, so the trail ages alike whichever of them it reads.
class ManualFrameClock final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return m_Frame; }
    double m_Time = 0.0;
    int32_t m_Frame = 0;
};
} // namespace

TEST_F(SpriteBatchRender, ATrailFollowsAnObjectOverThirtyFrames)
{
    // The fixture's target, 100 x 70: 10 pixels per unit.
    constexpr float kHalfWidth = kWidth / 20.0f;
    // Half extents of 5 and 3.5 units. The circle of radius 3 with half of the 0.8 wide ribbon
    // reaches 3.4, so the trail stays inside the target.
    constexpr float kHalfHeight = kHeight / 20.0f;
    ManualFrameClock clock;
    TimeManagerInterface* previousClock = SetTimeManagerInterface(&clock);

    Shader* shader = LoadShader("Sprites-Default.shader");
    Material* material = Material::CreateFromShader(shader, 0);
    m_Objects.insert(m_Objects.begin(), material);
    // The ribbon's colour alone: a white texture.
    Texture2D* white = Make<Texture2D>(ClassIDs::Texture2D);
    ASSERT_TRUE(white->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr));
    white->SetPixel(0, 0, 0, ColorRGBA(1, 1, 1, 1));
    white->Apply(false, false);
    material->SetTexture(GetShaderPropertyId("_MainTex"), white);

    GameObject* mover = CreateGameObject("Comet", "Transform", "TrailRenderer", nullptr);
    m_GameObjects.push_back(mover->GetInstanceID());
    auto* trail = mover->QueryComponent<TrailRenderer>();
    trail->ResetToDefaults();
    trail->SetMaterialCount(1);
    trail->SetMaterialAt(material->GetInstanceID(), 0);
    // At one turn per second a life of 0.5 seconds is 15 frames, or half the circle. The width
    // runs from 0.8 to 0 over that length.
    trail->SetTime(0.5f);
    trail->SetWidths(0.8f, 0.0f);
    // The object moves about 0.63 units a frame (2 * pi * 3 / 30), well over this minimum, so no
    // step is too short to count as a new point.
    trail->SetMinVertexDistance(0.05f);
    trail->SetColor(0, ColorRGBA32(255, 0, 0, 255));
    trail->SetColor(4, ColorRGBA32(0, 0, 255, 255));
    GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject->GetInstanceID());
    cameraObject->GetTransform().SetPosition(Vector3f(0, 0, -10));
    Camera* camera = cameraObject->QueryComponent<Camera>();

    GfxDeviceGLES& device = *m_Device->Get();
    constexpr float kRadius = 3.0f;
    for (int frame = 1; frame <= 30; ++frame)
    {
        // The object goes once round the circle in a second, at 30 frames a second.
        clock.m_Frame = frame;
        // Clock and position are set before anything reads them in this frame: the update and
        // PrepareTrails below have to see the new point with the new time.
        clock.m_Time = frame / 30.0;
        const float angle = static_cast<float>(frame) / 30.0f * 6.2831853f;
        mover->GetTransform().SetPosition(Vector3f(kRadius * std::cos(angle), kRadius * std::sin(angle), 0));
        UpdateRenderers(true);
        DynamicVBOFrameTick();
        // The low bit alternates 1, 0, 1, 0, so consecutive frames begin with different dynamic
        // buffer frame indices.
        device.BeginDynamicVBOFrame(static_cast<uint16_t>(frame & 1));

        BaseRenderer* visible[] = {trail};
        // Runs after the renderer update, so the moved transform is known, and before Render,
        // which draws the points prepared here for this camera.
        TrailRenderer::PrepareTrails(visible, 1, camera);
        device.SetViewport(RectInt{0, 0, kWidth, kHeight});
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        // The projection is the test's own; only the view matrix comes from the camera. The camera
        // stands at z = -10, so the trail at z = 0 is 10 units away, within the near and far
        // planes.
        device.SetProjectionMatrix(Matrix4x4f().SetOrtho(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 0.1f, 100));
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
        Vornish::SubProgram* vertex = material->SetPass(0, GlobalShaderState::Get(), 0);
        ASSERT_NE(vertex, nullptr);
        const ChannelAssigns& channels = static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels();
        device.ResetFrameStats();
        trail->Render(0, channels);
        // A strip needs two points. With fewer, as at the start of the trail, the counters are not
        // checked. Each point gives two vertices, one on either side of the ribbon, hence twice
        // the point count.
        if (trail->GetPointCount() >= 2)
        {
            EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, 1) << frame;
            EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_Vertices, 2 * trail->GetPointCount()) << frame;
        }
        if (frame % 5 != 0)
            continue;
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
        // Screen position of a world point on the circle plane.
        auto at = [&](float x, float y) {
            // The inverse of the projection: x = 3 gives (3 + 5) * 10 = 80. Points on the circle
            // fall between 20 and 80 on x and between 5 and 65 on y, so the index stays inside the
            // buffer.
            const int32_t px = static_cast<int32_t>((x + kHalfWidth) * 10.0f);
            const int32_t py = static_cast<int32_t>((y + kHalfHeight) * 10.0f);
            const uint8_t* p = &pixels[(size_t(py) * kWidth + px) * 4];
            return RGBA8{p[0], p[1], p[2], p[3]};
        };
        // A little behind the object the ribbon is drawn, red-ish near its head.
        const float behind = angle - 0.35f;
        const RGBA8 near = at(kRadius * std::cos(behind), kRadius * std::sin(behind));
        EXPECT_GT(near.r, 100) << "frame " << frame;
        // Half a circle behind, the points have long expired: nothing drawn.
        const RGBA8 far = at(kRadius * std::cos(angle + 3.14159f), kRadius * std::sin(angle + 3.14159f));
        EXPECT_EQ(far.r + far.g + far.b, 0) << "frame " << frame;
        // The centre of the circle is never covered.
        const RGBA8 centre = at(0, 0);
        EXPECT_EQ(centre.r + centre.g + centre.b, 0) << "frame " << frame;
        // Written as "<test name>.png": each fifth frame under its own name.
        const std::string folder = GetRenderOutputFolder();
        std::rename((folder + "/SpriteBatchRender.ATrailFollowsAnObjectOverThirtyFrames.png").c_str(),
                    (folder + "/SpriteBatchRender.ATrailFollowsAnObjectOverThirtyFrames." + std::to_string(frame) +
                     ".png")
                        .c_str());
    }
    // The clock is a local object, so the former one is put back before it goes out of scope.
    SetTimeManagerInterface(previousClock);
}

TEST_F(SpriteBatchRender, HalosAtThreeDepthsDrawInOneCallAndFadeNearTheCamera)
{
    // The halo shader found by name, as the player's name map finds it.
    Shader* shader = LoadShader("Internal-Halo.shader");
    ASSERT_TRUE(shader->IsSupported());
    ScriptMapper* mapper = Make<ScriptMapper>(ClassIDs::ScriptMapper);
    mapper->AddShader(*shader);
    // Installs a mapper that holds just this shader. The table entry is cleared at the end of the
    // test, before TearDown destroys the mapper it points to.
    SetManagerInTable(kScriptMapperIndex, mapper);

    GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject->GetInstanceID());
    Camera* camera = cameraObject->QueryComponent<Camera>();
    // Every layer but 5. The last halo below is on that layer alone, so the mask is what removes
    // it.
    camera->SetCullingMask(~(1u << 5));
    GetCameraRenderManager().SetCurrentCamera(camera);

    HaloManager halos;
    struct Placed
    {
        Vector3f position;
        ColorRGBA32 color;
        uint32_t layers;
        float size;
    };
    const Placed placed[] = {
        {Vector3f(-3, 0, 6), ColorRGBA32(255, 0, 0, 255), 1u, 1.0f},   // near
        {Vector3f(0, 0, 12), ColorRGBA32(0, 255, 0, 255), 1u, 1.0f},   // middle
        {Vector3f(6, 0, 24), ColorRGBA32(0, 0, 255, 255), 1u, 1.0f},   // far
        {Vector3f(0, 2, 1.9f), ColorRGBA32(255, 255, 255, 255), 1u, 2.0f}, // nearer than its size
        {Vector3f(0, -2, 8), ColorRGBA32(255, 255, 255, 255), 1u << 5, 1.0f}, // a layer the camera skips
    };
    for (const Placed& p : placed)
        halos.UpdateHalo(halos.AddHalo(), p.position, p.color, p.layers, p.size);

    GfxDeviceGLES& device = *m_Device->Get();
    const Matrix4x4f projection = Matrix4x4f().SetPerspective(60.0f, float(kWidth) / kHeight, 0.3f, 100.0f);
    // Resets the counters on every call, so the second rendering is counted by itself. No camera
    // is passed: the halo manager works with the current one set above, and the cull results it
    // gets are empty.
    auto render = [&]() {
        device.SetViewport(RectInt{0, 0, kWidth, kHeight});
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
        device.ResetFrameStats();
        CullResults results;
        halos.RenderRenderable(results);
    };
    render();
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, 1);
    // A halo is 21 vertices. The fourth is left out because its distance of 1.9 is below its size
    // of 2, the fifth because of its layer, which leaves 3 * 21 = 63.
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_Vertices, 3 * 21) << "three of the five are drawn";
    EXPECT_EQ(halos.GetHalos().size(), 5u) << "the skipped ones keep their entries";
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
    // Projects a world point by hand, with the matrix stored column by column: the x row is m[0],
    // m[4], m[8], m[12]. After the division by w, -1 to 1 is mapped to the target. The middle halo
    // lies on the view axis and lands at (50, 35).
    auto centre = [&](const Vector3f& world) {
        const Vector3f view = camera->GetWorldToCameraMatrix().MultiplyPoint3(world);
        const float* m = projection.m_Data;
        const float w = m[3] * view.x + m[7] * view.y + m[11] * view.z + m[15];
        const float cx = (m[0] * view.x + m[4] * view.y + m[8] * view.z + m[12]) / w;
        const float cy = (m[1] * view.x + m[5] * view.y + m[9] * view.z + m[13]) / w;
        const int32_t x = static_cast<int32_t>((cx * 0.5f + 0.5f) * kWidth);
        const int32_t y = static_cast<int32_t>((cy * 0.5f + 0.5f) * kHeight);
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    };
    // Each glows in its own colour at its centre (the glow falls off from
    // the centre, which lies between pixel centres).
    for (int i = 0; i < 3; ++i)
    {
        const RGBA8 got = centre(placed[i].position);
        const uint8_t channels[3] = {got.r, got.g, got.b};
        // The other two channels have to be exactly 0: that excludes overlap with a neighbouring
        // halo and vertex colours that end up on the wrong halo.
        for (int c = 0; c < 3; ++c)
        {
            if (c == i)
                EXPECT_GT(channels[c], 120) << "halo " << i;
            else
                EXPECT_EQ(channels[c], 0) << "halo " << i;
        }
    }
    const RGBA8 skipped = centre(placed[4].position);
    EXPECT_EQ(skipped.r + skipped.g + skipped.b, 0);

    // 65 visible halos: two geometry jobs (64 and 1), one draw of 1365 vertices.
    for (int i = 0; i < 62; ++i)
        halos.UpdateHalo(halos.AddHalo(), Vector3f(-4.0f + i * 0.125f, 2.5f, 20), ColorRGBA32(80, 80, 80, 255), 1u,
                         0.2f);
    render();
    EXPECT_EQ(halos.GetLastJobCount(), 2u);
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, 1);
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_Vertices, 1365);

    GetCameraRenderManager().SetCurrentCamera(nullptr);
    SetManagerInTable(kScriptMapperIndex, nullptr);
}

namespace
{
// Answers flare asset IDs from a map the test fills; an ID that is not in it gives null. The
// pointer stays valid while other assets are added, because std::map does not move its entries.
class InjectedFlares final : public FlareAssetSource
{
public:
    const FlareAssetData* GetFlareAsset(int32_t instanceID) override
    {
        const auto found = m_Assets.find(instanceID);
        return found != m_Assets.end() ? &found->second : nullptr;
    }
    std::map<int32_t, FlareAssetData> m_Assets;
};

// All absolute times are 0 and only the delta has a value, so each step that depends on time moves
// by the same tenth of a second.
class TenthSecondClock final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    float GetDeltaTime() const override { return 0.1f; }
};
} // namespace

TEST_F(SpriteBatchRender, ConsecutiveFlaresOfOneTextureAreOneDraw)
{
    Shader* shader = LoadShader("Internal-Flare.shader");
    ASSERT_TRUE(shader->IsSupported());
    ScriptMapper* mapper = Make<ScriptMapper>(ClassIDs::ScriptMapper);
    mapper->AddShader(*shader);
    SetManagerInTable(kScriptMapperIndex, mapper);
    TenthSecondClock clock;
    TimeManagerInterface* previousClock = SetTimeManagerInterface(&clock);

    Texture2D* textures[2];
    for (Texture2D*& texture : textures)
    {
        texture = Make<Texture2D>(ClassIDs::Texture2D);
        ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, -1, nullptr));
        texture->Apply(false, false);
    }
    // Injected assets 1 and 2 (two textures, 30 elements each) and 3 (40 elements).
    InjectedFlares assets;
    for (int32_t id : {1, 2, 3})
    {
        FlareAssetData& data = assets.m_Assets[id];
        // Assets 1 and 3 share the first texture and only asset 2 has the second. The cases below
        // rely on this: 1 followed by 3 stays one draw, 1 followed by 2 does not.
        data.m_Texture = textures[id == 2 ? 1 : 0]->GetInstanceID();
        data.m_TextureLayout = 2;
        for (int e = 0; e < (id == 3 ? 40 : 30); ++e)
        {
            FlareElement element;
            element.m_Position = e / 30.0f;
            element.m_Size = 0.5f;
            data.m_Elements.push_back(element);
        }
    }
    FlareAssetSource* previousAssets = SetFlareAssetSource(&assets);

    GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject->GetInstanceID());
    Camera* camera = cameraObject->QueryComponent<Camera>();
    GetCameraRenderManager().SetCurrentCamera(camera);
    GfxDeviceGLES& device = *m_Device->Get();
    auto render = [&](FlareManager& flares) {
        device.SetViewport(RectInt{0, 0, kWidth, kHeight});
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device.SetProjectionMatrix(Matrix4x4f().SetPerspective(60.0f, float(kWidth) / kHeight, 0.3f, 100.0f));
        device.ResetFrameStats();
        flares.RenderFlares();
    };
    struct Case
    {
        int32_t assets[3];
        uint32_t draws;
        std::vector<uint32_t> jobs;
    };
    // Draws and jobs are cut by different rules: a draw ends where the texture changes, a job
    // where the next flare's elements do not fit. In the second case the first job holds 30 + 30
    // elements of two textures, so three draws come from two jobs; in the third, two jobs feed one
    // draw.
    const Case cases[] = {
        {{1, 1, 0}, 1, {60}},      // one texture: one draw, one job of 60
        {{1, 2, 1}, 3, {60, 30}},  // the texture alternates; the third flare does not fit
        {{1, 3, 0}, 1, {30, 40}},  // 40 elements do not fit after 30: a second job
    };
    for (const Case& c : cases)
    {
        // A new manager for each case, so no flares carry over. The camera is removed again before
        // the manager goes out of scope.
        FlareManager flares;
        flares.AddCamera(*camera);
        // A 0 ends a case's list early, so the first and third cases have two flares.
        for (int i = 0; i < 3 && c.assets[i] != 0; ++i)
            flares.UpdateFlare(flares.AddFlare(), c.assets[i], Vector3f(0.5f * i, 0.3f, 10), false,
                               ColorRGBA(1, 0.8f, 0.6f, 1), 1u, 6u, 1.0f, 5.0f);
        render(flares);
        EXPECT_EQ(flares.GetLastDrawCount(), c.draws);
        // The manager's own count is held against what the device saw, so a draw that is counted
        // but not issued would show.
        EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, static_cast<int32_t>(c.draws));
        EXPECT_EQ(std::vector<uint32_t>(flares.GetLastJobElements().begin(), flares.GetLastJobElements().end()),
                  c.jobs);
        flares.RemoveCamera(*camera);
    }
    EXPECT_TRUE(WriteRenderPNG(m_Context.ReadBackBuffer(), kWidth, kHeight));

    GetCameraRenderManager().SetCurrentCamera(nullptr);
    SetFlareAssetSource(previousAssets);
    SetTimeManagerInterface(previousClock);
    SetManagerInTable(kScriptMapperIndex, nullptr);
}

TEST_F(SpriteBatchRender, AScreenTextureWithBordersDrawsOverTheScene)
{
    // The GUI shader comes from the built-in resources, as DrawGUITexture finds it.
    class GUIShaderQuery final : public BuiltinResourceQuery
    {
    public:
        Object* GetResource(int32_t classID, const char* name) override
        {
            // Only this one shader is answered here. Other requests go on to the built-in
            // resources, which is why m_Fallback has to be set before the query is installed.
            if (classID == ClassIDs::Shader && std::string(name) == "Internal-GUITexture.shader")
                return m_Shader;
            return m_Fallback->GetResource(classID, name);
        }
        Shader* m_Shader = nullptr;
        BuiltinResourceQuery* m_Fallback = nullptr;
    } query;
    query.m_Shader = LoadShader("Internal-GUITexture.shader");
    ASSERT_TRUE(query.m_Shader->IsSupported());
    query.m_Fallback = &m_Builtins;
    BuiltinResourceQuery* previousQuery = SetBuiltinResourceQuery(&query);

    // A 16 x 16 frame: a 4-texel red border around white.
    Texture2D* frame = Make<Texture2D>(ClassIDs::Texture2D);
    ASSERT_TRUE(frame->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr));
    for (int32_t x = 0; x < 16; ++x)
        for (int32_t y = 0; y < 16; ++y)
        {
            const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
            frame->SetPixel(0, x, y, border ? ColorRGBA(1, 0, 0, 1) : ColorRGBA(1, 1, 1, 1));
        }
    frame->SetFilterMode(0);
    frame->Apply(false, false);

    GameObject* badge = CreateGameObject("Badge", "Transform", "GUITexture", nullptr);
    m_GameObjects.push_back(badge->GetInstanceID());
    badge->GetTransform().SetPosition(Vector3f(0.5f, 0.5f, 0));
    // The position is a fraction of the screen, (50, 35) in pixels. With a scale of 0 the size
    // comes from the inset alone: 50 - 30 = 20 to 80 on x and 35 - 20 = 15 to 55 on y.
    badge->GetTransform().SetLocalScale(Vector3f(0, 0, 1));
    auto* texture = badge->QueryComponent<GUITexture>();
    texture->SetTexture(frame);
    texture->SetPixelInset(Rectf(-30, -20, 60, 40));
    texture->SetBorders(4, 4, 4, 4);

    GfxDeviceGLES& device = *m_Device->Get();
    device.SetViewport(RectInt{0, 0, kWidth, kHeight});
    // The "scene": a green clear.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0.5f, 0, 1), 1.0f, 0);
    device.ResetFrameStats();
    texture->RenderGUIElement(Rectf(0, 0, kWidth, kHeight));
    // Four border lines on each axis make a grid of 4 x 4 vertices. Its corner cells keep their
    // size while the middle stretches.
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_Vertices, 16) << "borders draw the grid";
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    };
    // The rectangle runs from (20, 15) to (80, 55): 4-pixel red borders at
    // their own size, the white middle stretched, the scene around it.
    const RGBA8 edge = at(21, 35), middle = at(50, 35), outside = at(10, 35), top = at(50, 53);
    EXPECT_TRUE(edge.r > 240 && edge.g < 15) << int(edge.r) << " " << int(edge.g);
    EXPECT_TRUE(top.r > 240 && top.g < 15) << int(top.r) << " " << int(top.g);
    EXPECT_TRUE(middle.r > 240 && middle.g > 240 && middle.b > 240);
    EXPECT_TRUE(outside.r < 10 && outside.g > 100) << "the scene stays around it";
    // Without borders the same texture is the 4-vertex quad.
    device.ResetFrameStats();
    DrawGUITexture(Rectf(0, 0, 10, 10), frame, ColorRGBA32(255, 255, 255, 255), nullptr);
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_Vertices, 4);
    device.ResetFrameStats();
    // One border above zero is enough to switch from the quad to the grid.
    DrawGUITexture(Rectf(0, 0, 10, 10), frame, 2, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), nullptr);
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_Vertices, 16);

    // The query lives on this test's stack, so it is taken out before the test returns. The GUI
    // material is released here too, ahead of TearDown, which destroys the shader loaded above.
    SetBuiltinResourceQuery(previousQuery);
    ReleaseGUITextureMaterial();
}
} // namespace Nuvra
