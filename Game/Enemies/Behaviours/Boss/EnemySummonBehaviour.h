#pragma once
// EnemySummonBehaviour: a summoner raises one enemy at the target point it
// holds, typically the remains of a fallen enemy, which the summon
// consumes. The new enemy gets the summoned health of the difficulty, the
// caster's spawner and room, and drops nothing. The casting clip's
// "SummonAtTargetPoint" event makes the spawn; while the behaviour runs the
// caster's screen indicator shows its alert look.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
class EnemySummonBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemySummonBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Summon";
    // The message a summoned enemy receives when it comes in.
    static constexpr const char* kSummonedMessage = "OnSummoned";
    static constexpr int32_t kCastSound = 1;
    static constexpr float kSpawnEffectLifetime = 1.5f;
    // The ray that looks for ground under the point.
    static constexpr float kRayLift = 10.0f;
    static constexpr float kRayLength = 15.0f;
    // Live enemies beyond which no summon starts, when no balance settings say.
    static constexpr int32_t kDefaultEnemyCap = 15;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    bool CanStart() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    // Clip event.
    void SummonAtTargetPoint();
    // Where a summon at that point stands before its height is set: kept
    // over ground-tagged floor, else the nearest walkable node.
    static NuvraEngine::Vector3 ResolveSummonPoint(NuvraEngine::Vector3 point);

    NuvraEngine::GameObject* spawnEffectPrefab;
    NuvraEngine::GameObject* enemyPrefab;
    DifficultyIntList* summonedHealth;

private:
    void SetAlert(bool on);
};
} // namespace Game
