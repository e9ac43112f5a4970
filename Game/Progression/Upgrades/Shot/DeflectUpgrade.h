#pragma once
// DeflectUpgrade: the sweep strike of its owning character turns the
// enemy shots it catches into the player's own: turned, no longer
// hostile, hitting with the upgrade's per-level damage and at least its
// minimum speed, on the player-shot layer.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

namespace Game
{
class Projectile;
class SoundEvent;

class DeflectUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(DeflectUpgrade, PassiveUpgradeEffect)
public:
    void ManagedConstructor() override;
    // Whether the shot was turned.
    bool Deflect(Projectile* projectile, float yaw);

    System::Collections::Generic::List<float>* LevelValues;
    System::Collections::Generic::List<float>* HardLevelValues;
    float MinSpeed;
    SoundEvent* DeflectSound;
};
} // namespace Game
