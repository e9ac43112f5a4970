/*
 * Brings up the object model and the script runtime for tests and takes the runtime down again.
 * The steps are order-dependent: classes are registered before the tables built from them, and
 * assemblies are opened before script classes are looked up.
 */
#include "Tests/Support/ScriptingTestRuntime.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Tests/Support/ConsoleCapture.h"

#include <vector>

namespace Nuvra::Testing
{
void FinishTestClassRegistration()
{
    // The message handler and the scene manager are made only when absent, so an existing one is
    // kept.
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    InitializeManagerTableClassIDs();
    if (GetRuntimeSceneManagerPtr() == nullptr)
        CreateRuntimeSceneManager();
    InstallObjectModelInstanceIDLookup();
}

void StartTestScriptingRuntime(std::initializer_list<const char*> images)
{
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    std::vector<const char*> names(images);
    OpenScriptAssemblies(names.data(), names.size());
    {
        // The captures cover only the class lookup; they end with this block, so output from
        // building the tables is not held back.
        LogCapture quietLog;
        ConsoleCapture quietConsole;
        // Dropping the cached classes first makes the next call look them up again in the images
        // just opened.
        ReleaseCommonScriptingClasses();
        GetCommonScriptingClasses();
    }
    BuildScriptingClassTables();
}

void StopTestScriptingRuntime()
{
    // The assemblies are closed while the runtime they belong to still exists.
    CloseScriptAssemblies();
    CleanupScriptingRuntime();
}
} // namespace Nuvra::Testing
