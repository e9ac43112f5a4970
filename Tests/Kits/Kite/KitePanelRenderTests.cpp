// A panel drawn by the engine: coloured quads, one at half alpha, and a
// clipped child panel, through the engine draw backend's hidden renderers,
// seen by an ordinary orthographic camera on Mesa's software rasteriser,
// read back, compared with a tolerance and left as a PNG.

#include "Tests/Kits/Kite/KiteRenderFixture.h"

#include "Kits/Kite/ToolkitRoot.h"
#include "Runtime/Camera/CameraRenderManager.h"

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

class KitePanelRender : public KiteRenderTest
{
protected:
    KitePanelRender() : KiteRenderTest(kSize, kSize) {}

    QuadWidget* Quad(NuvraEngine::GameObject* parent, const char* name, int32_t depth, int32_t side, Vector3 at,
                     Color colour)
    {
        QuadWidget* quad = AddQuad(parent, name, depth, side, side);
        quad->get_transform()->set_localPosition(at);
        quad->set_Color(colour);
        return quad;
    }
};

TEST_F(KitePanelRender, QuadsHalfAlphaAndAClippedChildPanel)
{
    MakeCamera();
    NuvraEngine::GameObject* rootObject = MakeObject("Root");
    MakeRoot(rootObject);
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
