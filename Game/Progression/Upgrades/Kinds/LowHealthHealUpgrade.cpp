/*
 * Heals the player in two steps: Arm records that health was low, and a later TryHeal spends that
 * record. The armed flag links the two, and removal clears it so no pending heal survives.
 */
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kinds/UpgradeHud.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void LowHealthHealUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    threshold = 1;
    heal = 1;
}

void LowHealthHealUpgrade::OnRemoved(PlayerCharacter* owner)
{
    UpgradeEffect::OnRemoved(owner);
    armed = false;
}

void LowHealthHealUpgrade::Arm(int32_t currentHealth)
{
    // With threshold 2, health 2 arms and 3 does not. Higher health never disarms a heal already
    // pending.
    if (IsActive() && threshold >= currentHealth)
        armed = true;
}

void LowHealthHealUpgrade::TryHeal()
{
    if (!IsActive() || !armed)
        return;
    // Cleared before the health change, so a nested TryHeal cannot heal twice and an Arm made
    // during the change is kept.
    armed = false;
    if (HudUpgradePanel* record = LiveHudUpgradePanel())
        ShowHudObject(record->healObject, true);
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (NuvraEngine::Object::op_Implicit(player))
        player->ChangeHealth(heal);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LowHealthHealUpgrade, "Game", "LowHealthHealUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(threshold, kFieldPublic)
    VORPEX_FIELD(heal, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Arm)
    VORPEX_METHOD(TryHeal)
VORPEX_END_CLASS()
