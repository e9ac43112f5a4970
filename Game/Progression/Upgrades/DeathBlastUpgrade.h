#pragma once
// DeathBlastUpgrade: the upgrade that leaves a short-lived damage zone
// where an enemy it killed died. Only the tuning the zone copies is here;
// the kill hook that places the zone comes with the upgrade's own work.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class DeathBlastUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DeathBlastUpgrade, UpgradeEffect)
public:
    // The zone's hit flags (big shake, knock-back, heavy) and its payload.
    uint8_t HitFlagA;
    uint8_t HitFlagB;
    uint8_t HitFlagC;
    System::Object* HitPayload;
    int32_t Damage;
    // Seconds between two hits of the zone on one enemy.
    float TickInterval;
    // Seconds the zone hurts before it stops.
    float Lifetime;
    float ZoneRadius;
};
} // namespace Game
