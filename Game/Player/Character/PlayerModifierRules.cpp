// The rules run modifiers put on the player that need more than a flag.

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

namespace Game
{
namespace
{
// The kind-3 collection's declared position of the upgrade that keeps the
// player from sliding on ice.
constexpr int32_t kAntiSlidePosition = 3;
} // namespace

void PlayerCharacter::SetChargeCount(int32_t count)
{
    dashCharges = count;
    abilityCharges = count;
}

void PlayerCharacter::SetIcySliding(bool on)
{
    bool antiSlide = false;
    if (on)
    {
        UpgradeManager* manager = UpgradeManager::get_Instance();
        Kind3UpgradeCollection* kind3 = manager != nullptr ? manager->kind3Upgrades : nullptr;
        UpgradeEffect* upgrade = kind3 != nullptr ? kind3->GetDeclared(kAntiSlidePosition) : nullptr;
        antiSlide = upgrade != nullptr && upgrade->IsActive();
    }
    onIcyFloor = on && !antiSlide;
}
} // namespace Game
