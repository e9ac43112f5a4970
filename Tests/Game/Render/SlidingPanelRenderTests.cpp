// The sliding curtain drawn by the engine through the toolkit's draw
// backend on Mesa's software rasteriser: half way through an open, over a
// board, under the screen overlay the open darkened and is fading. The
// frame is left as a PNG beside the test output and probed on both sides
// of the curtain's edge.

#include "Tests/Game/Render/GameUiRenderTest.h"

#include "Game/UI/Manager/SlidingPanel.h"

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::ToolkitPanel;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class SlidingPanelRender : public GameUiRenderTest
{
protected:
    GameObject* PanelWithQuad(GameObject* parent, const char* name, int32_t depth, int32_t width, int32_t height,
                              Color colour)
    {
        GameObject* object = MakeObject(name, parent);
        Add<ToolkitPanel>(object)->set_Depth(depth);
        Quad(object, (std::string(name) + " Quad").c_str(), width, height, colour);
        return object;
    }
    NuvraEngine::Transform* Anchor(GameObject* parent, const char* name, float x)
    {
        NuvraEngine::Transform* anchor = MakeObject(name, parent)->get_transform();
        anchor->set_localPosition(Vector3(x, 0.0f, 0.0f));
        return anchor;
    }
};

TEST_F(SlidingPanelRender, ACurtainHalfWayOpenUnderTheFadingScreenOverlay)
{
    SetTimeScale(0.0f);
    MakeCamera(kBackground, kBackground, kBackground);
    GameObject* rootObject = MakeObject("Root");
    MakeRoot(rootObject);
    // A blue board under everything, 100 wide, centred.
    PanelWithQuad(rootObject, "Board", 1, 100, 80, Color(0.0f, 0.0f, 1.0f, 1.0f));

    auto* ui = Add<Game::UiManager>(MakeObject("UI Manager"));
    GameObject* overlayObject = PanelWithQuad(rootObject, "Screen Overlay", 10, 400, 400, Color(0.0f, 0.0f, 0.0f, 1.0f));
    ui->screenOverlay = overlayObject->GetComponent<ToolkitPanel>();
    ui->screenOverlay->set_Alpha(0.0f);
    Step(1);

    // A green sheet the size of the screen that rests over it and opens to the right.
    auto* curtain = Add<Game::SlidingPanel>(MakeObject("Curtain", rootObject));
    curtain->movedObject = PanelWithQuad(rootObject, "Sheet", 5, kWidth, kHeight, Color(0.0f, 1.0f, 0.0f, 1.0f));
    curtain->anchorFrom = Anchor(rootObject, "From", -kWidth);
    curtain->anchorRest = Anchor(rootObject, "Rest", 0.0f);
    curtain->anchorOpen = Anchor(rootObject, "Open", kWidth);
    curtain->easeKind = 2; // linear: the sheet's left edge sits at position × width from the centre
    curtain->closeSpeed = 2.0f;
    ui->slidingPanel = curtain;
    curtain->Show(false);
    // From 0.2 at 2 per second: nine frames make 0.5, the left edge at the centre.
    Step(9);
    ASSERT_NEAR(curtain->position, 0.5f, 1e-4f);
    ASSERT_TRUE(curtain->IsMoving());
    const float overlay = ui->screenOverlay->get_Alpha();
    ASSERT_GT(overlay, 0.5f);
    ASSERT_LT(overlay, 0.9f);
    ui->StopScreenFade();

    const std::vector<uint8_t> pixels = RenderFrame();

    // What a full-strength channel shows through the overlay.
    const auto dim = [overlay](float channel) { return static_cast<int>(std::lround(channel * (1.0f - overlay))); };
    const int board = dim(255.0f);
    const int sheet = dim(255.0f);
    const int background = dim(kBackground);
    ExpectProbes(pixels, {
        {"board just left of the curtain's edge", 61, 48, 0, 0, board},
        {"curtain just right of its edge", 66, 48, 0, sheet, 0},
        {"curtain at the right of the screen", 124, 48, 0, sheet, 0},
        {"curtain above the board", 70, 92, 0, sheet, 0},
        {"background left of the board", 4, 48, background, background, background},
        {"board's left half", 30, 60, 0, 0, board},
    });
}
} // namespace
} // namespace Nuvra::KiteTests
