#pragma once
// The two upgrades that write the floor's card state: while owned each
// refresh copies its value into the card state (the first value, or the
// second), and removal puts that value back to its start (0, or 1).

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class CardStateValueUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(CardStateValueUpgrade, UpgradeEffect)
public:
    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;

    int32_t value;
};

class CardStateLimitUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(CardStateLimitUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;

    int32_t value;
};
} // namespace Game
