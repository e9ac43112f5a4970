#pragma once
// ChainHitUpgrade: every enemy a shot hits passes part of the hit on to
// another enemy (the nearest one, or a random one in the radius), shown
// as a short beam between the two.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class ChainHitUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(ChainHitUpgrade, PassiveUpgradeEffect)
public:
    static constexpr const char* kChainSound = "chainHit";
    static constexpr float kBeamLifetime = 0.2f;

    // The target the chain goes to from the struck enemy; none.
    EnemyCharacter* PickTarget(EnemyCharacter* struck);
    // Whether a target was hit.
    bool Strike(EnemyCharacter* struck, float factor);

    float DamageFactor;
    float Radius;
    bool RandomInRadius;
    float BeamHeight;
    bool HitFlag;
    System::Object* HitPayload;
    NuvraEngine::GameObject* BeamPrefab;
};
} // namespace Game
