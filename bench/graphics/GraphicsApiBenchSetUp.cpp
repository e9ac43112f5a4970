/*
 * Brings up the classes, the scripting runtime and the device in one fixed sequence. A static flag
 * makes later calls return at once, so each benchmark can call this first. Classes are registered
 * before the registry is initialised, and the engine image is opened before the scripting class
 * tables are built.
 */
#include "bench/graphics/GraphicsApiBenchSetUp.h"

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Nuvra
{
void SetUpGraphicsApiBench()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    // A main program that has already recorded its main thread keeps that record.
    if (!IsMainThreadRecorded())
        RecordMainThread();
    NuvraEngine::RegisterScriptingApiClasses();
    RegisterEngineClasses();
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterPlayerClasses();
    CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    InstallGraphicsBindings();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    const char* images[] = {NuvraEngine::kEngineImageName};
    OpenScriptAssemblies(images, 1);
    BuildScriptingClassTables();
    // Installed last; the device is not deleted here, so it outlives the benchmark that triggered
    // the set-up.
    SetGfxDevice(new RecordingGfxDevice());
}
} // namespace Nuvra
