// Native body of NuvraEngine.Profiler.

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
} // namespace

void RegisterProfilerBindings()
{
    RegisterInternalCall("NuvraEngine.Profiler::get_usedHeapSize", &Profiler_get_usedHeapSize);
}
} // namespace Nuvra
