/*
 * Implements the timed effects that stun, incapacitate, slow or freeze an enemy. Each New fills in
 * an effect, OnStart changes the enemy's flags, speed or animator, and OnEnd undoes that change.
 * Stun, incapacitate and slow also register untimed companion effects for icons or visuals, which
 * last until the owner's OnEnd ends them. The owner's name is the link: companions are named from
 * it plus a suffix, so the same name must be kept from start to end.
 */
#include "Game/Combat/Effects/ControlEffects.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{

// Gives null when the settings object fails the engine's validity check, so callers need only a
// plain null test before reading icons.
BalanceSettings* Balance()
{
    BalanceSettings* balance = BalanceSettings::get_Instance();
    return NuvraEngine::Object::op_Implicit(balance) ? balance : nullptr;
}

void SetAnimatorBool(EnemyCharacter* target, const char* name, bool value)
{
    if (NuvraEngine::Object::op_Implicit(target->animator))
        target->animator->SetBool(Nuvra::Vorpex::NewString(name), value);
}

// An untimed head icon named after its owner, added beside any other.
HeadIconEffect* AddCompanionIcon(EnemyCharacter* target, System::String* owner, const char* suffix,
                                 NuvraEngine::GameObject* icon)
{
    // A duration of 0 leaves the icon without a timer of its own, so the effect that added it has
    // to end it.
    auto* effect = HeadIconEffect::New(EffectNames::WithSuffix(owner, suffix), icon, 0.0f);
    target->RegisterHitEffect(effect, false, false);
    return effect;
}

// Coroutines run only on an active enemy; an inactive one keeps the flags.
void RaiseAnimatorBool(EnemyCharacter* target, const char* name)
{
    if (target->get_isActiveAndEnabled())
        target->StartCoroutine(target->RaiseAnimatorBool(Nuvra::Vorpex::NewString(name)));
}

// Looks the prefab up on the player at each call; without a registry or a valid player the result
// is null.
NuvraEngine::GameObject* PlayerSlowVisual()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = NuvraEngine::Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    return NuvraEngine::Object::op_Implicit(player) ? player->slowVisualPrefab : nullptr;
}
} // namespace

StunEffect* StunEffect::New(System::String* name, bool withIcon, float duration)
{
    auto* effect = Nuvra::Vorpex::New<StunEffect>();
    // A stun passes 1 here whatever its duration, while the other effects in this group pass 0
    // when the duration is 0.
    effect->Init(name, kStun, 1, false, duration);
    effect->withIcon = withIcon;
    return effect;
}

void StunEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // An enemy moved by a separate body is only slowed: turning or
    // cancelling its actions would fight its physics.
    if (target->externalBody)
    {
        // Only this flag is set on this path, and OnEnd takes the matching branch to clear it, so
        // externalBody must not change while the stun runs.
        target->slowed = true;
        return;
    }
    // Turns the body to a random heading about the vertical axis; the pitch and roll of its local
    // rotation become 0.
    if (NuvraEngine::Transform* body = target->get_BodyTransform(); NuvraEngine::Object::op_Implicit(body))
        body->set_localRotation(NuvraEngine::Quaternion::Euler(0.0f, NuvraEngine::Random::Range(0.0f, 360.0f), 0.0f));
    target->CancelAction(true);
    // Set after the running action is cancelled and before the spin and animator work begin.
    target->stunnedByEffect = true;
    target->StunSpin();
    RaiseAnimatorBool(target, EffectNames::kStunAnimatorBool);
    BalanceSettings* balance = Balance();
    // The icon is optional: the stun itself works the same without balance settings or without an
    // icon in them.
    if (withIcon && balance != nullptr && NuvraEngine::Object::op_Implicit(balance->StunIcon))
        AddCompanionIcon(target, name, EffectNames::kStunIconSuffix, balance->StunIcon);
}

void StunEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    if (target->externalBody)
    {
        target->slowed = false;
        return;
    }
    target->stunnedByEffect = false;
    // Written directly rather than through the coroutine used at the start, so it also reaches the
    // animator of an inactive enemy.
    SetAnimatorBool(target, EffectNames::kStunAnimatorBool, false);
    // Ends the icon by its derived name, even if none was added at the start.
    target->EndTimedEffect(EffectNames::WithSuffix(name, EffectNames::kStunIconSuffix));
}

IncapacitateEffect* IncapacitateEffect::New(System::String* name, float duration)
{
    auto* effect = Nuvra::Vorpex::New<IncapacitateEffect>();
    // A duration of exactly 0 selects 0 for the third argument, any other value selects 1.
    effect->Init(name, kIncapacitate, duration != 0.0f ? 1 : 0, false, duration);
    return effect;
}

void IncapacitateEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    target->CancelAction(true);
    // Freezes the enemy after its action is cancelled; OnEnd releases it with the opposite call.
    target->SetFrozen(true);
    RaiseAnimatorBool(target, Names::kIncapacitatedBool);
    BalanceSettings* balance = Balance();
    if (balance != nullptr && NuvraEngine::Object::op_Implicit(balance->IncapacitateIcon))
        AddCompanionIcon(target, name, EffectNames::kIncapacitateIconSuffix, balance->IncapacitateIcon);
}

void IncapacitateEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    target->SetFrozen(false);
    SetAnimatorBool(target, Names::kIncapacitatedBool, false);
    target->EndTimedEffect(EffectNames::WithSuffix(name, EffectNames::kIncapacitateIconSuffix));
}

SlowEffect* SlowEffect::New(System::String* name, bool useTimeFactor, double factor, float duration)
{
    auto* effect = Nuvra::Vorpex::New<SlowEffect>();
    effect->Init(name, kSlow, duration != 0.0f ? 1 : 0, useTimeFactor, duration);
    // Keeps the factor above zero: 0.5 stays 0.5, while 0, a negative number or NaN becomes 0.01.
    effect->factor = factor > 0.0 ? factor : 0.01;
    return effect;
}

void SlowEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    target->AddSpeedFactor(static_cast<float>(factor));
    // The visual is kept in a field as well as registered, because OnEnd ends this exact object
    // and not whatever carries its name.
    attachedEffect = AttachedPrefabEffect::New(EffectNames::WithSuffix(name, EffectNames::kSlowVisualSuffix),
                                               PlayerSlowVisual(), true, false, 0.0f);
    target->RegisterHitEffect(attachedEffect, false, false);
    BalanceSettings* balance = Balance();
    // Unlike the stun icon, this effect is registered even when there are no balance settings; its
    // icon is then null.
    iconEffect = HeadIconEffect::New(EffectNames::WithSuffix(name, EffectNames::kSlowIconSuffix),
                                     balance != nullptr ? balance->SlowIcon : nullptr, 0.0f);
    target->RegisterHitEffect(iconEffect, false, false);
}

void SlowEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    // Uses the same cast as OnStart, so the value removed equals the one added exactly, provided
    // factor is not altered in between.
    target->RemoveSpeedFactor(static_cast<float>(factor));
    // By reference: a second slow of the same name keeps its own companions.
    target->EndTimedEffectInstance(attachedEffect);
    target->EndTimedEffectInstance(iconEffect);
}

AnimatorFreezeEffect* AnimatorFreezeEffect::New(System::String* name, float duration)
{
    auto* effect = Nuvra::Vorpex::New<AnimatorFreezeEffect>();
    effect->Init(name, kFreeze, duration != 0.0f ? 1 : 0, false, duration);
    return effect;
}

void AnimatorFreezeEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    target->SetFrozen(true);
    if (NuvraEngine::Object::op_Implicit(target->animator))
    {
        // The speed must be read before it is set to 0, or OnEnd would restore 0 and leave the
        // animation stopped.
        savedAnimatorSpeed = target->animator->get_speed();
        target->animator->set_speed(0.0f);
    }
}

void AnimatorFreezeEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    target->SetFrozen(false);
    // Puts back the speed found at the start rather than a fixed 1, so an animator running at 1.5
    // resumes at 1.5.
    if (NuvraEngine::Object::op_Implicit(target->animator))
        target->animator->set_speed(savedAnimatorSpeed);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StunEffect, "Game", "StunEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(withIcon, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::IncapacitateEffect, "Game", "IncapacitateEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SlowEffect, "Game", "SlowEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(factor, kFieldPublic)
    VORPEX_FIELD(attachedEffect, kFieldPublic)
    VORPEX_FIELD(iconEffect, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AnimatorFreezeEffect, "Game", "AnimatorFreezeEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(savedAnimatorSpeed, kFieldPublic)
VORPEX_END_CLASS()
