/*
 * Neither upgrade stores a result on the player: refresh and removal just ask a live owner to run
 * its own recompute, move speed for one and charges for the other. A null or destroyed owner is
 * skipped.
 */
#include "Game/Progression/Upgrades/Kinds/PlayerStatUpgrades.h"

#include "Game/Player/PlayerCharacter.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SpeedUpgrade::Refresh(PlayerCharacter* owner)
{
    if (NuvraEngine::Object::op_Implicit(owner))
        owner->RecomputeMoveSpeed();
}

void SpeedUpgrade::OnRemoved(PlayerCharacter* owner)
{
    // The base removal comes before the recompute, so the new speed is worked out from the state
    // that step leaves behind.
    UpgradeEffect::OnRemoved(owner);
    if (NuvraEngine::Object::op_Implicit(owner))
        owner->RecomputeMoveSpeed();
}

void ChargeCapacityUpgrade::Refresh(PlayerCharacter* owner)
{
    if (NuvraEngine::Object::op_Implicit(owner))
        owner->RecomputeCharges();
}

void ChargeCapacityUpgrade::OnRemoved(PlayerCharacter* owner)
{
    // Same order as for speed: base step first, then the recount.
    UpgradeEffect::OnRemoved(owner);
    if (NuvraEngine::Object::op_Implicit(owner))
        owner->RecomputeCharges();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SpeedUpgrade, "Game", "SpeedUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(speedBonus, kFieldPublic)
    VORPEX_METHOD(GetSpeedBonus)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ChargeCapacityUpgrade, "Game", "ChargeCapacityUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
