#include "Game/Progression/Stats/ProgressSnapshotBlocks.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
class ProgressSnapshotBlocks final : public RunSnapshotContributors
{
public:
    // The flow's block: level, stage, act flags and the run clock.
    void WriteGameFlow(RunSnapshot* snapshot) override
    {
        GameFlowController* flow = GameFlowController::get_Instance();
        if (NuvraEngine::Obj<GameFlowController>(flow))
            flow->FillRunSnapshot(snapshot);
    }
    // The player's health and run counters; its health also goes under
    // its save key, which the next start reads beside the snapshot.
    void WritePlayer(RunSnapshot* snapshot) override
    {
        PlayerCharacter* player = CurrentPlayerOrNone();
        if (!NuvraEngine::Obj<PlayerCharacter>(player))
            return;
        player->WriteSnapshot(snapshot);
        if (!player->get_IsDead())
            player->StoreHealth();
    }
    void WriteScore(RunSnapshot* snapshot) override
    {
        ScoreKeeper* keeper = ScoreKeeper::get_Instance();
        if (NuvraEngine::Obj<ScoreKeeper>(keeper))
            keeper->CaptureToSnapshot(snapshot);
    }
    void WriteUpgrades(RunSnapshot* snapshot) override
    {
        UpgradeManager* manager = UpgradeManager::get_Instance();
        if (NuvraEngine::Obj<UpgradeManager>(manager))
            manager->SaveToSnapshot(snapshot);
    }
    void WriteProgress(RunSnapshot* snapshot) override
    {
        ProgressTracker* tracker = ProgressTracker::get_Instance();
        if (NuvraEngine::Obj<ProgressTracker>(tracker))
            tracker->CaptureToSnapshot(snapshot);
    }
    // The objectives panel's slots, offered flags and level seed.
    void WriteRunScreen(RunSnapshot* snapshot) override
    {
        if (ObjectivePanel* panel = FindObjectivePanel())
            panel->CaptureSnapshot(snapshot);
    }
    // The floor's room records, so a floor left mid-way comes back as it was.
    void WriteFloorCards(RunSnapshot* snapshot) override { RunGenerator::WriteFloorToSnapshot(snapshot); }
};
ProgressSnapshotBlocks s_Blocks;
} // namespace

void InstallProgressSnapshotBlocks()
{
    SetRunSnapshotContributors(&s_Blocks);
}
} // namespace Game
