/*
 * Polls each frame for an empty player and answers with a delayed pickup drop. Update tests the
 * conditions and starts SpawnAfterDelay, which waits and calls Spawn. The busy flag covers the
 * wait and spawnedPickup the time after it, so between them they keep later frames from starting
 * another drop.
 */
#include "Game/World/Pickups/RefillDispenser.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The selected player while it lives.
PlayerCharacter* LivePlayer()
{
    // Callers get either a living player or null, so a plain null test is enough for them.
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}
} // namespace

void RefillDispenser::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Starting values in seconds; both are serialized fields, so stored data can replace them.
    firstDelay = 0.5f;
    repeatDelay = 0.2f;
}

void RefillDispenser::Awake() { cachedTransform = get_transform(); }

void RefillDispenser::OnDestroy()
{
    // The pickup goes with its dispenser. The burst effect is left to the timed destroy that Spawn
    // gave it.
    if (Obj<GameObject>(spawnedPickup))
        NuvraEngine::Object::Destroy(spawnedPickup);
}

void RefillDispenser::Update()
{
    // Once the pickup is gone its object test fails, and the next refill can start without any
    // call from the pickup.
    if (Obj<GameObject>(spawnedPickup) || !armed || busy)
        return;
    HudPresenter* hud = HudPresenter::get_Instance();
    // A missing HUD does not hold the refill back; only a present one that allows the guide to
    // advance does.
    if (Obj<HudPresenter>(hud) && hud->get_GuideAdvanceAllowed())
        return;
    PlayerCharacter* player = LivePlayer();
    if (player == nullptr)
        return;
    // Power is required in both cases below; an empty counter alone starts nothing.
    const bool powerOut = LevelDatabase::GetResourceAmount(LevelDatabase::kPower) <= 0;
    if (watchCounterA && powerOut && player->get_RefillCounter() <= 0)
    {
        // Set before the coroutine starts, because the conditions stay true during the wait and
        // the next frame would start another.
        busy = true;
        StartCoroutine(SpawnAfterDelay());
    }
    if (watchCounterB && powerOut && player->get_ResourceCount() <= 0)
    {
        busy = true;
        StartCoroutine(SpawnAfterDelay());
    }
}

Nuvra::Vorpex::ManagedEnumerator RefillDispenser::SpawnAfterDelay()
{
    // The delay is chosen once, when the coroutine reaches this line. The conditions Update tested
    // are not tested again after the wait.
    co_yield NuvraEngine::WaitForSeconds::New(spawnedBefore ? repeatDelay : firstDelay);
    // Must come before Spawn: when no pickup appears, Spawn disarms and clears this flag, and
    // setting it afterwards would undo that.
    spawnedBefore = true;
    Spawn();
    // Stays busy for one more step after the drop before Update may look again.
    co_yield nullptr;
    busy = false;
}

void RefillDispenser::Spawn()
{
    // Spawn is public, so it can run before Awake has cached the transform.
    NuvraEngine::Transform* own = Obj<NuvraEngine::Transform>(cachedTransform) ? cachedTransform : get_transform();
    const NuvraEngine::Vector3 p = own->get_position();
    // The dispenser's own height is ignored: one at (3, 2, 7) drops at (3, 0.5, 7).
    const NuvraEngine::Vector3 at(p.x, kDropHeight, p.z);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kRefillSound));
    // The effect is optional; without one the sound and the pickup still come.
    if (Obj<GameObject>(burstEffect))
    {
        spawnedEffect = static_cast<GameObject*>(
            NuvraEngine::Object::Instantiate(burstEffect, at, NuvraEngine::Quaternion::get_identity()));
        NuvraEngine::Object::Destroy(spawnedEffect, kEffectSeconds);
    }
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    ItemPickup* pickup = Obj<PickupSpawner>(spawner) ? spawner->SpawnRefillPickup(own, 0, false, at.x, at.y, at.z)
                                                    : nullptr;
    // This reference is what holds Update back while the pickup exists, so it is stored for the
    // failed case too, as null.
    spawnedPickup = pickup != nullptr ? pickup->get_gameObject() : nullptr;
    if (pickup != nullptr)
    {
        pickup->ItemKind = 0;
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Refill dispenser: a refill pickup dropped"));
        return;
    }
    // Without a pickup the empty counters stay empty and every later frame
    // would try again (and sound again): stop until the next arming.
    Disarm();
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Refill dispenser: no refill pickup, disarmed"));
}
} // namespace Game

// The first six fields are saved with the object in this order, and the rest start fresh at run
// time. As spawnedBefore is among the saved ones, a stored true makes the first wait use
// repeatDelay.
VORPEX_BEGIN_CLASS(Game::RefillDispenser, "Game", "RefillDispenser", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(spawnedBefore, kFieldPublic)
    VORPEX_FIELD(firstDelay, kFieldPublic)
    VORPEX_FIELD(repeatDelay, kFieldPublic)
    VORPEX_FIELD(burstEffect, kFieldPublic)
    VORPEX_FIELD(watchCounterA, kFieldPublic)
    VORPEX_FIELD(watchCounterB, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedPickup, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Arm)
    VORPEX_METHOD(Disarm)
VORPEX_END_CLASS()
