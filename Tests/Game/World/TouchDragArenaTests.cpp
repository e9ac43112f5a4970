// The game's own main scene driven by its scripted touch-drag file on the
// arena's 2732 x 1536-unit screen: the movement stick appears under the
// finger, trails it and walks the player; the aiming stick turns the aim;
// both come home after their delay. A layout saved afterwards comes back
// in the next run of the application, sticks at the saved height.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"

#include "Classes/Headless/ReplayFile.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

constexpr const char* kDragFile = NUVRA_GAME_CONTENT "/Replays/TouchDrag.replay";
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/TouchDragArenaGolden.txt";
constexpr int kFrames = 130;

class TouchDragContentTest : public GameContentArenaTest<TouchDragContentTest>
{
public:
    static constexpr const char* kBundleName = "touch-drag-main";
};

std::string Stick(const char* name, OnScreenControl* stick)
{
    const Vector3 at = stick->get_transform()->get_localPosition();
    char text[96];
    std::snprintf(text, sizeof(text), "%s %d (%.0f, %.0f) %s", name, stick->get_State(), at.x, at.y,
                  stick->visual->get_activeSelf() ? "shown" : "hidden");
    return text;
}

std::string Sticks(InputController* input)
{
    return Stick("move", input->get_PrimaryTouchControls()) + ", " + Stick("aim", input->get_SecondaryTouchControls());
}

void DragAndSave(GameArena& arena)
{
    arena.StepFrames(1);
    InputController* input = InputController::get_Instance();
    TouchControlsConfig* config = TouchControlsConfig::get_Instance();
    // Whatever an earlier run left: the input layer's own layout.
    config->ResetLayout(false);
    Nuvra::ReplayFile drag;
    arena.Expect(Nuvra::LoadReplayFile(kDragFile, drag) && drag.m_Problems.empty(), "the drag file reads cleanly");
    Trace("screen %.0f x %.0f units; %s", ScreenTimeUtil::get_ReferenceResolution().x,
          ScreenTimeUtil::get_ReferenceResolution().y, Sticks(input).c_str());
    size_t next = 0;
    const Vector3 start = EntityRegistry::get_Instance()->GetPlayer()->get_BodyTransform()->get_position();
    while (arena.GetFrame() < kFrames)
    {
        for (; next < drag.m_Events.size() && drag.m_Events[next].m_Frame <= arena.GetFrame(); ++next)
            if (drag.m_Events[next].m_Kind == Nuvra::ReplayEventKind::kTouch)
                arena.Feed(drag.m_Events[next]);
        arena.StepFrames(1);
        const Vector3 move = input->get_MoveDirection();
        const Vector3 aim = input->get_AimDirection();
        const Vector3 body = EntityRegistry::get_Instance()->GetPlayer()->get_BodyTransform()->get_position();
        Trace("%s; move (%.2f, %.2f) aim (%.2f, %.2f) player (%.2f, %.2f)", Sticks(input).c_str(), move.x, move.z,
              aim.x, aim.z, body.x - start.x, body.z - start.z);
    }
    // The options screen lowers both sticks and saves.
    TouchLayout* layout = config->get_CurrentLayout();
    layout->homeHeight = -200.0f;
    config->SaveLayout(layout);
    SaveStore::Save();
    Trace("saved height -200; %s", Sticks(input).c_str());
}

void Restart(GameArena& arena)
{
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    Trace("restarted: height %.0f; %s", TouchControlsConfig::get_Instance()->get_CurrentLayout()->homeHeight,
          Sticks(input).c_str());
}

TEST_F(TouchDragContentTest, TheScriptedDragWalksAndAimsThePlayerAndTheSavedHeightComesBackAfterARestart)
{
    const ArenaRun run = Run(&DragAndSave);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const ArenaRun restarted = Run(&Restart);
    ASSERT_EQ(restarted.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(restarted));
    std::vector<std::string> trace = run.m_Trace;
    trace.insert(trace.end(), restarted.m_Trace.begin(), restarted.m_Trace.end());
    ExpectGoldenList(kGoldenPath,
                     "# The touch-drag arena's golden trace (\"<frame> <line>\"): per frame both sticks' state\n"
                     "# (0 held, 1 released, 3 home), place and visibility, the input layer's movement and aim\n"
                     "# and the player's way from its start; then the saved layout and the restarted run.\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see TouchDragArenaTests.cpp.\n",
                     trace);
}
} // namespace
} // namespace Game::Testing
