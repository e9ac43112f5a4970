#pragma once
// EnemyHomeWanderBehaviour: a wander round a home point, the enemy's
// position at wake-up. An enemy that strayed beyond `maxRange` drags its
// home along at the next begin, to `maxRange` from where it stands toward
// the old home, so it never wanders back across the whole arena.

#include "Game/Enemies/Behaviours/Movement/EnemyWanderBehaviour.h"

namespace Game
{
class EnemyHomeWanderBehaviour : public EnemyWanderBehaviour
{
    VORPEX_CLASS(EnemyHomeWanderBehaviour, EnemyWanderBehaviour)
public:
    static constexpr const char* kName = "HomeWander";

    System::String* get_Name() override;
    NuvraEngine::Vector3 GetWanderCenter() override { return home; }
    void Awake() override;
    // The home leashed to the enemy, then the wander's begin.
    void Begin() override;

    NuvraEngine::Vector3 home;
};
} // namespace Game
