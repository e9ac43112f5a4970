#pragma once
// PeriodicHitEffect: damage over time. The copied hit lands once when the
// effect starts and then every `interval` seconds of the player's time, as
// many times as a long frame holds; a guard that checks the hit's source
// shows its stagger icon instead and the hit rhythm waits. A notifier, when
// set, hears of every hit that landed.
//
//   enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString("Burn"), hit, 0.25f, 3.0f), true, true);

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/HitData.h"

namespace Game
{
class PeriodicHitEffect;

// Called with the effect each time its hit lands.
class PeriodicHitNotifier : public System::MulticastDelegate
{
    VORPEX_CLASS(PeriodicHitNotifier, System::MulticastDelegate)
public:
    void Invoke(PeriodicHitEffect* effect);
};

class PeriodicHitEffect : public TimedEffect
{
    VORPEX_CLASS(PeriodicHitEffect, TimedEffect)
public:
    // An interval not above 0 is kept as 0.01 s (a negative one would
    // otherwise never let the hit loop end); duration 0: no expiry.
    static PeriodicHitEffect* New(System::String* name, HitData hit, float interval, float duration);

    void OnStart(EnemyCharacter* target) override;
    void Tick(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }
    // One landing of the hit on the target, then the notifier.
    void ApplyTo(EnemyCharacter* target);

    HitData hit;
    float interval;
    float hitTimer;
    PeriodicHitNotifier* notifier;
};
} // namespace Game
