#pragma once
// TimedEffect: a status that lives on one enemy for a while. The creator
// builds it with its tuning and hands it to the struck enemy
// (`EnemyCharacter::RegisterHitEffect`), which merges it by name or adds
// and starts it; the enemy then ticks it once per frame until its time runs
// out, its own rule ends it, or game code ends it by name or by reference.
// The kinds (20 subclasses) live beside this file; each answers whether it
// is crowd control, which bosses resist.
//
//   enemy->RegisterHitEffect(StunEffect::New(NewString("Stun"), true, 2.0f), true, true);
//   enemy->EndTimedEffect(NewString("Stun"));

#include "Platform/Vorpex/Delegate.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class EnemyCharacter;
class TimedEffect;

// Called with the effect when it has ended.
class TimedEffectEnded : public System::MulticastDelegate
{
    VORPEX_CLASS(TimedEffectEnded, System::MulticastDelegate)
public:
    void Invoke(TimedEffect* effect);
};

class TimedEffect : public System::Object
{
    VORPEX_CLASS(TimedEffect, System::Object)
public:
    // The categories enemy behaviours and the enemy's death ask for; several
    // classes share one, the name is the identity. No class uses 10.
    static constexpr int32_t kPeriodicHit = 1;
    static constexpr int32_t kMarkedTarget = 2;
    static constexpr int32_t kStun = 3;
    static constexpr int32_t kIncapacitate = 4;
    static constexpr int32_t kModifier = 5;
    static constexpr int32_t kTag = 6;
    static constexpr int32_t kVisual = 7;
    static constexpr int32_t kSlow = 8;
    static constexpr int32_t kKillMark = 9;
    static constexpr int32_t kFreeze = 11;
    static constexpr int32_t kMarker = 12;
    static constexpr int32_t kSpeedScale = 13;
    static constexpr int32_t kLink = 14;

    // What every kind's constructor does first: the fields stored, the
    // clock at 0, value 0 and the shared do-nothing end callback.
    void Init(System::String* effectName, int32_t effectKind, int32_t effectTimed, bool scaledTime, float effectDuration);

    virtual void OnStart(EnemyCharacter* target);
    // Advances the clock and ends an expired timed effect.
    virtual void Tick(EnemyCharacter* target);
    // The boss's crowd-control bookkeeping; kinds call it first.
    virtual void OnEnd(EnemyCharacter* target);
    // Leaves the target's list (the first occurrence of this object).
    virtual void DetachFrom(EnemyCharacter* target);
    // Above -1 the value replaces the duration (0 also makes the effect
    // untimed); the clock always restarts. A positive value never makes an
    // untimed effect timed.
    virtual void ResetTimer(float newDuration);
    virtual bool IsCrowdControl() = 0;

    // OnEnd, DetachFrom, then onEnded, in that order.
    void End(EnemyCharacter* target);
    // Duration minus elapsed for a timed effect, else 0.
    float get_RemainingTime();
    int32_t get_Value() { return value; }
    void set_Value(int32_t number) { value = number; }

    // The shared callback's method, and the step of a frame in player time.
    static void NoEndHandler(TimedEffect* effect);
    static float PlayerTimeFactor();
    static float FrameStep(bool scaled);

    System::String* name;
    int32_t kind;
    // 1: expires after `duration`; 0: lasts until it is ended.
    int32_t timed;
    TimedEffectEnded* onEnded;
    float duration;
    float elapsed;
    bool useTimeFactor;
    int32_t value;
};
} // namespace Game
