/*
 * Connects unused-asset collection to the scripting runtime by implementing ScriptingLiveness over
 * the runtime's liveness walk and over ScriptBehaviour. A collection begins a walk, feeds it
 * statics and roots, and ends it, passing the same state object throughout. Objects the walk finds
 * come back through ForwardAliveObjects, which recovers that state from its user data and calls
 * the collector's callback. Installing swaps the one static instance in and remembers the previous
 * implementation for removal.
 */
#include "Runtime/Scripting/ScriptingLivenessBridge.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ScriptingLiveness.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Object.h"

namespace Nuvra
{
// Lives from begin to end of one walk. The walk holds a pointer to it as user data, so it must
// outlive the walk.
struct ScriptingLivenessState
{
    Vorpex::LivenessWalk* m_Walk = nullptr;
    ScriptingLiveness::AliveObjectsCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};

namespace
{
void ForwardAliveObjects(System::Object** objects, int count, void* userData)
{
    auto* state = static_cast<ScriptingLivenessState*>(userData);
    // The callback needs no null test here, because a walk is never begun without one.
    state->m_Callback(objects, static_cast<size_t>(count), state->m_UserData);
}

class RuntimeScriptingLiveness final : public ScriptingLiveness
{
public:
    ScriptingLivenessState* ScriptingLivenessBegin(size_t maximumObjectCount, AliveObjectsCallback callback,
                                                   void* userData) override
    {
        if (callback == nullptr)
            return nullptr;
        auto* state = NUVRA_NEW(ScriptingLivenessState, kMemScriptManager)();
        // Set before the walk begins, so a report always finds its callback in place.
        state->m_Callback = callback;
        state->m_UserData = userData;
        // Fits the size_t into the walk's int: 3,000,000,000 becomes 2,147,483,647, where a bare
        // cast could turn negative, and 0 is raised to 1 in the call below.
        const int maximum = maximumObjectCount > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(maximumObjectCount);
        state->m_Walk = Nuvra::ScriptingLivenessBegin(NuvraEngine::Object::VorpexClass(), maximum > 0 ? maximum : 1,
                                                      &ForwardAliveObjects, state, nullptr, nullptr);
        return state;
    }
    void ScriptingLivenessFromStatics(ScriptingLivenessState* state) override
    {
        if (state != nullptr && state->m_Walk != nullptr)
            Nuvra::ScriptingLivenessFromStatics(state->m_Walk);
    }
    void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state) override
    {
        if (state != nullptr && state->m_Walk != nullptr && root != nullptr)
            Nuvra::ScriptingLivenessFromRoot(state->m_Walk, root);
    }
    void ScriptingLivenessEnd(ScriptingLivenessState* state) override
    {
        // Null is what the begin step returns without a callback, so it is accepted here and there
        // is nothing to release.
        if (state == nullptr)
            return;
        // The walk ends before the state is deleted, since it still refers to the state until
        // then.
        if (state->m_Walk != nullptr)
            Nuvra::ScriptingLivenessEnd(state->m_Walk);
        NUVRA_DELETE(state, kMemScriptManager);
    }
    // The Nuvra:: prefix reaches the free function; without it the name would find this method and
    // recurse.
    int32_t GetManagedInstanceID(ScriptingObjectPtr object) override { return Nuvra::GetManagedInstanceID(object); }
    ScriptingObjectPtr GetScriptInstance(const Object& scriptComponent) override
    {
        const auto* script = dynamic_cast<const ScriptBehaviour*>(&scriptComponent);
        return script != nullptr ? script->GetInstance() : nullptr;
    }
    void VisitCoroutineObjects(const Object& scriptComponent, ManagedObjectVisitor visitor, void* userData) override
    {
        const auto* script = dynamic_cast<const ScriptBehaviour*>(&scriptComponent);
        if (script == nullptr)
            return;
        const CoroutineListNode& head = script->GetActiveCoroutines();
        // The list is circular with the head as a bare marker, so the loop stops on coming back to
        // it and never casts it to Coroutine. The next link is read after the visitor returns, so
        // the visitor must not remove the node it is given.
        for (const CoroutineListNode* node = head.m_Next; node != nullptr && node != &head; node = node->m_Next)
        {
            if (ScriptingObjectPtr enumerator = static_cast<const Coroutine*>(node)->m_Enumerator)
                visitor(enumerator, userData);
        }
    }
    void TeardownBeforeUnload(Object& scriptComponent) override
    {
        if (auto* script = dynamic_cast<ScriptBehaviour*>(&scriptComponent))
            script->WillUnloadScriptableObject();
    }
};

RuntimeScriptingLiveness s_Liveness;
ScriptingLiveness* s_Replaced = nullptr;
// Kept apart from s_Replaced, so that a null previous implementation still counts as installed.
bool s_Installed = false;
} // namespace

void InstallScriptingLiveness()
{
    // A second install would record s_Liveness as its own predecessor, and removal would then put
    // it back instead of taking it out.
    if (s_Installed)
        return;
    s_Replaced = SetScriptingLiveness(&s_Liveness);
    s_Installed = true;
}

void RemoveScriptingLiveness()
{
    // Without a matching install, s_Replaced is null and would overwrite whichever implementation
    // is in place.
    if (!s_Installed)
        return;
    SetScriptingLiveness(s_Replaced);
    s_Replaced = nullptr;
    s_Installed = false;
}
} // namespace Nuvra
