#pragma once
// TimerCondition: holds once its ready time has come. A behaviour link
// makes its linked behaviour's timer ready at once, so a chained behaviour
// may follow without waiting out its own delay.

#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
class TimerCondition : public BehaviourCondition
{
    VORPEX_CLASS(TimerCondition, BehaviourCondition)
public:
    void ManagedConstructor() override;

    // Ready from now.
    void MakeReady();

    bool randomDelay;
    // Per-difficulty delays, created empty.
    DifficultyFloatList* delayByDifficulty;
    DifficultyFloatList* delayMinByDifficulty;
    DifficultyFloatList* delayMaxByDifficulty;
    float lastCheckTime;
    float readyTime;
    float startFactor;
};
} // namespace Game
