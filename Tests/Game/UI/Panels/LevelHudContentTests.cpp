// The run's HUD on the game's own content from one level to the next: the
// switch into a level destroys every panel, and the next level's start
// makes the HUD again and fades it in. Its heart bar shows the hearts the
// player brought along at once, without playing their loss again.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/UI/Panels/HeartBar.h"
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
using NuvraEngine::Object;

constexpr int32_t kHearts = 1;

class LevelHudContentTest : public GameContentArenaTest<LevelHudContentTest>
{
public:
    static constexpr const char* kBundleName = "level-hud";
};

Kite::ToolkitPanel* Hud()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* hud = ui != nullptr ? ui->FindPanel(NewString(Names::kHudPanelName)) : nullptr;
    return Object::op_Implicit(hud) ? hud : nullptr;
}

std::string HudState()
{
    Kite::ToolkitPanel* hud = Hud();
    if (hud == nullptr)
        return "no HUD";
    return std::string("HUD shown ") + (hud->get_gameObject()->get_activeInHierarchy() ? "1" : "0") + ", alpha " +
           (hud->get_Alpha() > 0.99f ? "1" : "below 1");
}

// What the HUD's heart bar shows against what the player holds, and
// whether it is playing a loss (the damage flash is on while it does).
std::string HeartState()
{
    Kite::ToolkitPanel* hud = Hud();
    HeartBar* bar = hud != nullptr ? hud->get_gameObject()->GetComponentInChildren<HeartBar>(true) : nullptr;
    if (!Object::op_Implicit(bar))
        return "no heart bar";
    const bool flashing = Object::op_Implicit(bar->damageFlash) && bar->damageFlash->get_activeSelf();
    return "hearts shown " + std::to_string(bar->get_Shown()) + " of " + std::to_string(bar->get_Maximum()) +
           ", held " + std::to_string(LevelDatabase::GetResourceAmount(kHearts)) + ", damage flash " +
           (flashing ? "on" : "off");
}

bool FloorDealt()
{
    RunGenerator* floor = RunGenerator::CurrentFloor();
    RoomCardMap* map = floor != nullptr ? floor->CardMap : nullptr;
    return map != nullptr && !map->get_IsOpening() && map->get_Cards() != nullptr && map->get_Cards()->GetCount() > 0;
}

bool LevelStarted()
{
    auto* state = dynamic_cast<InRunState*>(GameFlowController::get_Instance()->get_CurrentState());
    return state != nullptr && state->get_Started();
}

void NextLevel(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.Expect(StepUntil(arena, 900, &FloorDealt), "the first floor is dealt");
    arena.StepFrames(60);
    Trace("first floor: %s; %s", HudState().c_str(), HeartState().c_str());
    // Two hearts lost on the first floor; its HUD plays the loss.
    LevelDatabase::AddResource(kHearts, -2, false, 0.0f, 0.0f);
    arena.StepFrames(120);
    Trace("hit: %s", HeartState().c_str());
    // What a level exit's end does: the next level's scene and floor.
    GameFlowController::EnterRunState();
    arena.StepFrames(2);
    Trace("switched: %s", HudState().c_str());
    arena.Expect(StepUntil(arena, 900, [] { return Hud() != nullptr || LevelStarted(); }),
                 "the next level makes its HUD or starts");
    // The new bar's first updates: a replayed loss would step one heart
    // at a time under the damage flash.
    arena.StepFrames(3);
    Trace("new HUD: %s", HeartState().c_str());
    arena.Expect(StepUntil(arena, 900, &LevelStarted), "the next level starts");
    arena.StepFrames(60);
    Trace("next level: %s; %s", HudState().c_str(), HeartState().c_str());
}

TEST_F(LevelHudContentTest, TheNextLevelsStartMakesTheHudAgainShowingTheHeartsBroughtAlongAtOnce)
{
    const ArenaRun run = Run(&NextLevel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "first floor: HUD shown 1, alpha 1; hearts shown 3 of 3, held 3, damage flash off",
        "hit: hearts shown 1 of 3, held 1, damage flash off",
        "switched: no HUD",
        "new HUD: hearts shown 1 of 3, held 1, damage flash off",
        "next level: HUD shown 1, alpha 1; hearts shown 1 of 3, held 1, damage flash off",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
