// The objectives panel on the test content's objectives in two groups
// (three of group 2 for slot 0, three of group 3 for slot 1, two tags each
// shared across the groups, and successors of character 0 for level 3):
// the deal in the running player is one objective per slot, never two
// sharing a tag, and the same seed deals the same pair in two runs; at the
// next level start finished objectives are replaced after the result
// delay, from the groups that follow theirs.

#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class ObjectiveDealArenaTest : public CoreArenaTest
{
};

int32_t s_Seed = 0;

void DealScenario(GameArena& arena)
{
    ProgressWorld world;
    GameFlowController::set_CurrentLevel(1);
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("Objectives/ObjectiveSet")));
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    arena.Expect(tracker != nullptr && tracker->objectives->GetCount() == 9, "the content's nine objectives");
    NuvraEngine::Random::set_seed(s_Seed);
    NuvraEngine::GameObject* made = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("Objectives/ObjectivesPanel"))));
    arena.StepFrames(2);
    ObjectivePanel* panel = made != nullptr ? made->GetComponent<ObjectivePanel>() : nullptr;
    arena.Expect(panel != nullptr && panel->entries->GetCount() == 2, "two entries dealt");
    if (panel == nullptr)
        return;
    std::vector<ProgressGoal*> dealt;
    for (int32_t i = 0; i < panel->entries->GetCount(); ++i)
    {
        ProgressGoal* objective = (*panel->entries)[i]->get_Objective();
        if (objective == nullptr)
            continue;
        dealt.push_back(objective);
        std::string tags;
        for (int32_t t = 0; t < objective->Tags->GetCount(); ++t)
            tags += " " + Utf8((*objective->Tags)[t]);
        Trace("slot %d objective %d group %d tags%s", i, objective->Id, objective->Tier, tags.c_str());
    }
    arena.Expect(dealt.size() == 2 && dealt[0]->Tier == 2 && dealt[1]->Tier == 3, "group 2 then group 3");
    bool clash = false;
    if (dealt.size() == 2)
        for (int32_t a = 0; a < dealt[0]->Tags->GetCount(); ++a)
            for (int32_t b = 0; b < dealt[1]->Tags->GetCount(); ++b)
                clash = clash || Utf8((*dealt[0]->Tags)[a]) == Utf8((*dealt[1]->Tags)[b]);
    arena.Expect(!clash, "the two dealt objectives share no tag");
}

void ReplacementScenario(GameArena& arena)
{
    ProgressWorld world;
    GameFlowController::set_CurrentLevel(1);
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("Objectives/ObjectiveSet")));
    NuvraEngine::Random::set_seed(77);
    NuvraEngine::GameObject* made = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("Objectives/ObjectivesPanel"))));
    arena.StepFrames(2);
    ObjectivePanel* panel = made != nullptr ? made->GetComponent<ObjectivePanel>() : nullptr;
    arena.Expect(panel != nullptr && panel->entries->GetCount() == 2, "two entries dealt");
    if (panel == nullptr || panel->entries->GetCount() != 2)
        return;
    // Both complete during the level; the entries tell the panel.
    for (int32_t i = 0; i < 2; ++i)
        (*panel->entries)[i]->get_Objective()->ForceComplete();
    arena.StepFrames(1);
    arena.Expect(panel->completedInPlay == 2 && panel->completedInRun == 2, "two completions counted");

    // The next level start (after the flow's own start-up states): the
    // result delay, the entries shown, a new seed.
    GameState* level = Nuvra::Vorpex::New<GameState>();
    level->kind = ObjectivePanel::kLevelKind;
    GameFlowController::get_Instance()->currentState = level;
    panel->UseResultDelay();
    panel->ShowEntries();
    arena.StepFrames(30);
    arena.Expect(panel->NeedsReplacement(), "a replacement waits for its delay");
    arena.Expect((*panel->entries)[0]->get_Objective()->Completed, "the finished objective still shows");
    arena.StepFrames(40);
    arena.Expect(!panel->NeedsReplacement(), "the replacement ran");
    for (int32_t i = 0; i < panel->entries->GetCount(); ++i)
    {
        ObjectiveEntry* entry = (*panel->entries)[i];
        ProgressGoal* objective = entry->get_Objective();
        arena.Expect(objective != nullptr && !objective->Completed && objective->Level == 3,
                     ("entry " + std::to_string(i) + " took a successor").c_str());
        arena.Expect(entry->newMarker->get_activeSelf(), ("entry " + std::to_string(i) + " marked new").c_str());
        if (objective != nullptr)
            Trace("slot %d successor %d group %d", i, objective->Id, objective->Tier);
    }
    arena.Expect(panel->completedInPlay == 0 && panel->inPlay == 2, "the level's count starts again");
}

TEST_F(ObjectiveDealArenaTest, FinishedObjectivesAreReplacedAfterTheResultDelay)
{
    const ArenaRun run = Run(&ReplacementScenario);
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // Slot 0's group 2 is followed by group 4, slot 1's group 3 by group 3.
    ASSERT_EQ(run.m_Trace.size(), 2u);
    EXPECT_NE(run.m_Trace[0].find("successor 41 group 4"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find(" group 3"), std::string::npos) << run.m_Trace[1];
}

TEST_F(ObjectiveDealArenaTest, OneObjectivePerGroupWithoutSharedTagsAndTheSameDealPerSeed)
{
    for (int32_t seed : {3, 1234, 98765})
    {
        s_Seed = seed;
        const ArenaRun first = Run(&DealScenario);
        const ArenaRun second = Run(&DealScenario);
        EXPECT_EQ(first.m_ExitCode, 0) << seed;
        EXPECT_EQ(ErrorsAfterStartUp(first), std::vector<std::string>{}) << seed;
        EXPECT_EQ(first.m_Trace.size(), 2u) << seed;
        EXPECT_EQ(first.m_Trace, second.m_Trace) << seed;
    }
}
} // namespace
} // namespace Game::Testing
