#pragma once
// TimerCondition: holds once its ready time has come. The first wait
// (scaled by `startFactor`, plus the owner's drawn start delay) starts at
// start-up, every later one when the behaviour ends. The clock is game
// time, stretched by the owner's time factor: a slowed enemy waits longer
// in game seconds. A behaviour link makes its linked behaviour's timer
// ready at once, so a chained behaviour may follow without waiting out its
// own delay.

#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
class TimerCondition : public BehaviourCondition
{
    VORPEX_CLASS(TimerCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Timer";

    void ManagedConstructor() override;

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;
    void Init(EnemyCharacter* owner) override;
    void OnBehaviourEnded(EnemyCharacter* owner) override;

    // Ready from now.
    void MakeReady();
    // The first timer among the behaviour's conditions; none without one.
    static TimerCondition* FirstOf(EnemyBehaviour* behaviour);

    // The current difficulty's delay, minimum and maximum (0 without an
    // entry), looked up once per clone.
    float GetDelay();
    float GetDelayMin();
    float GetDelayMax();

    bool randomDelay;
    // Per-difficulty delays, created empty.
    DifficultyFloatList* delayByDifficulty;
    DifficultyFloatList* delayMinByDifficulty;
    DifficultyFloatList* delayMaxByDifficulty;
    // Run-time caches of the three lookups.
    bool delayCached;
    float cachedDelay;
    bool delayMinCached;
    float cachedDelayMin;
    bool delayMaxCached;
    float cachedDelayMax;
    float lastCheckTime;
    float readyTime;
    float startFactor;
};
} // namespace Game
