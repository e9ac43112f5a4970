// The display settings panel in the game's main scene, reached from the
// options panel, with a three-mode list given to the headless screen: its
// fresh selection, a preset and the switch to custom, the frame-rate lock,
// Back under an open drop-down, a resolution choice, and the flag picker's
// choose / cancel paths; a kept resolution that is no longer offered; the
// badges under a mirrored parent. The panel's frame is left as a PNG beside
// the test output and probed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Settings/DisplaySettingsPanel.h"
#include "Game/UI/Panels/Settings/FlagPicker.h"
#include "Game/UI/Panels/Settings/OptionsPanel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "Tests/Support/PngFileReading.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::PlayerPrefs;

// The first test drives the panel through one long session in a rendered run and then probes a
// captured frame; the second rebuilds the panel for several stored sizes. Drivers trace state as
// lines that open with the frame count, and the tests compare these with literals, so waits and
// expected numbers must change together. The steps of the long session build on one another: the
// lock comes from the preset, and later flag checks rely on the code chosen earlier. Each driver
// registers the three-mode list before it creates the panel.
class DisplaySettingsTest : public GameContentArenaTest<DisplaySettingsTest>
{
public:
    static constexpr const char* kBundleName = "display-settings-main";
};

// The driver is a plain function that receives just the arena, so the path of the frame reaches it
// through this variable. The test must set it before it starts the run.
std::string s_FramePath;

// The headless screen offers no modes; this run's screen offers three, the
// middle one its own size.
System::ArrayOf<NuvraEngine::Resolution>* ThreeModes()
{
    // The middle size is read when the list is asked for, so it follows the run: 960x540 in the
    // rendered test, 1334x750 in the other.
    const int32_t sizes[3][2] = {
        {640, 360}, {NuvraEngine::Screen::get_width(), NuvraEngine::Screen::get_height()}, {1920, 1080}};
    auto* modes = Nuvra::Vorpex::NewArray<NuvraEngine::Resolution>(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        (*modes)[i].width = sizes[i][0];
        (*modes)[i].height = sizes[i][1];
        (*modes)[i].refreshRate = 60;
    }
    return modes;
}

void OfferThreeModes()
{
    // Binds the engine's resolution query to ThreeModes by name. It has to happen before the panel
    // is created, since the drop-down is filled from the offered modes.
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_resolutions", &ThreeModes);
}

std::string Text(System::String* text)
{
    // A null string prints as "(none)", which keeps it apart from an empty one. The converted
    // temporary lives until the returned std::string has copied its characters.
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "(none)";
}

// The dash marks a key that was never written, which an empty default alone could not tell from a
// stored empty string.
std::string Stored(const char* key)
{
    return PlayerPrefs::HasKey(NewString(key)) ? Text(PlayerPrefs::GetString(NewString(key), NewString("")))
                                               : std::string("-");
}

int StoredInt(const char* key)
{
    // -1 stands for "nothing stored": the fresh panel traces -1, the low preset 0 and custom 3.
    return PlayerPrefs::GetInt(NewString(key), -1);
}

// Shows the widgets next to the values that reached the overlay, then the stored preset. The five
// overlay numbers are quality, fog, extra, secondary and auto, in that order. After camera effect
// A is switched on alone, "overlay 0 1 0 0 1" shows that its value arrives as the fog setting.
void TraceControls(const char* step, DisplaySettingsPanel* panel)
{
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    Trace("%s: preset %s, resolution %s, effects %s, rate %s, A %d B %d extra %d lock %d, overlay %d %d %d "
          "%d %d "
          "rate %d, stored preset %d",
          step, Text(panel->presetList->get_value()).c_str(),
          Text(panel->resolutionList->get_value()).c_str(),
          Text(panel->effectsLevelList->get_value()).c_str(), Text(panel->frameRateList->get_value()).c_str(),
          panel->cameraEffectAToggle->get_value(), panel->cameraEffectBToggle->get_value(),
          panel->extraOptionToggle->get_value(), panel->frameRateLockToggle->get_value(),
          overlay->get_QualityLevel(), overlay->get_FogEffects(), overlay->get_ExtraEffects(),
          overlay->get_SecondarySetting(), overlay->get_AutoSetting(), overlay->get_SettingChoice(),
          StoredInt("displayPreset"));
}

// Gathers the signs of the frame-rate lock. Locked, the list and button are off, the frame's red
// channel is 0.5 and the mark is shown; unlocked, they read 1, 1, 1.0 and 0. The overlay rate
// tells whether a pick took effect.
void TraceRate(const char* step, DisplaySettingsPanel* panel)
{
    const NuvraEngine::Color frame = panel->frameRateFrame->get_Color();
    Trace("%s: list on %d, button on %d, frame %.1f, mark %d, overlay rate %d", step,
          panel->frameRateList->get_enabled(), panel->frameRateButton->get_IsEnabled(), frame.r,
          panel->frameRateLockedMark->get_activeSelf(), DebugOverlay::get_Instance()->get_SettingChoice());
}

// Turns a result that fails the engine's object test into a plain nullptr, so that callers can
// compare and dereference in the usual way.
Kite::ToolkitPanel* Panel(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) ? panel : nullptr;
}

void TraceFlag(const char* step, DisplaySettingsPanel* panel)
{
    Trace("%s: sprite %s, stored %s, picker open %d, button shown %d", step,
          Text(panel->flagSprite->get_SpriteName()).c_str(), Stored("flagCode").c_str(),
          Panel("FlagPicker") != nullptr, panel->flagButtonRoot->get_activeSelf());
}

// Gives the picker two frames to come up and returns nullptr if no such panel is found. Each call
// therefore adds 2 to the frame count.
FlagPicker* OpenPicker(GameArena& arena, DisplaySettingsPanel* panel)
{
    panel->OpenFlagPicker();
    arena.StepFrames(2);
    Kite::ToolkitPanel* picker = Panel("FlagPicker");
    return picker != nullptr ? picker->get_gameObject()->GetComponent<FlagPicker>() : nullptr;
}

void DriveDisplay(GameArena& arena)
{
    OfferThreeModes();
    PlayerPrefs::DeleteAll();
    arena.StepFrames(30);
    UiManager* ui = UiManager::get_Instance();
    auto* options =
        ui->GetOrCreatePanel(NewString("Options"))->get_gameObject()->GetComponent<OptionsPanel>();
    // Lets the options panel's own opening pass before the next switch: 30 + 40 = 70, the frame of
    // the first traced line.
    arena.StepFrames(40);
    options->OpenDisplaySettings();
    // No frame has been stepped since the switch, so the 0 here means the options panel is hidden
    // within the call itself.
    Trace("options shown after the switch %d",
          Panel("Options") != nullptr && Panel("Options")->get_gameObject()->get_activeSelf());
    arena.StepFrames(1);
    Kite::ToolkitPanel* found = Panel("DisplaySettings");
    arena.Expect(found != nullptr, "the display settings panel opens from the options panel");
    if (found == nullptr)
        return;
    auto* panel = found->get_gameObject()->GetComponent<DisplaySettingsPanel>();
    // One frame after opening the panel is still busy; two frames later it is not. The controls
    // are traced after that, once they hold their fresh values.
    Trace("busy %d", panel->get_Busy());
    arena.StepFrames(2);
    const NuvraEngine::Resolution current = NuvraEngine::Screen::get_currentResolution();
    Trace("busy %d, screen %dx%d@%d, modes %d", panel->get_Busy(), current.width, current.height,
          current.refreshRate, panel->resolutionList->items->GetCount());
    TraceControls("fresh", panel);
    TraceRate("fresh", panel);
    // Taken in the fresh state, before the preset, so the probes see the blue flag, the locked
    // rate and lit switches. The capture uses one frame: the next line is at 74, not 73.
    arena.CaptureFrame(s_FramePath);

    // A preset sets its five controls and writes them through their
    // callbacks without leaving the preset; a later single toggle does.
    panel->presetList->Choose(0);
    // Traced without a step, so the widgets, the overlay and the stored preset 0 must all be set
    // within the Choose call.
    TraceControls("preset low", panel);
    arena.StepFrames(2);
    // The low preset left this switch off, so this is a real change. The preset turns to custom
    // and 3 is stored, while the other low values stay.
    panel->cameraEffectAToggle->Set(true);
    arena.StepFrames(1);
    TraceControls("one toggle after", panel);

    // The lock is on (the low preset's): the list is greyed and ignored.
    TraceRate("locked", panel);
    // Entry 2 is 120. While locked, the overlay rate must stay at 60; the same pick after
    // unlocking gives 120.
    panel->frameRateList->Choose(2);
    TraceRate("locked pick 120", panel);
    panel->frameRateLockToggle->Set(false);
    arena.StepFrames(1);
    panel->frameRateList->Choose(2);
    TraceRate("unlocked pick 120", panel);
    // The new item lands at index 3, which the next line chooses. "max" reaches the overlay as
    // rate 0.
    panel->frameRateList->AddItem(NewString("max"));
    panel->frameRateList->Choose(3);
    TraceRate("unlocked pick max", panel);

    // Back waits for an open drop-down.
    UIPopupList::listOpen = true;
    panel->Back();
    arena.StepFrames(1);
    Trace("back under an open list: panel %d", Panel("DisplaySettings") != nullptr);
    // The flag is static and was set by hand, so it must be cleared by hand too; otherwise the
    // last Back of this driver would be held up as well.
    UIPopupList::listOpen = false;

    // Entry 2 is the largest offered mode. Its size and rate are stored and applied in the same
    // call, which gives 1920x1080@60 with no frame stepped.
    panel->resolutionList->Choose(2);
    Trace("resolution picked: stored %dx%d@%d, applied %dx%d", StoredInt("resolutionWidth"),
          StoredInt("resolutionHeight"), StoredInt("resolutionRefreshRate"),
          panel->get_AppliedResolution().width, panel->get_AppliedResolution().height);

    // A second press while the picker closes keeps the first code.
    FlagPicker* picker = OpenPicker(arena, panel);
    arena.Expect(picker != nullptr, "the flag picker opens");
    if (picker == nullptr)
        return;
    TraceFlag("picker open", panel);
    picker->Choose(NewString("red"));
    picker->Choose(NewString("white"));
    // Looks in midway: after 10 frames the picker is still open, the sprite is still blue and
    // nothing is stored. The code is delivered when the closing ends, seen after 20 more frames.
    arena.StepFrames(10);
    TraceFlag("closing", panel);
    arena.StepFrames(20);
    TraceFlag("red chosen", panel);

    // Cancel after a choice delivers that choice; without one, none.
    picker = OpenPicker(arena, panel);
    picker->Choose(NewString("white"));
    // White is already chosen, so Cancel does not take it back; 30 frames cover the closing and
    // the delivery.
    picker->Cancel();
    arena.StepFrames(30);
    TraceFlag("white then cancel", panel);
    picker = OpenPicker(arena, panel);
    // Nothing was chosen in this picker, so the white from the round before must remain in both
    // the sprite and the store.
    picker->Cancel();
    arena.StepFrames(30);
    TraceFlag("cancel alone", panel);
    // Calls the receiver directly with an empty code, which must change neither the sprite nor the
    // stored flag.
    panel->OnFlagChosen(NewString(""));
    TraceFlag("empty code", panel);

    // Badges below a mirrored parent stay unmirrored.
    auto* holder = NuvraEngine::GameObject::New(NewString("Mirrored"));
    // A parent scale of -1 needs -1 on each badge: (-1) x (-1) = 1, so the picture stands the
    // right way round. The sprite name Badge_white comes from the flag stored above.
    holder->get_transform()->set_localScale(NuvraEngine::Vector3(-1.0f, 1.0f, 1.0f));
    auto* badges = holder->AddComponent<FlagBadges>();
    for (Kite::KiteSprite** slot : {&badges->badgeA, &badges->badgeB})
    {
        auto* child = NuvraEngine::GameObject::New(NewString("Badge"));
        child->get_transform()->set_parent(holder->get_transform());
        *slot = child->AddComponent<Kite::KiteSprite>();
    }
    badges->KeepUnmirrored();
    badges->Refresh();
    Trace("mirrored badges: x %.1f %.1f, sprite %s", badges->badgeA->get_transform()->get_localScale().x,
          badges->badgeB->get_transform()->get_localScale().x,
          Text(badges->badgeA->get_SpriteName()).c_str());

    // With no drop-down open, Back returns to the options panel.
    panel->Back();
    arena.StepFrames(2);
    Trace("back: display panel %d, options shown %d", Panel("DisplaySettings") != nullptr,
          Panel("Options") != nullptr && Panel("Options")->get_gameObject()->get_activeSelf());
}

// A kept size the screen no longer offers selects the screen's own; a kept
// size of zero is no size at all.
void DriveStoredResolution(GameArena& arena)
{
    // 800x600 is not among the three modes, 0x0 has no size and -1280x720 has a negative width.
    // All three end at the screen's own 1334x750.
    OfferThreeModes();
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{0, 0}, std::pair{-1280, 720}})
    {
        PlayerPrefs::DeleteAll();
        // The kept size is written before the panel is created, because the panel chooses its
        // selection as it starts.
        PlayerPrefs::SetInt(NewString("resolutionWidth"), width);
        PlayerPrefs::SetInt(NewString("resolutionHeight"), height);
        PlayerPrefs::SetInt(NewString("resolutionRefreshRate"), 60);
        Kite::ToolkitPanel* found = UiManager::get_Instance()->GetOrCreatePanel(NewString("DisplaySettings"));
        auto* panel = found->get_gameObject()->GetComponent<DisplaySettingsPanel>();
        arena.StepFrames(3);
        Trace("kept %dx%d: resolution %s, applied %dx%d", width, height,
              Text(panel->resolutionList->get_value()).c_str(), panel->get_AppliedResolution().width,
              panel->get_AppliedResolution().height);
        // Without this, the next round would get the existing panel back instead of one that reads
        // the new sizes. Each round takes 3 + 2 frames, hence the lines at 3, 8 and 13.
        UiManager::get_Instance()->DestroyPanel(NewString("DisplaySettings"), 1);
        arena.StepFrames(2);
    }
}

TEST_F(DisplaySettingsTest, PresetsLockBackResolutionAndTheFlagPicker)
{
    const std::string png = std::string(NUVRA_GAME_TEST_ROOT) + "/DisplaySettingsFrame.png";
    // Removes an earlier run's picture, so the decoding below cannot succeed on a stale file.
    std::remove(png.c_str());
    s_FramePath = png;
    // The size fixes both the middle mode in the expected lines and the pixel positions probed
    // below; changing it means changing all of them.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &DriveDisplay, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log)
                                 << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "70 options shown after the switch 0",
        "71 busy 1",
        "73 busy 0, screen 960x540@60, modes 3",
        "73 fresh: preset display_preset_custom, resolution 960 x 540 @ 60Hz, effects display_effects_high, "
        "rate 60, A 1 B 1 extra 1 lock 1, overlay 2 1 1 1 1 rate 60, stored preset -1",
        "73 fresh: list on 0, button on 0, frame 0.5, mark 1, overlay rate 60",
        "74 preset low: preset display_preset_low, resolution 960 x 540 @ 60Hz, effects display_effects_low, "
        "rate 60, A 0 B 0 extra 0 lock 1, overlay 0 0 0 0 1 rate 60, stored preset 0",
        "77 one toggle after: preset display_preset_custom, resolution 960 x 540 @ 60Hz, effects "
        "display_effects_low, rate 60, A 1 B 0 extra 0 lock 1, overlay 0 1 0 0 1 rate 60, stored preset 3",
        "77 locked: list on 0, button on 0, frame 0.5, mark 1, overlay rate 60",
        "77 locked pick 120: list on 0, button on 0, frame 0.5, mark 1, overlay rate 60",
        "78 unlocked pick 120: list on 1, button on 1, frame 1.0, mark 0, overlay rate 120",
        "78 unlocked pick max: list on 1, button on 1, frame 1.0, mark 0, overlay rate 0",
        "79 back under an open list: panel 1",
        "79 resolution picked: stored 1920x1080@60, applied 1920x1080",
        "81 picker open: sprite Flag_blue, stored -, picker open 1, button shown 0",
        "91 closing: sprite Flag_blue, stored -, picker open 1, button shown 0",
        "111 red chosen: sprite Flag_red, stored red, picker open 0, button shown 1",
        "143 white then cancel: sprite Flag_white, stored white, picker open 0, button shown 1",
        "175 cancel alone: sprite Flag_white, stored white, picker open 0, button shown 1",
        "175 empty code: sprite Flag_white, stored white, picker open 0, button shown 1",
        "175 mirrored badges: x -1.0 -1.0, sprite Badge_white",
        "177 back: display panel 0, options shown 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));

    // Probes in screen pixels from the top left: the blue flag, the frame
    // rate's grey frame and red lock mark, a lit switch's gold check.
    Nuvra::Testing::DecodedPNG frame;
    // Fatal checks, since the probes below make no sense without a decoded picture of the expected
    // width.
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(png, frame)) << png;
    ASSERT_EQ(frame.m_Width, 960);
    // Converts a row counted from the top into the decoded picture's row, which counts from the
    // bottom: 318 becomes 540 - 1 - 318 = 221.
    const auto probe = [&frame](int x, int top) { return frame.At(x, frame.m_Height - 1 - top); };
    const uint8_t* flag = probe(385, 318);
    EXPECT_TRUE(flag[2] > 200 && flag[0] < 60 && flag[1] < 60)
        << int(flag[0]) << " " << int(flag[1]) << " " << int(flag[2]);
    const uint8_t* rate = probe(330, 290);
    // Grey means a middle brightness, red from 91 to 169, with neighbouring channels less than 12
    // apart, so a tinted colour fails even at the right brightness.
    EXPECT_TRUE(rate[0] > 90 && rate[0] < 170 && std::abs(rate[0] - rate[1]) < 12 &&
                std::abs(rate[1] - rate[2]) < 12)
        << int(rate[0]) << " " << int(rate[1]) << " " << int(rate[2]);
    const uint8_t* mark = probe(479, 290);
    EXPECT_TRUE(mark[0] > 150 && mark[1] < 60 && mark[2] < 60)
        << int(mark[0]) << " " << int(mark[1]) << " " << int(mark[2]);
    const uint8_t* check = probe(742, 217);
    // Gold is strong red, fair green and little blue; the blue limit of 80 keeps a white or grey
    // check from passing.
    EXPECT_TRUE(check[0] > 170 && check[1] > 110 && check[2] < 80)
        << int(check[0]) << " " << int(check[1]) << " " << int(check[2]);
}

TEST_F(DisplaySettingsTest, AKeptSizeNoLongerOfferedOrOfNoSizeSelectsTheScreensOwn)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveStoredResolution);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log)
                                 << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "3 kept 800x600: resolution 1334 x 750 @ 60Hz, applied 1334x750",
        "8 kept 0x0: resolution 1334 x 750 @ 60Hz, applied 1334x750",
        "13 kept -1280x720: resolution 1334 x 750 @ 60Hz, applied 1334x750",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
