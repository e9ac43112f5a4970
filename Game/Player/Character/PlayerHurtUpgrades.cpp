/*
 * Passes a hit on the player to two shot upgrades, with the low-health check between them. That
 * check runs on every call, even with no upgrade set.
 */
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/CounterStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraHitDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void PlayerCharacter::NotifyHurtUpgrades(NuvraEngine::GameObject* attacker)
{
    Kind4UpgradeCollection* set = ShotUpgrades();
    if (set != nullptr && IsOwnedEffect(set->ExtraHitDamage))
        set->ExtraHitDamage->OnPlayerHurt(this);
    CheckLowHealthTrigger();
    // Tested only now because an early return above would also skip the low-health check.
    if (set == nullptr || set->CounterStrike == nullptr || !set->CounterStrike->Enabled)
        return;
    // A missing attacker becomes a null enemy, and the upgrade is still called with it.
    EnemyCharacter* enemy =
        NuvraEngine::Object::op_Implicit(attacker) ? attacker->GetComponent<EnemyCharacter>() : nullptr;
    set->CounterStrike->OnPlayerHurt(enemy);
}
} // namespace Game
