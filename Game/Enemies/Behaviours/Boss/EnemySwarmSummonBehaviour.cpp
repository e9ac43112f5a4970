/*
 * Turns a casting clip's events into minions round the boss and strikes them down when it dies.
 * CanStart weighs the live minions against a cap drawn once in Awake, Begin clears the finished
 * flag, and the clip then calls Summon, whose coroutine spawns, and OnSummonEnd, which lets
 * UpdateBehaviour report the end. The minions list ties this together: SummonRoutine fills it,
 * RemoveMinion shrinks it, CountLiveMinions and OnDisable walk it. Two static fields, shared by
 * every instance, record who started the summon sound.
 */
#include "Game/Enemies/Behaviours/Boss/EnemySwarmSummonBehaviour.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Upgrades/LinkedCreaturePart.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using MinionList = System::Collections::Generic::List<EnemyCharacter*>;

void EnemySwarmSummonBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    spawnCountMin = 3;
    spawnCountMax = 6;
    maxAliveMin = 3;
    maxAliveMax = 6;
    spawnPoints = Nuvra::Vorpex::New<System::Collections::Generic::List<Transform*>>();
    minions = Nuvra::Vorpex::New<MinionList>();
}

System::String* EnemySwarmSummonBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemySwarmSummonBehaviour::ResetClassState()
{
    // Clears the record only: a sound that is still playing is not stopped here.
    soundOwner = nullptr;
    soundPlaying = false;
}

void EnemySwarmSummonBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    // Drawn once and kept, so the cap stays the same from cast to cast.
    currentMaxAlive = DrawMaxAlive();
    armed = true;
}

int32_t EnemySwarmSummonBehaviour::DrawMaxAlive()
{
    // The integer Range leaves out its upper end, so the + 1 makes maxAliveMax reachable: 3 and 6
    // give a cap of 3, 4, 5 or 6.
    return randomMaxAlive ? NuvraEngine::Random::Range(maxAliveMin, maxAliveMax + 1) : maxAlive;
}

float EnemySwarmSummonBehaviour::DrawLaunchForce()
{
    return randomLaunchForce ? NuvraEngine::Random::Range(launchForceMin, launchForceMax) : launchForce;
}

// With randomAngle each minion gets any whole degree from 0 to 359, so two may face nearly the
// same way. Otherwise each stays in its own slice of the circle: with 4 minions the sector is 90,
// and minion 2 faces somewhere between 180 and 270 degrees.
float EnemySwarmSummonBehaviour::DrawMinionYaw(int32_t i, float sector)
{
    if (randomAngle)
        return static_cast<float>(NuvraEngine::Random::Range(0, 360));
    return NuvraEngine::Random::Range(static_cast<float>(i) * sector, static_cast<float>(i + 1) * sector);
}

Transform* EnemySwarmSummonBehaviour::PickSpawnPoint()
{
    if (spawnPoints == nullptr || spawnPoints->GetCount() == 0)
        return nullptr;
    // Each call draws afresh, so several minions of one cast can share a point.
    return (*spawnPoints)[NuvraEngine::Random::Range(0, spawnPoints->GetCount())];
}

int32_t EnemySwarmSummonBehaviour::CountLiveMinions()
{
    // A minion destroyed without dying (a fall out of the level, a cleared
    // room) never reaches RemoveMinion: it holds no slot.
    int32_t live = 0;
    for (int32_t at = 0; at < minions->GetCount(); ++at)
    {
        EnemyCharacter* minion = (*minions)[at];
        live += Obj<EnemyCharacter>(minion) && !minion->get_IsDead();
    }
    return live;
}

bool EnemySwarmSummonBehaviour::CanStart()
{
    // A full swarm refuses the cast before the base looks at its own conditions.
    if (CountLiveMinions() >= currentMaxAlive)
        return false;
    return EnemyBehaviour::CanStart();
}

void EnemySwarmSummonBehaviour::Begin()
{
    // Must be cleared for each cast: the flag is still true from the last OnSummonEnd, and
    // UpdateBehaviour would report kDone at once.
    finished = false;
    EnemyBehaviour::Begin();
}

void EnemySwarmSummonBehaviour::End(bool fromSelection)
{
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemySwarmSummonBehaviour::UpdateBehaviour()
{
    // Only OnSummonEnd sets the flag, so the behaviour stays busy until the clip sends that event,
    // however early the minions are out.
    return finished ? kDone : kBusy;
}

void EnemySwarmSummonBehaviour::Summon()
{
    StartCoroutine(SummonRoutine());
}

void EnemySwarmSummonBehaviour::OnSummonEnd()
{
    finished = true;
    // The state is set here as well, so code that reads it before the next UpdateBehaviour, as a
    // parallel composite's refresh does, already sees the end.
    state = kDone;
}

void EnemySwarmSummonBehaviour::RemoveMinion(EnemyCharacter* minion)
{
    ListRemove(minions, minion);
}

void EnemySwarmSummonBehaviour::StopSummonSound()
{
    // Only the summoner that started the sound may stop it. A clip event on another summoner
    // leaves both the sound and the shared record alone.
    if (!soundPlaying || soundOwner != this)
        return;
    SoundFacade::Stop(summonSound);
    soundOwner = nullptr;
    soundPlaying = false;
}

void EnemySwarmSummonBehaviour::OnDestroy()
{
    StopSummonSound();
}

Nuvra::Vorpex::ManagedEnumerator EnemySwarmSummonBehaviour::SummonRoutine()
{
    // A clip event that comes once the owner is dead or gone makes no sound, effect or minion.
    if (!Obj<EnemyCharacter>(owner) || owner->get_IsDead())
        co_return;
    const int32_t free = currentMaxAlive - CountLiveMinions();
    // The draw is cut to the free slots: with a cap of 4 and 2 live minions, a draw of 5 spawns 2.
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const int32_t count = std::clamp(NuvraEngine::Random::Range(spawnCountMin, spawnCountMax), 0, std::max(free, 0));
    if (!soundPlaying)
    {
        SoundFacade::Play(summonSound, false);
        soundOwner = this;
        soundPlaying = true;
    }
    owner->PlaySound(kCastSound);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (castEffect && Obj<EffectSpawner>(pool))
    {
        // An effect left from an earlier cast goes back to the pool first, and the new one waits a
        // frame. This is the routine's only wait; without it the whole cast runs in one pass.
        if (Obj<GameObject>(castEffectInstance))
        {
            pool->Despawn(castEffectInstance, false, 0.0f);
            castEffectInstance = nullptr;
            co_yield nullptr;
        }
        Transform* anchor = Obj<Transform>(castEffectAnchor) ? castEffectAnchor : ownTransform;
        Transform* body = Obj<Transform>(owner->get_BodyTransform()) ? owner->get_BodyTransform() : ownTransform;
        // The effect appears at the anchor but hangs under the body's parent, beside the body, so
        // it does not follow the body's own movement.
        castEffectInstance = pool->Spawn(castEffectPrefab, body->get_parent(), anchor->get_position(),
                                         anchor->get_rotation(), castEffectLifetime);
    }
    // A cast without free slots still had its sound and effect. Leaving here also keeps the
    // division below from dividing by zero.
    if (count <= 0)
        co_return;
    const float sector = 360.0f / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        if (!Obj<GameObject>(minionPrefab))
            break;
        Transform* point = PickSpawnPoint();
        // An empty point list and a destroyed point both fall back to the summoner's own position.
        const Vector3 at = Obj<Transform>(point) ? point->get_position() : ownTransform->get_position();
        auto* instance =
            dynamic_cast<GameObject*>(Object::Instantiate(minionPrefab, at, NuvraEngine::Quaternion::get_identity()));
        if (!Obj<GameObject>(instance))
            break;
        auto* orbiting = instance->GetComponent<EnemyOrbitBehaviour>();
        auto* minion = instance->GetComponent<EnemyCharacter>();
        if (!Obj<EnemyOrbitBehaviour>(orbiting) || !Obj<EnemyCharacter>(minion))
            break;
        orbiting->SetCenter(get_gameObject());
        // The minion takes over the boss's one-hit setting as it stands at the moment of the
        // spawn.
        if (minion->health != nullptr && owner->health != nullptr)
            minion->health->set_OneHit(owner->health->get_OneHit());
        // Listed from here on, the minion takes a slot in CountLiveMinions and is struck down by
        // OnDisable.
        minions->Add(minion);
        // The minion's link tells this summoner when the minion dies.
        if (auto* link = instance->GetComponent<LinkedCreaturePart>(); Obj<LinkedCreaturePart>(link))
            link->summoner = this;
        Transform* placed = instance->get_transform();
        const Vector3 euler = placed->get_localEulerAngles();
        // Only the yaw is replaced; the prefab's pitch and roll stay. This has to come before the
        // launch, which pushes along the forward direction it sets.
        placed->set_localEulerAngles(Vector3(euler.x, DrawMinionYaw(i, sector), euler.z));
        if (launch)
            if (auto* body = instance->GetComponent<NuvraEngine::Rigidbody>(); Obj<NuvraEngine::Rigidbody>(body))
                body->AddForce(placed->get_forward() * DrawLaunchForce(), NuvraEngine::ForceMode::Impulse);
    }
}

void EnemySwarmSummonBehaviour::OnDisable()
{
    // Being switched off is not enough: the minions fall only when the owner is dead. The armed
    // flag, raised in Awake and dropped at the end of this walk, keeps a later disable from
    // striking again.
    if (!armed || !Obj<EnemyCharacter>(owner) || !owner->get_IsDead())
        return;
    // A copy: a minion's death may take it out of the list during the walk.
    auto* standing = Nuvra::Vorpex::New<MinionList>();
    for (int32_t at = 0; at < minions->GetCount(); ++at)
        standing->Add((*minions)[at]);
    const Vector3 origin = ownTransform->get_position();
    for (int32_t at = 0; at < standing->GetCount(); ++at)
    {
        EnemyCharacter* minion = (*standing)[at];
        // Destroyed without dying: nothing to strike, and the rest still fall.
        if (!Obj<EnemyCharacter>(minion))
            continue;
        minion->TakeHit(HitData::Make(true, true, false, true, nullptr, nullptr, false, kOrphanDamage, origin));
        // A minion that outlives the hit is destroyed outright, so none circles a dead boss.
        if (!minion->get_IsDead())
            Object::Destroy(minion->get_gameObject());
    }
    armed = false;
}
} // namespace Game

// The fields marked kFieldNotSerialized are run-time state, built up by the constructor, Awake and
// the casts; the others are tuning. The shared sound record is static and is not registered.
VORPEX_BEGIN_CLASS(Game::EnemySwarmSummonBehaviour, "Game", "EnemySwarmSummonBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(minionPrefab, kFieldPublic)
    VORPEX_FIELD(spawnCountMin, kFieldPublic)
    VORPEX_FIELD(spawnCountMax, kFieldPublic)
    VORPEX_FIELD(randomMaxAlive, kFieldPublic)
    VORPEX_FIELD(maxAlive, kFieldPublic)
    VORPEX_FIELD(maxAliveMin, kFieldPublic)
    VORPEX_FIELD(maxAliveMax, kFieldPublic)
    VORPEX_FIELD(spawnPoints, kFieldPublic)
    VORPEX_FIELD(launch, kFieldPublic)
    VORPEX_FIELD(randomLaunchForce, kFieldPublic)
    VORPEX_FIELD(launchForce, kFieldPublic)
    VORPEX_FIELD(launchForceMin, kFieldPublic)
    VORPEX_FIELD(launchForceMax, kFieldPublic)
    VORPEX_FIELD(randomAngle, kFieldPublic)
    VORPEX_FIELD(castEffect, kFieldPublic)
    VORPEX_FIELD(castEffectPrefab, kFieldPublic)
    VORPEX_FIELD(castEffectAnchor, kFieldPublic)
    VORPEX_FIELD(castEffectLifetime, kFieldPublic)
    VORPEX_FIELD(castEffectInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(summonSound, kFieldPublic)
    VORPEX_FIELD(minions, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentMaxAlive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Summon)
    VORPEX_METHOD(OnSummonEnd)
    VORPEX_METHOD(StopSummonSound)
    VORPEX_METHOD(RemoveMinion)
VORPEX_END_CLASS()
