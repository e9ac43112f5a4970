#pragma once
// StunOnHitUpgrade: a chance that a shot stuns the enemy it hits; the
// shots read the chances, the effect prefab and the duration.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class StunOnHitUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(StunOnHitUpgrade, PassiveUpgradeEffect)
public:
    void ManagedConstructor() override;

    float NormalChance;
    float BossChance;
    NuvraEngine::GameObject* StunPrefab;
    float StunDuration;
};
} // namespace Game
