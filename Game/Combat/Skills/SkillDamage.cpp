/*
 * Skill damage is an integer base times a float factor from the player; both integer forms share
 * AttackFactorOf and differ only in how they drop the fraction.
 */
#include "Game/Combat/Skills/SkillDamage.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/NumberConversion.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
PlayerCharacter* RunPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr ? registry->GetPlayer() : nullptr;
}

float AttackFactorOf(PlayerCharacter* player)
{
    return NuvraEngine::Object::op_Implicit(player) ? player->GetAttackMultiplier() : 1.0f;
}

int32_t ScaledDamage(PlayerCharacter* player, int32_t damage)
{
    return Nuvra::Vorpex::TruncateToInt32(static_cast<float>(damage) * AttackFactorOf(player));
}

// With damage 7 and a factor of 1.25 the product is 8.75: this gives 9, ScaledDamage gives 8.
int32_t RoundedScaledDamage(PlayerCharacter* player, int32_t damage)
{
    return NuvraEngine::Mathf::RoundToInt(static_cast<float>(damage) * AttackFactorOf(player));
}
} // namespace Game
