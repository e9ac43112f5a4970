#pragma once
// EnemyGroundStrikeBehaviour: drops a strike object (a marker that turns
// into a damaging zone: a falling rock, an eruption) on the ground where
// the target is about to be. The point is led from the player's movement,
// snapped to the path graph and, when asked, accepted only over tagged
// ground; a second strike can fall where the player stands. The zone can
// start harmless and arm after a delay. Everything happens in Begin and the
// behaviour ends at once; the strikes live on by themselves and go with
// the caster when asked. "MarkDone" is the clip's end event.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class StrikeZone;

class EnemyGroundStrikeBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyGroundStrikeBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "GroundStrike";
    // The owner's sound kind for each strike placed.
    static constexpr int32_t kStrikeSound = 10;
    // A second strike falls on the player only when the first is farther
    // than this (squared) from him.
    static constexpr float kSecondStrikeSqrDistance = 4.0f;
    // A led point farther than this (squared, horizontal) from its node is
    // moved onto the node.
    static constexpr float kNodeSnapSqrDistance = 0.5f;

    System::String* get_Name() override;
    void Awake() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    void MarkDone();
    void Cast();
    NuvraEngine::Vector3 PredictStrikePoint();
    bool IsValidGround(NuvraEngine::Vector3 point);
    NuvraEngine::GameObject* SpawnStrike(bool delayed, NuvraEngine::Vector3 position, NuvraEngine::Vector3 direction);
    // Runs on the strike object, so it outlives the behaviour.
    static Nuvra::Vorpex::ManagedEnumerator ArmAfter(StrikeZone* zone, float seconds);

    bool destroyStrikesOnDeath;
    bool requireGround;
    NuvraEngine::GameObject* strikePrefab;
    float strikeLifetime;
    bool delayedArming;
    float armDelay;
    float groundProbeRadius;
    float leadTime;
    bool alsoStrikePlayer;
    // Run-time.
    bool casting;
    NuvraEngine::Vector3 strikePoint;
};
} // namespace Game
