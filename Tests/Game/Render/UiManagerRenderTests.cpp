// The UI manager's screen drawn by the engine through the toolkit's draw
// backend on Mesa's software rasteriser: a modal dialog opened over a
// non-modal board, with the screen overlay half way through its fade in.
// The frame is left as a PNG beside the test output and probed where the
// overlay darkens the dialog, the board and the background.

#include "Tests/Platform/Kite/KiteRenderFixture.h"

#include "Game/GameClasses.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"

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

class UiManagerRender : public KiteRenderTest
{
protected:
    UiManagerRender() : KiteRenderTest(kWidth, kHeight) {}

    static void SetUpTestSuite()
    {
        RegisterAssetsBindings();
        Game::RegisterGameClasses();
    }

    void TearDown() override
    {
        Game::UiManager::Instance = nullptr;
        Game::LevelDatabase::set_Instance(nullptr);
        KiteRenderTest::TearDown();
    }

    QuadWidget* Quad(GameObject* parent, const char* name, int32_t width, int32_t height, Color colour)
    {
        QuadWidget* quad = AddQuad(parent, name, 0, width, height);
        quad->set_Color(colour);
        return quad;
    }

    // A panel prefab "Panel_<name>" at a depth with one quad filling its middle.
    GameObject* PanelPrefab(GameObject* store, Game::LevelDatabase* data, const char* name, int32_t depth,
                            int32_t width, int32_t height, Color colour)
    {
        GameObject* prefab = MakeObject((std::string("Panel_") + name).c_str(), store);
        Add<ToolkitPanel>(prefab)->set_Depth(depth);
        Quad(prefab, name, width, height, colour);
        data->Prefabs->Add(prefab);
        return prefab;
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

TEST_F(UiManagerRender, AModalDialogOverABoardUnderAHalfFadedScreen)
{
    Game::UiManager::Instance = nullptr;
    Game::LevelDatabase::set_Instance(nullptr);
    MakeCamera(kBackground, kBackground, kBackground);
    GameObject* rootObject = MakeObject("Root");
    MakeRoot(rootObject);
    GameObject* store = MakeObject("Prefabs");
    store->SetActive(false);
    auto* data = Add<Game::LevelDatabase>(MakeObject("Level Data"));
    PanelPrefab(store, data, "Board", 1, 100, 80, Color(0.0f, 0.0f, 1.0f, 1.0f));
    GameObject* dialogPrefab = PanelPrefab(store, data, "Dialog", 2, 40, 40, Color(1.0f, 0.0f, 0.0f, 1.0f));
    Add<Game::ModalPanel>(dialogPrefab)->widensFrame = false;

    auto* ui = Add<Game::UiManager>(MakeObject("UI Manager"));
    ui->panelRoot = MakeObject("Panel Root", rootObject);
    GameObject* overlayObject = MakeObject("Screen Overlay", rootObject);
    ToolkitPanel* overlay = Add<ToolkitPanel>(overlayObject);
    overlay->set_Depth(10);
    overlay->set_Alpha(0.0f);
    Quad(overlayObject, "Screen Colour", 400, 400, Color(0.0f, 0.0f, 0.0f, 1.0f));
    ui->screenOverlay = overlay;
    ui->screenFadeInRate = 2.0f;
    Step(1);

    ToolkitPanel* board = ui->CreatePanel(Vorpex::NewString("Board"));
    ToolkitPanel* dialog = ui->CreatePanel(Vorpex::NewString("Dialog"));
    ASSERT_TRUE(NuvraEngine::Object::op_Implicit(board));
    ASSERT_TRUE(NuvraEngine::Object::op_Implicit(dialog));
    ASSERT_EQ(ui->modalStack->GetCount(), 1);
    EXPECT_EQ((*ui->modalStack)[0], dialog->get_gameObject());
    // Rate 2: the request's own step and 14 frames are a quarter second.
    ui->FadeScreen(true, false);
    Step(14);
    ASSERT_NEAR(overlay->get_Alpha(), 0.5f, 1e-4f);
    ui->StopScreenFade();

    ToolkitPanel::UpdateAll();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    // Probes in pixels from the bottom left; the centre is (64, 48).
    const struct
    {
        const char* m_What;
        int32_t m_X, m_Y;
        uint8_t m_Red, m_Green, m_Blue;
    } probes[] = {
        {"dialog under the overlay", 64, 48, 128, 0, 0},
        {"dialog's right edge inside", 82, 48, 128, 0, 0},
        {"board beside the dialog", 90, 48, 0, 0, 128},
        {"board above the dialog", 64, 80, 0, 0, 128},
        {"background", 4, 4, kBackground / 2, kBackground / 2, kBackground / 2},
        {"background right of the board", 122, 48, kBackground / 2, kBackground / 2, kBackground / 2},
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
