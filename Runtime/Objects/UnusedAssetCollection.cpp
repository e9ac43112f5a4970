/*
 * Runs one mark-and-sweep over a table of the loaded objects. CollectUnusedAssets fills the table
 * and the root stack, adds the managers and kept IDs as roots, then hands both to a collector. The
 * collector takes roots one by one; ProcessEntry follows an entry's references, and each newly
 * marked object waits on the collector's own stack until it is processed in turn. The roots must
 * be complete before the collector is built, because it copies their count, and deletion comes
 * last, when marking has ended.
 */
#include "Runtime/Objects/UnusedAssetCollection.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/AssetBundleManagerInterface.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ScriptingLiveness.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <cassert>

namespace Nuvra
{
namespace
{
// Managers at these table indices are global and always live.
constexpr int32_t kLastGlobalManagerIndex = kFirstLevelManagerIndex - 1;

CollectionClock s_Clock = nullptr;
// A run holds pointers to every loaded object; a nested run would delete
// objects under it.
bool s_Running = false;

uint64_t ReadClock()
{
    return s_Clock != nullptr ? s_Clock() : GetMonotonicClockNanoseconds();
}

// The callers subtract clock values as integers first, so the float rounds a short duration and
// not a large absolute time. For example, 2500000 ns becomes 0.0025 s and then 2.5 ms.
float NanosecondsToMilliseconds(uint64_t nanoseconds)
{
    return static_cast<float>(nanoseconds) * 1e-9f * 1000.0f;
}

int32_t CountLiveObjects()
{
    // The map's size already leaves its deleted buckets out.
    return static_cast<int32_t>(GetObjectIDMap().GetCount());
}

// Pushes onto the root stack itself, so it has to run before a collector is built over that stack.
void MarkGlobalManagers(LiveObjectTable& table, LiveObjectTable::IndexStack& roots)
{
    for (int32_t index = 0; index <= kLastGlobalManagerIndex; ++index)
    {
        // A table slot can be empty, and is then skipped.
        if (Object* manager = GetManagerFromTableRaw(index))
            table.MarkInstanceID(manager->GetInstanceID(), roots);
    }
    dynamic_array<int32_t> kept(kMemTempAlloc);
    GetAssetBundleManagerInterface().CollectKeptObjectIDs(kept);
    for (int32_t instanceID : kept)
        table.MarkInstanceID(instanceID, roots);
}

// The IDs are copied out before any script runs. Teardown can destroy objects, which would leave
// the table's object pointers dangling, so the table is not read after the first loop.
void DeleteUnmarkedObjects(const LiveObjectTable& table)
{
    dynamic_array<int32_t> unmarked(kMemTempAlloc);
    dynamic_array<int32_t> scriptComponents(kMemTempAlloc);
    for (size_t index = 0; index < table.GetCount(); ++index)
    {
        const LiveObjectEntry& entry = table.GetEntry(index);
        if (entry.IsMarked())
            continue;
        const int32_t instanceID = entry.m_InstanceID;
        unmarked.push_back(instanceID);
        // A script component goes on both lists: it is torn down first and then deleted in the
        // same batch as the rest.
        if (entry.GetClassID() == ClassIDs::ScriptBehaviour)
            scriptComponents.push_back(instanceID);
    }

    // A teardown runs script code, which may destroy other components first.
    for (int32_t instanceID : scriptComponents)
    {
        // Looked up again by ID, since an earlier teardown in this loop may have destroyed it; a
        // null result means there is nothing left to tear down.
        if (Object* component = FindInObjectIDMap(instanceID))
            GetScriptingLiveness().TeardownBeforeUnload(*component);
    }
    // Stored objects keep their file mapping: a later dereference loads them again.
    DestroyObjectsByInstanceIDs(unmarked.data(), unmarked.size());
}
} // namespace

// Passing the returned value back later restores the earlier state, even when it is null.
CollectionClock SetUnusedAssetCollectionClock(CollectionClock clock)
{
    CollectionClock previous = s_Clock;
    s_Clock = clock;
    return previous;
}

GenericSlowGarbageCollector::GenericSlowGarbageCollector(LiveObjectTable& table,
                                                         const LiveObjectTable::IndexStack& roots,
                                                         bool includeScriptObjects)
    : m_Table(table), m_Roots(roots), m_CollectorStack(kMemTempAlloc),
      m_Remapper(kCollectorTransferFlags, false), m_IncludeScriptObjects(includeScriptObjects),
      m_PendingRoots(static_cast<int32_t>(roots.size()))
{
    // From here on, the references that m_Remapper walks come back to this object through
    // GenerateInstanceID.
    m_Remapper.SetGenerateIDFunctor(this);
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector() = default;

// New marks go on m_CollectorStack and not on m_Roots, whose size was fixed as m_PendingRoots at
// construction.
void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    m_Table.MarkInstanceID(instanceID, m_CollectorStack);
}

int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

// Called by the managed runtime with a batch of objects it found alive; userData is the collector
// given to ScriptingLivenessBegin. Marking only queues the objects, and the loop in MarkObjects
// follows them later.
void GenericSlowGarbageCollector::MarkAliveManagedObjects(ScriptingObjectPtr* objects, size_t count,
                                                          void* userData)
{
    auto& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    ScriptingLiveness& liveness = GetScriptingLiveness();
    for (size_t i = 0; i < count; ++i)
        collector.MarkInstanceID(liveness.GetManagedInstanceID(objects[i]));
}

// Adapts the coroutine visitor to the liveness walk, which continues under the state of the
// current run.
void GenericSlowGarbageCollector::WalkFromManagedObject(ScriptingObjectPtr object, void* userData)
{
    auto& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    GetScriptingLiveness().ScriptingLivenessFromRoot(object, collector.m_LivenessState);
}

// The liveness state must exist before the first entry is processed, because
// ProcessScriptComponent walks with it, and must end only after the loop. What the callbacks and
// the statics mark is already waiting on m_CollectorStack when the loop starts.
void GenericSlowGarbageCollector::MarkObjects()
{
    ScriptingLiveness& liveness = GetScriptingLiveness();
    if (m_IncludeScriptObjects)
        m_LivenessState = liveness.ScriptingLivenessBegin(m_Table.GetCount(), &MarkAliveManagedObjects, this);

    GetGlobalCallbacks().m_CollectingUnusedAssets.Invoke(*this);

    if (m_IncludeScriptObjects)
        liveness.ScriptingLivenessFromStatics(m_LivenessState);

    for (;;)
    {
        // Roots are taken from the last pushed to the first. The count is
        // atomic so that markers may share it; the root stack itself no
        // longer changes once the collector exists, so relaxed order is enough.
        const int32_t pending = m_PendingRoots.fetch_sub(1, std::memory_order_relaxed);
        // With two roots, pending reads 2, 1 and 0: the passes take m_Roots[1], then m_Roots[0],
        // then none. The last fetch leaves -1, which the else branch sets back to 0. With no roots
        // at all, the single pass still drains what the callbacks and statics queued.
        const bool tookRoot = pending > 0;
        if (tookRoot)
            ProcessEntry(m_Roots[static_cast<size_t>(pending - 1)]);
        else
            m_PendingRoots.store(0, std::memory_order_relaxed);

        // Everything reachable from one root is finished before the next is taken. An explicit
        // stack replaces recursion, so a deep hierarchy does not deepen the call stack, and cycles
        // end because an already marked object is not queued again.
        while (!m_CollectorStack.empty())
        {
            const uint32_t index = m_CollectorStack.back();
            m_CollectorStack.pop_back();
            ProcessEntry(index);
        }
        if (!tookRoot)
            break;
    }

    if (m_IncludeScriptObjects)
        liveness.ScriptingLivenessEnd(m_LivenessState);
    // Cleared so that the collector keeps no pointer to a state that has ended.
    m_LivenessState = nullptr;
}

// Uses the table's raw object pointer, which relies on nothing being deleted while marking is
// under way.
void GenericSlowGarbageCollector::ProcessEntry(uint32_t index)
{
    const LiveObjectEntry& entry = m_Table.GetEntry(index);
    Object& object = *entry.m_Object;
    const bool persistent = entry.IsPersistent();
    switch (entry.GetClassID())
    {
    case ClassIDs::GameObject:
        // A scene game object is kept by its components; a stored
        // (prefab) one keeps its whole hierarchy together.
        if (persistent)
            static_cast<GameObject&>(object).MarkComponents(*this);
        return;
    case ClassIDs::Transform:
    {
        const Transform& transform = static_cast<Transform&>(object);
        if (persistent)
            transform.MarkGameObject(*this);
        // Children and parent are both marked, so reaching one transform reaches its whole
        // hierarchy: a grandchild marks its parent, which marks the root and the siblings, and so
        // on. A stored transform also brings in its game object at each step.
        for (const ImmediatePtr<Transform>& child : transform.GetChildrenInternal())
            MarkInstanceID(child.GetInstanceID());
        // A root transform has no parent and passes 0 in place of an instance ID.
        MarkInstanceID(transform.GetParent() != nullptr ? transform.GetParent()->GetInstanceID() : 0);
        return;
    }
    case ClassIDs::ScriptBehaviour:
        if (persistent)
            static_cast<Component&>(object).MarkGameObject(*this);
        // When managed objects are left out of the run there is no liveness state to walk with, so
        // the component falls through to the field walk below and its stored references count
        // instead.
        if (m_IncludeScriptObjects)
        {
            ProcessScriptComponent(object);
            return;
        }
        break;
    default:
        // Classes without a path of their own (materials, renderers,
        // filters and colliders among them) are walked field by field,
        // which reaches every reference the object holds.
        break;
    }
    // Reports each reference to GenerateInstanceID, which returns it unchanged, so this remap only
    // reads the object's references.
    object.VirtualTransferRemap(m_Remapper);
}

// Called only when script objects are included, so m_LivenessState has been set by MarkObjects.
void GenericSlowGarbageCollector::ProcessScriptComponent(Object& scriptComponent)
{
    // The managed instance holds the component's fields; the runtime walks
    // them, so the stored fields are not walked again here.
    MarkInstanceID(GetObjectScriptingBridge().GetScriptInstanceID(scriptComponent));
    ScriptingLiveness& liveness = GetScriptingLiveness();
    // A component may have no managed instance; its script is still marked and its coroutines are
    // still visited.
    if (ScriptingObjectPtr instance = liveness.GetScriptInstance(scriptComponent))
        liveness.ScriptingLivenessFromRoot(instance, m_LivenessState);
    liveness.VisitCoroutineObjects(scriptComponent, &WalkFromManagedObject, this);
}

void GenericSlowGarbageCollector::CollectUnusedAssets(bool includeScriptObjects,
                                                      const dynamic_array<int32_t>* keptIDs)
{
    assert(IsMainThread());
    if (s_Running)
    {
        // Returns without touching s_Running, which belongs to the outer run and is cleared at its
        // end.
        ErrorString("Unused assets are already being collected; the nested collection is skipped");
        return;
    }
    s_Running = true;

    const uint64_t start = ReadClock();
    // The baseline for two later uses: detecting loads during marking and computing the number of
    // unloaded objects.
    const int32_t objectsBefore = CountLiveObjects();

    LiveObjectTable table;
    LiveObjectTable::IndexStack roots(kMemTempAlloc);
    table.FindLiveObjects(roots);
    const uint64_t foundLiveObjects = ReadClock();

    table.CreateObjectMapping();
    const uint64_t createdMapping = ReadClock();

    MarkGlobalManagers(table, roots);
    if (keptIDs != nullptr)
    {
        // Added as roots and not merely marked, so that their references are followed as well.
        for (int32_t instanceID : *keptIDs)
            table.MarkInstanceID(instanceID, roots);
    }
    {
        // Scoped so that the collector, which refers to the table and the roots, is gone before
        // the sweep.
        GenericSlowGarbageCollector collector(table, roots, includeScriptObjects);
        collector.MarkObjects();
    }
    // The marking time printed below therefore includes the global managers and the kept IDs.
    const uint64_t markedObjects = ReadClock();

    // Objects loaded while marking are not in the table; they stay loaded.
    if (CountLiveObjects() != objectsBefore)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause "
                    "deadlocks or crashes.");

    // Read again so that the load check and its message count towards the total but not towards
    // the deletion time.
    const uint64_t deleteStart = ReadClock();
    DeleteUnmarkedObjects(table);
    const uint64_t deleted = ReadClock();

    const int32_t objectsNow = CountLiveObjects();
    // The first number is a net difference: 1200 objects before and 950 now prints 250. If 10
    // objects were loaded during the run, 260 were really deleted.
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 objectsBefore - objectsNow, objectsNow);
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
                 "DeleteObjects: %f ms)\n\n",
                 NanosecondsToMilliseconds(deleted - start),
                 NanosecondsToMilliseconds(foundLiveObjects - start),
                 NanosecondsToMilliseconds(createdMapping - foundLiveObjects),
                 NanosecondsToMilliseconds(markedObjects - createdMapping),
                 NanosecondsToMilliseconds(deleted - deleteStart));
    s_Running = false;
}
} // namespace Nuvra
