// The player's clean start and the cancel of a running action, which the
// flow's sequences, camera curves and disabling all go through.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

namespace Game
{
namespace
{
// The dash's own collision request, which also keeps the player
// invulnerable while it holds.
constexpr int32_t kDashRequest = 1;
constexpr int32_t kIdleAnimState = 1;
} // namespace

void PlayerCharacter::Reinitialize()
{
    if (isBusy)
        CancelAction();
    ResetTransientState();
    SetBodyVisible(true);
    EndDashFrenzy();
    RestartTimeScaleNow();
    GetProgressionServices().ResetRoomUpgradeState(this);
    if (characterTuning != nullptr)
        ++characterTuning->stateCounter;
    // The follower comes back at its upgrade's next update.
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (NuvraEngine::Object::op_Implicit(upgrades) && upgrades->kind3Upgrades != nullptr &&
        upgrades->kind3Upgrades->upgrade10 != nullptr)
        upgrades->kind3Upgrades->upgrade10->DestroyFollower();
}

void PlayerCharacter::CancelAction()
{
    isBusy = false;
    SetDashCollisions(false);
    OnDashEnded();
    SetAnimState(kIdleAnimState, false);
    RemoveRequest(kDashRequest);
    if (dashMaterial != nullptr)
        RemovePriorityMaterial(dashMaterial);
    OnDashVisual(false);
    dashInputBlocked = false;
}

void PlayerCharacter::PrepareForSequence() { GetProgressionServices().PrepareUpgradesForSequence(this); }
} // namespace Game
