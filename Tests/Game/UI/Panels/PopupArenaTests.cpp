// The small panel widgets and the pausing popups in the game's main scene:
// the overlay toggle's hide of a hidden object, the visibility mirror at
// the edge of invisible, and the popups' hold on pausing.

#include "Tests/Game/UI/Panels/PauseArena.h"

#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Panels/Popups/OverlayToggle.h"
#include "Game/UI/Panels/Popups/PanelVisibilityMirror.h"
#include "Game/UI/Panels/Popups/PausingPopup.h"

#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// The kind in which the pause tests allow a pause, so a refusal in the popup scenarios comes from
// the popup and not from the flow state.
constexpr int kRoomKind = 2;

class PopupTest : public GameContentArenaTest<PopupTest>
{
public:
    static constexpr const char* kBundleName = "popups-main";
};

// Follows one hide that has to wait for its tween and one that must not. The pending flag is what
// makes the tween's end deactivate the object. If a hide of an already hidden object set it, the
// next tween end would switch off an object shown again meanwhile.
void Toggle(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* target = GameObject::New(NewString("Overlay"));
    auto* tween = target->AddComponent<Kite::KiteTweenScale>();
    // A quarter of a second is fifteen frames at 60 a second, so the waits of thirty frames below
    // outlast the tween.
    tween->duration = 0.25f;
    auto* toggle = GameObject::New(NewString("Toggle"))->AddComponent<OverlayToggle>();
    toggle->target = target;
    toggle->tween = tween;
    // The tween reports its end by calling this method by name. Without the link nothing would
    // finish a pending hide, so it is made before the first Show.
    tween->SetOnFinished(Kite::EventDelegate::New(toggle, NewString("OnTweenFinished")));

    toggle->Show(true);
    arena.StepFrames(30);
    toggle->Show(false);
    // Traced before any frame runs: the request is noted at once, while the object itself goes
    // inactive when the tween ends.
    Trace("hide of a shown object: pending %d", toggle->pendingHide);
    arena.StepFrames(30);
    Trace("its tween ended: active %d pending %d", target->get_activeSelf(), toggle->pendingHide);
    // Hidden already: a hide changes nothing, and a later tween end (the
    // object shown again some other way) deactivates nothing.
    toggle->Show(false);
    Trace("hide of a hidden object: pending %d", toggle->pendingHide);
    // Shows the object without going through the toggle, then plays the tween to its end. The
    // object stays active, because nothing was left pending.
    target->SetActive(true);
    tween->PlayForward();
    arena.StepFrames(30);
    Trace("a later tween end: active %d", target->get_activeSelf());
}

// The mirror follows the watched panel's alpha once a frame. The scenario therefore changes the
// alpha and reads the object both before and after a frame, so it pins when the change arrives as
// well as where the limit lies.
void Mirror(GameArena& arena)
{
    arena.StepFrames(2);
    UiManager* ui = UiManager::get_Instance();
    auto* mirror = GameObject::New(NewString("Mirror"))->AddComponent<PanelVisibilityMirror>();
    mirror->mirrored = GameObject::New(NewString("Mirrored"));
    mirror->modeOffObject = GameObject::New(NewString("Off Object"));
    mirror->modeOnObject = GameObject::New(NewString("On Object"));
    // A frame without the watched panel must leave the mirrored object active rather than hide it.
    arena.StepFrames(1);
    Trace("no watched panel: mirrored %d", mirror->mirrored->get_activeSelf());
    // The mirror is not handed this panel; making it under this name is enough for the mirror to
    // follow it.
    Kite::ToolkitPanel* panel = ui->CreatePanel(NewString("PauseMenu"));
    // Just above zero still counts as visible, so the mirrored object does not go before the
    // panel's fade has ended.
    panel->set_Alpha(0.01f);
    arena.StepFrames(1);
    Trace("alpha 0.01: mirrored %d", mirror->mirrored->get_activeSelf());
    panel->set_Alpha(0.0f);
    // Still 1: setting the alpha does not reach the mirrored object until the next frame, which
    // the following trace shows.
    Trace("alpha 0, same frame: mirrored %d", mirror->mirrored->get_activeSelf());
    arena.StepFrames(1);
    Trace("alpha 0, next frame: mirrored %d", mirror->mirrored->get_activeSelf());
    panel->set_Alpha(0.5f);
    arena.StepFrames(1);
    Trace("alpha 0.5: mirrored %d", mirror->mirrored->get_activeSelf());
    // The mode swaps its two objects inside the call. No frame is stepped, and both changes are
    // traced at frame 6.
    mirror->SetMode(true);
    Trace("mode on: off object %d on object %d", mirror->modeOffObject->get_activeSelf(),
          mirror->modeOnObject->get_activeSelf());
    mirror->SetMode(false);
    Trace("mode off: off object %d on object %d", mirror->modeOffObject->get_activeSelf(),
          mirror->modeOnObject->get_activeSelf());
}

// Opens the popup, asks for a pause, forbids pausing from elsewhere,
// closes the popup with its button and asks again.
void PopupHolds(GameArena& arena, const char* name, bool hudAligned)
{
    // Expects a running game and leaves one behind, so it can be called twice in the same arena.
    UiManager* ui = UiManager::get_Instance();
    PauseController* pause = ScenePause();
    Kite::ToolkitPanel* popup = ui->CreatePanel(NewString(name));
    arena.StepFrames(2);
    pause->OnPauseButton();
    arena.StepFrames(30);
    Trace("%s open: allowed %d paused %d", name, PauseController::get_AllowPause(), PauseController::get_IsPaused());
    // Closing must give the permission back even when someone besides the popup has taken it.
    // Setting it to false here, with the popup still open, creates that case.
    PauseController::set_AllowPause(false);
    if (hudAligned)
        popup->GetComponent<HudAlignedPopup>()->OnCloseButton();
    else
        popup->GetComponent<SlotHidingPopup>()->OnCloseButton();
    arena.StepFrames(2);
    Trace("%s closed:%s allowed %d", name, SoundsSince().c_str(), PauseController::get_AllowPause());
    // The real proof that the hold is gone: the same press that was refused above now pauses.
    pause->OnPauseButton();
    arena.StepFrames(30);
    Trace("pause asked: paused %d", PauseController::get_IsPaused());
    // Resumes and waits, so that the next popup opens over a running game.
    pause->OnPauseButton();
    arena.StepFrames(30);
    // The text is thrown away on purpose. It uses up the sounds of this pause and resume, which
    // would otherwise show up in the next popup's closed line.
    SoundsSince();
}

// Both popups share one arena. The first takes 94 frames (2 + 30 + 2 + 30 + 30) after EnterPlay's
// four, so the second starts at frame 98 and its first line is traced at 130.
void Popups(GameArena& arena)
{
    EnterPlay(arena, kRoomKind);
    PopupHolds(arena, "PopupHudAligned", true);
    PopupHolds(arena, "PopupSlotHiding", false);
}

// The third and fourth lines belong together: pending 0 after hiding a hidden object is the reason
// the later tween end leaves the object active.
TEST_F(PopupTest, AHideOfAHiddenOverlayLeavesNothingPendingForTheTweensEnd)
{
    const ArenaRun run = Run(&Toggle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "32 hide of a shown object: pending 1",
        "62 its tween ended: active 0 pending 0",
        "62 hide of a hidden object: pending 0",
        "92 a later tween end: active 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The frame numbers carry the result here: alpha 0 is set in frame 4 and the object goes in frame
// 5. Lines with the same number were traced without a frame between them.
TEST_F(PopupTest, TheMirrorStaysVisibleAtAlphaOneHundredthAndHidesTheFrameAfterAlphaZero)
{
    const ArenaRun run = Run(&Mirror);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 no watched panel: mirrored 1",       "4 alpha 0.01: mirrored 1",
        "4 alpha 0, same frame: mirrored 1",    "5 alpha 0, next frame: mirrored 0",
        "6 alpha 0.5: mirrored 1",              "6 mode on: off object 0 on object 1",
        "6 mode off: off object 1 on object 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The closed lines hold the close sound alone, which also shows that the refused press before it
// played nothing.
TEST_F(PopupTest, EitherPopupRefusesPausingWhileOpenAndClosingItAllowsPausingWhoeverForbadeIt)
{
    const ArenaRun run = Run(&Popups);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "36 PopupHudAligned open: allowed 0 paused 0",
        "38 PopupHudAligned closed: [sound ui_close] allowed 1",
        "68 pause asked: paused 1",
        "130 PopupSlotHiding open: allowed 0 paused 0",
        "132 PopupSlotHiding closed: [sound ui_close] allowed 1",
        "162 pause asked: paused 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing
