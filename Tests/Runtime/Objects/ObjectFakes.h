/*
 * Answers engine calls from maps that a test fills beforehand and keeps what was asked in public
 * vectors that the test compares afterwards. The scoped installers swap a fake in on construction
 * and put the previous interface back on destruction, so nested scopes unwind in reverse order. A
 * fake must be declared before its installer, because locals are destroyed in reverse and the fake
 * has to outlive its installation. Objects and wrappers are held as plain pointers: nothing here
 * deletes them.
 */
#pragma once
// Fakes of the object model's two seams: a persistent manager that counts
// what it is asked and serves objects a test hands it, and a scripting
// bridge that records wrapper calls and knows the scripts of script
// components. Install them for a scope with ScopedPersistentManager /
// ScopedScriptingBridge.

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

#include <map>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
class CountingPersistentManager : public PersistentManagerInterface
{
public:
    Object* LoadObject(int32_t instanceID) override
    {
        // The ID is recorded before the look-up, so a load that finds nothing counts too: with
        // only 40 stored, resolving 40 and 42 leaves {40, 42}.
        m_LoadedIDs.push_back(instanceID);
        auto found = m_Stored.find(instanceID);
        return found != m_Stored.end() ? found->second : nullptr;
    }
    Object* FindLoadedPendingObject(int32_t instanceID) override
    {
        m_PendingLookups.push_back(instanceID);
        auto found = m_Pending.find(instanceID);
        return found != m_Pending.end() ? found->second : nullptr;
    }
    // Leaves no record and looks only at m_Stored; an object that is merely in m_Pending counts as
    // unavailable.
    bool IsObjectAvailable(int32_t instanceID) override { return m_Stored.count(instanceID) != 0; }
    void MakeObjectUnpersistent(int32_t instanceID, bool recordDestroyed) override
    {
        // Only the notice is kept. An entry in m_Stored under this ID stays and would still be
        // served by a later load.
        m_Unpersisted.emplace_back(instanceID, recordDestroyed);
    }
    void InstanceIDToLocal(int32_t instanceID, int32_t& fileID, int64_t& pathID) override
    {
        fileID = 1;
        pathID = instanceID;
    }
    // Ignores the file ID and narrows the path ID, which undoes InstanceIDToLocal exactly because
    // that one widened a 32-bit ID.
    int32_t LocalToInstanceID(int32_t fileID, int64_t pathID) override { return static_cast<int32_t>(pathID); }
    Object* FindOrCreateObject(int32_t instanceID) override
    {
        // The request is noted but nothing is created, so callers get null even for an ID present
        // in m_Stored.
        m_FindOrCreateIDs.push_back(instanceID);
        return nullptr;
    }

    std::map<int32_t, Object*> m_Stored;  // what LoadObject serves
    std::map<int32_t, Object*> m_Pending; // what FindLoadedPendingObject serves
    std::vector<int32_t> m_LoadedIDs;
    std::vector<int32_t> m_PendingLookups;
    std::vector<int32_t> m_FindOrCreateIDs;
    std::vector<std::pair<int32_t, bool>> m_Unpersisted;
};

class FakeScriptingBridge : public ObjectScriptingBridge
{
public:
    ScriptingGCHandle NewPinnedHandle(ScriptingObjectPtr wrapper) override
    {
        m_PinnedWrappers.push_back(wrapper);
        // Handles count up from 100 and are not reused after FreeHandle, so a value in
        // m_FreedHandles identifies one particular pin.
        return m_NextHandle++;
    }
    void FreeHandle(ScriptingGCHandle handle) override { m_FreedHandles.push_back(handle); }
    void SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID) override
    {
        m_WrapperInstanceIDs.emplace_back(wrapper, instanceID);
    }
    void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* object) override
    {
        m_WrapperCachedPtrs.emplace_back(wrapper, object);
    }
    int32_t GetScriptInstanceID(const Object& component) override
    {
        auto found = m_ScriptOfComponent.find(component.GetInstanceID());
        return found != m_ScriptOfComponent.end() ? found->second : 0;
    }
    int32_t GetScriptExecutionOrder(const Object& script) override
    {
        auto found = m_ExecutionOrder.find(script.GetInstanceID());
        return found != m_ExecutionOrder.end() ? found->second : 0;
    }
    void SendReapplyDrivenProperties(Object& rectTransform) override
    {
        m_ReapplyDrivenPropertiesOf.push_back(&rectTransform);
    }

    ScriptingGCHandle m_NextHandle = 100;
    std::vector<ScriptingObjectPtr> m_PinnedWrappers;
    std::vector<ScriptingGCHandle> m_FreedHandles;
    std::vector<std::pair<ScriptingObjectPtr, int32_t>> m_WrapperInstanceIDs;
    std::vector<std::pair<ScriptingObjectPtr, Object*>> m_WrapperCachedPtrs;
    std::map<int32_t, int32_t> m_ScriptOfComponent; // component ID -> script ID
    std::map<int32_t, int32_t> m_ExecutionOrder;    // script ID -> order
    std::vector<Object*> m_ReapplyDrivenPropertiesOf; // rectangle transforms, in request order
};

class ScopedPersistentManager
{
public:
    // The setter returns the interface installed until now, so a single call both installs the
    // fake and yields what the destructor must restore.
    explicit ScopedPersistentManager(PersistentManagerInterface& fake)
        : m_Previous(SetPersistentManagerInterface(&fake))
    {
    }
    ~ScopedPersistentManager() { SetPersistentManagerInterface(m_Previous); }

private:
    PersistentManagerInterface* m_Previous;
};

class ScopedScriptingBridge
{
public:
    explicit ScopedScriptingBridge(ObjectScriptingBridge& fake) : m_Previous(SetObjectScriptingBridge(&fake)) {}
    ~ScopedScriptingBridge() { SetObjectScriptingBridge(m_Previous); }

private:
    ObjectScriptingBridge* m_Previous;
};
} // namespace Nuvra::Testing
