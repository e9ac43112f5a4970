/*
 * Carries two effects that reach beyond the enemy holding them. A damage link stores its partner
 * in the holder's linkedEnemy at the start, watches that partner in Tick and clears the field at
 * the end. A detonation does its work in OnEnd: it plays the explosion, collects the enemies
 * around the holder, hits them and lets AddAftermath register burn and stun. Its hit is fixed when
 * the fuse is created, while prefab, radius, burn and stun are read from the DetonationSource when
 * the fuse ends.
 */
#include "Game/Combat/Effects/LinkEffects.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/DetonationSource.h"
#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/Skills/Area/DetonationBurnEffect.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr int32_t kBossKind = 3;

// The burn and stun an explosion adds to one enemy from their levels on.
void AddAftermath(DetonationSource* source, EnemyCharacter* enemy)
{
    // A burn without a duration would be untimed and never stop.
    if (source->level >= source->burnLevel && source->burnDuration > 0.0f)
    {
        // The damaging burn and its visual are two separate effects. Both get the same
        // burnDuration, so the flames don't outlast the damage.
        enemy->RegisterHitEffect(DetonationBurnEffect::New(NewString(EffectNames::kDetonationBurn),
                                                           source->GetBurnHit(), source->burnInterval,
                                                           source->burnDuration),
                                 false, false);
        enemy->RegisterHitEffect(AttachedPrefabEffect::New(NewString(EffectNames::kDetonationBurnVisual),
                                                           source->burnPrefab, true, false, source->burnDuration),
                                 false, false);
    }
    if (source->level >= source->stunLevel)
    {
        float stun = source->stunDuration;
        // Bosses get a scaled stun: 2 seconds with a factor of 0.5 become 1 second. The scaling
        // comes before both registrations below, so the icon is given the same shortened time as
        // the stun.
        if (enemy->settings->kind == kBossKind)
            stun *= enemy->get_EffectDurationFactor();
        BalanceSettings* balance = BalanceSettings::get_Instance();
        NuvraEngine::GameObject* icon = NuvraEngine::Object::op_Implicit(balance) ? balance->StunIcon : nullptr;
        // withIcon is false because the icon is registered separately on the next statement, under
        // its own fixed name. Without the balance settings the icon is null, but the stun is still
        // registered.
        enemy->RegisterHitEffect(StunEffect::New(NewString(EffectNames::kDetonationStun), false, stun), false, false);
        enemy->RegisterHitEffect(HeadIconEffect::New(NewString(EffectNames::kDetonationStunIcon), icon, stun), false,
                                 false);
    }
}
} // namespace

DamageLinkEffect* DamageLinkEffect::New(System::String* name, EnemyCharacter* linked, float duration)
{
    auto* effect = Nuvra::Vorpex::New<DamageLinkEffect>();
    // A duration of 0 makes the link untimed, so it lasts until the partner is gone or something
    // else ends it.
    effect->Init(name, kLink, duration != 0.0f ? 1 : 0, false, duration);
    effect->linked = linked;
    return effect;
}

void DamageLinkEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // The field holds one partner, so a link that starts later replaces the one set before.
    target->linkedEnemy = linked;
}

void DamageLinkEffect::Tick(EnemyCharacter* target)
{
    // The base Tick goes first because it handles expiry and can take this effect out of the list.
    TimedEffect::Tick(target);
    // Expiry may have ended it already; an effect ends once.
    const bool running = ListIndexOf(target->effects->list, static_cast<TimedEffect*>(this)) >= 0;
    if (running && !NuvraEngine::Object::op_Implicit(linked))
        End(target);
}

void DamageLinkEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    target->linkedEnemy = nullptr;
    // The link's visual is an effect of its own, found by this fixed name. Whatever registers it
    // has to use the same constant, or it would stay after the link.
    target->EndTimedEffect(NewString(EffectNames::kLinkVisual));
}

DetonationEffect* DetonationEffect::New(System::String* name, DetonationSource* source, float duration)
{
    auto* effect = Nuvra::Vorpex::New<DetonationEffect>();
    effect->Init(name, kLink, duration != 0.0f ? 1 : 0, true, duration);
    effect->source = source;
    // Captured now, so a level gained while the fuse burns doesn't change the hit.
    if (source != nullptr)
        effect->detonationHit = source->GetDetonationHit();
    return effect;
}

// The explosion hangs on the end of the effect and not on the timer, so a fuse that is ended early
// goes off as well.
void DetonationEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    // A fuse whose skill is gone has nothing to read its explosion from.
    if (source == nullptr)
        return;
    // For a holder that died with the fuse still on it, detonateDead decides whether the explosion
    // happens.
    if (target->get_IsDead() && !source->detonateDead)
        return;
    NuvraEngine::GameObject* root = target->settings->root;
    position = (NuvraEngine::Object::op_Implicit(root) ? root->get_transform() : target->get_transform())->get_position();
    GameAudioManager::PlaySound(NewString(EffectNames::kDetonationSound));
    // A missing pool costs just the visual; the search and the hits below still run.
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); NuvraEngine::Object::op_Implicit(pool))
    {
        NuvraEngine::Transform* body = target->get_BodyTransform();
        NuvraEngine::Transform* parent = NuvraEngine::Object::op_Implicit(body) ? body->get_parent() : nullptr;
        pool->Spawn(source->GetExplosionPrefab(), parent, position, NuvraEngine::Quaternion::get_identity(), 1.0f);
    }
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(registry))
        return;
    auto* caught = registry->GetEnemiesInRadius(nullptr, position.x, position.y, position.z, source->GetExplosionRadius());
    for (int32_t at = 0; caught != nullptr && at < caught->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*caught)[at];
        if (!NuvraEngine::Object::op_Implicit(enemy))
            continue;
        // The hit dates from the fuse's creation, but AddAftermath compares the level of this
        // moment. With stunLevel 3, a fuse lit at level 2 that ends after the skill reached level
        // 3 deals the older hit and still adds the stun.
        enemy->TakeHit(detonationHit);
        AddAftermath(source, enemy);
    }
}

} // namespace Game

// The registered fields match the members the header declares, in the same order; keep the two in
// step.
VORPEX_BEGIN_CLASS(Game::DamageLinkEffect, "Game", "DamageLinkEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(linked, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DetonationEffect, "Game", "DetonationEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(detonationHit, kFieldPublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
VORPEX_END_CLASS()

