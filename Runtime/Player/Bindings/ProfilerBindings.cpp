// Native bodies of NuvraEngine.Profiler and of Debug's build flag.

#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

#include <cstdint>

namespace Nuvra
{
namespace
{
uint32_t Profiler_get_usedHeapSize()
{
    // The player carries no profiler.
    return 0;
}

bool Debug_get_isDebugBuild()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr && build->isDebugBuild;
}
} // namespace

void RegisterProfilerBindings()
{
    RegisterInternalCall("NuvraEngine.Profiler::get_usedHeapSize", &Profiler_get_usedHeapSize);
}

void RegisterDebugBuildBindings()
{
    RegisterInternalCall("NuvraEngine.Debug::get_isDebugBuild", &Debug_get_isDebugBuild);
}
} // namespace Nuvra
