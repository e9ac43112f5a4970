#pragma once
// The nine states of the summoner fight. Each counts its phase with two
// timers (seconds left in the phase, seconds to the next wave) and reads
// its tuning from the controller's phase-settings records:
//
//   intro -> phase one (-> its variant) -> phase two (-> its variant) ->
//   clear the minions -> expose the core -> final waves <-> final rest
//
// until the core's hit count reaches 0, which leaves the fight resting
// for good.

#include "Game/World/Boss/BossSettings.h"
#include "Game/World/StateMachine/AiState.h"

namespace Game
{
class ArenaSpawner;

class BossState : public AiState
{
    VORPEX_CLASS(BossState, AiState)
public:
    // A wave is due once the wave timer falls below this.
    static constexpr float kWaveThreshold = 0.1f;
    static constexpr float kFinalWaveThreshold = 0.05f;

    void Init(ArenaSpawner* controller, AiStateId id);
    // Both timers down by the frame's time, and a wave when one is due.
    void TickWaves(WaveList* waves, float interval, float threshold);
    bool CoreDestroyed();

    ArenaSpawner* owner;
    float phaseTimer;
    float waveTimer;
};

class BossIntroState : public BossState
{
    VORPEX_CLASS(BossIntroState, BossState)
public:
    void OnEnter() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};

// Phase one and two differ only in their settings record and their next
// states.
class BossPhaseState : public BossState
{
    VORPEX_CLASS(BossPhaseState, BossState)
public:
    BossPhaseSettings* Settings();
    AiTransitionId NextMain();
    AiTransitionId NextVariant();
    void OnEnter() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};

class BossPhaseOneState : public BossPhaseState
{
    VORPEX_CLASS(BossPhaseOneState, BossPhaseState)
};

class BossPhaseTwoState : public BossPhaseState
{
    VORPEX_CLASS(BossPhaseTwoState, BossPhaseState)
};

class BossPhaseVariantState : public BossState
{
    VORPEX_CLASS(BossPhaseVariantState, BossState)
public:
    BossPhaseSettings* Settings();
    void OnEnter() override;
    void OnLeave() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};

class BossPhaseOneVariantState : public BossPhaseVariantState
{
    VORPEX_CLASS(BossPhaseOneVariantState, BossPhaseVariantState)
};

class BossPhaseTwoVariantState : public BossPhaseVariantState
{
    VORPEX_CLASS(BossPhaseTwoVariantState, BossPhaseVariantState)
};

class BossClearState : public BossState
{
    VORPEX_CLASS(BossClearState, BossState)
public:
    // The most a clear-out lasts while minions are still alive.
    static constexpr float kClearLimit = 30.0f;

    void OnEnter() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};

class BossExposeState : public BossState
{
    VORPEX_CLASS(BossExposeState, BossState)
public:
    // The arena display's object, looked up by name when the core opens.
    static constexpr const char* kArenaObject = "Arena Display";

    void OnEnter() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};

class BossFinalWavesState : public BossState
{
    VORPEX_CLASS(BossFinalWavesState, BossState)
public:
    void OnEnter() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};

class BossFinalRestState : public BossState
{
    VORPEX_CLASS(BossFinalRestState, BossState)
public:
    // Within 1 of the fight-over value the rest no longer counts down.
    bool IsOver();
    void OnEnter() override;
    void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
    void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) override;
};
} // namespace Game
