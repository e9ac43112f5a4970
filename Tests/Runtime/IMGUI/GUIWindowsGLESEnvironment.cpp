// The scripting test environment of the GUI window render test registers the
// real graphics classes (textures drawn on the device) where the scripting
// tests register stand-ins.

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"

namespace Nuvra::ScriptingTests
{
// The scripting tests' managed stand-ins serve their own cases only.
void RegisterManagedStandIns() {}

void RegisterEngineStandIns()
{
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    RegisterScriptingClasses();
    // The text editor's composition text lives in the input manager.
    RegisterPlayerClasses();
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
}
} // namespace Nuvra::ScriptingTests
