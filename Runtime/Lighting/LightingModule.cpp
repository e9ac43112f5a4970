#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightHaloConnection.h"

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
    registry.m_Initialize.Register(&InstallLightHaloConnection);
    registry.m_ModuleHook.Register(&LightingModuleHook);
    registry.m_Cleanup.Register(&RemoveLightCuller);
    registry.m_Cleanup.Register(&RemoveLightHaloConnection);
}
} // namespace Nuvra
