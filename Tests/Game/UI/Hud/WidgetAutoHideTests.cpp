// The auto-hidden HUD widget: invisible while the UI manager is busy or
// while asked to hide, fully visible otherwise, and written every frame so
// another fade of the widget does not last.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Hud/WidgetAutoHide.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class WidgetAutoHideTest : public CoreArenaTest
{
};

// File statics because Run takes a plain function, and TraceAlpha needs the widget too. AutoHide
// must set s_Widget before the first trace.
Kite::ToolkitWidget* s_Widget;
WidgetAutoHide* s_AutoHide;
UiManager* s_Ui;

void TraceAlpha(const char* when) { Trace("%s: alpha %.1f", when, s_Widget->get_Alpha()); }

void AutoHide(GameArena& arena)
{
    GameObject* holder = GameObject::New(NewString("Guide Prompt"));
    s_Widget = holder->AddComponent<Kite::ToolkitWidget>();
    // Half visible is neither of the component's two results, so the 1.0 traced next must have
    // been written by it.
    s_Widget->set_Alpha(0.5f);
    s_AutoHide = holder->AddComponent<WidgetAutoHide>();
    arena.StepFrames(1);
    TraceAlpha("no UI manager");
    s_Ui = GameObject::New(NewString("UI Manager"))->AddComponent<UiManager>();
    arena.StepFrames(1);
    TraceAlpha("idle UI manager");
    s_Widget->set_Alpha(0.3f);
    arena.StepFrames(1);
    TraceAlpha("after another fade set 0.3");
    s_Ui->set_IsBusy(true);
    arena.StepFrames(1);
    TraceAlpha("busy");
    // Hide is called while the manager is still busy and busy is then cleared, so the 0.0 of the
    // next frame is due to Hide alone.
    s_AutoHide->Hide();
    s_Ui->set_IsBusy(false);
    arena.StepFrames(1);
    TraceAlpha("idle but hidden");
    s_AutoHide->Show();
    arena.StepFrames(1);
    TraceAlpha("shown");
}

TEST_F(WidgetAutoHideTest, TheWidgetIsHiddenWhileTheUiIsBusyOrItIsAskedToAndShownOtherwiseEveryFrame)
{
    const ArenaRun run = Run(&AutoHide);
    // Checked first because a run that failed may have left the trace incomplete, and the log then
    // says more than a trace mismatch.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the frame count. Each trace follows one stepped frame, so the six
    // lines run from 1 to 6.
    const std::vector<std::string> expected = {
        "1 no UI manager: alpha 1.0",
        "2 idle UI manager: alpha 1.0",
        "3 after another fade set 0.3: alpha 1.0",
        "4 busy: alpha 0.0",
        "5 idle but hidden: alpha 0.0",
        "6 shown: alpha 1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
