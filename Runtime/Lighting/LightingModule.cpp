#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Lighting/LightCulling.h"

namespace Nuvra
{
namespace
{
// Every module registers a hook in the registry's further list.
void LightingModuleHook() {}
} // namespace

void RegisterLightingModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&InstallLightCuller);
    registry.m_ModuleHook.Register(&LightingModuleHook);
    registry.m_Cleanup.Register(&RemoveLightCuller);
}
} // namespace Nuvra
