// The touch controls setup panel in the game's main scene, opened from the
// options panel: a reset from scheme 1 lands on scheme 0 first, the preview
// and the kept height clamp a full slider from opposite sides, and a panel
// that was never opened hands over to the settings panel on confirmation;
// only an opened panel's close sets the game UI controller's flag.
// Its frame is left as a PNG beside the test output and probed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Settings/OptionsPanel.h"
#include "Game/UI/Panels/Settings/TouchControlsSetupPanel.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Support/PngFileReading.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class TouchSetupTest : public GameContentArenaTest<TouchSetupTest>
{
public:
    static constexpr const char* kBundleName = "touch-setup-main";
};

std::string s_FramePath;

// The game UI controller's touch-setup flag; -1 without a controller.
int TouchSetupDone()
{
    GameUiController* tutorial = GameUiController::get_Instance();
    return NuvraEngine::Object::op_Implicit(tutorial) ? tutorial->get_TouchSetupDone() : -1;
}

bool Shown(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) && panel->get_gameObject()->get_activeInHierarchy();
}

TouchControlsSetupPanel* OpenSetup(GameArena& arena)
{
    UiManager* ui = UiManager::get_Instance();
    auto* options = ui->GetOrCreatePanel(NewString("Options"))->get_gameObject()->GetComponent<OptionsPanel>();
    arena.StepFrames(40);
    options->OpenControls();
    arena.StepFrames(30);
    Kite::ToolkitPanel* panel = ui->FindPanel(NewString("TouchSetup"));
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<TouchControlsSetupPanel>()
                                                   : nullptr;
}

void TraceLayout(const char* step, TouchControlsSetupPanel* panel)
{
    TouchLayout* layout = TouchControlsConfig::get_Instance()->get_CurrentLayout();
    Trace("%s: scheme %d, slider %.3f, preview y %.1f, kept scheme %d slider %.3f height %.3f", step,
          panel->input->get_InputDeviceKind(), panel->heightSlider->get_Value(),
          panel->heightPreviewA->get_localPosition().y, layout->controlScheme, layout->zoneBlend,
          layout->homeHeight);
}

void DriveSetup(GameArena& arena)
{
    arena.StepFrames(30);
    TouchControlsSetupPanel* panel = OpenSetup(arena);
    if (panel == nullptr)
    {
        Trace("no touch setup panel");
        return;
    }
    Trace("opened: options shown %d, shown %d, touch setup done %d", Shown("Options"), panel->shown,
          TouchSetupDone());
    arena.CaptureFrame(s_FramePath);

    // A reset from scheme 1 switches back to scheme 0 before the slider
    // takes its default.
    panel->ToggleScheme();
    Trace("toggled: scheme %d", panel->input->get_InputDeviceKind());
    panel->ResetToDefaults();
    TraceLayout("reset", panel);

    // Scheme 0 with clamp 0.2 over the range -450..-200: the preview bounds
    // the slider below (1.0 stays 1.0: y -200), the kept height above (0.8:
    // -450 + 250 x 0.8 = -250); the kept slider stays 1.0.
    panel->heightSlider->set_Value(1.0f);
    panel->OnSliderChanged();
    panel->OnConfirm();
    arena.StepFrames(3);
    TraceLayout("confirmed at 1.0", panel);
    arena.StepFrames(30);
    Trace("closed: setup %d, options shown %d, settings shown %d, touch setup done %d", Shown("TouchSetup"),
          Shown("Options"), Shown("Settings"), TouchSetupDone());

    // A panel that was never opened: the settings panel follows and the
    // setup stays where it is.
    panel = OpenSetup(arena);
    panel->ClearShown();
    if (GameUiController* tutorial = GameUiController::get_Instance(); NuvraEngine::Object::op_Implicit(tutorial))
        tutorial->set_TouchSetupDone(false);
    panel->OnConfirm();
    arena.StepFrames(30);
    Trace("never opened: setup %d, settings shown %d, touch setup done %d", Shown("TouchSetup"), Shown("Settings"),
          TouchSetupDone());
}

TEST_F(TouchSetupTest, ResetClampsAndTheConfirmationsFollowUps)
{
    const std::string png = std::string(NUVRA_GAME_TEST_ROOT) + "/TouchSetupFrame.png";
    std::remove(png.c_str());
    s_FramePath = png;
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &DriveSetup, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "100 opened: options shown 0, shown 1, touch setup done 0",
        "101 toggled: scheme 1",
        "101 reset: scheme 0, slider 0.600, preview y -300.0, kept scheme 0 slider 0.600 height -300.000",
        "104 confirmed at 1.0: scheme 0, slider 1.000, preview y -200.0, kept scheme 0 slider 1.000 height "
        "-250.000",
        "134 closed: setup 0, options shown 1, settings shown 0, touch setup done 1",
        "234 never opened: setup 1, settings shown 1, touch setup done 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));

    // Probes in screen pixels from the top left: scheme 0's red indicator,
    // the slider's gold fill at its default 0.6 and its dark rest past it.
    Nuvra::Testing::DecodedPNG frame;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(png, frame)) << png;
    ASSERT_EQ(frame.m_Width, 960);
    const auto probe = [&frame](int x, int top) { return frame.At(x, frame.m_Height - 1 - top); };
    const uint8_t* indicator = probe(592, 216);
    EXPECT_TRUE(indicator[0] > 200 && indicator[1] < 40 && indicator[2] < 40)
        << int(indicator[0]) << " " << int(indicator[1]) << " " << int(indicator[2]);
    const uint8_t* fill = probe(450, 322);
    EXPECT_TRUE(fill[0] > 170 && fill[1] > 130 && fill[2] < 90) << int(fill[0]) << " " << int(fill[1]) << " "
                                                                << int(fill[2]);
    const uint8_t* rest = probe(560, 322);
    EXPECT_TRUE(rest[0] < 60 && rest[1] < 60) << int(rest[0]) << " " << int(rest[1]) << " " << int(rest[2]);
}
} // namespace
} // namespace Game::Testing
