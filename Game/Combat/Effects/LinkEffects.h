#pragma once
// The kinds that tie the enemy to something else: a damage link to a
// partner enemy (hits it takes are passed on) and a fuse that explodes when
// it ends, reading its source's levels at that moment.

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class DetonationSource;

class DamageLinkEffect : public TimedEffect
{
    VORPEX_CLASS(DamageLinkEffect, TimedEffect)
public:
    static DamageLinkEffect* New(System::String* name, EnemyCharacter* linked, float duration);
    void OnStart(EnemyCharacter* target) override;
    // Ends itself the frame the partner is gone, so no hit reaches a
    // destroyed enemy.
    void Tick(EnemyCharacter* target) override;
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return true; }

    EnemyCharacter* linked;
};

class DetonationEffect : public TimedEffect
{
    VORPEX_CLASS(DetonationEffect, TimedEffect)
public:
    static DetonationEffect* New(System::String* name, DetonationSource* source, float duration);
    void OnEnd(EnemyCharacter* target) override;
    bool IsCrowdControl() override { return true; }

    HitData detonationHit;
    DetonationSource* source;
    NuvraEngine::Vector3 position;
};
} // namespace Game
