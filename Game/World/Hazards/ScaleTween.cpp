/*
 * Grows an object from startScale to endScale after a delay, and builds a repeating hazard cycle
 * on that growth. Step works out the progress from startTime, delay and GetDuration, and marks the
 * end with done. RisingHazard::Update adds the cycle round it: warn, rise, hold, shrink back
 * through ResetCycle, wait for rearmDelay, then stamp a new startTime. The grow sound hangs on
 * soundStarted, which has to be cleared before a new rise can be heard.
 */
#include "Game/World/Hazards/ScaleTween.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Kits/Waypath/WaypathCore.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

void PlayIfSet(SoundEvent* sound)
{
    if (SoundEvent::HoldsEvent(sound))
        SoundFacade::Play(sound, false);
}

void StopIfSet(SoundEvent* sound)
{
    if (SoundEvent::HoldsEvent(sound))
        SoundFacade::Stop(sound);
}
} // namespace

void ScaleTween::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    restartOnEnable = true;
    ease = kLinearEase;
}

void ScaleTween::Awake()
{
    startTime = NuvraEngine::Time::get_time();
    done = false;
    particleSystems = GetComponentsInChildren<NuvraEngine::ParticleSystem>(true);
}

void ScaleTween::SetParticleSize(float size)
{
    if (particleSystems == nullptr)
        return;
    for (int32_t i = 0; i < particleSystems->GetLength(); ++i)
        if (NuvraEngine::ParticleSystem* system = (*particleSystems)[i]; Alive(system))
            system->set_startSize(size);
}

void ScaleTween::ResetParticles()
{
    if (particleSystems == nullptr)
        return;
    for (int32_t i = 0; i < particleSystems->GetLength(); ++i)
    {
        NuvraEngine::ParticleSystem* system = (*particleSystems)[i];
        if (!Alive(system))
            continue;
        // The size is set before the restart, so that particles emitted from then on start at
        // particleSizeStart.
        system->set_startSize(particleSizeStart);
        system->Simulate(0.0f, false, true);
        system->Play(true);
    }
}

void ScaleTween::Restart()
{
    // With restartOnEnable off, the clock, scale and done flag stay as they were, so a finished
    // growth stays finished. With it on, soundStarted is still not cleared here but in StopSounds;
    // a restart with no StopSounds before it grows without playing growSound again.
    if (!restartOnEnable)
        return;
    startTime = NuvraEngine::Time::get_time();
    done = false;
    get_transform()->set_localScale(startScale);
    if (scaleParticles)
        ResetParticles();
}

void ScaleTween::StopSounds()
{
    StopIfSet(growSound);
    PlayIfSet(stopSound);
    soundStarted = false;
}

float ScaleTween::GetDuration() { return useDifficultyDuration ? durationByDifficulty.GetValue() : duration; }

void ScaleTween::Step()
{
    if (done)
        return;
    // Negative until the delay is over, which the clamp turns into t = 0. With delay 1, length 4
    // and 3 s gone, since is 2 and t is 0.5.
    const float since = NuvraEngine::Time::get_time() - startTime - delay;
    const float length = GetDuration();
    // No duration is an instant growth once the delay has passed, not a
    // division by zero.
    const float t = length > 0.0f ? NuvraEngine::Mathf::Clamp01(since / length) : (since > 0.0f ? 1.0f : 0.0f);
    // Setting done only stops later calls; this one still writes its scale below.
    if (t >= kDoneAt)
        done = true;
    if (t > 0.0f && !soundStarted)
    {
        soundStarted = true;
        StopIfSet(stopSound);
        PlayIfSet(growSound);
    }
    // Only the scale goes through the ease; the particle size follows t directly.
    get_transform()->set_localScale(Vector3::Lerp(startScale, endScale, GameUtil::Ease(ease, t)));
    if (scaleParticles)
        SetParticleSize(particleSizeStart + (particleSizeEnd - particleSizeStart) * t);
}

// ---------------------------------------------------------------------------

void RisingHazard::ManagedConstructor()
{
    ScaleTween::ManagedConstructor();
    holdTime = kDefaultHoldTime;
    warningLead = kDefaultWarningLead;
    stopWhenPlayerCannotAct = true;
    // The path graph is updated once, after the first full growth: UpdatePathGraph clears this
    // flag and Restart does not set it again.
    updateGraphPending = true;
}

void RisingHazard::Restart()
{
    ScaleTween::Restart();
    if (!restartOnEnable)
        return;
    // A random wait for the first cycle only; Update replaces it with warningLead from the second
    // cycle on.
    delay = NuvraEngine::Random::Range(firstDelayMin, firstDelayMax);
    if (Alive(warningObject))
        warningObject->SetActive(false);
    stopped = false;
    holdTimer = rearmTimer = 0.0f;
    waitingRearm = false;
}

// Silences both sounds, where ScaleTween's version plays stopSound.
void RisingHazard::StopSounds()
{
    StopIfSet(growSound);
    StopIfSet(stopSound);
    soundStarted = false;
}

void RisingHazard::StopForGood()
{
    // ResetCycle does not touch this flag. Restart clears it, but only with restartOnEnable on;
    // otherwise the hazard stays down.
    stopped = true;
    ResetCycle();
}

void RisingHazard::Update()
{
    if (stopped)
        return;
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (Alive(player) && player->get_IsDead())
        return StopForGood();
    if (stopWhenPlayerCannotAct && !PlayerCharacter::CanActInCurrentRoom())
        return StopForGood();
    const float deltaTime = NuvraEngine::Time::get_deltaTime();
    if (waitingRearm)
    {
        rearmTimer += deltaTime;
        if (rearmTimer <= rearmDelay)
            return;
        // Every later cycle warns at once and rises a lead later.
        delay = warningLead;
        waitingRearm = false;
        // With delay now equal to warningLead, the warning test below asks for more than 0 s since
        // startTime, so it first holds on a later frame.
        startTime = NuvraEngine::Time::get_time();
    }
    // With a first delay of 5 and warningLead 1.5, the warning shows once 3.5 s have passed and
    // the growth begins after 5. The activity check keeps the sound from being started again while
    // the warning is up. Without a warningObject there is no warning sound either.
    if (Alive(warningObject) && !warningObject->get_activeInHierarchy() &&
        NuvraEngine::Time::get_time() - startTime > delay - warningLead)
    {
        warningObject->SetActive(true);
        PlayIfSet(warningSound);
    }
    Step();
    if (soundStarted)
        StopIfSet(warningSound);
    if (!done)
        return;
    if (updateGraphPending)
        UpdatePathGraph();
    holdTimer += deltaTime;
    if (holdTimer > holdTime)
    {
        // ResetCycle leaves waitingRearm as set here. It also stops stopSound, so that sound has
        // to be played after it or it would be cut off at once.
        waitingRearm = true;
        ResetCycle();
        PlayIfSet(stopSound);
    }
}

// Serves both the end of a cycle and StopForGood. Were done or soundStarted left set, Step would
// return at once in the next cycle, or the rise would be silent.
void RisingHazard::ResetCycle()
{
    StopIfSet(growSound);
    StopIfSet(stopSound);
    soundStarted = false;
    holdTimer = rearmTimer = 0.0f;
    if (Alive(warningObject))
        warningObject->SetActive(false);
    get_transform()->set_localScale(startScale);
    done = false;
    if (scaleParticles)
        ResetParticles();
}

void RisingHazard::UpdatePathGraph()
{
    // Cleared before the core is checked, so with no active core the update is dropped, not tried
    // again on the next frame.
    updateGraphPending = false;
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!Alive(core))
        return;
    core->UpdateGraphsInBounds(
        NuvraEngine::Bounds(get_transform()->get_position() + Vector3(0.0f, 0.5f, 0.0f), graphBoxSize),
        kGraphUpdateDelay);
}
} // namespace Game

// Run-time state such as startTime, done and soundStarted is marked as not serialized; Awake or
// Restart stamps the clock anew.
VORPEX_BEGIN_CLASS(Game::ScaleTween, "Game", "ScaleTween", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(restartOnEnable, kFieldPublic)
    VORPEX_FIELD(useDifficultyDuration, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(durationByDifficulty, kFieldPublic)
    VORPEX_FIELD(ease, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(growSound, kFieldPublic)
    VORPEX_FIELD(stopSound, kFieldPublic)
    VORPEX_FIELD(soundStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startScale, kFieldPublic)
    VORPEX_FIELD(endScale, kFieldPublic)
    VORPEX_FIELD(done, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(scaleParticles, kFieldPublic)
    VORPEX_FIELD(particleSizeStart, kFieldPublic)
    VORPEX_FIELD(particleSizeEnd, kFieldPublic)
    VORPEX_FIELD(particleSystems, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RisingHazard, "Game", "RisingHazard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(rearmDelay, kFieldPublic)
    VORPEX_FIELD(firstDelayMin, kFieldPublic)
    VORPEX_FIELD(firstDelayMax, kFieldPublic)
    VORPEX_FIELD(waitingRearm, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rearmTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(holdTime, kFieldPublic)
    VORPEX_FIELD(holdTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(warningLead, kFieldPublic)
    VORPEX_FIELD(warningObject, kFieldPublic)
    VORPEX_FIELD(warningSound, kFieldPublic)
    VORPEX_FIELD(graphBoxSize, kFieldPublic)
    VORPEX_FIELD(stopWhenPlayerCannotAct, kFieldPublic)
    VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateGraphPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
