/*
 * Runs a health-gated pulse from the per-frame update. OnAcquired spawns the aura object switched
 * off; OnUpdate then compares health with its maximum, shows or puts out the aura and counts
 * player time down to the next Pulse. Pulse hits the enemies in the radius and keeps them in
 * Affected, so that the next pulse can end the timed effect on those that have left. Refresh goes
 * back to the unlit state and is used by OnUpdate itself when health drops, while Hide turns off
 * only the visible object.
 */
#include "Game/Progression/Upgrades/Shot/FullHealthAuraUpgrade.h"

#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
void EndAuraEffect(EnemyCharacter* enemy)
{
    if (NuvraEngine::Obj<EnemyCharacter>(enemy))
        enemy->EndTimedEffect(Nuvra::Vorpex::NewString(ShotTags::kAuraEffectName));
}

void SetAuraShown(NuvraEngine::GameObject* aura, bool shown)
{
    if (NuvraEngine::Object::op_Implicit(aura))
        aura->SetActive(shown);
}
} // namespace

void FullHealthAuraUpgrade::ManagedConstructor()
{
    PassiveUpgradeEffect::ManagedConstructor();
    Affected = Nuvra::Vorpex::New<EnemyList>();
}

void FullHealthAuraUpgrade::OnAcquired(PlayerCharacter* player)
{
    if (NuvraEngine::Object::op_Implicit(Aura))
        NuvraEngine::Object::Destroy(Aura);
    // Cleared even when nothing is spawned below, so that the field does not keep a destroyed aura
    // after a second acquisition.
    Aura = nullptr;
    if (NuvraEngine::Obj<PlayerCharacter>(player) && NuvraEngine::Object::op_Implicit(AuraPrefab))
    {
        NuvraEngine::Transform* body = player->get_BodyTransform();
        if (!NuvraEngine::Object::op_Implicit(body))
            body = player->get_transform();
        Aura = SpawnAt(AuraPrefab, body->get_position(), body->get_rotation());
        Aura->get_transform()->set_parent(body);
        Aura->SetActive(false);
    }
    Hidden = false;
    SwitchOnSoundPending = true;
}

void FullHealthAuraUpgrade::OnUpdate(PlayerCharacter* player)
{
    if (!NuvraEngine::Obj<PlayerCharacter>(player))
        return;
    if (player->get_Health() < player->get_MaxHealth())
    {
        // Refresh clears AuraOn, so the sound plays once per drop in health and later hurt frames
        // return at once.
        if (AuraOn)
        {
            Refresh(player);
            PlayEffectSound(kSwitchOffSound);
            SwitchOnSoundPending = true;
        }
        return;
    }
    if (!AuraOn)
    {
        if (!Hidden)
        {
            SetAuraShown(Aura, true);
            AuraOn = true;
            // Zero makes the pulse due in this same update: a 0.02 second frame takes the
            // countdown to -0.02, which is below zero. A frame of zero length leaves it waiting.
            Countdown = 0.0f;
        }
        if (SwitchOnSoundPending)
        {
            PlayEffectSound(kSwitchOnSound);
            SwitchOnSoundPending = false;
        }
    }
    Countdown -= PlayerFrameTime(player);
    if (Countdown < 0.0f)
    {
        Pulse(player);
        Countdown = PulseInterval;
    }
}

void FullHealthAuraUpgrade::Pulse(PlayerCharacter* player)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // OnUpdate restarts the countdown even after this return, so without a registry the next try
    // comes a full PulseInterval later.
    if (!NuvraEngine::Object::op_Implicit(registry))
        return;
    const NuvraEngine::Vector3 centre = BodyPosition(player);
    EnemyList* enemies = registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, Radius);
    if (enemies == nullptr)
        enemies = Nuvra::Vorpex::New<EnemyList>();
    const float damage = static_cast<float>(Damage);
    // The two hits differ only in their first flag: the plain one has false, the finishing one
    // HitFlagA.
    const HitData plain = MakeEffectHit(false, HitFlagB, HitFlagC, HitPayload, ShotTags::kRelicHit, damage, centre);
    const HitData finishing =
        MakeEffectHit(HitFlagA, HitFlagB, HitFlagC, HitPayload, ShotTags::kRelicHit, damage, centre);
    if (enemies->GetCount() > 0)
        PlayEffectSound(kPulseSound);
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!NuvraEngine::Obj<EnemyCharacter>(enemy))
            continue;
        enemy->RegisterHitEffect(AttachedPrefabEffect::New(Nuvra::Vorpex::NewString(ShotTags::kAuraEffectName),
                                                           TimedEffectPrefab, true, false, 0.0f),
                                 true, true);
        // An enemy without a health object counts as having 0 and gets the finishing hit for any
        // damage of 0 or more. Otherwise damage 10 finishes an enemy with 10 left, but not one
        // with 11.
        const float health = enemy->health != nullptr ? enemy->health->current : 0.0f;
        enemy->TakeHit(damage >= health ? finishing : plain);
    }
    // What stays in the old list are the enemies that left the radius. With A and B marked and B
    // and C found now, B is taken out, A loses its effect, and B and C become the new list.
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
        ListRemove(Affected, (*enemies)[index]);
    for (int32_t index = 0; index < Affected->GetCount(); ++index)
        EndAuraEffect((*Affected)[index]);
    Affected = enemies;
}

void FullHealthAuraUpgrade::Refresh(PlayerCharacter*)
{
    Hidden = false;
    SetAuraShown(Aura, false);
    AuraOn = false;
    Countdown = 0.0f;
    for (int32_t index = 0; Affected != nullptr && index < Affected->GetCount(); ++index)
        EndAuraEffect((*Affected)[index]);
    Affected = Nuvra::Vorpex::New<EnemyList>();
}

void FullHealthAuraUpgrade::Hide()
{
    // AuraOn is left as it is, so a lit aura goes on pulsing unseen; Refresh clears both flags,
    // and the next full-health update shows it again.
    Hidden = true;
    SetAuraShown(Aura, false);
}

void FullHealthAuraUpgrade::OnRemoved(PlayerCharacter* player)
{
    PassiveUpgradeEffect::OnRemoved(player);
    if (NuvraEngine::Object::op_Implicit(Aura))
        NuvraEngine::Object::Destroy(Aura);
    Aura = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FullHealthAuraUpgrade, "Game", "FullHealthAuraUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(Radius, kFieldPublic)
    VORPEX_FIELD(PulseInterval, kFieldPublic)
    VORPEX_FIELD(Countdown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AuraPrefab, kFieldPublic)
    VORPEX_FIELD(Aura, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(TimedEffectPrefab, kFieldPublic)
    VORPEX_FIELD(SwitchOnSoundPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AuraOn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Affected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Hidden, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
