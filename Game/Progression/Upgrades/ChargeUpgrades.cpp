/*
 * Works out the out-of-charges bonus as the part added on top of 1: a factor of 1.5 gives 0.5, and
 * 0 means no change. Extra charges are plain data with no logic here.
 */
#include "Game/Progression/Upgrades/ChargeUpgrades.h"

#include "Platform/Vorpex/ClassRegistration.h"

namespace Game
{
float PowerStatUpgrade::GetBonus(int32_t charges, bool actionsCost, bool powerPending)
{
    return IsActive() && charges == 0 && actionsCost && !powerPending ? factor - 1.0f : 0.0f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ExtraChargesUpgrade, "Game", "ExtraChargesUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(charges, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PowerStatUpgrade, "Game", "PowerStatUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(factor, kFieldPublic)
VORPEX_END_CLASS()
