/*
 * Holds the behaviour of the boss fight's stages as states with an entry, a check and a tick.
 * Entry loads phaseTimer, and waveTimer where waves come; the tick counts them down and asks the
 * controller for waves; the check reads phaseTimer and calls ChangeState. The controller checks
 * before it ticks, so a timer that runs out in a tick takes effect in the next frame. State
 * objects are reused when the fight returns to them, so each entry must load its timers anew.
 */
#include "Game/World/Boss/BossStates.h"

#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/ArenaSpawner.h"
#include "Game/World/Room/DelayedRemoval.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// The callers pass 0 and 1, so the controller's emitters list needs at least two live objects,
// each with a HazardEmitter.
HazardEmitter* Emitter(ArenaSpawner* owner, int32_t index)
{
    return Obj<GameObject>((*owner->emitters)[index])->GetComponent<HazardEmitter>();
}

// Callers take false to mean phase two, so this fits only the main and variant phase states.
bool IsPhaseOne(int32_t stateId)
{
    return stateId == static_cast<int32_t>(AiStateId::BossPhaseOne) ||
           stateId == static_cast<int32_t>(AiStateId::BossPhaseOneVariant);
}
} // namespace

void BossState::Init(ArenaSpawner* controller, AiStateId id)
{
    owner = controller;
    stateId = static_cast<int32_t>(id);
}

// Advances both timers and asks for a wave once waveTimer falls below the threshold. The timer is
// set back to the full interval, so any overshoot is dropped. With an interval of 5 and a
// threshold of 0.5, a wave comes after a little more than 4.5 s.
void BossState::TickWaves(WaveList* waves, float interval, float threshold)
{
    const float delta = NuvraEngine::Time::get_deltaTime();
    phaseTimer -= delta;
    waveTimer -= delta;
    if (waveTimer < threshold)
    {
        waveTimer = interval;
        owner->SpawnFromList(waves);
    }
}

// Needs a live core object with an ArenaCore. It goes by health, whereas the spawner's FightOver
// goes by the core's isDead flag.
bool BossState::CoreDestroyed()
{
    return Obj<ArenaCore>(Obj<GameObject>(owner->core)->GetComponent<ArenaCore>())->health <= 0;
}

// --- 1000 ----------------------------------------------------------------------

void BossIntroState::OnEnter()
{
    phaseTimer = owner->introSettings->duration;
    waveTimer = owner->introSettings->waveInterval;
    // This wave comes on top of the timed ones, whose first is due only after waveTimer has run
    // down.
    owner->SpawnWave(owner->introSettings->firstWave);
}

void BossIntroState::CheckTransitions(GameObject*, GameObject*)
{
    if (phaseTimer <= 0.0f)
        owner->ChangeState(AiTransitionId::ToBossPhaseOne);
}

void BossIntroState::Tick(GameObject*, GameObject*)
{
    TickWaves(owner->introSettings->waves, owner->introSettings->waveInterval, kWaveThreshold);
}

// --- 1001 and 1003 ---------------------------------------------------------------

BossPhaseSettings* BossPhaseState::Settings()
{
    // One class serves both hazard phases; the state's own id picks the record and, below, the
    // targets.
    return IsPhaseOne(stateId) ? owner->phaseOneSettings : owner->phaseTwoSettings;
}

AiTransitionId BossPhaseState::NextMain()
{
    return IsPhaseOne(stateId) ? AiTransitionId::ToBossPhaseTwo : AiTransitionId::ToBossClear;
}

AiTransitionId BossPhaseState::NextVariant()
{
    return IsPhaseOne(stateId) ? AiTransitionId::ToBossPhaseOneVariant : AiTransitionId::ToBossPhaseTwoVariant;
}

// Entry restarts both emitters at this phase's speed, so phase two does not carry on with the
// speed of phase one.
void BossPhaseState::OnEnter()
{
    BossPhaseSettings* settings = Settings();
    phaseTimer = settings->mainDuration;
    waveTimer = settings->mainInterval;
    for (int32_t index = 0; index < 2; ++index)
    {
        Obj<HazardEmitter> emitter = Emitter(owner, index);
        emitter->set_Speed(settings->emitterSpeed);
        emitter->Restart();
    }
}

// ChangeState does not end this method: the lines after it still run, with the machine possibly in
// another state by then.
void BossPhaseState::CheckTransitions(GameObject*, GameObject*)
{
    // The duration is asked first: when it has run out in the frame the
    // phase signal is up, the variant is asked of the next phase, which
    // has no such transition and says so.
    if (phaseTimer <= 0.0f)
        owner->ChangeState(NextMain());
    // With the signal already up on entry, the main phase gets one tick in its entry frame and
    // leaves at the next check.
    if (owner->get_PhaseSignal())
        owner->ChangeState(NextVariant());
}

void BossPhaseState::Tick(GameObject*, GameObject*)
{
    BossPhaseSettings* settings = Settings();
    TickWaves(settings->waves, settings->mainInterval, kWaveThreshold);
}

// --- 1002 and 1004 ---------------------------------------------------------------

BossPhaseSettings* BossPhaseVariantState::Settings()
{
    return IsPhaseOne(stateId) ? owner->phaseOneSettings : owner->phaseTwoSettings;
}

// The emitters are left alone here, so they keep the speed the main phase gave them.
void BossPhaseVariantState::OnEnter()
{
    BossPhaseSettings* settings = Settings();
    phaseTimer = settings->variantDuration;
    waveTimer = settings->variantInterval;
}

// Sent on leaving, whichever phase follows; the main phases send nothing.
void BossPhaseVariantState::OnLeave() { owner->BroadcastLeave(); }

void BossPhaseVariantState::CheckTransitions(GameObject*, GameObject*)
{
    if (phaseTimer <= 0.0f)
        owner->ChangeState(IsPhaseOne(stateId) ? AiTransitionId::ToBossPhaseTwo : AiTransitionId::ToBossClear);
}

void BossPhaseVariantState::Tick(GameObject*, GameObject*)
{
    BossPhaseSettings* settings = Settings();
    TickWaves(settings->waves, settings->variantInterval, kWaveThreshold);
}

// --- 1005 ------------------------------------------------------------------------

void BossClearState::OnEnter()
{
    // An upper limit on the wait for the remaining minions, so one that is never killed cannot
    // hold up the fight.
    phaseTimer = kClearLimit;
    for (int32_t index = 0; index < 2; ++index)
        Obj<HazardEmitter>(Emitter(owner, index))->RemoveHazard();
}

void BossClearState::CheckTransitions(GameObject*, GameObject*)
{
    // Leaves as soon as no minion lives or the time is up. HasLiveMinions stands first, so its
    // pruning of the list runs at each check, even once the timer has run out.
    if (!(owner->HasLiveMinions() && phaseTimer > 0.0f))
        owner->ChangeState(AiTransitionId::ToBossExpose);
}

void BossClearState::Tick(GameObject*, GameObject*) { phaseTimer -= NuvraEngine::Time::get_deltaTime(); }

// --- 1006 ------------------------------------------------------------------------

void BossExposeState::OnEnter()
{
    phaseTimer = owner->finalSettings->exposeDuration;
    Obj<GameObject> arena = GameObject::Find(Nuvra::Vorpex::NewString(kArenaObject));
    Obj<ArenaDisplay> display = ArenaDisplay::Find(arena.Get());
    // Without the display the fight goes on: the core still opens.
    if (display)
        display->decodeActive = true;
    else
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("The summoner's arena display is missing; its readout stays dark."));
    // Unlike the display and the barrier, the core and the body are required: both are used
    // without a null test.
    Obj<GameObject> coreObject = owner->core;
    Obj<ArenaCore> core = coreObject->GetComponent<ArenaCore>();
    core->Expose();
    Obj<BossBody>(Obj<GameObject>(owner->body)->GetComponent<BossBody>())->Refill();
    core->Open();
    // The barrier around the core goes after its remover's delay.
    Obj<GameObject> barrier = owner->barrier;
    Obj<DelayedRemoval> removal = barrier ? barrier->GetComponent<DelayedRemoval>() : nullptr;
    if (removal)
        removal->Arm();
}

void BossExposeState::CheckTransitions(GameObject*, GameObject*)
{
    if (phaseTimer <= 0.0f)
        owner->ChangeState(AiTransitionId::ToBossFinalWaves);
}

// Only the phase timer runs here, so no new waves are asked for during the exposure.
void BossExposeState::Tick(GameObject*, GameObject*) { phaseTimer -= NuvraEngine::Time::get_deltaTime(); }

// --- 1007 ------------------------------------------------------------------------

void BossFinalWavesState::OnEnter()
{
    phaseTimer = owner->finalSettings->waveDuration;
    waveTimer = owner->finalSettings->waveInterval;
}

void BossFinalWavesState::CheckTransitions(GameObject*, GameObject*)
{
    if (phaseTimer <= 0.0f)
        owner->ChangeState(AiTransitionId::ToBossFinalRest);
    if (CoreDestroyed())
    {
        // Written before the change, because the rest state copies this value into its timer on
        // entry. It overwrites the settings record itself, so later entries into the rest read it
        // too.
        owner->finalSettings->restDuration = BossFinalSettings::kFightOver;
        owner->ChangeState(AiTransitionId::ToBossFinalRest);
    }
}

void BossFinalWavesState::Tick(GameObject*, GameObject*)
{
    TickWaves(owner->finalSettings->waves, owner->finalSettings->waveInterval, kFinalWaveThreshold);
}

// --- 1008 ------------------------------------------------------------------------

bool BossFinalRestState::IsOver() { return std::fabs(phaseTimer - BossFinalSettings::kFightOver) <= 1.0f; }

// A timer within 1 of kFightOver, from 999 to 1001, means the fight is over. A normal rest
// duration must start below that band, as one above it would count down into it and stop there.
void BossFinalRestState::OnEnter() { phaseTimer = owner->finalSettings->restDuration; }

void BossFinalRestState::CheckTransitions(GameObject*, GameObject*)
{
    // Once over, neither this check nor the tick touches the timer, so the state holds for good.
    if (IsOver())
        return;
    // The rest also counts down in the tick: it lasts half its duration.
    phaseTimer -= NuvraEngine::Time::get_deltaTime();
    if (phaseTimer <= 0.0f)
        owner->ChangeState(AiTransitionId::ToBossFinalWaves);
    // A core destroyed during the rest ends the fight from here, without another round of waves.
    if (CoreDestroyed())
        phaseTimer = BossFinalSettings::kFightOver;
}

void BossFinalRestState::Tick(GameObject*, GameObject*)
{
    // Second half of the countdown: at 0.02 s a frame the timer loses 0.04, so a rest set to 6
    // lasts about 3 s.
    if (!IsOver())
        phaseTimer -= NuvraEngine::Time::get_deltaTime();
}
} // namespace Game

// The class name is also turned into the registered name, so renaming a state class changes both.
#define NUVRA_BOSS_STATE(Cpp)                                                                                        \
    VORPEX_BEGIN_CLASS(Game::Cpp, "Game", #Cpp, NuvraEngine::kGameScriptImageName, kTypeAttributePublic)             \
    VORPEX_END_CLASS()

// The timers and the owner are registered once on the abstract base; the concrete states add no
// fields of their own, and stateId is not registered.
VORPEX_BEGIN_CLASS(Game::BossState, "Game", "BossState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_FIELD(owner, kFieldPublic)
    VORPEX_FIELD(phaseTimer, kFieldPublic)
    VORPEX_FIELD(waveTimer, kFieldPublic)
VORPEX_END_CLASS()
NUVRA_BOSS_STATE(BossIntroState)
NUVRA_BOSS_STATE(BossPhaseState)
NUVRA_BOSS_STATE(BossPhaseOneState)
NUVRA_BOSS_STATE(BossPhaseTwoState)
NUVRA_BOSS_STATE(BossPhaseVariantState)
NUVRA_BOSS_STATE(BossPhaseOneVariantState)
NUVRA_BOSS_STATE(BossPhaseTwoVariantState)
NUVRA_BOSS_STATE(BossClearState)
NUVRA_BOSS_STATE(BossExposeState)
NUVRA_BOSS_STATE(BossFinalWavesState)
NUVRA_BOSS_STATE(BossFinalRestState)
