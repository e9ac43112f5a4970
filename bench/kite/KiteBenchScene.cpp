/*
 * Starts the engine and scripting runtime that the benchmarks share, in one fixed sequence behind
 * a run-once guard. Native classes are registered before the class registry is initialised. The
 * managed classes follow, then the scripting runtime starts and the two assembly images are
 * opened. The tables built from scripting classes come after that, and the behaviour managers
 * last.
 */
#include "bench/kite/KiteBenchScene.h"

#include "Kits/Kite/RegisterKiteClasses.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace KiteBench
{
void StartBenchRuntime()
{
    using namespace Nuvra;
    // Set before the work begins and not cleared afterwards, so a later or nested call returns at
    // once.
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterEngineClasses();
    RegisterScriptingClasses();
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterTextClasses();
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    InitializeManagerTableClassIDs();
    if (GetRuntimeSceneManagerPtr() == nullptr)
        CreateRuntimeSceneManager();
    InstallObjectModelInstanceIDLookup();
    NuvraEngine::RegisterScriptingApiClasses();
    RegisterKiteClasses();
    RegisterBenchClasses();
    InstallTextBindings();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    // The count passed to OpenScriptAssemblies must match the length of this array.
    const char* names[] = {NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName};
    OpenScriptAssemblies(names, 2);
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    BuildScriptingClassTables();
    InitializeBehaviourManagers();
}
} // namespace KiteBench
