#include "Game/Combat/Effects/PeriodicHitEffect.h"

#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void PeriodicHitNotifier::Invoke(PeriodicHitEffect* effect)
{
    void* arguments[] = {&effect};
    DynamicInvoke(arguments);
}

PeriodicHitEffect* PeriodicHitEffect::New(System::String* name, HitData hit, float interval, float duration)
{
    auto* effect = Nuvra::Vorpex::New<PeriodicHitEffect>();
    effect->Init(name, kPeriodicHit, duration != 0.0f ? 1 : 0, true, duration);
    effect->hit = hit;
    // Not above 0 (NaN included): the hit loop lowers the timer by the
    // interval, which would never end with a negative or empty one.
    effect->interval = interval > 0.0f ? interval : 0.01f;
    effect->hitTimer = 0.0f;
    return effect;
}

void PeriodicHitEffect::ApplyTo(EnemyCharacter* target)
{
    target->TakeHit(hit);
    if (notifier != nullptr)
        notifier->Invoke(this);
}

void PeriodicHitEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    ApplyTo(target);
}

void PeriodicHitEffect::Tick(EnemyCharacter* target)
{
    if (target->guard != nullptr && target->guard->immuneSourceCheck)
    {
        // The guard turns the hits aside: the rhythm waits, the icon shows.
        target->ShowStaggerIcon(false);
    }
    else
    {
        hitTimer += FrameStep(true);
        while (hitTimer > interval)
        {
            ApplyTo(target);
            hitTimer -= interval;
        }
    }
    // The frame's hits land before the effect may expire in it.
    TimedEffect::Tick(target);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PeriodicHitNotifier, "Game", "PeriodicHitNotifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PeriodicHitEffect, "Game", "PeriodicHitEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(hitTimer, kFieldPublic)
    VORPEX_FIELD(notifier, kFieldPublic)
    VORPEX_METHOD(ApplyTo)
VORPEX_END_CLASS()
