/*
 * Writes an upgrade's number into the shared RunCardState, one class into its first value and the
 * other into its second. Each write is a plain overwrite, so repeated refreshes don't add up. With
 * no card state present, refresh and removal leave nothing behind.
 */
#include "Game/Progression/Upgrades/Kinds/CardStateUpgrades.h"

#include "Game/Run/CardMap/RunCardState.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CardStateValueUpgrade::Refresh(PlayerCharacter*)
{
    if (RunCardState* state = RunCardState::get_Instance())
        state->firstValue = value;
}

void CardStateValueUpgrade::OnRemoved(PlayerCharacter* owner)
{
    // The base removal ends in Refresh, which writes value once more, so the reset has to come
    // after it; the other way round the removed upgrade's number would stay in the card state.
    UpgradeEffect::OnRemoved(owner);
    if (RunCardState* state = RunCardState::get_Instance())
        state->Reset(0, 0);
}

void CardStateLimitUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    value = 1;
}

void CardStateLimitUpgrade::Refresh(PlayerCharacter*)
{
    if (RunCardState* state = RunCardState::get_Instance())
        state->secondValue = value;
}

void CardStateLimitUpgrade::OnRemoved(PlayerCharacter* owner)
{
    UpgradeEffect::OnRemoved(owner);
    if (RunCardState* state = RunCardState::get_Instance())
        state->Reset(1, 1);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CardStateValueUpgrade, "Game", "CardStateValueUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CardStateLimitUpgrade, "Game", "CardStateLimitUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()
