/*
 * Routes liveness queries to the installed scripting runtime, or to a default whose walk reports
 * nothing. Callers fetch the implementation through the getter and use the same sequence of calls
 * either way.
 */
#include "Runtime/Objects/ScriptingLiveness.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// Without a scripting runtime no managed object exists, so nothing is
// reported alive and script components have no managed side.
class NullScriptingLiveness final : public ScriptingLiveness
{
public:
    ScriptingLivenessState* ScriptingLivenessBegin(size_t, AliveObjectsCallback, void*) override
    {
        // The null state stands for "no walk"; the three walk methods below ignore it, and the
        // callback is never called.
        return nullptr;
    }
    void ScriptingLivenessFromStatics(ScriptingLivenessState*) override {}
    void ScriptingLivenessFromRoot(ScriptingObjectPtr, ScriptingLivenessState*) override {}
    void ScriptingLivenessEnd(ScriptingLivenessState*) override {}
    int32_t GetManagedInstanceID(ScriptingObjectPtr) override { return 0; }
    ScriptingObjectPtr GetScriptInstance(const Object&) override { return nullptr; }
    void VisitCoroutineObjects(const Object&, ManagedObjectVisitor, void*) override {}
    void TeardownBeforeUnload(Object&) override {}
};

NullScriptingLiveness s_NullLiveness;
// constinit sets the slot up before any dynamic initialisation, so an implementation installed by
// another file's static constructor is not overwritten later.
constinit ServiceSlot<ScriptingLiveness> s_Slot(s_NullLiveness);
} // namespace

ScriptingLiveness& GetScriptingLiveness()
{
    return s_Slot.Get();
}

ScriptingLiveness* SetScriptingLiveness(ScriptingLiveness* implementation)
{
    return s_Slot.Install(implementation);
}
} // namespace Nuvra
