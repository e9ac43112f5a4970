/*
 * Flies a marker to its enemy and ties the marker's life to the mark effect on that enemy. Both
 * launch methods go through BeginFlight, which fixes the start, the arrival time and the lifetime;
 * it needs target set first, and has to run before Start, which uses the lifetime for the timed
 * removal. Update ends the marker or moves it, and whichever way it goes, OnDestroy delivers the
 * last hit and ends the effect.
 */
#include "Game/World/Upgrades/TargetMarker.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/World/Upgrades/PlayerTether.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

bool Alive(Object* object) { return Object::op_Implicit(object); }

// The point used for measuring distances: the body if the enemy has one, otherwise its own
// transform.
Vector3 BodyPosition(EnemyCharacter* enemy)
{
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    return (Alive(body) ? body : enemy->get_transform())->get_position();
}

// The point the marker hovers over: the root object from the settings, or the enemy's transform if
// settings or root are missing.
Vector3 AnchorPosition(EnemyCharacter* enemy)
{
    NuvraEngine::GameObject* root = enemy->settings != nullptr ? enemy->settings->root : nullptr;
    return (Alive(root) ? root->get_transform() : enemy->get_transform())->get_position();
}
} // namespace

void TargetMarker::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    hoverHeight = 1.0f;
    // Serves as a one-time switch: Update clears it when the sound plays, because the arrival
    // branch runs again in each later frame.
    playArrivalSound = true;
}

void TargetMarker::Awake() { cachedTransform = get_transform(); }

void TargetMarker::Start()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // A missing registry or player is allowed; Update then skips the range check and the turning.
    player = registry != nullptr ? registry->GetPlayer() : nullptr;
    tether = GetComponentInChildren<PlayerTether>();
    // The delay is taken from lifetime at this moment, so a launch after Start would not move the
    // removal.
    Object::Destroy(get_gameObject(), lifetime);
}

void TargetMarker::Launch(MarkingUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    BeginFlight(upgrade->get_MarkDuration(), upgrade->markerSpeed);
}

void TargetMarker::LaunchWithRange(float markLifetime, float speed, float range)
{
    // The range limit is switched on just for this kind of launch; a marker from Launch may be any
    // distance from the player.
    BeginFlight(markLifetime, speed);
    limitDistance = true;
    maxDistance = range;
}

void TargetMarker::BeginFlight(float markLifetime, float speed)
{
    // Covers a launch that comes before Awake has stored the transform.
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    if (!Alive(target))
        NuvraEngine::RaiseNullObjReference();
    lifetime = markLifetime;
    launchTime = UnscaledClock::GetTime();
    launchPosition = cachedTransform->get_position();
    // The flight time is settled once from the distance at launch: 10 units at a speed of 20 take
    // 0.5, so the inverse is 2, and after 0.25 the share is 0.25 * 2 = 0.5. An enemy that moves
    // later changes the path but not the arrival time.
    const float duration = speed > 0.0f ? (BodyPosition(target) - launchPosition).get_magnitude() / speed : 0.0f;
    arrivalTime = launchTime + duration;
    // A flight of no length (or no speed) is over at once: no share to
    // divide by.
    inverseFlightTime = duration > 0.0f ? 1.0f / duration : 0.0f;
}

void TargetMarker::Update()
{
    // The alive test must come first, since the other two call into the enemy. The mark effect has
    // to be on the enemy before the first Update, or the marker goes at once.
    if (!Alive(target) || target->get_IsDead() || target->FindTimedEffect(NewString(MarkingUpgrade::kMarkEffectName)) == nullptr)
    {
        Object::Destroy(get_gameObject());
        return;
    }
    const bool playerThere = Alive(player);
    if (limitDistance && playerThere &&
        (BodyPosition(target) - player->get_BodyTransform()->get_position()).get_magnitude() > maxDistance)
    {
        Object::Destroy(get_gameObject());
        return;
    }
    const Vector3 anchor = AnchorPosition(target);
    // Worked out anew each frame, so the marker closes in on a moving enemy and stays over it
    // afterwards. The height is a world height, not an offset from the enemy.
    const Vector3 goal(anchor.x, hoverHeight, anchor.z);
    const float now = UnscaledClock::GetTime();
    // A flight of no duration takes this branch in its first Update, so its inverse of 0 is not
    // used.
    if (now >= arrivalTime)
    {
        cachedTransform->set_position(goal);
        if (playArrivalSound)
        {
            playArrivalSound = false;
            GameAudioManager::PlaySound(NewString(kArrivalSound));
        }
    }
    else
        cachedTransform->set_position(
            Vector3::Lerp(launchPosition, goal, std::clamp((now - launchTime) * inverseFlightTime, 0.0f, 1.0f)));
    if (playerThere)
    {
        // Measured after the move, so the marker faces the player from where it now stands.
        const Vector3 toPlayer = player->get_BodyTransform()->get_position() - cachedTransform->get_position();
        const Vector3 flat(toPlayer.x, 0.0f, toPlayer.z);
        // Straight above or below the player there is no level direction to look in, so the last
        // rotation is kept.
        if (flat.get_sqrMagnitude() > 0.0f)
            cachedTransform->set_rotation(NuvraEngine::Quaternion::LookRotation(flat, Vector3(0.0f, 1.0f, 0.0f)));
    }
    // Comes last so that the tether is drawn from this frame's position and rotation.
    if (Alive(tether))
        tether->Refresh();
}

void TargetMarker::OnDestroy()
{
    // An enemy destroyed before its marker is left alone.
    if (!Alive(target))
        return;
    System::String* name = NewString(MarkingUpgrade::kMarkEffectName);
    // An effect of this name but of another type gives null here and is left running.
    auto* mark = NuvraEngine::InstanceAs<PeriodicHitEffect>(target->FindTimedEffect(name));
    if (mark == nullptr)
        return;
    // The mark lands once more as its marker goes, then ends with it.
    if (!target->get_IsDead())
        mark->ApplyTo(target);
    // Ended for a dead enemy as well; it is just the extra hit above that needs a living one.
    target->EndTimedEffect(name);
}
} // namespace Game

// target and hoverHeight are registered as public fields, while the flight state is unserialized
// because Start and the launch fill it.
VORPEX_BEGIN_CLASS(Game::TargetMarker, "Game", "TargetMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(hoverHeight, kFieldPublic)
    VORPEX_FIELD(tether, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifetime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playArrivalSound, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(limitDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxDistance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(launchTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(arrivalTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inverseFlightTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(launchPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Launch)
    VORPEX_METHOD(LaunchWithRange)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
