/*
 * Keeps the clock of a status on one enemy and carries out its end. Init stores the settings and
 * must run before the first Tick, which adds each frame's step to the elapsed time and calls End
 * once the duration is passed. End goes through the virtual OnEnd and DetachFrom, so a subclass
 * can change either step and keep the order. Effects with the scaled flag count time at the
 * player's own rate, the others in plain frame time.
 */
#include "Game/Combat/Effects/TimedEffect.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Made once for the whole class: effects nobody listens to share it. It
// lives in static storage, where the collector sees it.
TimedEffectEnded* sharedNoEnd = nullptr;

TimedEffectEnded* SharedNoEnd()
{
    // The handler is looked up by its text name, so the string here and the one registered at the
    // bottom must stay the same.
    if (sharedNoEnd == nullptr)
        sharedNoEnd = static_cast<TimedEffectEnded*>(Nuvra::Vorpex::NewDelegate(
            TimedEffectEnded::VorpexClass(), nullptr,
            TimedEffect::VorpexClass()->FindMethod("NoEndHandler", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    return sharedNoEnd;
}
} // namespace

void TimedEffectEnded::Invoke(TimedEffect* effect)
{
    // The array holds the address of the local pointer, which is valid only until this call
    // returns.
    void* arguments[] = {&effect};
    DynamicInvoke(arguments);
}

void TimedEffect::Init(System::String* effectName, int32_t effectKind, int32_t effectTimed, bool scaledTime,
                       float effectDuration)
{
    name = effectName;
    kind = effectKind;
    timed = effectTimed;
    useTimeFactor = scaledTime;
    duration = effectDuration;
    elapsed = 0.0f;
    value = 0;
    // Overwrites whatever was set before, so a listener has to be assigned after Init.
    onEnded = SharedNoEnd();
}

void TimedEffect::NoEndHandler(TimedEffect*) {}

float TimedEffect::PlayerTimeFactor()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // With no registry or no player the factor is 1, so scaled effects go on in plain frame time.
    PlayerCharacter* player = NuvraEngine::Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    return NuvraEngine::Object::op_Implicit(player) ? player->get_TimeFactor() : 1.0f;
}

float TimedEffect::FrameStep(bool scaled)
{
    const float step = NuvraEngine::Time::get_deltaTime();
    // A frame of 0.02 s at a player factor of 0.5 gives a step of 0.01 s.
    return scaled ? step * PlayerTimeFactor() : step;
}

void TimedEffect::OnStart(EnemyCharacter*) {}

void TimedEffect::Tick(EnemyCharacter* target)
{
    if (timed != 1)
        return;
    elapsed += FrameStep(useTimeFactor);
    // Strictly past the duration: a frame that lands on it keeps the effect.
    if (elapsed > duration)
        End(target);
}

void TimedEffect::OnEnd(EnemyCharacter* target) { target->OnCrowdControlEnded(this); }

// Tick can get here through End, so the target's list may shrink while one of its effects is being
// ticked.
void TimedEffect::DetachFrom(EnemyCharacter* target) { ListRemove(target->effects->list, static_cast<TimedEffect*>(this)); }

void TimedEffect::ResetTimer(float newDuration)
{
    // At -1 or below only the clock restarts: a 3 s effect with 2 s gone has 3 s left again.
    if (newDuration > -1.0f)
    {
        duration = newDuration;
        if (newDuration == 0.0f)
            timed = 0;
    }
    elapsed = 0.0f;
}

void TimedEffect::End(EnemyCharacter* target)
{
    // OnEnd still finds the effect in the target's list; the listener is called last, after the
    // removal.
    OnEnd(target);
    DetachFrom(target);
    if (onEnded != nullptr)
        onEnded->Invoke(this);
}

// Not clamped: when a 2 s effect expires at 2.01 s, OnEnd and the listener read -0.01.
float TimedEffect::get_RemainingTime() { return timed == 1 ? duration - elapsed : 0.0f; }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedEffectEnded, "Game", "TimedEffectEnded", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TimedEffect, "Game", "TimedEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(timed, kFieldPublic)
    VORPEX_FIELD(onEnded, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPublic)
    VORPEX_FIELD(useTimeFactor, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
    VORPEX_METHOD(OnStart)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(OnEnd)
    VORPEX_METHOD(DetachFrom)
    VORPEX_METHOD(ResetTimer)
    VORPEX_METHOD(End)
    VORPEX_METHOD(get_RemainingTime)
    VORPEX_METHOD(get_Value)
    VORPEX_METHOD(set_Value)
    VORPEX_METHOD_EX("NoEndHandler", &Self::NoEndHandler, kMethodPublic)
VORPEX_END_CLASS()
