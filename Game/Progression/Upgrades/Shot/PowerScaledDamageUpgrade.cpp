/*
 * Turns the player's power resource into a damage bonus and hands back the amount that was
 * counted.
 */
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"

#include "Game/Run/LevelDatabase.h"

#include <algorithm>

namespace Game
{
float PowerScaledDamageUpgrade::GetBonus(int32_t& counted)
{
    // With Value 0.5 and Cap 20, 35 power counts as 20 and gives 10.
    counted = std::min(Cap, LevelDatabase::GetResourceAmount(LevelDatabase::kPower));
    return Value * static_cast<float>(counted);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PowerScaledDamageUpgrade, "Game", "PowerScaledDamageUpgrade",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Value, kFieldPublic)
    VORPEX_FIELD(Cap, kFieldPublic)
VORPEX_END_CLASS()
