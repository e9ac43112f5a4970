#include "Runtime/Player/Bindings/PlayerBindings.h"

#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
void InstallPlayerBindings()
{
    AddInternalCallRegistrar(&RegisterPlayerBindings);
}

void RegisterPlayerBindings()
{
    RegisterApplicationBindings();
    RegisterAsyncOperationBindings();
    RegisterDebugBuildBindings();
    RegisterDeviceServiceBindings();
    RegisterPlayerPrefsBindings();
    RegisterProfilerBindings();
    RegisterSceneBindings();
    RegisterSceneManagerBindings();
    RegisterTextAssetBindings();
    RegisterTimeBindings();
}
} // namespace Nuvra
