// The game's objectives panel prefab in the running player: the UI manager
// makes it by name during a level, it deals two of the main scene's
// objectives (one per slot by the prefab's slot table), fills its summary,
// opens its expanded view and closes itself in a menu state.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveNames.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;

class ObjectivesPrefabTest : public GameContentArenaTest<ObjectivesPrefabTest>
{
public:
    static constexpr const char* kBundleName = "objectives-prefab";
};

void ObjectivesPrefabScenario(GameArena& arena)
{
    arena.StepFrames(2);
    UiManager* ui = UiManager::get_Instance();
    GameFlowController* flow = GameFlowController::get_Instance();
    arena.Expect(Object::op_Implicit(ui) && Object::op_Implicit(flow), "the main scene's UI manager and flow");
    if (!Object::op_Implicit(ui) || !Object::op_Implicit(flow))
        return;
    // A level of a normal run.
    GameState* level = Nuvra::Vorpex::New<GameState>();
    level->kind = ObjectivePanel::kLevelKind;
    GameState* before = flow->currentState;
    flow->currentState = level;
    GameFlowController::set_CurrentLevel(1);

    Kite::ToolkitPanel* made = ui->GetOrCreatePanel(NewString(Names::kObjectivesPanelName));
    arena.Expect(Object::op_Implicit(made), "the objectives prefab is found by name");
    if (!Object::op_Implicit(made))
        return;
    ObjectivePanel* panel = made->get_gameObject()->GetComponent<ObjectivePanel>();
    arena.Expect(Object::op_Implicit(panel), "the prefab carries the objectives panel");
    if (!Object::op_Implicit(panel))
        return;
    arena.StepFrames(2);
    arena.Expect(panel->entries->GetCount() == 2, "two entries dealt");
    for (int32_t i = 0; i < panel->entries->GetCount(); ++i)
    {
        ProgressGoal* objective = (*panel->entries)[i]->get_Objective();
        const int32_t group = objective != nullptr ? objective->Tier : -1;
        // Slot 0 draws the even groups of the prefab's table, slot 1 the odd ones.
        arena.Expect(objective != nullptr && group % 2 == i, ("entry " + std::to_string(i) + "'s group").c_str());
        if (objective != nullptr)
            Trace("slot %d objective %d group %d", i, objective->Id, group);
    }
    arena.Expect(Utf8(panel->summary->countLabelA->get_text()) == "0/2", "the summary counts 0 of 2");
    arena.Expect(Object::op_Implicit(panel->tab) && Object::op_Implicit(panel->expandedView) &&
                     Object::op_Implicit(panel->dim) && Object::op_Implicit(panel->finalEntry) &&
                     Object::op_Implicit(panel->layout),
                 "the tab, the view, the dim, the final entry and the layout");

    // Until the room cards say their choice is over, the tab stays away.
    arena.Expect(!panel->tab->get_activeSelf(), "the tab hidden before the card choice");

    // A menu state closes the panel.
    GameState* menu = Nuvra::Vorpex::New<GameState>();
    menu->kind = ObjectivePanel::kMenuKind;
    flow->currentState = menu;
    arena.StepFrames(3);
    arena.Expect(!Object::op_Implicit(ui->FindPanel(NewString(Names::kObjectivesPanelName))),
                 "closed in a menu state");
    flow->currentState = before;
    GameFlowController::set_CurrentLevel(0);
}

TEST_F(ObjectivesPrefabTest, TheGamesObjectivesPanelDealsAndCloses)
{
    const ArenaRun run = Run(&ObjectivesPrefabScenario);
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    EXPECT_EQ(run.m_Trace.size(), 2u);
}
} // namespace
} // namespace Game::Testing
