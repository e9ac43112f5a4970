// The objectives panel on the test content's set of six objectives in two
// groups (three of group 2 for slot 0, three of group 3 for slot 1, two
// tags each shared across the groups): the deal in the running player is
// one objective per slot, never two sharing a tag, and the same seed deals
// the same pair in two runs.

#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Flow/GameFlowController.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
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
    arena.Expect(tracker != nullptr && tracker->objectives->GetCount() == 6, "the content's six objectives");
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
