#pragma once
// What all enemies of the process share: the decision groups (who is in
// which, and how many each holds). Only test support resets it, so two
// scenarios in one test process start alike.

#include <cstdint>
#include <utility>
#include <vector>

namespace Game
{
class EnemyCharacter;

struct EnemyClassState
{
    // Enemy and group, in joining order: the rebalance moves the first
    // enemy of a group in this order, the same one on every run.
    std::vector<std::pair<EnemyCharacter*, int32_t>> groupMembers;
    int32_t groupCounts[3] = {0, 0, 0};

    static EnemyClassState& Get();
    static void ResetForTests();
};
} // namespace Game
