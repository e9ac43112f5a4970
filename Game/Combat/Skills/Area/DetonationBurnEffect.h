#pragma once
// DetonationBurnEffect: the burn a detonation leaves on the enemies its
// explosion reaches. With a positive interval it is the ordinary periodic
// hit; with none it burns once per frame at most, where the periodic hit's
// short stand-in interval would land several hits in one long frame.
//
//   enemy->RegisterHitEffect(DetonationBurnEffect::New(name, hit, interval, duration), false, false);
//
// A detonation whose burn has no duration burns nothing: the caller does
// not make one (an untimed burn would never stop).

#include "Game/Combat/Effects/PeriodicHitEffect.h"

namespace Game
{
class DetonationBurnEffect : public PeriodicHitEffect
{
    VORPEX_CLASS(DetonationBurnEffect, PeriodicHitEffect)
public:
    static DetonationBurnEffect* New(System::String* name, HitData hit, float interval, float duration);
    void Tick(EnemyCharacter* target) override;

    // The interval was not positive: one hit per frame that moves time.
    bool oncePerFrame;
};
} // namespace Game
