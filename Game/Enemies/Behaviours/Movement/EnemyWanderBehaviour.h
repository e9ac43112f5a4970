#pragma once
// EnemyWanderBehaviour: walks to a random reachable point round a centre
// (its own position; a home for the home wander) and is done on arrival,
// so the owner selects again and a new run picks a new point. A point
// counts when its graph node is walkable and a body-wide sweep from the
// centre reaches it past the walls; five misses leave the enemy standing
// until the next update tries again.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyWanderBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyWanderBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Wander";
    // Tries per destination choice.
    static constexpr int32_t kTries = 5;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    // Where destinations are drawn round.
    virtual NuvraEngine::Vector3 GetWanderCenter();
    // The base's wake-up and the destination marker made.
    void Awake() override;
    void Begin() override;
    // The base's end (its conditions told only when this run began), the
    // moving sound stopped.
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    // Chooses a destination (up to five tries) and searches a path to it.
    void UpdateTarget() override;
    // Arrived: done.
    void OnTargetReached() override;

    float minRange;
    float maxRange;
    bool hasDestination;
};
} // namespace Game
