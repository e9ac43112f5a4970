#pragma once
// The timed effects an enemy can carry, as the game core hands them over:
// a name, a kind (4 a stun, 5 a material override, 12 a tag or marker), a
// duration (0: none), a stack count, and for the tag kind the source tag it
// lends the enemy. The periodic hit also carries its hit record, its
// interval and a notifier called each time it is applied. What each kind
// does to the enemy comes with the combat systems; the enemy keeps the
// list and its merges and refreshes.
//
//   TimedEffect* stun = TimedEffect::NewStun(name, 2.0f);
//   enemy->RegisterHitEffect(stun, true, true);

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/Delegate.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class TimedEffect : public System::Object
{
    VORPEX_CLASS(TimedEffect, System::Object)
public:
    static constexpr int32_t kStun = 4;
    static constexpr int32_t kTag = 12;

    static TimedEffect* New(int32_t kind, System::String* name, float duration);
    static TimedEffect* NewStun(System::String* name, float duration) { return New(kStun, name, duration); }
    // Without duration: lasts until it is taken off or refreshed away.
    static TimedEffect* NewSourceTag(System::String* name, System::String* tag);
    static TimedEffect* NewMarker(System::String* name, float duration) { return New(kTag, name, duration); }

    System::String* name;
    int32_t kind;
    float duration;
    int32_t stackCount;
    System::String* sourceTag;
    // How often the effect was re-applied by a merge or a refresh.
    int32_t refreshCount;
};

class PeriodicHitEffect;

// Called with the effect each time it is applied.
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
    static constexpr int32_t kPeriodicHit = 3;

    // An interval of 0 applies every 0.01 s.
    static PeriodicHitEffect* New(System::String* name, HitData hit, float interval);
    // One application of the hit: counts a stack and tells the notifier.
    void Apply();

    HitData hit;
    float interval;
    PeriodicHitNotifier* notifier;
};
} // namespace Game
