/*
 * Brings the scripting runtime up once per process; a static flag turns later calls into no-ops,
 * so several benchmark setups can call it unconditionally. The classes are registered before the
 * class registry initialises them, and the engine image is opened last, after the scripting
 * runtime has started.
 */
#include "bench/gui/GUIBenchmarkRuntime.h"

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/GUIApiClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Nuvra
{
void StartGUIBenchmarkRuntime()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    if (!IsMainThreadRecorded())
        RecordMainThread();
    NuvraEngine::RegisterScriptingApiClasses();
    NuvraEngine::RegisterGUIApiClasses();
    InstallIMGUIBindings();
    RegisterEngineClasses();
    RegisterScriptingClasses();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    // The count passed to OpenScriptAssemblies has to match this array's length.
    const char* images[] = {NuvraEngine::kEngineImageName};
    OpenScriptAssemblies(images, 1);
}
} // namespace Nuvra
