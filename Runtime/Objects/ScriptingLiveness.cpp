#include "Runtime/Objects/ScriptingLiveness.h"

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

// Constant-initialised and trivially destructible: safe from any static initialiser.
NullScriptingLiveness s_NullLiveness;
ScriptingLiveness* s_Installed = nullptr;
} // namespace

ScriptingLiveness& GetScriptingLiveness()
{
    return s_Installed != nullptr ? *s_Installed : s_NullLiveness;
}

ScriptingLiveness* SetScriptingLiveness(ScriptingLiveness* implementation)
{
    ScriptingLiveness* previous = s_Installed;
    s_Installed = implementation;
    return previous;
}
} // namespace Nuvra
