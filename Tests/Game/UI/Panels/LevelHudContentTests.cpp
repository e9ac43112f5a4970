// The run's HUD on the game's own content from one level to the next: the
// switch into a level destroys every panel, and the next level's start
// makes the HUD again and fades it in.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class LevelHudContentTest : public GameContentArenaTest<LevelHudContentTest>
{
public:
    static constexpr const char* kBundleName = "level-hud";
};

std::string HudState()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* hud = ui != nullptr ? ui->FindPanel(NewString(Names::kHudPanelName)) : nullptr;
    if (!NuvraEngine::Object::op_Implicit(hud))
        return "no HUD";
    return std::string("HUD shown ") + (hud->get_gameObject()->get_activeInHierarchy() ? "1" : "0") + ", alpha " +
           (hud->get_Alpha() > 0.99f ? "1" : "below 1");
}

bool FloorDealt()
{
    RunGenerator* floor = RunGenerator::CurrentFloor();
    RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
    return map != nullptr && !map->get_IsOpening() && map->get_Cards() != nullptr && map->get_Cards()->GetCount() > 0;
}

void NextLevel(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.Expect(StepUntil(arena, 900, &FloorDealt), "the first floor is dealt");
    arena.StepFrames(60);
    Trace("first floor: %s", HudState().c_str());
    // What a level exit's end does: the next level's scene and floor.
    GameFlowController::EnterRunState();
    arena.StepFrames(2);
    Trace("switched: %s", HudState().c_str());
    arena.Expect(StepUntil(arena, 900,
                           [] {
                               auto* state = dynamic_cast<InRunState*>(
                                   GameFlowController::get_Instance()->get_CurrentState());
                               return state != nullptr && state->get_Started();
                           }),
                 "the next level starts");
    arena.StepFrames(60);
    Trace("next level: %s", HudState().c_str());
}

TEST_F(LevelHudContentTest, TheNextLevelsStartMakesTheHudTheSwitchDestroyedAndFadesItIn)
{
    const ArenaRun run = Run(&NextLevel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "first floor: HUD shown 1, alpha 1",
        "switched: no HUD",
        "next level: HUD shown 1, alpha 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
