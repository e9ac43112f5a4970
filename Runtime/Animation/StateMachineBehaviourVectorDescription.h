#pragma once
// Which of a controller's state machine behaviours belong to which state of
// which layer: a list of (state key, range) pairs, kept in the stored order
// (ascending by state ID, then layer index), each range naming a run of the
// index list, whose entries index the controller's behaviours.
//
//   dynamic_array<PPtr<ScriptBehaviour>> found(kMemTempAlloc);
//   CollectStateMachineBehaviours(description, behaviours, StateKey{fullPathID, layer}, found);
//
// The stored order is part of the data: lookups are binary searches on it,
// and a read keeps the entries as stored, repeated keys included.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Nuvra
{
class ScriptBehaviour;

struct StateKey
{
    static constexpr const char* kTypeName = "StateKey";
    static constexpr uint64_t kStoredSize = 8;

    // The full path ID of the state (or selector state).
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = 0;

    friend bool operator<(const StateKey& a, const StateKey& b)
    {
        return a.m_StateID != b.m_StateID ? a.m_StateID < b.m_StateID : a.m_LayerIndex < b.m_LayerIndex;
    }
    friend bool operator==(const StateKey&, const StateKey&) = default;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

struct StateRange
{
    static constexpr const char* kTypeName = "StateRange";
    static constexpr uint64_t kStoredSize = 8;

    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;

    friend bool operator==(const StateRange&, const StateRange&) = default;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StartIndex, "m_StartIndex");
        transfer.Transfer(m_Count, "m_Count");
    }
};

// A map in the stored form whose entries stay in the order read.
class StateRangeList
{
public:
    using key_type = StateKey;
    using mapped_type = StateRange;
    using value_type = std::pair<StateKey, StateRange>;

    void insert(value_type entry) { m_Entries.push_back(std::move(entry)); }
    void clear() { m_Entries.clear(); }
    void shrink_to_fit() { m_Entries.shrink_to_fit(); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    auto begin() { return m_Entries.begin(); }
    auto end() { return m_Entries.end(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }
    const value_type& operator[](size_t index) const { return m_Entries[index]; }

private:
    std::vector<value_type> m_Entries;
};

template <> struct SerializeTraits<StateRangeList> : MapSerializeTraits<StateRangeList>
{
};

struct StateMachineBehaviourVectorDescription
{
    static constexpr const char* kTypeName = "StateMachineBehaviourVectorDescription";

    StateRangeList m_StateMachineBehaviourRanges;
    dynamic_array<uint32_t> m_StateMachineBehaviourIndices{kMemDynamicArray};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineBehaviourRanges, "m_StateMachineBehaviourRanges");
        transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    }
};

// Appends to out the behaviours of the state, in order: none when the key
// is not listed; index entries past the index list or naming no behaviour
// are skipped.
void CollectStateMachineBehaviours(const StateMachineBehaviourVectorDescription& description,
                                   const dynamic_array<PPtr<ScriptBehaviour>>& behaviours,
                                   const StateKey& key, dynamic_array<PPtr<ScriptBehaviour>>& out);
} // namespace Nuvra
