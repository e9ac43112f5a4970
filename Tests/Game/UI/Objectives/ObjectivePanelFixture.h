#pragma once
// The objectives panel in the UI manager's test world: a panel prefab the
// manager makes by name, with two entries (each with its labels, its two
// progress displays and its state objects), a final entry, the tab, the
// expanded view, the dim and the summary; the run's facts it reads (flow
// mode, game mode, difficulty, level, state kind, selected character, the
// console's switches) and recording answers for the ranks, the analytics
// and the room-card board. Objectives are made per test and handed to the
// progress tracker's list.
//
//   Goal(7, 2, {"speed"});            // id 7 in group 2 with one tag
//   AllowGroups(0, {2});              // slot 0 draws group 2 at every rank
//   Open();                           // the panel made; its Start has run
//   EXPECT_EQ(DealtId(0), 7);

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Objectives/ObjectivePanelNeighbours.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Game
{
class DevConsole;
class EntityRegistry;
class GameFlowController;
class ObjectiveEntry;
class ObjectivePanel;
class ProgressGoal;
class ProgressTracker;
class UILabel;
} // namespace Game

namespace Nuvra::KiteTests
{
// The ranks as a test sets them; the restore and the outcome reports recorded.
struct ObjectiveRanks : Game::AchievementServices
{
    int32_t GetObjectiveRank() override { return m_Rank; }
    int32_t GetObjectivePoints() override { return m_Points; }
    int32_t GetRewardRank() override { return m_RewardRank; }
    System::Object* GetNextReward() override { return m_NextReward; }
    System::String* GetRewardKindText(System::Object*) override;
    int32_t GetRemaining(int32_t, int32_t) override { return m_Remaining; }
    void RestoreObjectivePoints(Game::RunSnapshot*) override { ++m_Restores; }
    int32_t m_Rank = 0;
    int32_t m_Points = 0;
    int32_t m_RewardRank = 0;
    System::Object* m_NextReward = nullptr;
    std::string m_RewardKind;
    int32_t m_Remaining = 0;
    int m_Restores = 0;
};

struct ObjectiveReports : Game::AnalyticsServices
{
    void SuppressReporting() override { ++m_Suppressions; }
    void ReportObjectiveOffered(int32_t, int32_t id, int32_t, bool, int32_t) override
    {
        m_Offered.push_back(id);
    }
    int m_Suppressions = 0;
    std::vector<int32_t> m_Offered;
};

struct ObjectiveSounds : Game::PresentationServices
{
    void PlaySound(System::String* name) override;
    std::vector<std::string> m_Played;
};

struct CardBoard : Game::ObjectivePanelNeighbours
{
    bool FindCardChoice(NuvraEngine::GameObject*, bool& done) override
    {
        done = m_Done;
        return m_Present;
    }
    bool m_Present = false;
    bool m_Done = false;
};

class ObjectivePanelTest : public UiManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An objective of the tracker's list: id, group, tags, its level (0:
    // any), its character (-1: any) and its hard-only flag.
    Game::ProgressGoal* Goal(int32_t id, int32_t group, std::initializer_list<const char*> tags = {},
                             int32_t level = 0, int32_t character = -1, bool hardOnly = false);
    // Slot 0 or 1 draws these groups at every rank (one row).
    void AllowGroups(int32_t slot, std::initializer_list<int32_t> groups);
    void SetFlow(int32_t launchMode, int32_t gameMode, int32_t difficulty);
    void SetLevel(int32_t level, int32_t stateKind);
    // The panel made by name through the UI manager, then one frame (its
    // Start runs).
    void Open();
    // The panel still registered with the UI manager.
    bool PanelOpen();
    // Id of the objective of entry `index`, 0 without entry or objective.
    int32_t DealtId(int32_t index);
    std::string Text(Game::UILabel* label);

    Game::ObjectivePanel* m_Panel = nullptr;
    // The prefab's component, which tests tune before Open.
    Game::ObjectivePanel* m_Prefab = nullptr;
    Game::GameFlowController* m_Flow = nullptr;
    Game::DevConsole* m_Console = nullptr;
    Game::EntityRegistry* m_Registry = nullptr;
    Game::ProgressTracker* m_Tracker = nullptr;
    ObjectiveRanks m_Ranks;
    ObjectiveReports m_Reports;
    CardBoard m_Board;
    ObjectiveSounds m_Sounds;

private:
    Game::ObjectiveEntry* MakeEntry(NuvraEngine::GameObject* parent, const char* name);
    Game::UILabel* Label(NuvraEngine::GameObject* parent, const char* name);

    NuvraEngine::GameObject* m_Inert = nullptr;
    Game::AchievementServices* m_PreviousRanks = nullptr;
    Game::AnalyticsServices* m_PreviousReports = nullptr;
    Game::ObjectivePanelNeighbours* m_PreviousBoard = nullptr;
    Game::PresentationServices* m_PreviousSounds = nullptr;
};
} // namespace Nuvra::KiteTests
