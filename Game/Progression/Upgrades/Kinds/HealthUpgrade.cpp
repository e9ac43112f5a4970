/*
 * Applies a maximum-health bonus by having the player recompute its maximum, both on refresh and
 * after removal. Refresh then heals, while removal updates the health resource instead.
 */
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// The health resource, whose display follows the player's maximum.
constexpr int32_t kHealthResource = 1;
} // namespace

void HealthUpgrade::Refresh(PlayerCharacter* owner)
{
    if (!NuvraEngine::Object::op_Implicit(owner))
        return;
    // The recompute comes before the heal, so the heal meets the new maximum. A growth of 2 heals
    // 2; zero or negative growth heals nothing unless fullHeal is set.
    const int32_t growth = owner->RecomputeMaxHealth();
    if (fullHeal)
        owner->RestoreFullHealth();
    else if (growth > 0)
        owner->ChangeHealth(growth);
}

void HealthUpgrade::OnRemoved(PlayerCharacter* owner)
{
    UpgradeEffect::OnRemoved(owner);
    if (!NuvraEngine::Object::op_Implicit(owner))
        return;
    owner->RecomputeMaxHealth();
    // The amount is 0, so this call asks for no extra health, and it is skipped when none is left.
    if (LevelDatabase::GetResourceAmount(kHealthResource) > 0)
        LevelDatabase::AddResource(kHealthResource, 0, false, 0.0f, 0.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HealthUpgrade, "Game", "HealthUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(maxHealthBonus, kFieldPublic)
    VORPEX_FIELD(fullHeal, kFieldPublic)
VORPEX_END_CLASS()
