// A panel drawn by the engine: coloured quads, one at half alpha, and a
// clipped child panel, through the engine draw backend's hidden renderers,
// seen by an ordinary orthographic camera on Mesa's software rasteriser,
// read back, compared with a tolerance and left as a PNG.

#include "Tests/Platform/Kite/KiteTestFixture.h"

#include "Platform/Kite/Render/KiteEngineDrawBackend.h"
#include "Platform/Kite/ToolkitRoot.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::ToolkitPanel;
using ::KiteTests::QuadWidget;
using NuvraEngine::Color;
using NuvraEngine::Vector3;

// One UI unit per pixel: the root's active height is the target's height.
constexpr int32_t kSize = 64;

class KitePanelRender : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        // The engine backend replaces the recording one for the test.
        m_Engine = NewKiteEngineDrawBackend();
        m_Recording = SetKiteDrawBackend(m_Engine);
    }

    void TearDown() override
    {
        // Panels release their draw calls as they go, while the engine
        // backend is still installed; then the backend and the camera.
        KiteTest::TearDown();
        SetKiteDrawBackend(nullptr);
        DeleteKiteEngineDrawBackend(m_Engine);
        if (GameObject* camera = PPtr<GameObject>::FromInstanceID(m_Camera).Dereference())
            DestroyGameObjectHierarchy(*camera);
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // Looks along +z at the origin; one world unit either side of the centre.
    void MakeCamera()
    {
        GameObject* gameObject = CreateGameObject("UI Camera", "Transform", "Camera", nullptr);
        m_Camera = gameObject->GetInstanceID();
        gameObject->GetTransform().SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
        Camera& camera = *gameObject->QueryComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetNear(0.3f);
        camera.SetFar(100.0f);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    }

    QuadWidget* Quad(NuvraEngine::GameObject* parent, const char* name, int32_t depth, int32_t side, Vector3 at,
                     Color colour)
    {
        QuadWidget* quad = AddQuad(parent, name, depth, side, side);
        quad->get_transform()->set_localPosition(at);
        quad->set_Color(colour);
        return quad;
    }

    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    KiteDrawBackend* m_Engine = nullptr;
    KiteDrawBackend* m_Recording = nullptr;
    int32_t m_Camera = 0;
};

TEST_F(KitePanelRender, QuadsHalfAlphaAndAClippedChildPanel)
{
    MakeCamera();
    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    ::Kite::ToolkitRoot* root = Add<::Kite::ToolkitRoot>(rootObject);
    root->manualHeight = kSize;
    root->UpdateScale();
    NuvraEngine::GameObject* panelObject = MakeObject("Panel", rootObject);
    Add<ToolkitPanel>(panelObject);
    // Red 40 x 40 left of centre; green 20 x 20 at half alpha over its top
    // right corner and the background.
    Quad(panelObject, "Red", 0, 40, Vector3(-8.0f, 0.0f, 0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    Quad(panelObject, "Green", 1, 20, Vector3(10.0f, 10.0f, 0.0f), Color(0.0f, 1.0f, 0.0f, 0.5f));
    // A child panel clipping a 30 x 30 blue quad to 16 x 16 round (16, -16).
    NuvraEngine::GameObject* clipObject = MakeObject("Clip", panelObject);
    ToolkitPanel* clip = Add<ToolkitPanel>(clipObject);
    clip->set_Depth(1);
    clip->clipping = static_cast<int32_t>(::Kite::PanelClipping::SoftClip);
    clip->baseClipRegion = NuvraEngine::Vector4(16.0f, -16.0f, 16.0f, 16.0f);
    Quad(clipObject, "Blue", 0, 30, Vector3(16.0f, -16.0f, 0.0f), Color(0.0f, 0.0f, 1.0f, 1.0f));

    ToolkitPanel::UpdateAll();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));

    auto inside = [](float x, float y, float cx, float cy, float half) {
        return x > cx - half && x < cx + half && y > cy - half && y < cy + half;
    };
    EXPECT_TRUE(ComparePixels(pixels, kSize, kSize,
                              [&](int32_t px, int32_t py) {
                                  const float x = px + 0.5f - kSize / 2, y = py + 0.5f - kSize / 2;
                                  if (inside(x, y, 16.0f, -16.0f, 8.0f))
                                      return RGBA8{0, 0, 255, 255};
                                  const bool red = inside(x, y, -8.0f, 0.0f, 20.0f);
                                  if (inside(x, y, 10.0f, 10.0f, 10.0f))
                                      // Alpha blends like the colours: 0.5 x 0.5 + 1 x 0.5.
                                      return RGBA8{static_cast<uint8_t>(red ? 128 : 0), 128, 0, 191};
                                  return red ? RGBA8{255, 0, 0, 255} : RGBA8{0, 0, 0, 255};
                              },
                              3, 0.0));
}
} // namespace
} // namespace Nuvra::KiteTests
