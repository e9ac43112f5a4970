/*
 * Runs a trap as a cycle of clock times: Schedule sets when to switch on, off and warn, and Update
 * compares them with the current time each frame. TurnOff calls Schedule again, so each switch-off
 * starts the next cycle. The `stopped` flag ends this by making Update return early, whatever
 * times are still set. Start subscribes to the player's run-end event, whose handler stops the
 * hazard, and OnDestroy unsubscribes.
 */
#include "Game/World/Hazards/TimedHazard.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <limits>

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

bool FlowExists() { return Alive(GameFlowController::get_Instance()); }

void SetActiveIfAlive(NuvraEngine::GameObject* object, bool active)
{
    if (Alive(object))
        object->SetActive(active);
}

// A fresh delegate of the hazard's handler: removing one compares target
// and method, so the one made at destruction removes the one made at start.
PlayerEvent* RunEndHandler(TimedHazard* hazard)
{
    // The handler is looked up by name and with 0 parameters, so the string must match the
    // OnPlayerRunEnd method registered at the end of the file.
    return static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), hazard,
        TimedHazard::VorpexClass()->FindMethod("OnPlayerRunEnd", 0, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

void TimedHazard::ManagedConstructor()
{
    RoomHazard::ManagedConstructor();
    warningLead = kDefaultWarningLead;
}

void TimedHazard::Awake() { animator = GetComponent<NuvraEngine::Animator>(); }

// Adds or removes the run-end handler on the current player. With no live player it does nothing,
// so the hazard then gets no run-end event.
void TimedHazard::FollowRunEnd(bool follow)
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Alive(player))
        return;
    if (follow)
        player->add_onRunEnd(RunEndHandler(this));
    else
        player->remove_onRunEnd(RunEndHandler(this));
}

// Hides the active object before the first cycle. The first switch-on comes after a random delay
// between `startDelayMin` and `startDelayMax`, so hazards with the same settings need not run in
// step.
void TimedHazard::Start()
{
    if (!FlowExists())
        return;
    SetActiveIfAlive(activeObject, false);
    stopped = false;
    FollowRunEnd(true);
    Schedule(NuvraEngine::Random::Range(startDelayMin, startDelayMax));
}

// Sets the times of one cycle, counted from now. At time 10 with a delay of 2, `onDuration` 1 and
// `warningLead` 1, it warns at 11, switches on at 12 and off at 13. Without a warning effect or a
// real lead `warnTime` is left alone.
void TimedHazard::Schedule(float delay)
{
    const float now = NuvraEngine::Time::get_time();
    onTime = now + delay;
    offTime = onTime + onDuration;
    if (warningLead > kLeadEpsilon && Alive(warningEffect))
        warnTime = onTime - warningLead;
}

void TimedHazard::Update()
{
    if (stopped)
        return;
    if (onlyWhileRoomOpen && !PlayerCharacter::CanActInCurrentRoom())
    {
        // TurnOff must come with the flag: once `stopped` is set, Update no longer reaches the
        // check of `offTime`, and a hazard that was on would stay on.
        TurnOff();
        stopped = true;
    }
    const float now = NuvraEngine::Time::get_time();
    if (isOn)
    {
        if (now > offTime)
            TurnOff();
    }
    else if (now > onTime)
    {
        TurnOn();
        // A long frame can pass both times. With `onTime` 12 and `offTime` 13, a frame at 13.2
        // switches on and off at once, and the next cycle counts from 13.2, not from 13.
        if (now > offTime)
            TurnOff();
    }
    // Tested after the switching because TurnOff may just have set a new `warnTime`. If
    // `offDuration` is 0.5 and the lead is 1, that time is already half a second past and the
    // warning comes in this same frame.
    if (now > warnTime)
        Warn();
    if (!turnToPlayer)
        return;
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Alive(player))
        return;
    NuvraEngine::Transform* turning = usePivot && Alive(pivot) ? pivot : get_transform();
    const NuvraEngine::Vector3 target = player->get_transform()->get_position();
    // Both sides are squared, which spares a square root. Almost on top of the hazard, the player
    // gives no usable direction to turn to.
    if (GameUtil::FlatSqrDistance(turning, target) < kTurnDeadZone * kTurnDeadZone)
        return;
    // `turnRate` is per second; times the frame time it becomes the largest turn of this frame.
    GameUtil::TurnTowardsLimited(turning, target, turnRate * NuvraEngine::Time::get_deltaTime());
}

void TimedHazard::SetAnimatorBool(bool value)
{
    if (Alive(animator) && animatorBool != nullptr)
        animator->SetBool(animatorBool, value);
}

void TimedHazard::TurnOn()
{
    isOn = true;
    SetActiveIfAlive(activeObject, true);
    SetAnimatorBool(true);
    // The warning sound ends where the active sound begins, so the two don't overlap.
    if (SoundEvent::HoldsEvent(warningSound))
        SoundFacade::Stop(warningSound);
    if (SoundEvent::HoldsEvent(activeSound))
        SoundFacade::Play(activeSound, false);
}

void TimedHazard::TurnOff()
{
    isOn = false;
    SetActiveIfAlive(activeObject, false);
    SetAnimatorBool(false);
    if (SoundEvent::HoldsEvent(activeSound))
        SoundFacade::Stop(activeSound);
    if (SoundEvent::HoldsEvent(offSound))
        SoundFacade::Play(offSound, false);
    // Starts the next cycle's countdown, also when Stop is the caller; in that case `stopped`
    // keeps Update from acting on it.
    Schedule(offDuration);
}

void TimedHazard::Warn()
{
    // No time is greater than infinity, so the warning comes once per cycle, until Schedule sets a
    // real time again.
    warnTime = std::numeric_limits<float>::infinity();
    if (SoundEvent::HoldsEvent(warningSound))
        SoundFacade::Play(warningSound, false);
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // The sound above needs neither the spawner nor the effect; only the spawn is skipped without
    // them.
    if (!Alive(spawner) || !Alive(warningEffect))
        return;
    NuvraEngine::Transform* at = Alive(warningAt) ? warningAt : get_transform();
    spawner->Spawn(warningEffect, at, at->get_position(), at->get_rotation(), warningLead + kWarningTail);
}

void TimedHazard::Stop()
{
    TurnOff();
    stopped = true;
}

void TimedHazard::StopAndReset()
{
    Stop();
    // The animator bool is cleared a second time `kResetRecheck` (0.1) seconds after TurnOff
    // cleared it.
    StartCoroutine(ClearAnimatorBoolLater());
}

Nuvra::Vorpex::ManagedEnumerator TimedHazard::ClearAnimatorBoolLater()
{
    co_yield NuvraEngine::WaitForSeconds::New(kResetRecheck);
    SetAnimatorBool(false);
}

void TimedHazard::Restart() { Schedule(offDuration); }

void TimedHazard::OnPlayerRunEnd() { StopAndReset(); }

void TimedHazard::OnDestroy()
{
    if (!FlowExists())
        return;
    FollowRunEnd(false);
    if (SoundEvent::HoldsEvent(activeSound))
        SoundFacade::Stop(activeSound);
    SetActiveIfAlive(activeObject, false);
    isOn = false;
}
} // namespace Game

// The animator, the three times and the two state flags are marked as not serialized: Awake, Start
// and the cycle set them at run time.
VORPEX_BEGIN_CLASS(Game::TimedHazard, "Game", "TimedHazard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(startDelayMin, kFieldPublic)
    VORPEX_FIELD(startDelayMax, kFieldPublic)
    VORPEX_FIELD(offDuration, kFieldPublic)
    VORPEX_FIELD(onDuration, kFieldPublic)
    VORPEX_FIELD(activeObject, kFieldPublic)
    VORPEX_FIELD(turnToPlayer, kFieldPublic)
    VORPEX_FIELD(turnRate, kFieldPublic)
    VORPEX_FIELD(usePivot, kFieldPublic)
    VORPEX_FIELD(pivot, kFieldPublic)
    VORPEX_FIELD(animatorBool, kFieldPublic)
    VORPEX_FIELD(warningSound, kFieldPublic)
    VORPEX_FIELD(activeSound, kFieldPublic)
    VORPEX_FIELD(offSound, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(warnTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isOn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(warningEffect, kFieldPublic)
    VORPEX_FIELD(warningAt, kFieldPublic)
    VORPEX_FIELD(warningLead, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnPlayerRunEnd)
    VORPEX_METHOD(Stop)
    VORPEX_METHOD(StopAndReset)
    VORPEX_METHOD(Restart)
VORPEX_END_CLASS()
