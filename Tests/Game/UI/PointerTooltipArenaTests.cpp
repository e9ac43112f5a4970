// The pointer tooltip from the UI manager, in the game's main scene: the
// default delay counted in unscaled time while the game is paused, the
// four corner offsets, the move-away distance at and past its edge, and
// the hide.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PointerTooltip.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

class PointerTooltipTest : public GameContentArenaTest<PointerTooltipTest>
{
public:
    static constexpr const char* kBundleName = "pointer-tooltip-main";
};

PointerTooltip* Tooltip()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString("Tooltip"));
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<PointerTooltip>()
                                                   : nullptr;
}

void DriveTooltip(GameArena& arena)
{
    arena.StepFrames(30);
    UiManager* ui = UiManager::get_Instance();
    // While the debug overlay is up the manager asks for no delay.
    ui->ShowTooltip(NewString("options_music"), false, true, Vector3(0.0f, 0.0f, 0.0f), -1.0f);
    PointerTooltip* tooltip = Tooltip();
    arena.StepFrames(3);
    Trace("overlay %d: bubble %d after 3 frames, text %s", DebugOverlay::IsVisible(),
          tooltip->bubble->get_activeSelf(), Nuvra::Vorpex::StringToUtf8(tooltip->label->get_text()).c_str());
    tooltip->Hide();

    // Paused: the default delay of -1 still runs out, on unscaled time.
    NuvraEngine::Time::set_timeScale(0.0f);
    tooltip->ShowAfter(PointerTooltip::kDefaultDelayRequest);
    int frames = 0;
    while (frames < 600 && !tooltip->bubble->get_activeSelf())
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("paused, default delay: shown after %d frames, %.2f unscaled s", frames, tooltip->showTimer);
    NuvraEngine::Time::set_timeScale(1.0f);

    // Bubble 420 x 90 hung from its top left; the right edge's inner side at
    // x 1366, the bottom's at y -768. It sits below right of the pointer,
    // left of it near the right edge, above it near the bottom.
    struct Corner
    {
        const char* name;
        float x, y;
    };
    const Corner corners[] = {{"middle", 0.0f, 0.0f},
                              {"right", 1000.0f, 0.0f},
                              {"low", 0.0f, -700.0f},
                              {"lower right", 1000.0f, -700.0f}};
    for (const Corner& c : corners)
    {
        tooltip->PlaceBubble(Vector3(c.x, c.y, 0.0f));
        const Vector3 at = tooltip->bubble->get_transform()->get_localPosition();
        Trace("%s: bubble at %.0f, %.0f", c.name, at.x, at.y);
    }

    // Exactly the move-away distance keeps it; a little more hides it.
    for (float moved : {tooltip->moveAwayDistance, tooltip->moveAwayDistance + 0.5f})
    {
        tooltip->pointerNow = tooltip->pointerAtShow + Vector3(moved, 0.0f, 0.0f);
        Trace("moved %.1f: away %d", moved, tooltip->get_PointerMovedAway());
    }
    ui->HideTooltip();
    Trace("hidden: bubble %d, text '%s'", tooltip->bubble->get_activeSelf(),
          Nuvra::Vorpex::StringToUtf8(tooltip->label->get_text()).c_str());
}

TEST_F(PointerTooltipTest, ShowsOnUnscaledTimeKeepsInsideTheScreenAndHidesPastTheDistance)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveTooltip);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "33 overlay 1: bubble 1 after 3 frames, text Music",
        "274 paused, default delay: shown after 241 frames, 4.02 unscaled s",
        "274 middle: bubble at 24, -24",
        "274 right: bubble at 556, -24",
        "274 low: bubble at 24, -586",
        "274 lower right: bubble at 556, -586",
        "274 moved 40.0: away 0",
        "274 moved 40.5: away 1",
        "274 hidden: bubble 0, text ''",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
