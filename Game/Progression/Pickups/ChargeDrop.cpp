/*
 * Runs an orb that ends either with the charge character or by expiring. Leaving the pool starts
 * two coroutines, the spawn flash and the lifetime, and Expiry holds the second so that a flight
 * can stop it. Both endings go through Finish, but only collecting adds the charge, while expiring
 * counts a statistic and sets the streak to 0.
 */
#include "Game/Progression/Pickups/ChargeDrop.h"

#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Pickups/DropNeighbours.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// The statistic mode that sets a value rather than adding to it.
constexpr int32_t kSetStatMode = 0;
} // namespace

// Goes by the player's runtime class, not by a character number. A missing or destroyed player
// gives false before the class is read.
bool ChargeDrop::IsChargeCharacter(PlayerCharacter* player)
{
    return Obj<PlayerCharacter>(player) &&
           player->GetScriptingClass()->IsSubclassOf(LevelingCharacter::VorpexClass());
}

void ChargeDrop::OnTakenFromPoolLate()
{
    ShowIndicator(kIndicatorKind);
    if (Obj<GameObject>(Visual))
        Visual->SetActive(true);
    // Orbs of one shower should not pulse in step.
    if (Obj<NuvraEngine::Animator>(VisualAnimator))
        VisualAnimator->PlayByName(NewString(kVisualState), 0, NuvraEngine::Random::Range(0.0f, 1.0f));
    StartCoroutine(SpawnFlash());
    // Kept in a field so that OnStartFlying can stop the expiry without stopping the flash.
    Expiry = StartCoroutine(ExpiryRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ChargeDrop::SpawnFlash()
{
    if (!Obj<NuvraEngine::Renderer>(VisualRenderer))
        co_return;
    VisualRenderer->set_enabled(false);
    for (int32_t frame = 0; frame < kSpawnFlashFrames; ++frame)
        co_yield nullptr;
    // Tested again, because the renderer may have been destroyed while the coroutine waited.
    if (Obj<NuvraEngine::Renderer>(VisualRenderer))
        VisualRenderer->set_enabled(true);
}

float ChargeDrop::EffectiveLifetime()
{
    float factor = 1.0f;
    float offset = 0.0f;
    // The factor applies before the offset: a Lifetime of 10 with factor 1.5 and offset 2 gives
    // 17.
    if (GetDropNeighbours().GetChargeLifetimeUpgrade(factor, offset))
        return Lifetime * factor + offset;
    return Lifetime;
}

Nuvra::Vorpex::ManagedEnumerator ChargeDrop::ExpiryRoutine()
{
    // Read once, so an upgrade gained while the orb is lying does not change its remaining time.
    const float lifetime = EffectiveLifetime();
    float progress = 0.0f;
    float interval = BlinkInterval;
    // A longer life starts blinking that much later.
    float untilToggle = BlinkStart + (lifetime - Lifetime);
    while (true)
    {
        const float step = NuvraEngine::Time::get_deltaTime();
        progress += step / lifetime;
        untilToggle -= step;
        if (untilToggle <= 0.0f)
        {
            if (Obj<GameObject>(Visual))
                Visual->SetActive(!Visual->get_activeSelf());
            // Shortened before it is used, so BlinkInterval itself is not waited out: with 0.4 and
            // a factor of 0.5 the gaps after the first toggles are 0.2 and 0.1.
            interval *= BlinkFactor;
            // Assigned rather than added, so a long frame causes one toggle and no burst of missed
            // ones.
            untilToggle = interval;
        }
        if (progress >= 1.0f)
        {
            // Cleared before Expire, since this coroutine is ending by itself and needs no
            // stopping.
            Expiry = nullptr;
            Expire();
            co_return;
        }
        co_yield nullptr;
    }
}

// The effect is placed at the visual, so it is spawned before Finish gives the object away.
// Without a live spawner, effect or visual it is left out, but the sound and both statistics still
// happen.
void ChargeDrop::Expire()
{
    if (EffectSpawner* spawner = EffectSpawner::get_Instance();
        Obj<EffectSpawner>(spawner) && Obj<GameObject>(ExpireEffect) && Obj<GameObject>(Visual))
        spawner->SpawnAt(ExpireEffect, Visual->get_transform(), false, 1.0f);
    PlayPickupSound(kExpiredSound);
    ProgressTracker::AddToStat(NewString(kExpiredStat), 1);
    ProgressTracker::SetStat(NewString(kStreakStat), 0, kSetStatMode);
    Finish();
}

void ChargeDrop::OnStartFlying()
{
    // Only the expiry stops here. A spawn flash still under way goes on, as it has to turn the
    // renderer back on.
    if (Expiry != nullptr)
    {
        StopCoroutine(Expiry);
        Expiry = nullptr;
    }
    // It may have blinked off.
    if (Obj<GameObject>(Visual))
        Visual->SetActive(true);
}

void ChargeDrop::OnReturnedToPool()
{
    // Comes first, because a flash still counting its frames could otherwise turn the renderer on
    // after the return.
    StopAllCoroutines();
    Expiry = nullptr;
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
    // Left off for the next use, where SpawnFlash turns it on.
    if (Obj<NuvraEngine::Renderer>(VisualRenderer))
        VisualRenderer->set_enabled(false);
}

// Adds a living player to the base class's age test. FixedUpdate and CheckPickup both ask this, so
// a dead player neither attracts nor collects orbs.
bool ChargeDrop::CanBeCollected()
{
    PlayerCharacter* player = Player();
    return Drop::CanBeCollected() && Obj<PlayerCharacter>(player) && !player->get_IsDead();
}

void ChargeDrop::CheckPickup()
{
    // No fall-out rescue: an orb that fell out of the room expires there.
    if (!CanBeCollected())
        return;
    if ((get_transform()->get_position() - TargetPoint).get_sqrMagnitude() < PickupRadiusSq)
        OnCollect();
}

void ChargeDrop::OnCollect()
{
    if (!IsChargeCharacter(Player()))
    {
        // FlyToPlayer tests this flag in its loop, so clearing it ends the flight without using up
        // the orb.
        IsFlying = false;
        return;
    }
    LevelDatabase::AddResource(LevelDatabase::kCharacterCharge, Amount, false, 0.0f, 0.0f);
    PlayPickupSound(kSound);
    Finish();
}

void ChargeDrop::SpawnPickupEffect()
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Obj<EffectSpawner>(spawner))
        return;
    // The visible part may stand away from the root, so its position is preferred and the root's
    // is the fallback.
    const NuvraEngine::Vector3 at =
        Obj<GameObject>(Visual) ? Visual->get_transform()->get_position() : get_transform()->get_position();
    spawner->Spawn(PickupEffect, nullptr, at, NuvraEngine::Quaternion::get_identity(), 1.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChargeDrop, "Game", "ChargeDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Lifetime, kFieldPublic)
    VORPEX_FIELD(VisualAnimator, kFieldPublic)
    VORPEX_FIELD(Visual, kFieldPublic)
    VORPEX_FIELD(BlinkStart, kFieldPublic)
    VORPEX_FIELD(BlinkInterval, kFieldPublic)
    VORPEX_FIELD(BlinkFactor, kFieldPublic)
    VORPEX_FIELD(ExpireEffect, kFieldPublic)
    VORPEX_FIELD(VisualRenderer, kFieldPublic)
    VORPEX_FIELD(Expiry, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Expire)
VORPEX_END_CLASS()
