/*
 * Makes a burn that hands its ticks to the periodic hit when it has a positive interval, and
 * otherwise applies itself at most once per tick.
 */
#include "Game/Combat/Skills/Area/DetonationBurnEffect.h"

#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
DetonationBurnEffect* DetonationBurnEffect::New(System::String* name, HitData hit, float interval, float duration)
{
    auto* effect = Nuvra::Vorpex::New<DetonationBurnEffect>();
    effect->Init(name, kPeriodicHit, duration != 0.0f ? 1 : 0, true, duration);
    effect->hit = hit;
    // The negated comparison also catches NaN: 0, -1 and NaN give one hit per frame with interval
    // 0, while 0.5 stays 0.5.
    effect->oncePerFrame = !(interval > 0.0f);
    effect->interval = effect->oncePerFrame ? 0.0f : interval;
    effect->hitTimer = 0.0f;
    return effect;
}

void DetonationBurnEffect::Tick(EnemyCharacter* target)
{
    if (!oncePerFrame)
    {
        PeriodicHitEffect::Tick(target);
        return;
    }
    if (target->guard != nullptr && target->guard->immuneSourceCheck)
        target->ShowStaggerIcon(false);
    else if (FrameStep(true) > 0.0f)
        ApplyTo(target);
    // The timer runs even when the guard blocked the hit. PeriodicHitEffect::Tick is passed over
    // because it would bring its own interval hits.
    TimedEffect::Tick(target);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DetonationBurnEffect, "Game", "DetonationBurnEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(oncePerFrame, kFieldPublic)
VORPEX_END_CLASS()
