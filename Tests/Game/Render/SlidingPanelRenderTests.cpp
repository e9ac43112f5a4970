// The sliding curtain drawn by the engine through the toolkit's draw
// backend on Mesa's software rasteriser: half way through an open, over a
// board, under the screen overlay the open darkened and is fading. The
// frame is left as a PNG beside the test output and probed on both sides
// of the curtain's edge.

#include "Tests/Platform/Kite/KiteRenderFixture.h"

#include "Game/GameClasses.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Kite/ToolkitPanel.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::ToolkitPanel;
using ::KiteTests::QuadWidget;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 96;
constexpr uint8_t kBackground = 40;

class SlidingPanelRender : public KiteRenderTest
{
protected:
    SlidingPanelRender() : KiteRenderTest(kWidth, kHeight) {}

    static void SetUpTestSuite()
    {
        RegisterAssetsBindings();
        Game::RegisterGameClasses();
    }
    void TearDown() override
    {
        Game::UiManager::Instance = nullptr;
        KiteRenderTest::TearDown();
    }
    GameObject* PanelWithQuad(GameObject* parent, const char* name, int32_t depth, int32_t width, int32_t height,
                              Color colour)
    {
        GameObject* object = MakeObject(name, parent);
        Add<ToolkitPanel>(object)->set_Depth(depth);
        AddQuad(object, (std::string(name) + " Quad").c_str(), 0, width, height)->set_Color(colour);
        return object;
    }
    NuvraEngine::Transform* Anchor(GameObject* parent, const char* name, float x)
    {
        NuvraEngine::Transform* anchor = MakeObject(name, parent)->get_transform();
        anchor->set_localPosition(Vector3(x, 0.0f, 0.0f));
        return anchor;
    }
    void Step(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            Frame(1.0 / 60.0);
            GetDelayedCallManager().Update(kEndOfFrame);
        }
    }
};

TEST_F(SlidingPanelRender, ACurtainHalfWayOpenUnderTheFadingScreenOverlay)
{
    Game::UiManager::Instance = nullptr;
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

    ToolkitPanel::UpdateAll();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    // What a full-strength channel shows through the overlay.
    const auto dim = [overlay](float channel) { return static_cast<int>(std::lround(channel * (1.0f - overlay))); };
    const int board = dim(255.0f);
    const int sheet = dim(255.0f);
    const int background = dim(kBackground);
    // Probes in pixels from the bottom left; the centre is (64, 48).
    const struct
    {
        const char* m_What;
        int32_t m_X, m_Y;
        int m_Red, m_Green, m_Blue;
    } probes[] = {
        {"board just left of the curtain's edge", 61, 48, 0, 0, board},
        {"curtain just right of its edge", 66, 48, 0, sheet, 0},
        {"curtain at the right of the screen", 124, 48, 0, sheet, 0},
        {"curtain above the board", 70, 92, 0, sheet, 0},
        {"background left of the board", 4, 48, background, background, background},
        {"board's left half", 30, 60, 0, 0, board},
    };
    for (const auto& probe : probes)
    {
        const uint8_t* p = &pixels[(static_cast<size_t>(probe.m_Y) * kWidth + probe.m_X) * 4];
        EXPECT_LE(std::abs(p[0] - probe.m_Red), 3) << probe.m_What;
        EXPECT_LE(std::abs(p[1] - probe.m_Green), 3) << probe.m_What;
        EXPECT_LE(std::abs(p[2] - probe.m_Blue), 3) << probe.m_What;
    }
}
} // namespace
} // namespace Nuvra::KiteTests
