// The timed notice's ends (a countdown, a minimum time, a dismissal only),
// its kept content and restart, and a panel closer asked twice, in the
// game's main scene.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/SmallPanels.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

// Measures in frames how long notices and panels stay up, with three drivers that each get an
// arena run of their own. DriveNotices builds its notices through MakeNotice and times them with
// FramesUntilHidden, while DriveCloser and DriveSaveResetNotice open panels through the UI manager
// and look them up by name until they are gone. The expected numbers follow from the frame rate
// and from every StepFrames call before them, so a changed wait shifts all later lines of that
// run.
class SmallPanelsTest : public GameContentArenaTest<SmallPanelsTest>
{
public:
    static constexpr const char* kBundleName = "small-panels-main";
};

// One notice's settings, with both times in seconds; the name serves as the object's name and as
// the label in the trace.
struct NoticeCase
{
    const char* name;
    int32_t mode;
    float countdown;
    float minTime;
};

// Fills in the fields before a frame is stepped. The content is a child object of its own, so its
// active flag can tell when the notice hid it.
TimedNotice* MakeNotice(const NoticeCase& c)
{
    auto* holder = NuvraEngine::GameObject::New(NewString(c.name));
    holder->AddComponent<Kite::KiteSprite>();
    auto* content = NuvraEngine::GameObject::New(NewString("Content"));
    content->get_transform()->set_parent(holder->get_transform());
    auto* notice = holder->AddComponent<TimedNotice>();
    notice->mode = c.mode;
    notice->countdown = c.countdown;
    notice->minTime = c.minTime;
    // Fast enough that the fade adds no frames of its own: a minimum of 0.5 s gives exactly 30
    // frames at 60 a second.
    notice->fadeSpeed = 1000.0f;
    // Keeps the notice after its fade, which DriveNotices needs in order to restart it.
    notice->keepAfterFade = true;
    notice->content = content;
    return notice;
}

// The frame (from the notice's start) its content went, or -1 within the limit.
int FramesUntilHidden(GameArena& arena, TimedNotice* notice, int limit)
{
    // The check follows the step, so the lowest result is 1. Running into the limit still uses up
    // all its frames: with 120, the dismissal-only case moves the trace from 156 to 276.
    for (int frame = 1; frame <= limit; ++frame)
    {
        arena.StepFrames(1);
        if (!notice->content->get_activeSelf())
            return frame;
    }
    return -1;
}

void DriveNotices(GameArena& arena)
{
    arena.StepFrames(5);
    // The last two cases have the same times and differ in mode alone, so the missing end of the
    // third comes from its mode.
    const NoticeCase cases[] = {
        {"countdown past the minimum", 0, 1.0f, 0.5f},
        {"minimum past the countdown", 0, 0.2f, 0.5f},
        {"dismissal only", TimedNotice::kDismissOnly, 0.2f, 0.5f},
    };
    for (const NoticeCase& c : cases)
    {
        TimedNotice* notice = MakeNotice(c);
        Trace("%s: hidden after %d frames", c.name, FramesUntilHidden(arena, notice, 120));
        if (c.mode == TimedNotice::kDismissOnly)
        {
            // The 120 frames already waited are well past the 0.5 s minimum, so the dismissal
            // takes effect on the next frame.
            notice->set_Dismissed(true);
            Trace("%s, dismissed: hidden after %d frames", c.name, FramesUntilHidden(arena, notice, 120));
        }
        // Kept after its fade at alpha 0: shown again, restarted and
        // dismissed, it ends on the first frame past the minimum again.
        notice->content->SetActive(true);
        // Starts the minimum time over. The dismissal then cuts short the countdown but not the
        // minimum, so even the case with a 1 s countdown ends after 30 frames and not 61.
        notice->Restart();
        notice->set_Dismissed(true);
        Trace("%s, restarted: hidden after %d frames, alpha %.1f", c.name,
              FramesUntilHidden(arena, notice, 120), notice->fadeRect->get_Alpha());
    }
}

void DriveCloser(GameArena& arena)
{
    arena.StepFrames(5);
    UiManager* ui = UiManager::get_Instance();
    ui->GetOrCreatePanel(NewString("FlagPicker"));
    arena.StepFrames(20);
    // The closer sits on an object outside the panel, so its closing flag can still be read once
    // the panel is gone.
    auto* closer = NuvraEngine::GameObject::New(NewString("Closer"))->AddComponent<PanelCloser>();
    closer->panelName = NewString("FlagPicker");
    closer->CloseWithTween();
    arena.StepFrames(2);
    // Asked again two frames into the first close, while the panel is still there; the second
    // request must neither remove it at once nor keep it from going.
    closer->CloseWithTween();
    Trace("closing twice: panel %d",
          NuvraEngine::Object::op_Implicit(ui->FindPanel(NewString("FlagPicker"))));
    arena.StepFrames(30);
    Trace("tween played back: panel %d, closing %d",
          NuvraEngine::Object::op_Implicit(ui->FindPanel(NewString("FlagPicker"))), closer->closing);
}

// The save reset notice of the main menu: it goes by itself once its
// countdown ran out and it faded, or sooner through its OK button's closer.
void DriveSaveResetNotice(GameArena& arena)
{
    arena.StepFrames(5);
    UiManager* ui = UiManager::get_Instance();
    // Looks the panel up by name on each call and so holds no pointer to a panel that may have
    // been removed.
    const auto shown = [ui]() {
        return NuvraEngine::Object::op_Implicit(ui->FindPanel(NewString("SaveResetNotice")));
    };
    ui->GetOrCreatePanel(NewString("SaveResetNotice"));
    int frames = 0;
    // The limit of 1200 frames, 20 s at 60 a second, ends the loop if the notice stays; the count
    // would then fail the comparison.
    while (frames < 1200 && shown())
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("left alone: gone after %d frames", frames);

    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString("SaveResetNotice"));
    // Half a second is far short of the notice's 3 s minimum, so the removal that follows is the
    // closer's doing and not the countdown's.
    arena.StepFrames(30);
    PanelCloser* closer = panel->get_gameObject()->GetComponentInChildren<PanelCloser>();
    closer->CloseWithTween();
    // Counts from the press: the 0.2 s tween takes 12 frames and the panel is gone on the 13th, at
    // 514 + 30 + 13 = 557.
    frames = 0;
    while (frames < 1200 && shown())
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("OK pressed: gone after %d frames", frames);
}

TEST_F(SmallPanelsTest, TheSaveResetNoticeGoesAfterItsCountdownOrThroughItsOkButton)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveSaveResetNotice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // An 8 s countdown past its 3 s minimum, then half a second of fading
    // at 60 frames a second; the closer waits for the 0.2 s tween.
    const std::vector<std::string> expected = {
        "514 left alone: gone after 509 frames",
        "557 OK pressed: gone after 13 frames",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

TEST_F(SmallPanelsTest, ANoticeEndsAfterTheLaterOfItsMinimumAndCountdownOrOnlyWhenDismissed)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveNotices);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each number adds the frames waited to the one before: 5 + 61 = 66, then 66 + 30 = 96.
    const std::vector<std::string> expected = {
        "66 countdown past the minimum: hidden after 61 frames",
        "96 countdown past the minimum, restarted: hidden after 30 frames, alpha 0.0",
        "126 minimum past the countdown: hidden after 30 frames",
        "156 minimum past the countdown, restarted: hidden after 30 frames, alpha 0.0",
        "276 dismissal only: hidden after -1 frames",
        "277 dismissal only, dismissed: hidden after 1 frames",
        "307 dismissal only, restarted: hidden after 30 frames, alpha 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(SmallPanelsTest, ClosingTwiceRemovesThePanelOnceItsTweenPlayedBack)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveCloser);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "27 closing twice: panel 1",
        "57 tween played back: panel 0, closing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
