// Particle systems drawn on the OpenGL ES device under Mesa: each render
// mode, a texture-sheet cell and mesh particles, through the geometry jobs
// and the dynamic geometry buffer, read back and compared with the shapes
// they should cover (an orthographic camera 4 world units across, 64
// pixels).

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nuvra::Testing
{
namespace
{
// Draws particle systems through a real OpenGL ES context and compares the pixels read back with a
// colour function over world coordinates. The fixture provides a 64 x 64 target, a device and an
// orthographic camera; MakeParticles fills a system with plain orange particles, and a test
// adjusts mode, velocity, texture sheet or mesh before calling Draws. Draws then performs the
// whole frame, from clearing to read-back. The expected shapes depend on the view being exactly 4
// units wide and high, which the display size and the camera's orthographic size ensure together.
constexpr int32_t kSize = 64;
constexpr RGBA8 kBackground{0, 0, 0, 255};
constexpr RGBA8 kOrange{255, 128, 0, 255};
// The vertex channels requested from RenderMultiple. Draws also picks its program by this value,
// so the mask and the attributes the program reads have to agree.
constexpr uint32_t kPositionColor = 0x5;
constexpr uint32_t kPositionUV = 0x9;

// The texture coordinate as colour: red u, green v.
const char* kUVProgram = "#version 300 es\n"
                         "#ifdef VERTEX\n"
                         "in highp vec4 in_POSITION0;\n"
                         "in highp vec2 in_TEXCOORD0;\n"
                         "uniform highp mat4 glstate_matrix_mvp;\n"
                         "out highp vec2 vs_TEXCOORD0;\n"
                         "void main() { vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                         "#endif\n"
                         "#ifdef FRAGMENT\n"
                         "in highp vec2 vs_TEXCOORD0;\n"
                         "layout(location = 0) out mediump vec4 SV_Target0;\n"
                         "void main() { SV_Target0 = vec4(vs_TEXCOORD0, 0.0, 1.0); }\n"
                         "#endif\n";

// Reports the target's size whatever display is asked for, so the camera gets a square view and
// WorldOf holds for x and y alike.
class SquareDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = height = kSize;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

// World x or y (-2..2) of a pixel centre.
float WorldOf(int32_t pixel)
{
    // Maps the 64 pixels onto 4 units, 0.0625 each: pixel 0 has its centre at 0.5 / 64 * 4 - 2 =
    // -1.96875 and pixel 63 at 1.96875.
    return (static_cast<float>(pixel) + 0.5f) / kSize * 4.0f - 2.0f;
}

// The suite draws through Mesa, so its name ends in "Render".
class ParticleRender : public ParticleSystemTest
{
protected:
    // The context has to be valid before a device is made on it, and the display source is in
    // place before the camera exists. The fatal checks leave the function early, and the test body
    // is then not run.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        GfxDeviceGLES& device = *m_Device->Get();
        device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        m_Sheet = std::make_unique<ShaderPropertySheet>(kMemShader);
        GameObject* camera = CreateGameObject("Camera", "Transform", "Camera", static_cast<const char*>(nullptr));
        m_Objects.push_back(camera->GetInstanceID());
        m_Camera = camera->QueryComponent<Camera>();
        m_Camera->SetOrthographic(true);
        // Half the view height, so the view reaches from -2 to 2.
        m_Camera->SetOrthographicSize(2.0f);
    }
    void TearDown() override
    {
        // The program was created through the device and goes first. The display source is put
        // back because m_Display is a member and dies with the fixture; leaving it registered
        // would keep a dangling pointer.
        m_Program.reset();
        m_Device.reset();
        SetCameraDisplaySource(m_PreviousDisplay);
    }

    // A system of particles at the given positions (size, orange) in front
    // of the camera.
    ParticleSystemRenderer& MakeParticles(std::vector<Vector3f> positions, float size, int renderMode)
    {
        ParticleSystem& system = MakeSystem("Drawn");
        ParticleStorage& storage = system.GetParticles();
        // The lifetime is long and the age short, and no update runs in between, so the particles
        // stay as written below.
        storage.AddParticles(positions.size(), 1000);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            storage.position[i] = positions[i];
            storage.velocity[i] = Vector3f();
            storage.animatedVelocity[i] = Vector3f();
            storage.rotation[i] = 0.0f;
            storage.size[i] = size;
            storage.color[i] = ColorRGBA32(kOrange.r, kOrange.g, kOrange.b, kOrange.a);
            storage.randomSeed[i] = static_cast<uint32_t>(i);
            storage.age[i] = 50.0f;
            storage.invStartLifetime[i] = 1.0f;
        }
        auto& renderer = *system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
        renderer.GetSettings().m_RenderMode = static_cast<uint16_t>(renderMode);
        // The limit counts in view widths. At 1 a quad may fill the whole 4 units, so the largest
        // one here, 2 units, is not cut down.
        renderer.GetSettings().m_MaxParticleSize = 1.0f;
        return renderer;
    }

    // Renders one system and compares the whole image, background included, so geometry in the
    // wrong place fails as well as geometry that is absent. The camera's matrices are read afresh
    // for each call, which lets a test turn the camera between two draws.
    testing::AssertionResult Draws(ParticleSystemRenderer& renderer, uint32_t channels,
                                   const std::function<RGBA8(float x, float y)>& expected)
    {
        GfxDeviceGLES& device = *m_Device->Get();
        m_Program = CreateTestProgram(device, ProgramTypeForLevel(2),
                                      channels == kPositionUV ? std::string(kUVProgram) : VertexColorProgramText(2));
        // Returns a failed assertion for the caller's EXPECT_TRUE to report, before the missing
        // program would be applied.
        if (m_Program->program == nullptr)
            return testing::AssertionFailure() << "no program";
        // Needed for tests that draw twice: a quad left from the first call could satisfy the
        // second comparison even if nothing was drawn.
        device.Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device.SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
        device.SetProjectionMatrix(m_Camera->GetProjectionMatrix());
        BaseRenderer* list[1] = {&renderer};
        // Geometry is prepared with the same camera whose matrices the device has just received,
        // and before RenderMultiple, which draws from the prepared state.
        ParticleSystemRenderer::PrepareGeometry(list, 1, *m_Camera);
        ApplyProgram(device, *m_Program, *m_Sheet);
        ParticleSystemRenderer* renderers[1] = {&renderer};
        ParticleSystemRenderer::RenderMultiple(renderers, 1, channels);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // Not fatal: if the image can't be written the test fails, but the comparison still runs.
        EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));
        // The callback turns pixel numbers into world coordinates at the pixel centre, so the
        // tests can describe shapes in world units.
        return ComparePixels(
            pixels, kSize, kSize, [&](int32_t x, int32_t y) { return expected(WorldOf(x), WorldOf(y)); }, 3, 0.03);
    }

    // Declared first and so destroyed last: the objects that may still need the GL context are
    // gone before it.
    GLESRenderContext m_Context{kSize, kSize, 3};
    SquareDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::unique_ptr<TestProgram> m_Program;
    Camera* m_Camera = nullptr;
};

// Edges count as inside, but this decides nothing here: pixel centres lie at odd multiples of
// 1/32, and none of the box edges used below falls on one.
RGBA8 InBox(float x, float y, float x0, float x1, float y0, float y1)
{
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? kOrange : kBackground;
}

// In an orthographic view the depth of 5 doesn't change the size: 2 units cover 32 of the 64
// pixels in both directions.
TEST_F(ParticleRender, BillboardsCoverTheirSizeFacingTheCamera)
{
    ParticleSystemRenderer& renderer = MakeParticles({{0, 0, 5}}, 2.0f, kParticleRenderBillboard);
    EXPECT_TRUE(Draws(renderer, kPositionColor, [](float x, float y) { return InBox(x, y, -1, 1, -1, 1); }));
}

TEST_F(ParticleRender, StretchedParticlesTrailBehindTheirVelocity)
{
    ParticleSystemRenderer& renderer = MakeParticles({{0, 0, 5}}, 1.0f, kParticleRenderStretched);
    // Set after MakeParticles, which writes a zero velocity; without one the stretched quad would
    // have no direction.
    renderer.GetParticleSystem()->GetParticles().velocity[0] = Vector3f(3, 0, 0);
    // Length scale 2 times size 1, back along -x; width 1.
    EXPECT_TRUE(Draws(renderer, kPositionColor, [](float x, float y) { return InBox(x, y, -2, 0, -0.5f, 0.5f); }));
}

// Size 2 puts the corners 1 unit from the centre on the diagonals, so the visible square reaches
// sqrt(0.5), about 0.707, to each side instead of 1.
TEST_F(ParticleRender, HorizontalAndVerticalQuadsShowTheirDiagonalSquares)
{
    // Vertical quads face this camera; horizontal ones a camera looking down.
    const float half = std::sqrt(0.5f);
    ParticleSystemRenderer& upright = MakeParticles({{0, 0, 5}}, 2.0f, kParticleRenderVertical);
    EXPECT_TRUE(Draws(upright, kPositionColor, [half](float x, float y) { return InBox(x, y, -half, half, -half, half); }));

    ParticleSystemRenderer& flat = MakeParticles({{0, -5, 0}}, 2.0f, kParticleRenderHorizontal);
    // A quarter turn about x points the camera down -y, where the second system lies 5 units away.
    // The upright system is drawn before this, since it faces the unrotated camera.
    m_Camera->GetGameObject().QueryTransform()->SetLocalRotation(
        EulerToQuaternion(Vector3f(1.5707964f, 0, 0), kRotationOrderZXY));
    EXPECT_TRUE(Draws(flat, kPositionColor, [half](float x, float y) { return InBox(x, y, -half, half, -half, half); }));
}

TEST_F(ParticleRender, ATextureSheetCellMapsAcrossTheQuad)
{
    ParticleSystemRenderer& renderer = MakeParticles({{0, 0, 5}}, 2.0f, kParticleRenderBillboard);
    UVModule& sheet = renderer.GetParticleSystem()->GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 2;
    sheet.tilesY = 2;
    // 0.3 * 4 cells = 1.2, so cell 1 is selected. The program reads a single texture coordinate,
    // and the fraction 0.2 towards the next cell has no effect on the image.
    sheet.frameOverTime.SetScalar(0.3f);
    // Frame 0.3 of four cells: cell 1, the top-right quarter (u and v 0.5 to 1).
    EXPECT_TRUE(Draws(renderer, kPositionUV, [](float x, float y) {
        if (x < -1 || x > 1 || y < -1 || y > 1)
            return kBackground;
        // Turns a position from -1 to 1 into a coordinate from 0.5 to 1 and then into a byte. The
        // centre, t = 0, gives 0.75 * 255 = 191.25, rounded to 191.
        const auto channel = [](float t) { return static_cast<uint8_t>(std::lround((0.5f + 0.25f * (t + 1)) * 255)); };
        return RGBA8{channel(x), channel(y), 0, 255};
    }));
}

// One mesh and two particles: the unit square is repeated around x = -1 and x = 1, leaving a gap
// from -0.5 to 0.5 that has to stay background. The mesh is given no colours here, and the orange
// expected is the particles' own.
TEST_F(ParticleRender, MeshParticlesDrawTheirMeshAtEachParticle)
{
    auto* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(mesh->GetInstanceID());
    const Vector3f square[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->SetVertices(square, 4);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(indices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    ParticleSystemRenderer& renderer = MakeParticles({{-1, 0, 5}, {1, 0, 5}}, 1.0f, kParticleRenderMesh);
    // The reference is set before LoadMeshes, and both come before Draws, whose geometry step
    // needs the mesh.
    renderer.SetMeshReference(0, mesh);
    renderer.LoadMeshes();
    EXPECT_TRUE(Draws(renderer, kPositionColor, [](float x, float y) {
        const RGBA8 left = InBox(x, y, -1.5f, -0.5f, -0.5f, 0.5f);
        // Orange has red 255 and the background red 0, so the red channel tells whether the left
        // square was hit; otherwise the right one decides.
        return left.r != 0 ? left : InBox(x, y, 0.5f, 1.5f, -0.5f, 0.5f);
    }));
}
} // namespace
} // namespace Nuvra::Testing
