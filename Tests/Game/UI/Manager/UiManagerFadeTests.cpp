// The UI manager's fades, transition guard, HUD visibility and wide frame,
// and the aspect frame and modal panel they drive, on the manual clock at
// 1/60 s with the game's time scale at 0.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using NuvraEngine::GameObject;

class UiManagerFades : public UiManagerTest
{
protected:
    // The base set-up comes first because it prepares the manager that the tests use. With the
    // time scale at 0 scaled time stands still, so a fade that moves in these tests must be
    // running on unscaled time.
    void SetUp() override
    {
        UiManagerTest::SetUp();
        SetTimeScale(0.0f);
    }
    float ScreenAlpha() { return m_Ui->screenOverlay->get_Alpha(); }
    std::vector<std::string> Warnings(const LogCapture& log)
    {
        std::vector<std::string> lines;
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.m_LogType == kLogTypeWarning)
                lines.push_back(entry.m_Message);
        return lines;
    }
    std::vector<std::string> Lines(const LogCapture& log)
    {
        std::vector<std::string> lines;
        for (const LogCapture::Entry& entry : log.Entries())
            if (entry.m_LogType == kLogTypeLog)
                lines.push_back(entry.m_Message);
        return lines;
    }
    // The prefab has to exist before the panel is requested. The 20 frames let the new panel
    // settle, and the caller then asserts that it reached alpha 1.
    Kite::ToolkitPanel* MakeHud()
    {
        MakePanelPrefab("Hud", kHud);
        Kite::ToolkitPanel* hud = m_Ui->GetOrCreatePanel(Name("Hud"));
        Step(20);
        return hud;
    }
};

TEST_F(UiManagerFades, AFadeInAtRateTwoCoversTheScreenInHalfASecondOfUnscaledTime)
{
    m_Ui->FadeScreen(true, false);
    EXPECT_NE(m_Ui->screenFade, nullptr);
    // At rate 2 the fade needs 1 / 2 = 0.5 s, or 30 frames. The checks stand at 27 and 31 frames,
    // which leaves room for rounding and for a first step taken inside the call.
    Step(27);
    EXPECT_LT(ScreenAlpha(), 1.0f);
    Step(4);
    EXPECT_GE(ScreenAlpha(), 1.0f);
    EXPECT_EQ(m_Ui->screenFade, nullptr) << "the handle clears when the fade ends";
}

TEST_F(UiManagerFades, AnInstantFadeStopsTheRunningOne)
{
    m_Ui->screenOverlay->set_Alpha(1.0f);
    m_Ui->FadeScreen(false, false);
    Step(5);
    // Proves that the fade-out is really under way; otherwise the instant fade below would have
    // nothing to stop.
    ASSERT_LT(ScreenAlpha(), 1.0f);
    EXPECT_EQ(m_Ui->FadeScreen(true, true), nullptr);
    EXPECT_EQ(ScreenAlpha(), 1.0f);
    EXPECT_EQ(m_Ui->screenFade, nullptr);
    // A fade-out that had survived would pull the alpha below 1 during these frames.
    Step(10);
    EXPECT_EQ(ScreenAlpha(), 1.0f) << "the fade-out no longer runs";
}

TEST_F(UiManagerFades, AFadeThatStartsAtItsEndLeavesNoHandle)
{
    // The overlay is already at its target, so the fade can finish before FadeScreen returns. The
    // handle must then be null: a stale one would look like a running fade and make the guard
    // refuse transitions.
    m_Ui->screenOverlay->set_Alpha(1.0f);
    m_Ui->FadeScreen(true, false);
    EXPECT_EQ(m_Ui->screenFade, nullptr);
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(-1.0f)) << "a finished fade never blocks a transition";
}

TEST_F(UiManagerFades, OneTransitionAtATimeForTheGuardTime)
{
    // The time is read before the first accepted call, so the loop measures the guard from that
    // call.
    const float start = NuvraEngine::Time::get_unscaledTime();
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(-1.0f));
    EXPECT_FALSE(m_Ui->TryStartScreenTransition(-1.0f));
    // The refused calls in the loop must not renew the guard. If they did, the call after the loop
    // would be refused too. The 0.05 s are about 3 frames.
    while (NuvraEngine::Time::get_unscaledTime() < start + 0.05f)
    {
        EXPECT_FALSE(m_Ui->TryStartScreenTransition(-1.0f));
        Step(1);
    }
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(-1.0f)) << "in the first frame 0.05 s past the first call";
}

TEST_F(UiManagerFades, NoTransitionWhileAScreenOrOverlayFadeRuns)
{
    m_Ui->screenOverlay->set_Alpha(1.0f);
    m_Ui->FadeScreen(false, false);
    EXPECT_FALSE(m_Ui->TryStartScreenTransition(0.0f));
    Step(31);
    // A guard time of 0 means this accepted call blocks nothing afterwards, so the next refusal
    // can come only from the overlay fade.
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(0.0f));
    m_Ui->FadeOverlayA(true, false);
    EXPECT_FALSE(m_Ui->TryStartScreenTransition(0.0f));
    m_Ui->StopOverlayAFade();
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(0.0f));
}

TEST_F(UiManagerFades, ATouchModeTransitionGuardsForTheSceneTime)
{
    SetTouchMode(true);
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(-1.0f));
    // Six frames are 0.1 s, already past the 0.05 s guard used outside touch mode, so a refusal
    // here shows the longer one at work. Seven more make 13 frames, just past the 12 that 0.2 s
    // takes.
    Step(6);
    EXPECT_FALSE(m_Ui->TryStartScreenTransition(-1.0f)) << "0.2 s in touch mode";
    Step(7);
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(-1.0f));
}

TEST_F(UiManagerFades, ARateOfZeroOrBelowAppliesTheEndAtOnceWithOneWarning)
{
    struct Case
    {
        const char* m_What;
        bool m_Timed;
        bool m_FadeIn;
        float m_Rate;
        float m_StartAlpha;
    };
    // The start alpha is the opposite of the end the fade asks for, so applying the end is a
    // visible change in all four rows.
    const Case cases[] = {
        {"scene rate 0, fade in", false, true, 0.0f, 0.0f},
        {"scene rate -1, fade out", false, false, -1.0f, 1.0f},
        {"caller's rate 0", true, true, 0.0f, 0.0f},
        {"caller's rate -3", true, false, -3.0f, 1.0f},
    };
    for (const Case& each : cases)
    {
        // Both scene rates are set in all rows, but the timed rows pass the rate as an argument as
        // well.
        m_Ui->screenFadeInRate = m_Ui->screenFadeOutRate = each.m_Rate;
        m_Ui->screenOverlay->set_Alpha(each.m_StartAlpha);
        // A new capture per row keeps the warning count to this one call.
        LogCapture log;
        NuvraEngine::Coroutine* fade = each.m_Timed ? m_Ui->FadeScreenTimed(each.m_FadeIn, each.m_Rate)
                                                    : m_Ui->FadeScreen(each.m_FadeIn, false);
        EXPECT_EQ(fade, nullptr) << each.m_What;
        EXPECT_EQ(ScreenAlpha(), each.m_FadeIn ? 1.0f : 0.0f) << each.m_What;
        const std::vector<std::string> warnings = Warnings(log);
        ASSERT_EQ(warnings.size(), 1u) << each.m_What;
        EXPECT_NE(warnings[0].find("screen overlay"), std::string::npos) << warnings[0];
        // The null handle lets the transition through, and the guard time of 0 keeps this row from
        // blocking the next.
        EXPECT_TRUE(m_Ui->TryStartScreenTransition(0.0f)) << each.m_What;
    }
}

TEST_F(UiManagerFades, TheFadeLogNamesTheOverlayAndTheTimedDuration)
{
    m_Ui->logFades = true;
    // The row's number selects the call in the switch below, because the calls differ in overlay
    // and arguments. The logged duration is 1 / rate in tenths: rate 3 gives 10 / 3 = 3.33,
    // rounded to 3 and shown as 0.3 s.
    const struct
    {
        int m_Call;
        const char* m_Line;
    } cases[] = {
        {0, "[instant] Fade in screen overlay"},
        {1, "Fade out overlay A"},
        // 10 / 4 = 2.5 rounds to the even 2.
        {2, "Fade out screen overlay over 0.2 s"},
        {3, "Fade in overlay A over 0.3 s"},
        // No duration for a rate that never ends a fade.
        {4, "Fade in screen overlay"},
    };
    for (const auto& each : cases)
    {
        LogCapture log;
        switch (each.m_Call)
        {
        case 0: m_Ui->FadeScreen(true, true); break;
        case 1: m_Ui->FadeOverlayA(false, false); break;
        case 2: m_Ui->FadeScreenTimed(false, 4.0f); break;
        case 3: m_Ui->FadeOverlayATimed(true, 3.0f); break;
        default: m_Ui->FadeScreenTimed(true, 0.0f); break;
        }
        // Lines keeps plain log entries, so the warning that the rate of 0 also raises is left
        // out. Only the first entry is compared.
        const std::vector<std::string> lines = Lines(log);
        ASSERT_FALSE(lines.empty()) << each.m_Line;
        EXPECT_EQ(lines[0], each.m_Line);
    }
    // logFades is still on here, so the silence is the backdrop's own behaviour and not the
    // switch.
    LogCapture quiet;
    m_Ui->FadeMenuBackdrop(true, false);
    EXPECT_TRUE(Lines(quiet).empty()) << "the backdrop never logs";
}

TEST_F(UiManagerFades, AColouredScreenFadesOutBlackAgain)
{
    m_Ui->SetScreenFadeColor(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(m_ScreenWidget->get_Color(), NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    m_Ui->screenOverlay->set_Alpha(1.0f);
    m_Ui->FadeScreen(false, false);
    Step(10);
    EXPECT_EQ(m_ScreenWidget->get_Color(), NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "red while it fades";
    // The total is now 35 frames, past the end of the fade. The colour returns to black only when
    // the fade-out ends, and the widget's colour keeps its own alpha of 1 while the panel's alpha
    // is 0.
    Step(25);
    EXPECT_EQ(ScreenAlpha(), 0.0f);
    EXPECT_EQ(m_ScreenWidget->get_Color(), NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(UiManagerFades, TheBackdropKeepsItsHandle)
{
    m_Ui->FadeMenuBackdrop(true, false);
    Step(20);
    EXPECT_EQ(m_Ui->backdropOverlay->get_Alpha(), 1.0f);
    // Unlike screenFade, this handle is not cleared when its fade ends, so a non-null backdropFade
    // does not mean that a fade is running.
    EXPECT_NE(m_Ui->backdropFade, nullptr);
    m_Ui->FadeMenuBackdrop(false, true);
    EXPECT_EQ(m_Ui->backdropOverlay->get_Alpha(), 0.0f);
}

TEST_F(UiManagerFades, TheHudFadesOutInAQuarterSecondAndIsDeactivated)
{
    Kite::ToolkitPanel* hud = MakeHud();
    ASSERT_EQ(hud->get_Alpha(), 1.0f);
    m_Ui->HideHud(false);
    // A quarter of a second is 15 frames, so the checks stand one frame either side. The object
    // has to stay active until the alpha reaches 0, or the fade would be cut off from view.
    Step(14);
    EXPECT_GT(hud->get_Alpha(), 0.0f);
    EXPECT_TRUE(hud->get_gameObject()->get_activeSelf());
    Step(2);
    EXPECT_EQ(hud->get_Alpha(), 0.0f);
    EXPECT_FALSE(hud->get_gameObject()->get_activeSelf());

    m_Ui->ShowHud(true);
    Step(1);
    EXPECT_EQ(hud->get_Alpha(), 1.0f);
    EXPECT_TRUE(hud->get_gameObject()->get_activeSelf());
    // Already at 1: nothing runs that would bring a changed alpha back.
    m_Ui->FadeHudTo(1.0f);
    hud->set_Alpha(0.5f);
    Step(10);
    EXPECT_EQ(hud->get_Alpha(), 0.5f);
}

TEST_F(UiManagerFades, ShowingTheHudExtrasLeavesTheFourthHidden)
{
    GameObject* addOns[4];
    for (int index = 0; index < 4; ++index)
    {
        addOns[index] = MakeObject((std::string("HudAddOn") + std::to_string(index + 1)).c_str());
        // Hiding and showing act on registered objects, so the add-ons must be in this list before
        // either call.
        m_Ui->registeredObjects->Add(addOns[index]);
    }
    m_Ui->HideHudExtras(false);
    for (GameObject* addOn : addOns)
        EXPECT_FALSE(addOn->get_activeSelf());
    // Showing does not mirror hiding: hiding switches off all four, while showing brings back the
    // first three. Code that wants the fourth has to activate it itself.
    m_Ui->ShowHudExtras(false);
    EXPECT_TRUE(addOns[0]->get_activeSelf());
    EXPECT_TRUE(addOns[1]->get_activeSelf());
    EXPECT_TRUE(addOns[2]->get_activeSelf());
    EXPECT_FALSE(addOns[3]->get_activeSelf());
}

TEST_F(UiManagerFades, TheFrameStaysWideUntilTheLastRequestCloses)
{
    Game::AspectFrame* frame = m_Ui->layoutFrame;
    ASSERT_FLOAT_EQ(frame->get_NormalAspect(), 1.77778f) << "the clipped 2:1 view, clamped";
    // Start-up sets the frame to its normal value, then eases it narrow.
    Step(30);
    EXPECT_FLOAT_EQ(frame->get_Current(), 1.33333f) << "narrow while nothing asks";
    GameObject* panels[2];
    for (GameObject*& panel : panels)
    {
        panel = MakeObject("Widening");
        // The object is inactive while the component is added, so the component is not enabled
        // until disableTime has its value. SetActive(true) then enables it and raises the request
        // count by one.
        panel->SetActive(false);
        Add<Game::ModalPanel>(panel)->disableTime = 0.0f;
        panel->SetActive(true);
    }
    EXPECT_EQ(m_Ui->wideFrameRequests, 2);
    Step(30);
    EXPECT_FLOAT_EQ(frame->get_Current(), 1.77778f);
    // One request is left, so the frame must not move even though this panel's disable time is 0.
    panels[0]->SetActive(false);
    Step(30);
    EXPECT_FLOAT_EQ(frame->get_Current(), 1.77778f);
    panels[1]->SetActive(false);
    // Two frames suffice because a duration of 0 applies the narrow value without easing. An eased
    // change takes at least 0.1 s, or 6 frames.
    Step(2);
    EXPECT_EQ(m_Ui->wideFrameRequests, 0);
    EXPECT_FLOAT_EQ(frame->get_Current(), 1.33333f) << "with the second panel's disable time, 0";
}

TEST_F(UiManagerFades, AReleasedRequestIsNotTakenBackAgainOnDisable)
{
    GameObject* panel = MakeObject("Widening");
    // This object is already active, so adding the component enables it at once and the request
    // counts immediately.
    auto* modal = Add<Game::ModalPanel>(panel);
    EXPECT_EQ(m_Ui->wideFrameRequests, 1);
    modal->ReleaseWideRequest();
    EXPECT_EQ(m_Ui->wideFrameRequests, 0);
    // Disabling normally gives the request back. As it was already released, a second subtraction
    // would take the count to -1 and upset the balance for other panels.
    panel->SetActive(false);
    EXPECT_EQ(m_Ui->wideFrameRequests, 0);
    panel->SetActive(true);
    EXPECT_EQ(m_Ui->wideFrameRequests, 1) << "enabled again, it asks again";
}

// --- The aspect frame ------------------------------------------------------------------

TEST_F(UiManagerFades, TheAspectFrameClampsAndAppliesAtOnceOrEased)
{
    GameObject* frameObject = MakeObject("Frame");
    auto* frame = Add<Game::AspectFrame>(frameObject);
    const struct
    {
        const char* m_What;
        float m_Value;
        float m_Duration;
        bool m_Touch;
        float m_Applied;
    } cases[] = {
        {"above the range", 2.0f, 0.0f, false, 1.77778f},
        {"below the range", 1.0f, 0.0f, false, 1.33333f},
        {"any duration in touch mode", 1.5f, 0.3f, true, 1.5f},
    };
    for (const auto& each : cases)
    {
        SetTouchMode(each.m_Touch);
        frame->SetAspect(6, true, each.m_Value, each.m_Duration);
        EXPECT_FLOAT_EQ(frame->get_Current(), each.m_Applied) << each.m_What;
        // The aspect is carried by the object's vertical scale, so the stored value and the
        // transform must agree.
        EXPECT_FLOAT_EQ(frameObject->get_transform()->get_localScale().y, each.m_Applied) << each.m_What;
    }
    SetTouchMode(false);
    // The shortest transition is 0.1 s.
    frame->SetAspect(6, true, 1.7f, 0.05f);
    EXPECT_FLOAT_EQ(frame->get_Current(), 1.5f);
    // The requested 0.05 s would be over after 3 frames. Still being short of 1.7 after 5 shows
    // that it was raised to 0.1 s, which is 6 frames; after 7 it has arrived and its handle is
    // cleared.
    Step(5);
    EXPECT_LT(frame->get_Current(), 1.7f);
    Step(2);
    EXPECT_FLOAT_EQ(frame->get_Current(), 1.7f);
    EXPECT_EQ(frame->transition, nullptr);
}

TEST_F(UiManagerFades, AskingForTheCurrentValueOnlyStopsTheTransition)
{
    auto* frame = Add<Game::AspectFrame>(MakeObject("Frame"));
    frame->SetAspect(6, true, 1.33333f, 0.0f);
    frame->SetAspect(6, true, 1.77778f, 0.3f);
    // Nine frames are half of the 18 that 0.3 s takes, so the frame is caught between its two
    // ends. The asserts below make sure of that before the value is reused.
    Step(9);
    const float midway = frame->get_Current();
    ASSERT_GT(midway, 1.33333f);
    ASSERT_LT(midway, 1.77778f);
    // The target equals the current value, so there is nothing to ease, but the older transition
    // still has to be stopped. Left running, it would reach 1.77778 within the next 20 frames.
    frame->SetAspect(6, true, midway, 0.3f);
    Step(20);
    // The comparison is exact because nothing may write the value once the transition has stopped.
    EXPECT_EQ(frame->get_Current(), midway);
}
} // namespace
} // namespace Nuvra::KiteTests
