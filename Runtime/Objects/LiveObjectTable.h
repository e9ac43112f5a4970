#pragma once
// LiveObjectTable: the working set of one unused-asset collection. It holds
// one entry per loaded object (the object and a packed word of its class,
// its persistence, its "never unload" hide flag and its mark), picks the
// roots, and maps the instance IDs of the entries still unmarked to their
// index so that marking a reference costs one hash look-up.
//
//   LiveObjectTable table;
//   LiveObjectTable::IndexStack roots(kMemTempAlloc);
//   table.FindLiveObjects(roots);          // roots marked and pushed
//   table.CreateObjectMapping();           // only unmarked entries
//   table.MarkInstanceID(id, roots);       // found and unmarked: marked, pushed
//
// Everything lives in temporary memory for one run on the main thread.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Object;

// One loaded object and its packed word.
struct LiveObjectEntry
{
    static constexpr uint32_t kClassIDMask = 0x1FFFFFFF; // bits 0-28
    static constexpr uint32_t kMarkedBit = 1u << 29;     // reachable
    static constexpr uint32_t kPersistentBit = 1u << 30; // lives in a serialized file
    static constexpr uint32_t kDontUnloadBit = 1u << 31; // hide flags contain kHideFlagDontUnload

    Object* m_Object;
    // Kept beside the pointer (in what would be padding) so that deletion
    // goes by ID and never reads an object destroyed while marking ran.
    int32_t m_InstanceID;
    uint32_t m_Bits;

    int32_t GetClassID() const { return static_cast<int32_t>(m_Bits & kClassIDMask); }
    bool IsMarked() const { return (m_Bits & kMarkedBit) != 0; }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    bool IsDontUnload() const { return (m_Bits & kDontUnloadBit) != 0; }
};

// The hide-flag value that keeps an object from ever being unloaded.
constexpr uint32_t kHideFlagDontUnload = 32;

class LiveObjectTable
{
public:
    using IndexStack = dynamic_array<uint32_t>;
    using IndexMap = google::dense_hash_map<int32_t, uint32_t, InstanceIDHasher, std::equal_to<int32_t>,
                                            STLAllocator<std::pair<const int32_t, uint32_t>, kMemTempAlloc>>;

    LiveObjectTable();

    // Fills the table from the instance-ID map, takes out the scene's game
    // objects and transforms (their components keep them), and marks the
    // roots (scene components, and objects that are never unloaded), pushing
    // those whose references are followed onto roots.
    void FindLiveObjects(IndexStack& roots);
    // Builds the index map over the entries still unmarked, in table order.
    void CreateObjectMapping();
    // Marks the ID's entry when it is mapped and unmarked, and pushes its
    // index onto stack unless its class's references are not followed.
    // Other IDs (already marked, never tracked, 0) are ignored.
    void MarkInstanceID(int32_t instanceID, IndexStack& stack);

    // Whether the references of objects of the class are never followed.
    static bool IsNoFollowClass(int32_t classID);

    size_t GetCount() const { return m_Entries.size(); }
    const LiveObjectEntry& GetEntry(size_t index) const { return m_Entries[index]; }

private:
    enum class Selection
    {
        kTakeOut, // never a candidate: kept alive through what it belongs to
        kRoot,
        kCandidate,
    };
    static Selection Select(const LiveObjectEntry& entry);
    // Sets the mark and pushes the index unless the class is not followed.
    void Mark(uint32_t index, IndexStack& stack);

    dynamic_array<LiveObjectEntry> m_Entries;
    IndexMap m_IndexMap;
};
} // namespace Nuvra
