// The objectives panel on screen: the open and close buttons against a
// running transition, the summary line, the tab while the UI manager is
// busy, the close in a menu state and the developer cycling's end.

#include "Tests/Game/UI/Objectives/ObjectivePanelFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/Objectives/RewardText.h"
#include "Game/UI/Panels/PauseController.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using Game::ObjectivePanel;

class ObjectivePresentation : public ObjectivePanelTest
{
protected:
    // Two objectives dealt during a level whose card choice is over, so
    // the tab shows.
    void OpenWithTwo()
    {
        Goal(1, 2);
        Goal(2, 3);
        AllowGroups(0, {2});
        AllowGroups(1, {3});
        m_Board.m_Present = true;
        m_Board.m_Done = true;
        Open();
        ASSERT_EQ(m_Panel->entries->GetCount(), 2);
    }
};

// A press while a transition runs does nothing, not even its sound; once
// the guard is over the view opens, and pausing is off while it is open.
TEST_F(ObjectivePresentation, OpeningDuringATransitionDoesNothing)
{
    OpenWithTwo();
    ASSERT_TRUE(m_Ui->TryStartScreenTransition(0.5f));
    m_Panel->OnOpenPressed();
    EXPECT_FALSE(m_Panel->expanded);
    EXPECT_FALSE(m_Panel->expandedView->get_activeSelf());
    EXPECT_TRUE(m_Sounds.m_Played.empty());

    Step(40);
    m_Panel->OnOpenPressed();
    EXPECT_TRUE(m_Panel->expanded);
    EXPECT_TRUE(m_Panel->expandedView->get_activeSelf());
    EXPECT_FALSE(m_Panel->tab->get_activeSelf());
    EXPECT_EQ(m_Sounds.m_Played, (std::vector<std::string>{"uiObjectivesOpen"}));
    EXPECT_FALSE(Game::PauseController::get_AllowPause());
    // The dim reaches full alpha in about 0.2 s of unscaled time.
    Step(15);
    EXPECT_FLOAT_EQ(m_Panel->dim->get_Color().a, 1.0f);

    Step(40);
    m_Panel->OnClosePressed();
    EXPECT_FALSE(m_Panel->expanded);
    Step(2);
    EXPECT_TRUE(Game::PauseController::get_AllowPause());
}

// The summary: completed of in play until all are done, the run's count,
// and the remaining points with the singular key at 1, empty at 0 or less.
TEST_F(ObjectivePresentation, SummaryCountsAndRemainingText)
{
    OpenWithTwo();
    Game::ObjectiveSummary* summary = m_Panel->summary;
    EXPECT_EQ(Text(summary->countLabelA), "0/2");
    EXPECT_EQ(Text(summary->countLabelB), "0/2");
    EXPECT_FALSE(summary->allDoneA->get_activeSelf());

    m_Panel->OnEntryCompleted();
    EXPECT_EQ(Text(summary->countLabelA), "1/2");
    EXPECT_EQ(Text(summary->totalLabel), "1");
    m_Panel->OnEntryCompleted();
    EXPECT_EQ(Text(summary->countLabelA), "");
    EXPECT_EQ(Text(summary->countLabelB), "");
    EXPECT_TRUE(summary->allDoneA->get_activeSelf());
    EXPECT_TRUE(summary->allDoneB->get_activeSelf());
    EXPECT_EQ(Text(summary->totalLabel), "2");

    struct Case
    {
        int32_t remaining;
        const char* text;
    };
    const Case cases[] = {{1, "objectives_remaining_one"},
                          {2, "objectives_remaining_many"},
                          {0, ""},
                          {-3, ""}};
    for (const Case& c : cases)
    {
        m_Ranks.m_Remaining = c.remaining;
        m_Panel->RefreshSummary();
        EXPECT_EQ(Text(summary->remainingLabel), c.text) << c.remaining;
    }
}

// The next reward's kind picks its description; no reward empties it.
TEST_F(ObjectivePresentation, RewardLineByKind)
{
    OpenWithTwo();
    struct Case
    {
        const char* kind; // null: no next reward
        const char* header;
        const char* title;
    };
    const Case cases[] = {
        {nullptr, "", ""},
        {"character", "objectives_reward_character_header", "objectives_reward_0_character_title"},
        {"generic", "objectives_reward_generic_header", "objectives_reward_generic_title"},
        {"no such kind", "objectives_reward_generic_header", "objectives_reward_generic_title"},
        {"track", "objectives_reward_track_header", "?"},
    };
    for (const Case& c : cases)
    {
        m_Ranks.m_NextReward = c.kind != nullptr ? static_cast<System::Object*>(m_Panel->summary) : nullptr;
        m_Ranks.m_RewardKind = c.kind != nullptr ? c.kind : "";
        m_Panel->RefreshSummary();
        Game::RewardText* text = m_Panel->summary->rewardText;
        const std::string what = c.kind != nullptr ? c.kind : "none";
        EXPECT_EQ(text->header != nullptr ? std::string(Vorpex::StringToUtf8(text->header).c_str()) : "", c.header)
            << what;
        EXPECT_EQ(Text(m_Panel->summary->rewardTitleLabel), c.title) << what;
    }
}

// While the UI manager is busy the tab slides away but stays; the slide's
// end hides it only once its alpha is 0.
TEST_F(ObjectivePresentation, BusyManagerSlidesTheTabAway)
{
    OpenWithTwo();
    Step(1);
    ASSERT_TRUE(m_Panel->tab->get_activeSelf());
    m_Ui->set_IsBusy(true);
    Step(3);
    EXPECT_TRUE(m_Panel->tabSlidAway);
    EXPECT_TRUE(m_Panel->tab->get_activeSelf());

    auto* widget = m_Panel->tab->GetComponent<Kite::ToolkitWidget>();
    widget->set_Alpha(0.4f);
    m_Panel->OnTabSlideFinished();
    EXPECT_TRUE(m_Panel->tab->get_activeSelf());
    widget->set_Alpha(0.0f);
    m_Panel->OnTabSlideFinished();
    EXPECT_FALSE(m_Panel->tab->get_activeSelf());
    EXPECT_FALSE(m_Panel->tabSlidAway);

    // Idle again, the tab comes back.
    m_Ui->set_IsBusy(false);
    Step(1);
    EXPECT_TRUE(m_Panel->tab->get_activeSelf());
}

// In a menu state (kind 4) the panel closes in its next frame.
TEST_F(ObjectivePresentation, MenuStateClosesThePanel)
{
    OpenWithTwo();
    Step(2);
    ASSERT_TRUE(PanelOpen());
    SetLevel(1, ObjectivePanel::kMenuKind);
    Step(3);
    EXPECT_FALSE(PanelOpen());
}

// The developer cycling takes the next id in turn and, when nothing
// matches, ends after its second wrap instead of looping.
TEST_F(ObjectivePresentation, DebugCycleStopsAfterSecondWrap)
{
    OpenWithTwo();
    Goal(5, 2, {}, 0, -1, true);
    Game::ObjectiveEntry* entry = (*m_Panel->entries)[0];

    m_Panel->debugWrapped = false;
    m_Panel->debugIndex = 0;
    m_Panel->DebugCycleObjective(entry, false);
    EXPECT_EQ(m_Panel->debugIndex, 2);
    EXPECT_NE(Text(entry->levelLabel).find("#1"), std::string::npos);
    // The bound objective stays the dealt one: cycling only shows.
    EXPECT_EQ(DealtId(0), 1);

    // Matching on normal difficulty, with the selected character 3 that no
    // objective names: nothing matches, two wraps end the call.
    m_Registry->set_SelectedCharacter(3);
    m_Panel->debugWrapped = false;
    m_Panel->DebugCycleObjective(entry, true);
    EXPECT_TRUE(m_Panel->debugWrapped);
    EXPECT_EQ(m_Panel->debugIndex, 0);
}
} // namespace
} // namespace Nuvra::KiteTests
