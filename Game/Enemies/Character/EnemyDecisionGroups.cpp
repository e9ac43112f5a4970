// Decision groups: grouped enemies think on their group's ticks, so the
// three groups are kept about equal as enemies come and go.

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"

#include <algorithm>

namespace Game
{
// Spreads enemies over three groups: joining fills the first group with room, and leaving moves at
// most one member to even them out. The single state is built on first use and shared by all
// enemies, so its member list and counts must change together.
EnemyClassState& EnemyClassState::Get()
{
    static EnemyClassState state;
    return state;
}

void EnemyClassState::ResetForTests() { Get() = EnemyClassState(); }

void EnemyCharacter::JoinDecisionGroup()
{
    if (!settings->groupedThinking || (settings->everyNthTick && settings->thinkInterval > 1))
        return;
    EnemyClassState& state = EnemyClassState::Get();
    const int32_t members = static_cast<int32_t>(state.groupMembers.size());
    for (int32_t group = 0; group < 3; ++group)
    {
        // With 4 members the limit is 2, so counts of 2, 1, 1 send the newcomer to group 1. The
        // counts add up to members, so some group is below the limit.
        if (state.groupCounts[group] < members / 3 + 1)
        {
            thinkGroup = group;
            ++state.groupCounts[group];
            state.groupMembers.emplace_back(this, group);
            return;
        }
    }
}

void EnemyCharacter::LeaveDecisionGroup()
{
    EnemyClassState& state = EnemyClassState::Get();
    auto& members = state.groupMembers;
    // An enemy that never joined is not found, so Die can call this for every enemy.
    const auto held = std::find_if(members.begin(), members.end(), [this](const auto& entry) { return entry.first == this; });
    if (held == members.end())
        return;
    // Must come before the erase, which invalidates held.
    --state.groupCounts[held->second];
    members.erase(held);

    const int32_t left = static_cast<int32_t>(members.size());
    if (left < 2)
        return;
    int32_t largest = 0;
    int32_t smallest = 0;
    for (int32_t group = 1; group < 3; ++group)
    {
        if (state.groupCounts[group] > state.groupCounts[largest])
            largest = group;
        if (state.groupCounts[group] < state.groupCounts[smallest])
            smallest = group;
    }
    // With counts 2, 2, 0 the limits are 2 and 1; the last group is too small, and one move gives
    // 1, 2, 1.
    if (state.groupCounts[largest] <= (left + 2) / 3 && state.groupCounts[smallest] >= left / 3)
        return;
    for (auto& entry : members)
    {
        if (entry.second != largest)
            continue;
        entry.second = smallest;
        entry.first->thinkGroup = smallest;
        --state.groupCounts[largest];
        ++state.groupCounts[smallest];
        return;
    }
}
} // namespace Game
