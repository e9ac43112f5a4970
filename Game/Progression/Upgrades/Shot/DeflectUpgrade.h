#pragma once
// DeflectUpgrade: the sweep strike of its owning character turns the
// enemy shots it catches into the player's own: turned, no longer
// hostile, hitting with the upgrade's per-level damage and at least its
// minimum speed, on the player-shot layer. A shield's reflector reads
// its damage and hit flags, and pulses its visual at each reflection.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

namespace NuvraEngine
{
class GameObject;
}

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
    // The damage of the current level, unrounded and to the nearest whole.
    float GetDamageValue();
    int32_t GetDamage();
    // Feedback of a reflection: the visual scaled to (scale, 1, scale) and
    // its animators sped up to 8.
    void Pulse(float scale);

    System::Collections::Generic::List<float>* LevelValues;
    System::Collections::Generic::List<float>* HardLevelValues;
    float MinSpeed;
    SoundEvent* DeflectSound;
    // The first three hit flags a shot it turns around carries.
    bool HitHeavy;
    bool HitBigShake;
    bool HitKnockback;
    NuvraEngine::GameObject* PulseVisual;
};
} // namespace Game
