#include "Game/Combat/Effects/TimedEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
TimedEffect* TimedEffect::New(int32_t kind, System::String* name, float duration)
{
    TimedEffect* effect = Nuvra::Vorpex::New<TimedEffect>();
    effect->kind = kind;
    effect->name = name;
    effect->duration = duration;
    effect->stackCount = 1;
    return effect;
}

TimedEffect* TimedEffect::NewSourceTag(System::String* name, System::String* tag)
{
    TimedEffect* effect = New(kTag, name, 0.0f);
    effect->sourceTag = tag;
    return effect;
}

void PeriodicHitNotifier::Invoke(PeriodicHitEffect* effect)
{
    void* arguments[] = {&effect};
    DynamicInvoke(arguments);
}

PeriodicHitEffect* PeriodicHitEffect::New(System::String* name, HitData hit, float interval)
{
    PeriodicHitEffect* effect = Nuvra::Vorpex::New<PeriodicHitEffect>();
    effect->kind = kPeriodicHit;
    effect->name = name;
    effect->stackCount = 1;
    effect->hit = hit;
    effect->interval = interval > 0.0f ? interval : 0.01f;
    return effect;
}

void PeriodicHitEffect::Apply()
{
    if (notifier != nullptr)
        notifier->Invoke(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedEffect, "Game", "TimedEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(stackCount, kFieldPublic)
    VORPEX_FIELD(sourceTag, kFieldPublic)
    VORPEX_FIELD(refreshCount, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PeriodicHitNotifier, "Game", "PeriodicHitNotifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PeriodicHitEffect, "Game", "PeriodicHitEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(notifier, kFieldPublic)
    VORPEX_METHOD(Apply)
VORPEX_END_CLASS()
