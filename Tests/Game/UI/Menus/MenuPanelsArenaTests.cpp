// The small menu panels in the game's main scene: the loading screen's
// continue waits for both its minimum time and its load, the credits'
// speed follows its axis within its bounds and its bar stops at the end,
// the card-board hint steps aside for players past their first character
// and waits before coming back in, a pause blocker leaves the permission
// as it found it, and the hint overlay slides on unscaled time.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/HintOverlayPanel.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuPanels.h"
#include "Game/UI/Menus/SceneLoadPanel.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Each test here runs a scenario function inside the arena, where it drives the real panels frame
// by frame and writes what it sees with Trace. The test body then requires exit code 0 and
// compares the trace, stripped of its frame numbers, with the expected lines. A scenario that
// cannot find its panel returns early, so the missing lines fail that comparison.
class MenuPanelsTest : public GameContentArenaTest<MenuPanelsTest>
{
public:
    static constexpr const char* kBundleName = "menus-panels";
};

std::string Utf8(System::String* text)
{
    // A null managed string reads as empty, so a caller can compare the result without a null
    // check of its own.
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

std::string StateName()
{
    // Answers "none" while there is no flow controller or no current state, which lets the
    // scenarios poll it from the first frames on.
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->get_CurrentState() != nullptr ? Utf8(flow->get_CurrentState()->stateName) : "none";
}

// Tests the condition before each step, so a condition that already holds costs no frame. Running
// out of frames is not reported here; the caller's later lookups or trace lines show it.
void StepUntil(GameArena& arena, const std::function<bool()>& done, int limit)
{
    for (int frame = 0; frame < limit && !done(); ++frame)
        arena.StepFrames(1);
}

template <class T>
T* PanelScript(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    // Null means either that no live panel has this name or that the panel carries no such script.
    // LoadingScreen relies on the first case to see that its panel has closed.
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

bool Shown(NuvraEngine::Component* component)
{
    // Reads the object's own active flag, not that of its parents. The component must not be null.
    return component->get_gameObject()->get_activeSelf();
}

// Drops the frame number that starts each trace line, so "33 popup opened 1" would become "popup
// opened 1". The scenarios here step until a condition holds, so their frame numbers are not part
// of what is tested. In a line without a space, find gives npos, npos + 1 wraps to 0, and the
// whole line is kept.
std::vector<std::string> WithoutFrames(const std::vector<std::string>& trace)
{
    std::vector<std::string> lines;
    for (const std::string& line : trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

void LoadingScreen(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    UiManager::get_Instance()->CreatePanel(NewString(MenuNames::kLoadingPanelName));
    SceneLoadPanel* panel = PanelScript<SceneLoadPanel>(MenuNames::kLoadingPanelName);
    if (panel == nullptr)
        return;
    // Taken from the panel itself, so the check follows whatever wait the panel is set up with.
    const float wait = panel->minimumWait;
    // Unscaled seconds until the prompt shows; it never shows sooner than the wait.
    float elapsed = 0.0f;
    bool shownEarly = false;
    // Bounded so that a prompt that never shows ends as a 0 in the trace instead of a hang.
    for (int frame = 0; frame < 600; ++frame)
    {
        arena.StepFrames(1);
        // Added after the step, so the total includes the frame in which the prompt may just have
        // appeared.
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
        if (Shown(panel->continuePrompt))
        {
            shownEarly = elapsed < wait;
            break;
        }
    }
    Trace("prompt shown %d after the wait %d, indicator %d, ready %d", Shown(panel->continuePrompt),
          !shownEarly && elapsed >= wait, Shown(panel->loadingIndicator), panel->readyObject->get_activeSelf());
    // Cleared first, so that the "screen closed 1" traced at the end can only come from the
    // continue press.
    TutorialController::SetLoadScreenClosed(false);
    panel->OnContinuePressed();
    // Lets the fade get under way, so there is a partly faded alpha to compare with after the
    // second press.
    arena.StepFrames(3);
    const float fading = panel->fadeRect->get_Alpha();
    // A second press starts no second fade from the top.
    panel->OnContinuePressed();
    arena.StepFrames(1);
    // A fade that went on has a lower alpha one frame later; one that had started over would be
    // back near the top and trace 0.
    Trace("second press: fade went on %d", panel->fadeRect->get_Alpha() < fading);
    // Looks the panel up by name each time, because the pointer held above must not be used once
    // the panel has been destroyed.
    StepUntil(arena, [] { return PanelScript<SceneLoadPanel>(MenuNames::kLoadingPanelName) == nullptr; }, 120);
    Trace("after continue: panel gone %d, screen closed %d",
          PanelScript<SceneLoadPanel>(MenuNames::kLoadingPanelName) == nullptr, TutorialController::get_LoadScreenClosed());
}

void CreditsSpeeds(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    UiManager::get_Instance()->CreatePanel(NewString(MenuNames::kCreditsPanel));
    CreditsScroller* credits = PanelScript<CreditsScroller>(MenuNames::kCreditsPanel);
    if (credits == nullptr)
        return;
    // Fixed values replace the panel's own, so the expected speeds can be worked out by hand.
    credits->baseSpeed = 0.05f;
    credits->inputFactor = 0.1f;
    credits->maxSpeed = 0.1f;
    credits->speedOffset = 0.0f;
    // (axis, seconds): pushing up slows, pushing down speeds up, release returns to base.
    const float steps[][2] = {{-0.2f, 1.0f}, {-1.0f, 1.0f}, {0.0f, 0.1f}, {1.0f, 0.5f}, {1.0f, 2.0f}};
    // The steps build on each other. From base 0.05, axis -0.2 for 1 s adds 0.2 * 0.1 = 0.02 and
    // gives 0.070; axis -1 would give 0.170 but is held at 0.100. Release returns to 0.050, axis 1
    // for 0.5 s takes off 0.05 and gives 0.000, and 2 s more would give -0.200 but is held at
    // -0.100.
    for (const auto& step : steps)
        Trace("axis %.1f for %.1f s: speed %.3f", double(step[0]), double(step[1]),
              double(credits->StepSpeed(step[0], step[1])));
    // The bar runs to its end and stays there.
    credits->StepSpeed(0.0f, 0.0f);
    arena.StepFrames(3);
    // Close enough to the end for the remaining 0.01 to be covered in the 30 frames, with frames
    // left over to show that the value does not pass 1.
    credits->scrollBar->set_Value(0.99f);
    arena.StepFrames(30);
    Trace("bar %.3f", double(credits->scrollBar->get_Value()));
}

void HintAndBlocker(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    GameFlowController* flow = GameFlowController::get_Instance();
    struct Case
    {
        int32_t unlocked;
        int32_t mode;
    };
    // One case that keeps the hint and one for each reason to drop it: a further unlocked
    // character, or a game mode other than 0.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}})
    {
        // The first character only, or one more.
        flow->SetCharacterUnlocked(-1, 0);
        flow->SetCharacterUnlocked(0, 1);
        flow->SetCharacterUnlocked(2, c.unlocked);
        flow->set_GameMode(c.mode);
        GameObject* object = GameObject::New(NewString("Hint Holder"));
        GameObject* hintObject = GameObject::New(NewString("Hint"));
        hintObject->get_transform()->set_parent(object->get_transform());
        CardBoardHint* hint = object->AddComponent<CardBoardHint>();
        hint->hint = hintObject->get_transform();
        hint->stateTween = hintObject->AddComponent<Kite::KiteTweenScale>();
        hint->disabled = true;
        // Gives the hint frames in which to check the player's progress and remove itself.
        arena.StepFrames(2);
        // The pointer itself never changes, so only the engine's own test tells whether the
        // component behind it still lives.
        const bool kept = NuvraEngine::Object::op_Implicit(hint);
        Trace("unlocked %d mode %d: hint kept %d", c.unlocked, c.mode, kept);
        if (kept)
        {
            hint->PlayOut(0.0f);
            // Read without a frame in between: the argument of PlayOut or PlayIn lands in the
            // tween's delay at once, and the out flag flips with the call.
            Trace("out: delay %.1f, out %d", double(hint->stateTween->delay), hint->out);
            hint->PlayIn(1.0f);
            Trace("back in: delay %.1f, out %d", double(hint->stateTween->delay), hint->out);
            NuvraEngine::Object::Destroy(object);
        }
    }
    flow->SetCharacterUnlocked(-1, 0);
    flow->set_GameMode(0);
    arena.StepFrames(1);

    // Starting from false as well shows that the blocker puts back the earlier value and does not
    // simply allow pausing again.
    for (bool before : {true, false})
    {
        PauseController::set_AllowPause(before);
        GameObject* object = GameObject::New(NewString("Blocker"));
        object->AddComponent<PauseBlocker>();
        // No frame has run since AddComponent, so the blocker must take the permission away as it
        // is added.
        const bool during = PauseController::get_AllowPause();
        // Deactivating is what gives the permission back; it is read before Destroy is called.
        object->SetActive(false);
        Trace("allowed %d: during %d, after %d", before, during, PauseController::get_AllowPause());
        NuvraEngine::Object::Destroy(object);
    }
    // The permission is static, so it is left allowed whatever the last case set.
    PauseController::set_AllowPause(true);
}

void HintOverlay(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    UiManager::get_Instance()->CreatePanel(NewString(MenuNames::kHintOverlayPanel));
    HintOverlayPanel* overlay = PanelScript<HintOverlayPanel>(MenuNames::kHintOverlayPanel);
    if (overlay == nullptr)
        return;
    GameObject* animated = GameObject::New(NewString("Animated"));
    NuvraEngine::Animator* animator = animated->AddComponent<NuvraEngine::Animator>();
    // With these values the slide takes 1 / 2 = 0.5 s, element 1 hides after 1 s and comes back at
    // 1.5 s.
    overlay->slideRate = 2.0f;
    overlay->resumeDelay = 1.5f;
    overlay->element1Time = 1.0f;
    // Scaled time now stands still, so any movement below must come from unscaled time.
    NuvraEngine::Time::set_timeScale(0.0f);
    overlay->Begin(animator);
    NuvraEngine::Transform* body = overlay->element1Body->get_transform();
    float elapsed = 0.0f;
    // Ends when the body is within 10 units of its place, or after 3 s if it never slides in.
    while (body->get_localPosition().y > 10.0f && elapsed < 3.0f)
    {
        arena.StepFrames(1);
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
    }
    Trace("slid in by %.1f s at time scale 0", double(elapsed));
    // The timer hides element 1 after its second; the resume delay brings
    // it back and restarts its timer.
    auto shownAt = [&](float seconds) {
        // The elapsed time is shared with the slide loop and counts from Begin, so the moments
        // must be asked for in rising order.
        while (elapsed < seconds)
        {
            arena.StepFrames(1);
            elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
        }
        return overlay->element1->get_gameObject()->get_activeSelf();
    };
    // Element 1 hides at about 1.0 s, returns at 1.5 s and hides again at 2.5 s, hence 0, 1, 0.
    // The results are stored one by one because the order in which call arguments are evaluated is
    // not fixed, and each call steps the arena.
    const bool at12 = shownAt(1.2f);
    const bool at17 = shownAt(1.7f);
    const bool at27 = shownAt(2.7f);
    Trace("element 1 shown at 1.2 s %d, 1.7 s %d, 2.7 s %d", at12, at17, at27);
    // Time scale is global, so it is set back to normal before the scenario ends.
    NuvraEngine::Time::set_timeScale(1.0f);
}
} // namespace

TEST_F(MenuPanelsTest, TheLoadingScreensContinueWaitsForItsTimeAndActsOnce)
{
    const ArenaRun run = Run(&LoadingScreen);
    // Stops here with the player's log, since a trace from a failed run would only hide the cause.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "prompt shown 1 after the wait 1, indicator 0, ready 1",
        "second press: fade went on 1",
        "after continue: panel gone 1, screen closed 1",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuPanelsTest, TheCreditsSpeedFollowsTheAxisWithinItsBoundsAndTheBarStopsAtTheEnd)
{
    const ArenaRun run = Run(&CreditsSpeeds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "axis -0.2 for 1.0 s: speed 0.070",
        "axis -1.0 for 1.0 s: speed 0.100",
        "axis 0.0 for 0.1 s: speed 0.050",
        "axis 1.0 for 0.5 s: speed 0.000",
        "axis 1.0 for 2.0 s: speed -0.100",
        "bar 1.000",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuPanelsTest, TheCardBoardHintStepsAsideForLaterPlayersAndAPauseBlockerRestoresThePermission)
{
    const ArenaRun run = Run(&HintAndBlocker);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "unlocked 0 mode 0: hint kept 1",
        "out: delay 0.0, out 1",
        "back in: delay 1.0, out 0",
        "unlocked 1 mode 0: hint kept 0",
        "unlocked 0 mode 1: hint kept 0",
        "allowed 1: during 0, after 1",
        "allowed 0: during 0, after 0",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuPanelsTest, TheHintOverlaySlidesOnUnscaledTimeAndBeginShowsElementOneTwice)
{
    const ArenaRun run = Run(&HintOverlay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "slid in by 0.5 s at time scale 0",
        "element 1 shown at 1.2 s 0, 1.7 s 1, 2.7 s 0",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}
} // namespace Game::Testing
