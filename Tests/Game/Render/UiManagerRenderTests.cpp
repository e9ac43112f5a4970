// The UI manager's screen drawn by the engine through the toolkit's draw
// backend on Mesa's software rasteriser: a modal dialog opened over a
// non-modal board, with the screen overlay half way through its fade in.
// The frame is left as a PNG beside the test output and probed where the
// overlay darkens the dialog, the board and the background.

#include "Tests/Game/Render/GameUiRenderTest.h"

#include "Game/UI/Manager/ModalPanel.h"
#include "Platform/Vorpex/ManagedString.h"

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

class UiManagerRender : public GameUiRenderTest
{
protected:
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
};

TEST_F(UiManagerRender, AModalDialogOverABoardUnderAHalfFadedScreen)
{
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

    const std::vector<uint8_t> pixels = RenderFrame();

    ExpectProbes(pixels, {
        {"dialog under the overlay", 64, 48, 128, 0, 0},
        {"dialog's right edge inside", 82, 48, 128, 0, 0},
        {"board beside the dialog", 90, 48, 0, 0, 128},
        {"board above the dialog", 64, 80, 0, 0, 128},
        {"background", 4, 4, kBackground / 2, kBackground / 2, kBackground / 2},
        {"background right of the board", 122, 48, kBackground / 2, kBackground / 2, kBackground / 2},
    });
}
} // namespace
} // namespace Nuvra::KiteTests
