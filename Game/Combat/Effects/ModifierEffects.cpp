/*
 * Changes an enemy's numbers in OnStart and takes the change back in OnEnd. There are two ways
 * back. Bonus damage, health, attack damage and the speed factor are undone by the opposite
 * operation, which keeps what other effects changed meanwhile. Scale and the growth effect's speed
 * are restored from values saved at the start, which overwrites such changes. OnEnd therefore
 * relies on the effect's fields still holding what OnStart used.
 */
#include "Game/Combat/Effects/ModifierEffects.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/NumberConversion.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

// The kind comes from the class itself, so a class used here must declare kKindOfClass. The caller
// decides timed: damage bonus and growth pass on their creator's argument, the others derive it
// from the duration.
template <class Effect> Effect* Make(System::String* name, int32_t timed, float duration)
{
    auto* effect = Nuvra::Vorpex::New<Effect>();
    effect->Init(name, Effect::kKindOfClass, timed, false, duration);
    return effect;
}

// Only exactly 0 means untimed; a negative duration counts as timed too.
int32_t TimedByDuration(float duration) { return duration != 0.0f ? 1 : 0; }

// Managed int arithmetic wraps; C++ leaves signed overflow undefined.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    // For example 2147483647 plus 1 gives -2147483648, and WrappingSubtract of 1 leads back to
    // 2147483647, so a wrapped addition can still be undone.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingSubtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
} // namespace

DamageBonusEffect* DamageBonusEffect::New(System::String* name, int32_t timed, int32_t bonus, float duration)
{
    auto* effect = Make<DamageBonusEffect>(name, timed, duration);
    effect->bonus = bonus;
    return effect;
}

void DamageBonusEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // Bonuses add up: with 5 and 3 active the enemy has 8 more, and when the first ends 3 remain.
    target->bonusDamage += bonus;
    BalanceSettings* balance = BalanceSettings::get_Instance();
    NuvraEngine::GameObject* icon = NuvraEngine::Object::op_Implicit(balance) ? balance->DamageBonusIcon : nullptr;
    // The icon is passed a duration of 0 and is ended by OnEnd, whatever ends the bonus. Its name
    // derives from this effect's: "Rage" gives "Rage_DamageBonusIcon", so bonuses with different
    // names have separate icons.
    target->RegisterHitEffect(
        HeadIconEffect::New(EffectNames::WithSuffix(name, EffectNames::kDamageBonusIconSuffix), icon, 0.0f), false,
        false);
}

void DamageBonusEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    target->bonusDamage -= bonus;
    // Builds the name anew, so the effect's name must not change while it runs.
    target->EndTimedEffect(EffectNames::WithSuffix(name, EffectNames::kDamageBonusIconSuffix));
}

GrowthEffect* GrowthEffect::New(System::String* name, int32_t timed, float duration, float scale, float health,
                                float speedPercent, float damage)
{
    auto* effect = Make<GrowthEffect>(name, timed, duration);
    effect->scale = scale;
    effect->health = health;
    effect->speedPercent = speedPercent;
    effect->damage = damage;
    return effect;
}

void GrowthEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    NuvraEngine::Transform* transform = target->get_transform();
    // The x scale stands for all three axes, here and when it is restored, so the enemy is taken
    // to be scaled evenly.
    savedScale = transform->get_localScale().x;
    savedSpeed = target->movement->get_Speed();
    const float grown = savedScale * scale;
    transform->set_localScale(Vector3(grown, grown, grown));
    // Current and maximum health rise by the same amount: 40 of 100 with 50 added becomes 90 of
    // 150.
    target->health->current += health;
    target->maxHealth += health;
    // speedPercent is a share of the speed at the start: speed 4 with 25 percent becomes 5.
    target->movement->set_Speed(target->movement->get_Speed() + savedSpeed * speedPercent * 0.01f);
    EnemySettings* settings = target->settings;
    // The fraction is cut off, so a damage of 2.9 adds 2. OnEnd truncates the same value and
    // removes the same 2.
    settings->set_Damage(WrappingAdd(settings->get_Damage(), Nuvra::Vorpex::TruncateToInt32(damage)));
}

void GrowthEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    NuvraEngine::Transform* transform = target->get_transform();
    transform->set_localScale(Vector3(savedScale, savedScale, savedScale));
    target->health->current -= health;
    target->maxHealth -= health;
    // Sets the speed from before the growth, so speed changes made by others in between are
    // dropped, unlike in SpeedScaleEffect.
    target->movement->set_Speed(savedSpeed);
    EnemySettings* settings = target->settings;
    settings->set_Damage(WrappingSubtract(settings->get_Damage(), Nuvra::Vorpex::TruncateToInt32(damage)));
    // Read after the scale is back; x and z are kept and the height becomes 0.
    const Vector3 at = transform->get_position();
    transform->set_position(Vector3(at.x, 0.0f, at.z));
}

SpeedScaleEffect* SpeedScaleEffect::New(System::String* name, float factor, float duration)
{
    auto* effect = Make<SpeedScaleEffect>(name, TimedByDuration(duration), duration);
    effect->factor = factor;
    return effect;
}

// Start and end both leave out the TimedEffect versions, unlike the other effects here. The speed
// is saved before it is multiplied, as OnEnd may need it.
void SpeedScaleEffect::OnStart(EnemyCharacter* target)
{
    savedSpeed = target->movement->get_Speed();
    target->movement->set_Speed(savedSpeed * factor);
}

void SpeedScaleEffect::OnEnd(EnemyCharacter* target)
{
    // Dividing undoes the factor and keeps what other effects changed
    // meanwhile; where the division is undefined (a factor of 0, or one
    // that leaves no finite speed) the multiplied speed comes back instead.
    const float current = target->movement->get_Speed();
    // Speed 4 with factor 0.5 becomes 2; if another effect adds 1, 3 / 0.5 gives 6. With factor 0
    // the quotient is infinite or NaN, is not used, and savedSpeed 4 comes back.
    const float undone = current / factor;
    target->movement->set_Speed(factor != 0.0f && std::isfinite(undone) ? undone : savedSpeed);
}

VulnerabilityEffect* VulnerabilityEffect::New(System::String* name, System::String* hitSource, float duration)
{
    auto* effect = Make<VulnerabilityEffect>(name, TimedByDuration(duration), duration);
    effect->hitSource = hitSource;
    return effect;
}

void VulnerabilityEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // Added without looking for an equal entry, so two effects with the same source leave two
    // entries.
    target->acceptedSources->Add(hitSource);
}

void VulnerabilityEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    auto* sources = target->acceptedSources;
    for (int32_t at = 0; at < sources->GetCount(); ++at)
    {
        // Compares the text, not the string object. Returning after one removal leaves the entry
        // of another effect with the same source in place, and the loop doesn't go on over shifted
        // indices.
        if (TextEquals((*sources)[at], hitSource))
        {
            ListRemoveAt(sources, at);
            return;
        }
    }
}

// With duration 0 the enemy stays invulnerable until the effect is ended from outside.
InvulnerabilityEffect* InvulnerabilityEffect::New(System::String* name, float duration)
{
    return Make<InvulnerabilityEffect>(name, TimedByDuration(duration), duration);
}

void InvulnerabilityEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    target->invulnerable = true;
}

void InvulnerabilityEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    target->invulnerable = false;
}
} // namespace Game

// The fields follow the header's declarations, including the saved values that are set at run
// time.
VORPEX_BEGIN_CLASS(Game::DamageBonusEffect, "Game", "DamageBonusEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(bonus, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GrowthEffect, "Game", "GrowthEffect", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(scale, kFieldPublic)
    VORPEX_FIELD(health, kFieldPublic)
    VORPEX_FIELD(speedPercent, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(savedScale, kFieldPublic)
    VORPEX_FIELD(savedSpeed, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SpeedScaleEffect, "Game", "SpeedScaleEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(factor, kFieldPublic)
    VORPEX_FIELD(savedSpeed, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VulnerabilityEffect, "Game", "VulnerabilityEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hitSource, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InvulnerabilityEffect, "Game", "InvulnerabilityEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
