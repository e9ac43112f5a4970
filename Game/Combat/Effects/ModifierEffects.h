#pragma once
// The kinds that change the enemy's numbers while they last and give them
// back at the end: attack damage, growth, movement speed, the hit sources
// it accepts and invulnerability.

#include "Game/Combat/Effects/TimedEffect.h"

namespace Game
{
class DamageBonusEffect : public TimedEffect
{
    VORPEX_CLASS(DamageBonusEffect, TimedEffect)
public:
    static constexpr int32_t kKindOfClass = kModifier;
    static DamageBonusEffect* New(System::String* name, int32_t timed, int32_t bonus, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    int32_t bonus;
};

class GrowthEffect : public TimedEffect
{
    VORPEX_CLASS(GrowthEffect, TimedEffect)
public:
    static constexpr int32_t kKindOfClass = kModifier;
    static GrowthEffect* New(System::String* name, int32_t timed, float duration, float scale, float health,
                             float speedPercent, float damage);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    float scale;
    float health;
    float speedPercent;
    float damage;
    float savedScale;
    float savedSpeed;
};

class SpeedScaleEffect : public TimedEffect
{
    VORPEX_CLASS(SpeedScaleEffect, TimedEffect)
public:
    static constexpr int32_t kKindOfClass = kSpeedScale;
    static SpeedScaleEffect* New(System::String* name, float factor, float duration);
    void OnStart(EnemyCharacter* target) override;
    // Not crowd control: no boss bookkeeping.
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    float factor;
    // The speed the factor multiplied: dividing by a factor of 0 at the
    // end would leave an infinite or NaN speed, so the end restores it.
    float savedSpeed;
};

class VulnerabilityEffect : public TimedEffect
{
    VORPEX_CLASS(VulnerabilityEffect, TimedEffect)
public:
    static constexpr int32_t kKindOfClass = kMarker;
    static VulnerabilityEffect* New(System::String* name, System::String* hitSource, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }

    System::String* hitSource;
};

class InvulnerabilityEffect : public TimedEffect
{
    VORPEX_CLASS(InvulnerabilityEffect, TimedEffect)
public:
    static constexpr int32_t kKindOfClass = kMarker;
    static InvulnerabilityEffect* New(System::String* name, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }
};
} // namespace Game
