/*
 * Runs the class registration calls of the rank system in one fixed sequence: the manager, the
 * reward types, the reward table, then the run-end and room components. Shared bases are listed
 * ahead of the types built on them.
 */
#include "Game/Progression/Ranks/RankClasses.h"

#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/Progression/Run/PanelTriggerZone.h"
#include "Game/Progression/Run/RoomCompletionHelper.h"
#include "Game/Progression/Run/UnscaledTimeMaterialDriver.h"
#include "Game/Progression/RunEnd/PresentationAnimationRelay.h"

namespace Game
{
void RegisterRankClasses()
{
    AchievementManager::VorpexClass();
    // Runs once the manager's own class is registered and before any reward class is.
    AchievementManager::InstallServices();
    // RankReward leads, and UpgradeRankReward precedes its three kinds.
    RankReward::VorpexClass();
    UpgradeRankReward::VorpexClass();
    Kind2UpgradeReward::VorpexClass();
    Kind3UpgradeReward::VorpexClass();
    Kind4UpgradeReward::VorpexClass();
    CharacterUnlockReward::VorpexClass();
    SkinReward::VorpexClass();
    CharacterFlagReward::VorpexClass();
    EmptyReward::VorpexClass();
    FlowFlagReward::VorpexClass();
    ItemReward::VorpexClass();
    AllItemsReward::VorpexClass();
    TrackRewardTable::VorpexClass();
    PresentationAnimationRelay::VorpexClass();
    UnscaledTimeMaterialDriver::VorpexClass();
    ZonePanelScript::VorpexClass();
    PanelTriggerZone::VorpexClass();
    RoomCompletionHelper::VorpexClass();
}
} // namespace Game
