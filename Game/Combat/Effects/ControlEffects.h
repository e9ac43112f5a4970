#pragma once
// The crowd-control kinds: a spinning stun, an incapacitation that freezes
// the enemy in place, a slow with its visual and icon, and an animator
// freeze. Bosses resist these (their creators shorten them by the enemy's
// effect duration factor).

#include "Game/Combat/Effects/TimedEffect.h"

namespace Game
{
class HeadIconEffect;
class AttachedPrefabEffect;

class StunEffect : public TimedEffect
{
    VORPEX_CLASS(StunEffect, TimedEffect)
public:
    // Always timed: with duration 0 it ends on the first frame with time.
    static StunEffect* New(System::String* name, bool withIcon, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return true; }

    bool withIcon;
};

class IncapacitateEffect : public TimedEffect
{
    VORPEX_CLASS(IncapacitateEffect, TimedEffect)
public:
    static IncapacitateEffect* New(System::String* name, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return true; }
};

class SlowEffect : public TimedEffect
{
    VORPEX_CLASS(SlowEffect, TimedEffect)
public:
    // A factor not above 0 slows by 0.01: a speed factor of 0 or less would
    // stop or reverse the enemy's clock.
    static SlowEffect* New(System::String* name, bool useTimeFactor, double factor, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return true; }

    double factor;
    AttachedPrefabEffect* attachedEffect;
    HeadIconEffect* iconEffect;
};

class AnimatorFreezeEffect : public TimedEffect
{
    VORPEX_CLASS(AnimatorFreezeEffect, TimedEffect)
public:
    static AnimatorFreezeEffect* New(System::String* name, float duration);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return true; }

    float savedAnimatorSpeed;
};
} // namespace Game
