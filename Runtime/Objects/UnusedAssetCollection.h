#pragma once
// Unused-asset collection: finds every loaded object that nothing in the
// running game can reach any more and deletes it, so that the assets of
// earlier scenes leave memory. It is a mark-and-sweep pass over all loaded
// objects. Roots are the scene's components, objects never to be unloaded
// (hide flag 32), the global managers, what loaded asset bundles keep, what
// the functions of GlobalCallbacks array 7 mark and, optionally, whatever
// managed script objects still reference. References are followed through
// each object's reference-remap transfer, or through faster paths for
// common classes; the rest is deleted through the deletion batches.
//
//   GenericSlowGarbageCollector::CollectUnusedAssets(true);   // one full run
//
//   // A module keeping objects of its own alive during a run:
//   void MarkMyObjects(GenericSlowGarbageCollector& collector) { collector.MarkInstanceID(id); }
//   GetGlobalCallbacks().m_CollectingUnusedAssets.Register(&MarkMyObjects);
//
// Stored objects that are deleted keep their file mapping, so a later
// dereference loads them again. A run prints how many objects it unloaded
// and how long its phases took. Main thread only; not re-entrant.

#include "Runtime/Objects/LiveObjectTable.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class Object;
struct ScriptingLivenessState;

// The collector of one run: marks what it is handed and follows the
// references of what it marked.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    // The transfer flags of the collector's reference walk.
    static constexpr uint32_t kCollectorTransferFlags = 0x2002000;

    // One full run; includeScriptObjects makes what managed objects reference
    // live. The objects of keptIDs (those loaded after the run was requested)
    // are not candidates: they and what they reach stay loaded.
    static void CollectUnusedAssets(bool includeScriptObjects, const dynamic_array<int32_t>* keptIDs = nullptr);

    // Marks the object of the ID reachable (IDs of unloaded, untracked or
    // already marked objects are ignored); its references are followed later
    // unless its class is one whose references are never followed.
    void MarkInstanceID(int32_t instanceID);
    // The reference walk's functor: marks the reference, weak or strong, and
    // leaves it unchanged.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

    ~GenericSlowGarbageCollector() override;
    GenericSlowGarbageCollector(const GenericSlowGarbageCollector&) = delete;
    GenericSlowGarbageCollector& operator=(const GenericSlowGarbageCollector&) = delete;

private:
    GenericSlowGarbageCollector(LiveObjectTable& table, const LiveObjectTable::IndexStack& roots,
                                bool includeScriptObjects);

    // Everything from the managed runtime's walk to the end of marking.
    void MarkObjects();
    // Follows the references of one marked entry.
    void ProcessEntry(uint32_t index);
    void ProcessScriptComponent(Object& scriptComponent);
    static void MarkAliveManagedObjects(ScriptingObjectPtr* objects, size_t count, void* userData);
    static void WalkFromManagedObject(ScriptingObjectPtr object, void* userData);

    LiveObjectTable& m_Table;
    const LiveObjectTable::IndexStack& m_Roots;
    LiveObjectTable::IndexStack m_CollectorStack;
    ReferenceRemapper m_Remapper;
    bool m_IncludeScriptObjects;
    ScriptingLivenessState* m_LivenessState = nullptr;
    // The roots not yet taken, counted down from the top of the root stack.
    std::atomic<int32_t> m_PendingRoots;
};

// The clock of the run's timing line, in nanoseconds. Tests install a manual
// one; null restores the monotonic clock. Returns the clock it replaces.
using CollectionClock = uint64_t (*)();
CollectionClock SetUnusedAssetCollectionClock(CollectionClock clock);
} // namespace Nuvra
