#pragma once
// AttackCountShotUpgrade: every attack of the player counts; once the
// count reaches the character's threshold a special shot goes off (the
// combined shot with the range blast owned too, the blast shot alone with
// only the range blast). The fourth character also charges the counter
// directly.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AttackCountShotUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(AttackCountShotUpgrade, PassiveUpgradeEffect)
public:
    static constexpr const char* kCombinedShotSound = "countedShotCombined";
    static constexpr const char* kCountedShotSound = "countedShot";
    static constexpr const char* kBlastShotSound = "rangeBlastShot";

    void OnAttack(PlayerCharacter* player);
    // Fires the shot that fits what is owned; whether one went off.
    bool Fire(PlayerCharacter* player);
    void AddCharge();
    // The divisor the charge uses: a divisor of 0 or below counts as 1.
    int32_t UsableDivisor();

    System::Collections::Generic::List<int32_t>* Thresholds;
    int32_t ChargeDivisor;
    float ForwardOffset;
    NuvraEngine::GameObject* ShotPrefab;
    NuvraEngine::GameObject* CombinedShotPrefab;
    int32_t Counter;
    // The bad divisor is reported once, not at every charge.
    bool DivisorReported;
};
} // namespace Game
