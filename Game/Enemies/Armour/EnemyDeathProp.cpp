/*
 * Keeps a prop hidden until its enemy dies a heavy death, then lets it drop and replaces it with
 * an effect and a sound on landing. Start subscribes to the death event and deactivates the
 * object, which also holds back Update; OnEnemyDied reactivates it, and Update destroys it once it
 * is low enough. Apart from that, NarrowLightCookieRoutine narrows the camera's light cookie for a
 * while, with CookieBlend giving the strength for each moment.
 */
#include "Game/Enemies/Armour/EnemyDeathProp.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void EnemyDeathProp::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    cookieFactor = 0.2f;
    cookieHold = 1.6f;
    cookieRamp = 0.2f;
    landingHeight = 0.3f;
}

void EnemyDeathProp::Start()
{
    // The delegate is kept in a field so that OnDestroy can remove exactly this one. The lookup
    // goes by name and two parameters, so OnEnemyDied has to stay registered under that name.
    deathHandler = static_cast<EnemyDeathEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemyDeathEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnEnemyDied", 2, 0)));
    // Combining keeps the handlers that others have already added to the event.
    Checked(enemy)->onDeath = static_cast<EnemyDeathEvent*>(System::Delegate::Combine(enemy->onDeath, deathHandler));
    get_gameObject()->SetActive(false);
    landingSound = enemy->sounds->ForKind(kLandingSoundKind);
}

void EnemyDeathProp::OnDestroy()
{
    // The enemy may be destroyed before the prop, and the handler is null if Start never ran.
    if (Obj<EnemyCharacter>(enemy) && deathHandler != nullptr)
        enemy->onDeath = static_cast<EnemyDeathEvent*>(System::Delegate::Remove(enemy->onDeath, deathHandler));
}

void EnemyDeathProp::OnEnemyDied(EnemyCharacter* dead, bool heavy)
{
    (void)dead;
    // After any other death the prop stays inactive, so it never lands.
    if (!heavy)
        return;
    get_gameObject()->SetActive(true);
    // Moving to the parent of the body frees the prop from the body's own movement while it falls.
    get_transform()->set_parent(Checked(Checked(enemy)->get_BodyTransform())->get_parent());
}

void EnemyDeathProp::Update()
{
    NuvraEngine::Transform* own = get_transform();
    const Vector3 at = own->get_position();
    // Height is measured in world space, and the effect below is placed at height 0, so the floor
    // is taken to lie there.
    if (at.y > landingHeight * kLandingMargin)
        return;
    if (Obj<EffectSpawner> spawner = EffectSpawner::get_Instance(); spawner && Obj<NuvraEngine::GameObject>(landingEffect))
        spawner->Spawn(landingEffect, own->get_parent(), Vector3(at.x, 0.0f, at.z), own->get_rotation(),
                       kLandingEffectLifetime);
    if (landingSound != nullptr)
        SoundFacade::Play(landingSound, false);
    // This ends the prop after a single landing, and OnDestroy then takes its handler off the
    // enemy.
    NuvraEngine::Object::Destroy(get_gameObject());
}

float EnemyDeathProp::CookieBlend(float now, float t0, float t1, float t2, float ramp)
{
    // Rises to 1 until t0, holds until t1 and falls to 0 at t2. With a start at 10, a ramp of 0.2
    // and a hold of 1.6, the limits are 10.2, 11.8 and 12: time 10.1 gives 0.5, 11 gives 1 and
    // 11.9 gives 0.5. A ramp of 0 or less skips the division and switches at once.
    if (now < t0)
        return ramp > 0.0f ? 1.0f - (t0 - now) / ramp : 1.0f;
    if (now < t1)
        return 1.0f;
    if (now < t2)
        return ramp > 0.0f ? (t2 - now) / ramp : 0.0f;
    return 0.0f;
}

Nuvra::Vorpex::ManagedEnumerator EnemyDeathProp::NarrowLightCookieRoutine()
{
    // A negative ramp counts as 0, which keeps the three times in order.
    const float ramp = cookieRamp > 0.0f ? cookieRamp : 0.0f;
    const float t0 = NuvraEngine::Time::get_time() + ramp;
    const float t1 = t0 + cookieHold;
    const float t2 = t1 + ramp;
    // The camera sets the factor back to 1 every frame, so each frame of
    // the narrowing applies its own blend once.
    for (float now = NuvraEngine::Time::get_time(); now < t2; now = NuvraEngine::Time::get_time())
    {
        // The blend runs from the full factor 1 to cookieFactor: at 0.2, a blend of 0.5 scales the
        // cookie by 0.6.
        GameCamera::ScaleCurrentCookie(NuvraEngine::Mathf::Lerp(1.0f, cookieFactor, CookieBlend(now, t0, t1, t2, cookieRamp)));
        co_yield nullptr;
    }
    // A blend of 0 gives a factor of 1, so the last step leaves the cookie at its full size.
    GameCamera::ScaleCurrentCookie(NuvraEngine::Mathf::Lerp(1.0f, cookieFactor, 0.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyDeathProp, "Game", "EnemyDeathProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(cookieFactor, kFieldPublic)
    VORPEX_FIELD(cookieHold, kFieldPublic)
    VORPEX_FIELD(cookieRamp, kFieldPublic)
    VORPEX_FIELD(landingHeight, kFieldPublic)
    VORPEX_FIELD(landingEffect, kFieldPublic)
    VORPEX_FIELD(landingSound, kFieldPublic)
    VORPEX_FIELD(deathHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnEnemyDied)
    VORPEX_METHOD(NarrowLightCookie)
VORPEX_END_CLASS()
