/*
 * Activation places a field object at the player, starts a coroutine on the player and turns on
 * the camera's secondary overlay. Each frame the coroutine counts down the duration and a pulse
 * timer, and calls Pulse whenever the timer drops below zero. The damage returned by the pulses is
 * summed in an analytics record, which is sent when the duration has run out. The field object is
 * then destroyed through Refresh.
 */
#include "Game/Progression/Upgrades/Kinds/PulseFieldUpgrade.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr const char* kHitSourceName = "PulseFieldUpgrade";
} // namespace

void PulseFieldUpgrade::Activate(PlayerCharacter* player, float duration)
{
    if (!NuvraEngine::Object::op_Implicit(player))
        return;
    // The prefab is optional: without one the pulses still run and deal damage, with no object to
    // show for them.
    if (NuvraEngine::Object::op_Implicit(fieldPrefab))
    {
        SpawnedObjects::DestroyIfPresent(fieldInstance);
        fieldInstance = SpawnedObjects::SpawnAtBody(fieldPrefab, player);
    }
    // The coroutine belongs to the player, not to this upgrade, and the player is checked again on
    // each pass because it can go while the routine waits.
    player->StartCoroutine(PulseRoutine(player, duration));
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = NuvraEngine::Object::op_Implicit(registry) ? registry->get_GameCamera() : nullptr;
    if (NuvraEngine::Object::op_Implicit(camera))
        camera->ShowSecondaryOverlay(true);
}

Nuvra::Vorpex::ManagedEnumerator PulseFieldUpgrade::PulseRoutine(PlayerCharacter* player, float duration)
{
    AnalyticsEventRecord* tally = AnalyticsEventRecord::ForUpgrade(this);
    // The counter's value at the start is kept, and any later difference means that the player's
    // state was reset since.
    const int32_t counter = SpawnedObjects::StateCounter(player);
    // Starting at a full interval delays the first pulse instead of firing it on activation.
    float timer = pulseInterval;
    float remaining = duration;
    while (remaining > 0.0f)
    {
        // A reset of the player's state ends the pulses where they stand.
        if (!NuvraEngine::Object::op_Implicit(player) || SpawnedObjects::StateCounter(player) != counter)
            co_return;
        // Both countdowns use player time: at a time factor of 0.2, a frame of 0.1 seconds takes
        // 0.02 off each.
        const float step = NuvraEngine::Time::get_deltaTime() * player->get_TimeFactor();
        timer -= step;
        remaining -= step;
        // A zero interval would pulse forever within one frame.
        while (timer < 0.0f && pulseInterval > 0.0f)
        {
            tally->usageValue += static_cast<float>(Pulse(player));
            // Adding the interval instead of resetting the timer keeps the overshoot. With an
            // interval of 0.5, a timer at -0.7 pulses, goes to -0.2, pulses again and ends at 0.3,
            // so a long frame loses no pulse.
            timer += pulseInterval;
        }
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    tally->Send();
    Refresh(player);
}

// The player must be live, as it is used without a check. A missing registry or body gives 0.
int32_t PulseFieldUpgrade::Pulse(PlayerCharacter* player)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    if (!NuvraEngine::Object::op_Implicit(registry) || !NuvraEngine::Object::op_Implicit(body))
        return 0;
    const NuvraEngine::Vector3 centre = body->get_position();
    auto* enemies = registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, radius);
    HitData hit = HitData::Make(hitFlagA, hitFlagB, hitFlagC, false, hitSource, NewString(kHitSourceName), false,
                                static_cast<float>(damage), centre);
    // The damage is scaled once, before the loop, so each enemy in this pulse is offered the same
    // amount.
    hit.damage = player->ScaleOutgoingDamage(hit.damage);
    // With nobody in range the pulse ends here, before the sound.
    if (enemies == nullptr || enemies->GetCount() == 0)
        return 0;
    GameAudioManager::PlaySound(NewString(kPulseSound));
    float total = 0.0f;
    for (int32_t at = 0; at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        // A hit that TakeHit turns down adds nothing to the total.
        if (NuvraEngine::Object::op_Implicit(enemy) && enemy->TakeHit(hit))
            total += hit.damage;
    }
    // The fraction is dropped from the sum, not from each hit: three hits of 2.5 make 7.5 and
    // return 7.
    return static_cast<int32_t>(total);
}

void PulseFieldUpgrade::Refresh(PlayerCharacter*) { SpawnedObjects::DestroyIfPresent(fieldInstance); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PulseFieldUpgrade, "Game", "PulseFieldUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitSource, kFieldPublic)
    VORPEX_FIELD(fieldPrefab, kFieldPublic)
    VORPEX_FIELD(fieldInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(pulseInterval, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_METHOD(Activate)
    VORPEX_METHOD(Pulse)
VORPEX_END_CLASS()
