#pragma once
// DeflectorUpgrade: turns the hits of enemy shots away from the player.
// Within its cooldown a shot vanishes without a trace; after it the
// deflector shows its effect and starts the cooldown again.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class DeflectorUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DeflectorUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;

    float cooldown;
    float lastUse;
    NuvraEngine::GameObject* effectPrefab;
};
} // namespace Game
