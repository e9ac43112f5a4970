#pragma once
// RewardSlot: one choice of the floor reward panel. The panel gives it an
// upgrade, its kind and the player's collection of that kind; the slot
// shows the icon, name and description, and its button acquires the
// upgrade once and tells the panel.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class FloorRewardPanel;
class UILabel;
class UpgradeCollection;
class UpgradeEffect;

class RewardSlot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RewardSlot, NuvraEngine::ScriptBehaviour)
public:
    void SetUpgrade(UpgradeEffect* value) { upgrade = value; }
    UpgradeEffect* GetUpgrade() { return upgrade; }
    void SetKind(int32_t value) { kind = value; }
    int32_t GetKind() { return kind; }
    void SetCollection(UpgradeCollection* value) { collection = value; }
    // The button: acquires the upgrade (when there is one) and tells the
    // panel, once a panel.
    void Choose();

    // Serialized, in this order.
    FloorRewardPanel* panel;
    Kite::KiteSprite* icon;
    UILabel* nameLabel;
    UILabel* descriptionLabel;
    // State.
    UpgradeEffect* upgrade;
    int32_t kind;
    UpgradeCollection* collection;
};
} // namespace Game
