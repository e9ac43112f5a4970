#pragma once
// HitShieldUpgrade: while owned, the player's damage check turns away the
// hits of the two shot sources it guards against. At most once per
// cooldown (in game time) the turned hit shows the shield effect at the
// body, facing the attacker; within the cooldown a hit just vanishes.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class HitShieldUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HitShieldUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    float get_LastShield() { return lastShield; }
    void set_LastShield(float value) { lastShield = value; }

    NuvraEngine::GameObject* shieldEffect;
    float cooldown;
    float lastShield;
};
} // namespace Game
