#pragma once
// A script assembly manager in the manager table for one scope, made by its
// class factory and not woken; the message handler made once when missing.
// Destroying the manager closes the script assemblies, so the scope opens
// the test binary's own again afterwards.

#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

namespace Nuvra::ScriptingTests
{
class ScriptManagerScope
{
public:
    ScriptManagerScope()
    {
        if (!HaveMessageHandler())
            CreateMessageHandler();
        m_Manager = static_cast<ScriptAssemblyManager*>(
            ProduceObject(ScriptAssemblyManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInTable(kScriptAssemblyManagerIndex, m_Manager);
    }
    ~ScriptManagerScope()
    {
        DestroySingleObject(m_Manager);
        OpenDefaultScriptAssemblies();
        RefreshEngineClassCache();
    }
    ScriptManagerScope(const ScriptManagerScope&) = delete;
    ScriptManagerScope& operator=(const ScriptManagerScope&) = delete;

    ScriptAssemblyManager* Get() const { return m_Manager; }

private:
    ScriptAssemblyManager* m_Manager;
};
} // namespace Nuvra::ScriptingTests
