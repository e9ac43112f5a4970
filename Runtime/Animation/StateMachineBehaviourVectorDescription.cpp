#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"

#include <algorithm>

namespace Nuvra
{
void CollectStateMachineBehaviours(const StateMachineBehaviourVectorDescription& description,
                                   const dynamic_array<PPtr<ScriptBehaviour>>& behaviours,
                                   const StateKey& key, dynamic_array<PPtr<ScriptBehaviour>>& out)
{
    const StateRangeList& ranges = description.m_StateMachineBehaviourRanges;
    const auto found = std::lower_bound(ranges.begin(), ranges.end(), key,
                                        [](const StateRangeList::value_type& entry, const StateKey& wanted)
                                        { return entry.first < wanted; });
    if (found == ranges.end() || !(found->first == key))
        return;
    const dynamic_array<uint32_t>& indices = description.m_StateMachineBehaviourIndices;
    const uint64_t end = uint64_t(found->second.m_StartIndex) + found->second.m_Count;
    for (uint64_t i = found->second.m_StartIndex; i < end && i < indices.size(); ++i)
    {
        if (indices[i] < behaviours.size())
            out.push_back(behaviours[indices[i]]);
    }
}
} // namespace Nuvra
