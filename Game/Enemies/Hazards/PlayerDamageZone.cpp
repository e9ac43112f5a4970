/*
 * Start places the visual, switches the collider off and launches two independent routines, one
 * that arms the collider and one that ends the zone. The trigger messages only record whether the
 * player is inside, and Update turns that flag into damage and the looping sound. hurtLoopPlaying
 * keeps the sound's start and stop paired between Update and EndZone.
 */
#include "Game/Enemies/Hazards/PlayerDamageZone.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;

void PlayerDamageZone::Start()
{
    NuvraEngine::Transform* own = get_transform();
    if (Object::op_Implicit(visualPrefab))
    {
        Object* made = Object::Instantiate(visualPrefab, own->get_position(), own->get_rotation());
        if (auto* visual = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(made); Object::op_Implicit(visual))
        {
            const float radius = Checked(zoneCollider)->get_radius();
            // Scaled while it has no parent, so the zone's own scale does not enter into the
            // value: a radius of 2 gives a scale of 2 on each axis.
            visual->get_transform()->set_localScale(NuvraEngine::Vector3(radius, radius, radius));
            visual->get_transform()->set_parent(own);
        }
    }
    // Must come before ArmRoutine starts, since with no delay that routine enables the collider
    // without waiting.
    Checked(zoneCollider)->set_enabled(false);
    SoundFacade::Play(startSound, false);
    StartCoroutine(LifetimeRoutine());
    StartCoroutine(ArmRoutine());
}

Nuvra::Vorpex::ManagedEnumerator PlayerDamageZone::LifetimeRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(zoneLifetime);
    EndZone();
}

// With a colliderDelay longer than zoneLifetime the zone is gone before it arms.
Nuvra::Vorpex::ManagedEnumerator PlayerDamageZone::ArmRoutine()
{
    if (colliderDelay > 0.0f)
        co_yield NuvraEngine::WaitForSeconds::New(colliderDelay);
    Checked(zoneCollider)->set_enabled(true);
}

void PlayerDamageZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (PlayerHazardRules::IsPlayer(other))
        playerInside = true;
}

void PlayerDamageZone::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (PlayerHazardRules::IsPlayer(other))
        playerInside = false;
}

void PlayerDamageZone::Update()
{
    PlayerCharacter* player = PlayerHazardRules::Player();
    // A player who dies inside leaves playerInside set, so the death test is what lets the sound
    // stop below.
    if (playerInside && Object::op_Implicit(player) && !player->get_IsDead())
    {
        // Without a table the damage is 0, unlike DamageOrOne, and Hurt is still called with it.
        const int32_t damage = damageByDifficulty.intByDifficulty != nullptr ? damageByDifficulty.GetValue() : 0;
        // A refused hit leaves the loop as it is, so the sound does not break off between two hits
        // that land.
        if (!PlayerHazardRules::Hurt(damage, damageSourceId, nullptr))
            return;
        ProgressTracker::SetStat(Nuvra::Vorpex::NewString(kUntouchedStatistic), 0, 0);
        // Update comes here on every hit, and the flag keeps the loop from being started again
        // each time.
        if (!hurtLoopPlaying)
        {
            hurtLoopPlaying = true;
            SoundFacade::Play(hurtLoopSound, false);
        }
        return;
    }
    if (hurtLoopPlaying)
    {
        hurtLoopPlaying = false;
        SoundFacade::Stop(hurtLoopSound);
    }
}

// The loop must be stopped here, because Update no longer runs to do it once the object is
// destroyed.
void PlayerDamageZone::EndZone()
{
    if (hurtLoopPlaying)
        SoundFacade::Stop(hurtLoopSound);
    hurtLoopPlaying = false;
    Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerDamageZone, "Game", "PlayerDamageZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(damageByDifficulty, kFieldPublic)
    VORPEX_FIELD(colliderDelay, kFieldPublic)
    VORPEX_FIELD(zoneLifetime, kFieldPublic)
    VORPEX_FIELD(startSound, kFieldPublic)
    VORPEX_FIELD(hurtLoopSound, kFieldPublic)
    VORPEX_FIELD(hurtLoopPlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playerInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(zoneCollider, kFieldPublic)
    VORPEX_FIELD(visualPrefab, kFieldPublic)
    VORPEX_FIELD(damageSourceId, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(EndZone)
VORPEX_END_CLASS()
