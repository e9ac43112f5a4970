/*
 * Records refresh requests on an upgrade slot and registers the slot's two classes with the
 * runtime.
 */
#include "Game/UI/UpgradeSlotWidget.h"

namespace Game
{
// Only the latest request decides revealed: Refresh(true) followed by Refresh(false) adds 2 to
// refreshCount and leaves revealed false.
void UpgradeSlotWidget::Refresh(bool reveal)
{
    ++refreshCount;
    revealed = reveal;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeSlotDefinition, "Game", "UpgradeSlotDefinition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(poolKey, kFieldPublic)
    VORPEX_FIELD(upgradeId, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeSlotWidget, "Game", "UpgradeSlotWidget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(slot, kFieldPublic)
    VORPEX_FIELD(refreshCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(revealed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
