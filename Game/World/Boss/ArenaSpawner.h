#pragma once
// ArenaSpawner: the summoner boss's controller. At start it builds the
// fight's nine states and their transitions (the intro is entered at
// once, so its first wave is asked for then); after the start delay it
// asks the current state to check its transitions and then to act, once
// a frame. The states call back here for everything that touches the
// scene: waves, the minions still alive, the leave broadcast and state
// changes. The spawner owns the spawn procedure: a free floor spot of the
// arena is drawn, a marker shows there for 1.5 s, then the minion comes,
// unless the core or the player died in between.
//
//   spawner->SpawnFromList(spawner->phaseOneSettings->waves);
//   if (!spawner->HasLiveMinions()) spawner->ChangeState(AiTransitionId::ToBossExpose);
//
// Some members keep the names the fight's states call them by; the other
// name of each is noted at the member.

#include "Game/World/Boss/BossSettings.h"
#include "Game/World/StateMachine/AiIds.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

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
    // The spawn procedure: the marker's time before its minion, the share
    // of the arena's scale a spot is drawn in, the draws on the floor, the
    // ray's start above a spot and its length, the distance a spot keeps
    // from the player, and the fallback's distances from the player's body.
    static constexpr float kMarkerSeconds = 1.5f;
    static constexpr float kSpotExtent = 0.45f;
    static constexpr int32_t kSpotDraws = 10;
    static constexpr float kProbeHeight = 5.0f;
    static constexpr float kProbeLength = 10.0f;
    static constexpr float kPlayerClearance = 4.5f;
    static constexpr int32_t kFallbackFirst = 3;
    static constexpr int32_t kFallbackLast = 8;
    static constexpr const char* kNoFloorSpotLine = "The summoner's arena has no free floor spot; a minion comes near the player.";
    static constexpr const char* kFarFallbackLine = "The summoner's minion comes at the fallback's farthest point.";
    static constexpr const char* kNoArenaLine = "The summoner's arena is unset; the spawner's own place stands for it.";
    static constexpr const char* kNoMarkerLine = "The summoner's spawn marker is unset; minions come unannounced.";

    void ManagedConstructor() override;
    void Start();
    void Update();

    // SetTransition: performs the transition and logs the state the fight
    // is in now.
    void ChangeState(AiTransitionId transition);
    // SpawnRandomGroup: one entry of the list at random; an empty list logs
    // a plain line.
    void SpawnFromList(WaveList* waves);
    // SpawnGroup (the name the room's spawn group class holds already):
    // minCount to maxCount minions, both ends included, each one asked of
    // SpawnOne.
    void SpawnWave(ArenaSpawnGroup* wave);
    // Starts one spawn routine while the registry holds fewer than
    // maxAlive enemies, counted when asked: the routines of one wave all
    // see the count from before any of them spawned.
    void SpawnOne(NuvraEngine::GameObject* prefab);
    // A point on the arena's floor more than 4.5 units from the player;
    // after ten draws without one, a floor point 3 to 8 units from the
    // player's body toward the arena's centre.
    NuvraEngine::Vector3 FindSpawnPoint();
    // HasLivingSpawns: prunes dead and destroyed minions from the front of
    // the list; true at the first living one.
    bool HasLiveMinions();
    // Destroys every minion still there; the list stays as it is.
    void DestroySpawned();
    // NotifyParent: broadcasts the leave message over the spawner's parent.
    void BroadcastLeave();
    static int32_t RandomInclusive(int32_t min, int32_t max);

    bool get_PhaseSignal() { return phaseSignal; }
    void set_PhaseSignal(bool value) { phaseSignal = value; }
    void RaisePhaseSignal() { phaseSignal = true; }
    void ClearPhaseSignal() { phaseSignal = false; }
    NuvraEngine::GameObject* get_Player() { return player; }
    void set_Player(NuvraEngine::GameObject* value) { player = value; }
    AiStateMachine* get_Machine() { return machine; }
    // spawned: every minion this spawner made, in creation order.
    ObjectList* get_Minions() { return minions; }

    // Its position is the arena's centre, its local scale (x and z) the
    // arena's size.
    NuvraEngine::Component* arena;
    NuvraEngine::GameObject* core;
    // Carries the DelayedRemoval the exposure arms.
    NuvraEngine::GameObject* barrier;
    NuvraEngine::GameObject* spawnMarkerPrefab;
    // Rises at the spawn spot with the marker and sinks away once its
    // minion stands there (or the fight ended first); unset, none rises.
    NuvraEngine::GameObject* summonPodPrefab;
    BossIntroSettings* introSettings;
    BossPhaseSettings* phaseOneSettings;
    BossPhaseSettings* phaseTwoSettings;
    BossFinalSettings* finalSettings;
    // hazardEmitters.
    ObjectList* emitters;
    // The fight's configured phase signal: the signal starts raised with it.
    bool useVariantPhases;
    NuvraEngine::GameObject* body;
    int32_t maxAlive;
    float startDelay;

    float startTimer;
    ObjectList* minions;
    AiStateMachine* machine;
    NuvraEngine::GameObject* player;
    // The phase states leave their main phase for its variant while set.
    bool phaseSignal;
    bool arenaWarned;
    bool markerWarned;

private:
    void BuildMachine();
    // The component the arena fight hides under the player's rig.
    void HidePlayerRigPart();
    // The arena's transform, or the spawner's own (warned once) when unset.
    NuvraEngine::Transform* ArenaTransform();
    // Whether the ray down through the point meets a floor-tagged collider.
    static bool IsFloor(NuvraEngine::Vector3 point);
    bool FightOver();
    Nuvra::Vorpex::ManagedEnumerator SpawnRoutine(NuvraEngine::GameObject* prefab);
};
} // namespace Game
