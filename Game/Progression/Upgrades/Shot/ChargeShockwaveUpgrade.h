#pragma once
// ChargeShockwaveUpgrade: when its owning character releases its charge,
// every enemy around the player takes the shockwave's per-level hit; the
// kills it makes are counted.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ChargeShockwaveUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(ChargeShockwaveUpgrade, PassiveUpgradeEffect)
public:
    static constexpr float kEffectLifetime = 1.0f;

    // The kills it made; nothing unless owned.
    int32_t Release(PlayerCharacter* player);

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    System::Object* HitPayload;
    System::Collections::Generic::List<float>* LevelValues;
    System::Collections::Generic::List<float>* HardLevelValues;
    float Radius;
    NuvraEngine::GameObject* EffectPrefab;
};
} // namespace Game
