#pragma once
// What all enemies of the process share: the decision groups (who is in
// which, and how many each holds), the shared logic clock (tick counter,
// its per-frame flag and the time stamp), the recent kill times and the
// events' cached empty handlers. Only test support resets it, so two
// scenarios in one test process start alike.

#include "Platform/Vorpex/GCVector.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Game
{
class EnemyCharacter;
class EnemyCorpseLaunchEvent;
class EnemyDeathEvent;
class EnemyTriggerEvent;

struct EnemyClassState
{
    // Enemy and group, in joining order: the rebalance moves the first
    // enemy of a group in this order, the same one on every run. The
    // collector scans the buffer, so a member is never lost under it.
    Nuvra::Vorpex::GCVector<std::pair<EnemyCharacter*, int32_t>> groupMembers;
    int32_t groupCounts[3] = {0, 0, 0};
    int32_t tickCounter = 0;
    bool tickCounted = false;
    float logicStamp = 0.0f;
    std::vector<float> killTimes;
    // Made on first use; the state lives in static storage, where the
    // collector sees them.
    EnemyDeathEvent* emptyDeathHandler = nullptr;
    EnemyCorpseLaunchEvent* emptyCorpseLaunchHandler = nullptr;
    EnemyTriggerEvent* emptyTriggerHandler = nullptr;

    static EnemyClassState& Get();
    static void ResetForTests();
};
} // namespace Game
