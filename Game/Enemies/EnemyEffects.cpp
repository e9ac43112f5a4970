// The enemy's list of timed effects (merges and refreshes) and its hits.
// What an effect does while it lasts, and what a hit does beyond its
// damage, comes with the combat systems.

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void EnemyCharacter::RegisterHitEffect(TimedEffect* effect, bool merge, bool refresh)
{
    if (effect == nullptr)
        return;
    System::Collections::Generic::List<TimedEffect*>* timedEffects = effects->list;
    if (merge)
    {
        for (int32_t at = 0; at < timedEffects->GetCount(); ++at)
        {
            TimedEffect* held = (*timedEffects)[at];
            if (held->kind == effect->kind && TextEquals(held->name, effect->name))
            {
                if (refresh)
                    ++held->refreshCount;
                return;
            }
        }
    }
    timedEffects->Add(effect);
}

bool EnemyCharacter::RestartTimedEffect(System::String* name)
{
    System::Collections::Generic::List<TimedEffect*>* timedEffects = effects->list;
    for (int32_t at = 0; at < timedEffects->GetCount(); ++at)
    {
        TimedEffect* held = (*timedEffects)[at];
        if (TextEquals(held->name, name))
        {
            ++held->refreshCount;
            return true;
        }
    }
    return false;
}

bool EnemyCharacter::TakeHit(HitData hit)
{
    if (isDead)
        return false;
    health->current -= hit.damage;
    // A killing hit leaves the fight through the death's bookkeeping, so the
    // registry never holds a dead enemy.
    if (health->current <= 0.0f)
        Die(hit.bigShake != 0, hit);
    return true;
}
} // namespace Game
