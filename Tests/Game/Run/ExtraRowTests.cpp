// The extra-row toggle and panel on a dealt board: the button's appearance
// and what it keeps for its end, its count of extra cards worth a visit,
// its press and when it is refused; the panel's open and close routines
// and its immediate close.

#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <string>

namespace Game::Testing
{
namespace ExtraRowTests
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Set by DealtWithTween and read by the scenarios. Being at namespace scope, it can be read by the
// wait conditions written as lambdas without a capture.
RoomCardMap* s_Map;

// A label without text gives an empty string, so the conversion never sees a null pointer and the
// trace prints ''.
std::string Label(UILabel* label) { return label->get_text() != nullptr ? Utf8(label->get_text()) : ""; }

// The two fields change together: difficulty 0 goes with gameMode 1, every other difficulty with
// gameMode 0. It writes through the controller's instance, so the core must have been made with a
// flow controller first.
void SetDifficulty(int32_t difficulty)
{
    GameFlowController::get_Instance()->difficulty = difficulty;
    GameFlowController::get_Instance()->gameMode = difficulty == 0 ? 1 : 0;
}

// A board whose button has a half-second show tween and a count label.
void DealtWithTween(GameArena& arena, bool deal)
{
    MakeCore({.m_FlowController = true});
    SetDifficulty(1);
    arena.StepFrames(1);
    s_Map = MakeBoard(Records({0, 1, 2}));
    ExtraRowButton* button = s_Map->ExtraRowButton;
    auto* tween = button->get_gameObject()->AddComponent<Kite::KiteTweenScale>();
    tween->duration = 0.5f;
    // Switched off before the first frame steps, so the tween does not start by itself and waits
    // until something enables it.
    tween->set_enabled(false);
    button->ShowTween = tween;
    button->CountLabel = GameObject::New(NewString("Count"))->AddComponent<UILabel>();
    arena.StepFrames(2);
    // Without the deal the caller gets a wired but undealt board, which ButtonAppearance needs for
    // its press and its requests before the cards are out.
    if (!deal)
        return;
    // Open only starts the deal; frames have to pass until the board reports that it is dealt.
    s_Map->Open(3);
    arena.Expect(StepUntil(arena, 4000, [] { return s_Map->get_IsDealt(); }), "the deal ends");
}

// The button before, during and after its appearance; a hint and a pulse
// asked for meanwhile.
void ButtonAppearance(GameArena& arena)
{
    FakeServices fakes;
    DealtWithTween(arena, false);
    ExtraRowButton* button = s_Map->ExtraRowButton;
    s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    // Before the deal a press does nothing.
    button->OnPress();
    Trace("before the deal: shown %d, open %d, panel busy %d", button->IsShown(), button->get_IsOpen(),
          s_Map->ExtraRowPanel->IsBusy);
    // Both requests come before the button is shown, so neither object may become active yet. They
    // are kept and take effect when the appearance ends.
    button->SetHint(true);
    button->Pulse();
    Trace("asked while appearing: hint %d, pulse %d", button->HintObject->get_activeSelf(),
          button->PulseObject->get_activeSelf());
    s_Map->Open(3);
    arena.Expect(StepUntil(arena, 4000, [] { return s_Map->get_IsDealt(); }), "the deal ends");
    arena.StepFrames(1);
    // Taken one frame after the deal, when the button is already appearing but the hint is still
    // off, so the measured time covers the show tween.
    const float shownAt = NuvraEngine::Time::get_time();
    Trace("dealt: appearing %d, hint %d", button->IsAppearing, button->HintObject->get_activeSelf());
    arena.Expect(StepUntil(arena, 120, [button] { return button->HintObject->get_activeSelf(); }), "the hint shows");
    // Rounding to a tenth takes up the frame steps: 0.52 s becomes 5.2, then 5, then 0.5. Whatever
    // lies from about 0.45 to 0.55 s prints as 0.5.
    const float after = std::round((NuvraEngine::Time::get_time() - shownAt) * 10.0f) / 10.0f;
    // By the time the hint is active the pulse must be too, and both pending marks must be
    // cleared, which prints as 00.
    Trace("hint after %.1f s: shown %d, pulse %d, pending %d%d", double(after), button->IsShown(),
          button->PulseObject->get_activeSelf(), button->HintPending, button->PulsePending);
}

// Which extra cards count: unlockable, and with icons, not cleared or
// with the parameter kind.
void ButtonCount(GameArena& arena)
{
    FakeServices fakes;
    DealtWithTween(arena, true);
    ExtraRowButton* button = s_Map->ExtraRowButton;
    arena.StepFrames(40);
    // Four of the five cards get a case of their own below; the fifth stays cleared and without
    // icons, so it must not add to the count.
    for (int card = 0; card < 5; ++card)
        s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    RoomCardMap::List<RoomCard*>* extra = s_Map->get_ExtraCards();
    // Sets the card's fields in one go, with SpecialFlag always false, so that the cases differ
    // only in the four arguments.
    const auto set = [](RoomCard* card, bool enabled, bool cleared, int32_t icons, bool kindParam) {
        card->Data->IsEnabled = enabled;
        card->Data->SpecialFlag = false;
        card->Data->IsCleared = cleared;
        card->Data->HasKindParam = kindParam;
        card->set_IconCount(icons);
    };
    // Goes over the whole list and not just the five new cards, so that cards the board already
    // had cannot add to the count.
    for (int32_t at = 0; at < extra->GetCount(); ++at)
        set((*extra)[at], true, true, 0, false);
    // The count is read only after a frame has run with the changed cards.
    arena.StepFrames(1);
    Trace("all cleared: %d '%s'", button->WorthCount, Label(button->CountLabel).c_str());
    // Index of the first of the five cards, which sit at the end of the list: with 7 extra cards
    // base is 2, and the cases use 2 to 5.
    const int32_t base = extra->GetCount() - 5;
    set((*extra)[base + 0], true, true, 2, false);  // icons
    set((*extra)[base + 1], true, false, 0, false); // not cleared
    set((*extra)[base + 2], true, true, 0, true);   // parameter kind
    set((*extra)[base + 3], false, false, 3, true); // locked out: never counts
    arena.StepFrames(1);
    // The first three cards count one each, whatever their icons. The fourth has icons and the
    // parameter kind but is not enabled, so the result is 3 and not 4.
    Trace("mixed: %d '%s'", button->WorthCount, Label(button->CountLabel).c_str());
}

// The press opens the row, runs the open routine's steps, and a second
// press closes it again; at difficulty 0 the press is ignored.
void PanelRoutines(GameArena& arena)
{
    FakeServices fakes;
    DealtWithTween(arena, true);
    ExtraRowButton* button = s_Map->ExtraRowButton;
    ExtraRowPanel* panel = s_Map->ExtraRowPanel;
    // Added so that the depth can be traced: 8 while the row is open and 1 once it is closed.
    Kite::ToolkitPanel* buttonPanel = button->get_gameObject()->AddComponent<Kite::ToolkitPanel>();
    GameObject* face = GameObject::New(NewString("Panel Face"));
    face->get_transform()->set_parent(panel->PanelRoot->get_transform());
    panel->PanelRenderer = face->AddComponent<NuvraEngine::MeshRenderer>();
    arena.StepFrames(40);
    s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    arena.StepFrames(70);
    NuvraEngine::Collider* collider = panel->PanelRoot->GetComponent<NuvraEngine::Collider>();

    // No frame passes between this refused press and the next one, so the difficulty setting is
    // all that separates them.
    SetDifficulty(0);
    button->OnPress();
    Trace("difficulty 0: open %d, busy %d", button->get_IsOpen(), panel->IsBusy);
    SetDifficulty(1);
    button->OnPress();
    // Read straight after the press. The root, the collider and the pause block are already in
    // place, while the renderer comes on only a frame later.
    Trace("pressed: open %d, busy %d, root %d, renderer %d, pause allowed %d, collider %d", button->get_IsOpen(),
          panel->IsBusy, panel->IsOpen(), panel->PanelRenderer->get_enabled(), PauseController::get_AllowPause(),
          collider->get_enabled());
    arena.StepFrames(1);
    Trace("next frame: renderer %d, depth %d", panel->PanelRenderer->get_enabled(), buttonPanel->get_Depth());
    const float start = NuvraEngine::Time::get_time();
    arena.Expect(StepUntil(arena, 600, [panel] { return !panel->IsBusy; }), "the open routine ends");
    // The fade (0.3 s wait and 0.4 s) runs beside the slide-in (0.4 s wait, 0.5 s).
    const float opened = std::round((NuvraEngine::Time::get_time() - start) * 10.0f) / 10.0f;
    // The longer of the two sets the time: 0.4 + 0.5 = 0.9 s for the slide-in against 0.3 + 0.4 =
    // 0.7 s for the fade. So alpha is already 1.0 when the routine ends.
    Trace("open after %.1f s: alpha %.1f, pause allowed %d", double(opened), double(panel->FadeTarget->get_Alpha()),
          PauseController::get_AllowPause());

    // The slide-in's cooldown holds the row a little longer than the routine.
    arena.Expect(StepUntil(arena, 600, [] { return s_Map->ExtraSlideCooldown <= 0.0f; }), "the slide cools down");
    button->OnPress();
    Trace("second press: open %d, busy %d", button->get_IsOpen(), panel->IsBusy);
    arena.Expect(StepUntil(arena, 600, [panel] { return !panel->IsBusy; }), "the close routine ends");
    Trace("closed: root %d, alpha %.1f, depth %d, pause allowed %d, collider %d", panel->IsOpen(),
          double(panel->FadeTarget->get_Alpha()), buttonPanel->get_Depth(), PauseController::get_AllowPause(),
          collider->get_enabled());

    // The immediate close mid-open: nothing waits.
    button->OnPress();
    arena.StepFrames(45);
    RoomCard* card = (*s_Map->get_ExtraCards())[0];
    // Puts the card far off to the left, so that only a close that moves it back can pass. The
    // check against -4000 leaves a wide margin, as its exact place does not matter here.
    card->get_transform()->set_position(NuvraEngine::Vector3(-5000.0f, 0.0f, 0.0f));
    panel->CloseNow();
    // No frame runs between CloseNow and this trace, so everything it shows was done within the
    // call itself.
    Trace("close now: root %d, alpha %.1f, busy %d, card back %d", panel->IsOpen(),
          double(panel->FadeTarget->get_Alpha()), panel->IsBusy, card->get_transform()->get_position().x > -4000.0f);

    // The closer passes a click on only while the row is open.
    auto* closer = GameObject::New(NewString("Closer"))->AddComponent<ExtraRowCloser>();
    closer->Button = button;
    // Brings the button to its closed state, so that the closer's first click meets a closed row
    // and must leave it so.
    button->ResetClosed();
    arena.Expect(StepUntil(arena, 600, [] { return s_Map->ExtraSlideCooldown <= 0.0f; }), "the slide cools down");
    closer->OnPress();
    Trace("closer while closed: open %d, busy %d", button->get_IsOpen(), panel->IsBusy);
    button->OnPress();
    arena.Expect(StepUntil(arena, 600, [panel] { return !panel->IsBusy && s_Map->ExtraSlideCooldown <= 0.0f; }),
                 "the row opens");
    // This click starts the close routine: the button reports closed at once while the panel is
    // still busy, and the scenario ends there.
    closer->OnPress();
    Trace("closer while open: open %d, busy %d", button->get_IsOpen(), panel->IsBusy);
}

// Cuts the leading number and its space from each trace line, so "12 mixed: 3 '3'" becomes "mixed:
// 3 '3'". A line without a space stays whole, because npos + 1 wraps to 0.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}
} // namespace ExtraRowTests

TEST_F(CoreArenaTest, ExtraRowButtonKeepsAHintAndAPulseForTheEndOfItsAppearance)
{
    const ArenaRun run = Run(&ExtraRowTests::ButtonAppearance);
    // Checked first, since the trace of a run that failed may be cut short; the scenario's log is
    // printed instead.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "before the deal: shown 0, open 0, panel busy 0",
        "asked while appearing: hint 0, pulse 0",
        "dealt: appearing 1, hint 0",
        "hint after 0.5 s: shown 1, pulse 1, pending 00",
    };
    // Compares whole lists, so a missing, extra or reordered line fails as well as a wrong value.
    EXPECT_EQ(ExtraRowTests::Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, ExtraRowButtonCountsOnlyTheExtraCardsWorthAVisit)
{
    const ArenaRun run = Run(&ExtraRowTests::ButtonCount);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    // A count of 0 leaves the label empty instead of showing a zero.
    const std::vector<std::string> expected = {"all cleared: 0 ''", "mixed: 3 '3'"};
    EXPECT_EQ(ExtraRowTests::Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, ExtraRowPanelOpensAndClosesThroughItsRoutinesAndClosesAtOnceOnResume)
{
    const ArenaRun run = Run(&ExtraRowTests::PanelRoutines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "difficulty 0: open 0, busy 0",
        "pressed: open 1, busy 1, root 1, renderer 0, pause allowed 0, collider 1",
        "next frame: renderer 1, depth 8",
        "open after 0.9 s: alpha 1.0, pause allowed 0",
        "second press: open 0, busy 1",
        "closed: root 0, alpha 0.0, depth 1, pause allowed 1, collider 0",
        "close now: root 0, alpha 0.0, busy 0, card back 1",
        "closer while closed: open 0, busy 0",
        "closer while open: open 0, busy 1",
    };
    EXPECT_EQ(ExtraRowTests::Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace Game::Testing
