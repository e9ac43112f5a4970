/*
 * Runs a short-lived spherical zone that puts a periodic hit effect on enemies touching it. Init
 * takes the settings from an upgrade, schedules the end of the zone and sizes its collider.
 * OnTrigger then hands each accepted enemy an effect built from the shared Hit and TickInterval.
 * Update and PlayHitSound share a cooldown that limits the hit sound across the whole zone.
 */
#include "Game/Run/World/DeathBlastZone.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;

// Has to run before contacts are handled, because OnTrigger uses the Hit and TickInterval set
// here.
void DeathBlastZone::Init(DeathBlastUpgrade* effect)
{
    Hit = HitData::Make(effect->HitFlagA != 0, effect->HitFlagB != 0, effect->HitFlagC != 0, false, effect->HitPayload,
                        NewString(kHitTag), false, static_cast<float>(effect->Damage), NuvraEngine::Vector3(0, 0, 0));
    TickInterval = effect->TickInterval;
    // Stop is scheduled by its name, so renaming the method means changing this string too.
    Invoke(NewString("Stop"), effect->Lifetime);
    // The object outlasts the Stop call by kLinger. Both are scheduled before the collider checks,
    // so a zone that raises below is still due to be removed.
    NuvraEngine::Object::Destroy(get_gameObject(), effect->Lifetime + kLinger);
    NuvraEngine::Collider* collider = GetComponent<NuvraEngine::Collider>();
    if (collider == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object: the zone has no collider.");
    // The radius exists on sphere colliders, so another collider shape raises the cast error
    // instead of keeping its own size.
    auto* sphere = dynamic_cast<NuvraEngine::SphereCollider*>(collider);
    if (sphere == nullptr)
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                      "Specified cast is not valid: the zone's collider is not a sphere collider.");
    sphere->set_radius(effect->ZoneRadius);
    // Lets the first hit sound at once instead of waiting out an interval.
    SoundReady = true;
}

void DeathBlastZone::Update()
{
    if (SoundReady)
        return;
    SoundTimer += NuvraEngine::Time::get_deltaTime();
    if (SoundTimer > SoundInterval)
    {
        // The timer restarts from zero and drops any excess. With an interval of 0.2 and frames of
        // 0.15, the sound is ready again after two frames, at 0.3.
        SoundTimer = 0.0f;
        SoundReady = true;
    }
}

void DeathBlastZone::OnTrigger(NuvraEngine::Collider* other)
{
    if (IsExpired || !other->CompareTag(NewString(Names::kEnemyTag)))
        return;
    // The collider may sit on a child of the enemy, so the component is searched for up the
    // hierarchy. A tagged object without one is ignored.
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (enemy == nullptr)
        return;
    // A new effect is made for each accepted contact, while the hit data is the one built in Init.
    PeriodicHitEffect* effect = PeriodicHitEffect::New(NewString(kEffectName), Hit, TickInterval, kEffectDuration);
    PlayHitSound();
    enemy->RegisterHitEffect(effect, true, true);
}

void DeathBlastZone::DestroySelf()
{
    NuvraEngine::Object::Destroy(get_gameObject());
}

void DeathBlastZone::PlayHitSound()
{
    if (!SoundReady)
        return;
    GameAudioManager::PlaySound(NewString(kHitSound));
    // Starts the cooldown that Update counts down; contacts during it still apply their effect,
    // silently.
    SoundReady = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeathBlastZone, "Game", "DeathBlastZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(TickInterval, kFieldPublic)
    VORPEX_FIELD(Hit, kFieldPublic)
    VORPEX_FIELD(IsExpired, kFieldPublic)
    VORPEX_FIELD(SoundInterval, kFieldPublic)
    VORPEX_FIELD(SoundReady, kFieldPrivate)
    VORPEX_FIELD(SoundTimer, kFieldPrivate)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
    VORPEX_METHOD(OnTrigger)
    VORPEX_METHOD(Stop)
    VORPEX_METHOD(DestroySelf)
    VORPEX_METHOD(PlayHitSound)
VORPEX_END_CLASS()
