/*
 * Gives the scripting bridge a single registrar, which calls the registrar of each bindings file
 * when the bridge runs it.
 */
#include "Runtime/Player/Bindings/PlayerBindings.h"

#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
void InstallPlayerBindings()
{
    // Only the function's address is handed over here, so this has to happen before the bridge
    // runs its registrars.
    AddInternalCallRegistrar(&RegisterPlayerBindings);
}

// A new bindings file takes effect only once its registrar is called from this list.
void RegisterPlayerBindings()
{
    RegisterApplicationBindings();
    RegisterAsyncOperationBindings();
    RegisterCursorBindings();
    RegisterDebugBuildBindings();
    RegisterInputBindings();
    RegisterDeviceServiceBindings();
    RegisterPlayerPrefsBindings();
    RegisterProfilerBindings();
    RegisterQualitySettingsBindings();
    RegisterSceneBindings();
    RegisterSceneManagerBindings();
    RegisterScreenBindings();
    RegisterSystemInfoBindings();
    RegisterTextAssetBindings();
    RegisterTimeBindings();
    RegisterTouchScreenKeyboardBindings();
    RegisterVRSettingsBindings();
}
} // namespace Nuvra
