#pragma once
// EnemyGrowInBehaviour: a freshly spawned enemy's entrance. It scales the
// enemy from a start scale up to its prefab scale over `growDuration`
// seconds of game time, turning toward the target and keeping the owner
// busy, then lets the owner act. An enemy that will grow at once starts
// small; without `animateScale` the behaviour only waits.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyGrowInBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyGrowInBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "GrowIn";

    void ManagedConstructor() override;
    System::String* get_Name() override;
    // The base's start-up, the full scale taken, and the enemy shrunk when
    // it will grow at once.
    void Start() override;
    void Begin() override;
    // 2 while growing; 1 once grown (the owner can act then).
    int32_t UpdateBehaviour() override;
    // Starts the growth over (an animation event).
    void RestartGrow();
    // Done growing: the owner can act.
    void FinishGrow();

    bool animateScale;
    NuvraEngine::Vector3 startScale;
    float growDuration;
    float growStartTime;
    bool growing;
    NuvraEngine::Vector3 fullScale;
};
} // namespace Game
