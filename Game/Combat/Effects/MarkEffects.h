#pragma once
// The kinds that only mark the enemy: the player's chosen target (with its
// indicator, HUD widgets and statistic), a plain tag, the kill mark the
// enemy's death looks for, and a marker.

#include "Game/Combat/Effects/TimedEffect.h"

namespace Game
{
class MarkedTargetEffect : public TimedEffect
{
    VORPEX_CLASS(MarkedTargetEffect, TimedEffect)
public:
    static MarkedTargetEffect* New(System::String* name);
    void OnStart(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return false; }
};

class TagEffect : public TimedEffect
{
    VORPEX_CLASS(TagEffect, TimedEffect)
public:
    static TagEffect* New(System::String* name);
    bool IsCrowdControl() override { return false; }
};

class KillMarkEffect : public TimedEffect
{
    VORPEX_CLASS(KillMarkEffect, TimedEffect)
public:
    static KillMarkEffect* New(System::String* name, float duration);
    bool IsCrowdControl() override { return false; }
};

class MarkerEffect : public TimedEffect
{
    VORPEX_CLASS(MarkerEffect, TimedEffect)
public:
    static MarkerEffect* New(System::String* name, float duration);
    bool IsCrowdControl() override { return false; }
};
} // namespace Game
