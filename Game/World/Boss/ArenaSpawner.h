#pragma once
// ArenaSpawner: the summoner boss's controller. At start it builds the
// fight's nine states and their transitions (the intro is entered at
// once, so its first wave spawns then); after the start delay it asks the
// current state to check its transitions and then to act, once a frame.
// The states call back here for everything that touches the scene:
// waves, the minions still alive, the leave broadcast and state changes.
//
//   spawner->SpawnFromList(spawner->phaseOneSettings->waves);
//   if (!spawner->HasLiveMinions()) spawner->ChangeState(AiTransitionId::ToBossExpose);

#include "Game/World/Boss/BossSettings.h"
#include "Game/World/StateMachine/AiIds.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class AiStateMachine;

class ArenaSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaSpawner, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    // The message the variant phases send up when they end.
    static constexpr const char* kLeaveMessage = "OnSummonerPhaseLeft";

    void ManagedConstructor() override;
    void Start();
    void Update();

    // Performs the transition and logs the state the fight is in now.
    void ChangeState(AiTransitionId transition);
    // One entry of the list at random; an empty list logs a plain line.
    void SpawnFromList(WaveList* waves);
    // minCount to maxCount minions, each spawn skipped while the registry
    // holds maxAlive enemies or more.
    void SpawnWave(ArenaSpawnGroup* wave);
    // Prunes dead and destroyed minions from the front of the list.
    bool HasLiveMinions();
    void BroadcastLeave();
    AiStateMachine* get_Machine() { return machine; }
    ObjectList* get_Minions() { return minions; }

    BossIntroSettings* introSettings;
    BossPhaseSettings* phaseOneSettings;
    BossPhaseSettings* phaseTwoSettings;
    BossFinalSettings* finalSettings;
    ObjectList* emitters;
    bool useVariantPhases;
    NuvraEngine::GameObject* core;
    NuvraEngine::GameObject* body;
    int32_t maxAlive;
    float startDelay;

    float startTimer;
    ObjectList* minions;
    AiStateMachine* machine;
    NuvraEngine::GameObject* player;

private:
    void BuildMachine();
    Nuvra::Vorpex::ManagedEnumerator SpawnRoutine(NuvraEngine::GameObject* prefab);
};
} // namespace Game
