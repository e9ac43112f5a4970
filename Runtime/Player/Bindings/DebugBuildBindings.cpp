// Native body of Debug's build flag, which the build settings hold (the
// rest of NuvraEngine.Debug is bound by the scripting bridge).

#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
bool Debug_get_isDebugBuild()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr && build->isDebugBuild;
}
} // namespace

void RegisterDebugBuildBindings()
{
    RegisterInternalCall("NuvraEngine.Debug::get_isDebugBuild", &Debug_get_isDebugBuild);
}
} // namespace Nuvra
