#pragma once
// ChargeBlastUpgrade: the overcharging character's blast. At one point of
// its charge meter (the start or the full charge, by BlastOnFullCharge)
// every enemy around the player takes the blast's per-level hit, with a
// camera shake and an effect; the blast counts its targets.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ChargeBlastUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(ChargeBlastUpgrade, PassiveUpgradeEffect)
public:
    static constexpr const char* kBlastSound = "chargeBlast";
    static constexpr float kEffectLifetime = 1.5f;

    void OnAcquired(PlayerCharacter* player) override { Blast(player); }
    void TriggerOnChargeStart(PlayerCharacter* player);
    void TriggerOnChargeFull(PlayerCharacter* player);
    // The sound always; the rest only for the owning character with a
    // game camera. The number of enemies hit.
    int32_t Blast(PlayerCharacter* player);

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    System::Object* HitPayload;
    NuvraEngine::GameObject* BlastEffectPrefab;
    float Radius;
    System::Collections::Generic::List<float>* LevelValues;
    System::Collections::Generic::List<float>* HardLevelValues;
    bool BlastOnFullCharge;
};
} // namespace Game
