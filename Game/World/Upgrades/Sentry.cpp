/*
 * Runs a placed turret from setup to removal. Initialise copies the skill's numbers and builds the
 * satellites, and has to come before Start, which reads the delay and sets LifeRoutine going.
 * Update keeps the volley clock and picks the target, LateUpdate keeps the head on it, and
 * FireVolley starts one ShotRoutine per shot. These routines share target and headTransform, and
 * read them when a shot leaves, not when its volley began. LifeRoutine ends in Despawn, which
 * gathers the satellites' kills before it reports and destroys the sentry.
 */
#include "Game/World/Upgrades/Sentry.h"

#include "Game/Combat/ProjectileBasicData.h"
#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Upgrades/SentrySatellite.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Asks the engine's own object test, so a reference to a destroyed object counts as gone just as
// null does. A plain pointer comparison would miss the destroyed case.
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Gives null when the spawner or the prefab is missing. The callers here ignore the result, so a
// sentry without an appear effect still works.
NuvraEngine::GameObject* SpawnEffect(NuvraEngine::GameObject* prefab, Vector3 at, float lifetime)
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    return Alive(spawner) && Alive(prefab) ? spawner->Spawn(prefab, nullptr, at, Quaternion::get_identity(), lifetime)
                                           : nullptr;
}

Vector3 MuzzleOr(NuvraEngine::GameObject* muzzle, NuvraEngine::Transform* fallback)
{
    return Alive(muzzle) ? muzzle->get_transform()->get_position() : fallback->get_position();
}
} // namespace

void SentryDespawned::Invoke(Sentry* sentry)
{
    // The array holds the address of the parameter, not the pointer itself, so it is valid just
    // for the length of this call.
    void* arguments[] = {&sentry};
    DynamicInvoke(arguments);
}

void Sentry::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    level = 1;
    // One static handler serves all sentries: the first construction builds it and later ones
    // reuse it.
    if (NoDespawnedHandler == nullptr)
        NoDespawnedHandler = static_cast<SentryDespawned*>(Nuvra::Vorpex::NewDelegate(
            SentryDespawned::VorpexClass(), nullptr,
            Sentry::VorpexClass()->FindMethod("IgnoreDespawned", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    // A sentry whose creator sets no handler reports to IgnoreDespawned, which does nothing.
    despawned = NoDespawnedHandler;
}

void Sentry::Initialise(TurretTotemSkill* data)
{
    if (data == nullptr)
        NuvraEngine::RaiseNullObjReference();
    // Stored first because the lifetime sum below adds it. With a totem lifetime of 10, a delay of
    // 1 and a prefab interval of 2, the sentry lives 10 + 1 + 2 - 0.1 = 12.9.
    initialDelay = data->totemStartDelay;
    // The prefab's own volley interval counts here, before the data's
    // replaces it.
    lifetime = data->GetTotemLifetime() + initialDelay + volleyInterval - 0.1f;
    searchRange = data->searchReach;
    fireDistance = data->GetFireRange();
    volleyInterval = data->fireInterval;
    shotSpacing = data->shotSpacing;
    shotsPerVolley = data->GetVolleyShots();
    projectilePrefab = data->totemAux;
    projectileSpeed = data->totemValueB;
    projectileValue = data->totemValueC;
    // The numbered flags do not follow the order in which a shot takes them: ShotRoutine passes
    // heavy, big shake, then knockback. Keep both places in step.
    hitFlag1 = data->knockback;
    hitFlag2 = data->heavy;
    hitFlag3 = data->bigShake;
    referenceA = data->totemRefA;
    referenceB = data->totemRefB;
    damage = NuvraEngine::Mathf::RoundToInt(data->GetTotemDamage());
    level = data->level;
    // Below the satellite level the list stays unset, which is why Despawn tests it for null.
    if (level < data->satelliteLevel)
        return;
    satellites = Nuvra::Vorpex::New<System::Collections::Generic::List<SentrySatellite*>>();
    const int32_t count = data->satelliteCount;
    NuvraEngine::Transform* own = get_transform();
    for (int32_t i = 0; i < count; ++i)
    {
        NuvraEngine::GameObject* made =
            SpawnedObjects::Spawn(data->satellitePrefab, own->get_position(), Quaternion::get_identity());
        SentrySatellite* satellite = made != nullptr ? made->GetComponent<SentrySatellite>() : nullptr;
        // A clone without the satellite component is removed and its slot skipped. The index still
        // moves on, so the others keep their angles and the ring shows a gap.
        if (satellite == nullptr)
        {
            if (made != nullptr)
                NuvraEngine::Object::Destroy(made);
            continue;
        }
        satellites->Add(satellite);
        satellite->Initialise(data);
        // Spreads the satellites evenly over a full turn in radians: with a count of 4, the second
        // one starts at 1 * 6.2832 / 4 = 1.5708, a quarter turn. A count of 0 never gets here, so
        // the division holds.
        satellite->set_Angle(static_cast<float>(i) * 6.2832f / static_cast<float>(count));
        // The satellite becomes a sibling of the sentry, not its child, so the sentry's turning
        // does not swing it. It follows through centre instead, and Despawn has to destroy it
        // separately.
        made->get_transform()->set_parent(own->get_parent());
        satellite->centre = own;
    }
}

void Sentry::Start()
{
    // Without a head object the whole sentry turns in its place.
    headTransform = Alive(head) ? head->get_transform() : get_transform();
    startCountdown = initialDelay;
    SpawnEffect(appearEffect, get_transform()->get_position(), 1.0f);
    StartCoroutine(LifeRoutine());
    GameAudioManager::PlaySound(NewString(kAppearSound));
}

void Sentry::Update()
{
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    const float step = NuvraEngine::Time::get_deltaTime() * Obj<PlayerCharacter>(player)->get_TimeFactor();
    // The volley clock also runs during the initial delay. Counting from 0 with an interval of 2,
    // a delay of 3 allows the first search as soon as the delay ends, while a delay of 1 still
    // waits until 2.
    sinceVolley += step;
    startCountdown -= step;
    if (startCountdown > 0.0f || sinceVolley < volleyInterval)
        return;
    const Vector3 position = get_transform()->get_position();
    EnemyCharacter* enemy = LevelDatabase::FindNearestEnemy(true, nullptr, position, searchRange);
    if (enemy == nullptr)
    {
        // Steps the clock back instead of clearing it, so the next search comes soon. With an
        // interval of 2, 2.05 drops to 1.85 and the search returns 0.15 later; a clock at 3 drops
        // to 2.8 and searches again next frame.
        sinceVolley -= kSearchRetry;
        return;
    }
    NuvraEngine::Transform* aim = enemy->get_BodyTransform();
    // The body part is preferred as the aim point, with the enemy's own object as fallback.
    target = Alive(aim) ? aim->get_gameObject() : enemy->get_gameObject();
    // Compares squares to spare the root. An enemy within searchRange but beyond fireDistance
    // stays the target, so the head follows it, and the clock is left alone, so the search repeats
    // next frame and the volley starts once it is close enough.
    if ((target->get_transform()->get_position() - position).get_sqrMagnitude() < fireDistance * fireDistance)
    {
        FireVolley();
        sinceVolley = 0.0f;
    }
}

void Sentry::LateUpdate()
{
    if (Alive(target))
        Aim();
}

void Sentry::Aim()
{
    if (!Alive(target) || !Alive(headTransform))
        return;
    const Vector3 at = target->get_transform()->get_position();
    // Looks at the target's x and z at the head's own height, so the head turns about the upright
    // axis and does not tilt.
    headTransform->LookAt(Vector3(at.x, headTransform->get_position().y, at.z), Vector3(0.0f, 1.0f, 0.0f));
    // A fixed quarter turn on top of the look direction. ShotRoutine takes the same 90 degrees off
    // again, so a change here needs the matching change there.
    headTransform->Rotate(Vector3(0.0f, 90.0f, 0.0f));
}

void Sentry::FireVolley()
{
    // Update calls this before LateUpdate has turned the head to a newly chosen target, so the
    // head is turned here first; the shots take their direction from it.
    Aim();
    if (NuvraEngine::Animator* animator = get_gameObject()->GetComponentInChildren<NuvraEngine::Animator>())
        animator->Play(NuvraEngine::Animator::StringToHash(NewString(kFireState)), -1, 0.0f);
    if (NuvraEngine::GameObject* flash =
            SpawnedObjects::Spawn(muzzleFlash, MuzzleOr(muzzle, get_transform()), get_transform()->get_rotation()))
        if (Alive(muzzle))
            flash->get_transform()->set_parent(muzzle->get_transform());
    // The shots wait side by side, not one after another: three shots with a spacing of 0.1 get
    // delays of 0, 0.1 and 0.2.
    for (int32_t i = 0; i < shotsPerVolley; ++i)
        StartCoroutine(ShotRoutine(static_cast<float>(i) * shotSpacing));
}

Nuvra::Vorpex::ManagedEnumerator Sentry::ShotRoutine(float delay)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(delay);
    // A target destroyed meanwhile ends the rest of its volley.
    if (!Alive(target))
        co_return;
    // Muzzle position, head rotation and target are read after the wait, so a late shot follows a
    // head that has turned, or a target that Update has changed since.
    NuvraEngine::GameObject* made =
        SpawnedObjects::Spawn(projectilePrefab, MuzzleOr(muzzle, get_transform()), headTransform->get_rotation());
    if (made == nullptr)
        co_return;
    // Undoes the quarter turn from Aim: a look direction of 30 degrees puts the head at 120, and
    // the shot goes back to 30.
    made->get_transform()->Rotate(Vector3(0.0f, -90.0f, 0.0f));
    if (Projectile* shot = made->GetComponent<Projectile>())
    {
        // The shot's own lifetime is handed back to it, so the prefab keeps deciding how long it
        // flies while the other values come from the sentry.
        shot->SetData(ProjectileBasicData(damage, hitFlag2, hitFlag3, hitFlag1, true, false, projectileSpeed,
                                          shot->data.lifetime));
        shot->set_Target(target);
        shot->enemyDamage = projectileValue;
        shot->hitReference2 = NewString(kSourceName);
    }
    GameAudioManager::PlaySound(NewString(kShotSound));
}

Nuvra::Vorpex::ManagedEnumerator Sentry::LifeRoutine()
{
    // The two waits add up to the lifetime: 12.9 gives 12.4 before the effect and 0.5 after it.
    co_yield ScreenTimeUtil::WaitConsoleSeconds(lifetime - kVanishLead);
    SpawnEffect(appearEffect, get_transform()->get_position(), 1.0f);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(kVanishLead);
    Despawn();
}

void Sentry::Despawn()
{
    // Takes the first entry off each time, alive or not, so the loop ends even when some
    // satellites are already gone.
    while (satellites != nullptr && satellites->GetCount() > 0)
    {
        SentrySatellite* first = (*satellites)[0];
        if (Alive(first))
        {
            // The count must be read before the satellite is destroyed and added before the
            // handler runs, so that the handler finds the full total in the sentry.
            killCount += first->get_KillCount();
            NuvraEngine::Object::Destroy(first->get_gameObject());
        }
        ListRemoveAt(satellites, 0);
    }
    GameAudioManager::PlaySound(NewString(kVanishSound));
    // The handler runs before the destroy call, so it still gets a live sentry. The test covers a
    // creator that has set the public field to null.
    if (despawned != nullptr)
        despawned->Invoke(this);
    NuvraEngine::Object::Destroy(get_gameObject());
}

void Sentry::PlayClip(NuvraEngine::AudioClip* clip, bool loop, float volume)
{
    NuvraEngine::AudioSource* source = get_gameObject()->GetComponent<NuvraEngine::AudioSource>();
    // The first clip adds the audio source and later clips reuse it, so a new clip replaces the
    // one before.
    if (source == nullptr)
        source = get_gameObject()->AddComponent<NuvraEngine::AudioSource>();
    source->set_clip(clip);
    source->set_loop(loop);
    source->set_volume(volume);
    source->Play();
}
} // namespace Game

// The class and its members are registered by name, so a renamed or new field must be changed here
// too. volleyInterval is not marked as unserialized like the other timings, which is how a prefab
// value can be there for Initialise to read.
VORPEX_BEGIN_CLASS(Game::SentryDespawned, "Game", "SentryDespawned", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Sentry, "Game", "Sentry", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(appearEffect, kFieldPublic)
    VORPEX_FIELD(muzzle, kFieldPublic)
    VORPEX_FIELD(head, kFieldPublic)
    VORPEX_FIELD(muzzleFlash, kFieldPublic)
    VORPEX_FIELD(headTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialDelay, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifetime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(searchRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fireDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(volleyInterval, kFieldPublic)
    VORPEX_FIELD(shotSpacing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shotsPerVolley, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectilePrefab, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectileSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectileValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitFlag1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitFlag2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitFlag3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(referenceA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(referenceB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(level, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sinceVolley, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startCountdown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(satellites, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(despawned, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(killCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(NoDespawnedHandler, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Initialise)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(Aim)
    VORPEX_METHOD(FireVolley)
    VORPEX_METHOD(Despawn)
    VORPEX_METHOD(PlayClip)
    VORPEX_METHOD(IgnoreDespawned)
    VORPEX_METHOD(get_KillCount)
    VORPEX_METHOD(set_KillCount)
VORPEX_END_CLASS()
