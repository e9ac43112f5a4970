#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightEffectConnection.h"

namespace Nuvra
{
namespace
{
// Every module registers a hook in the registry's further list.
void LightingModuleHook() {}

// The light culler, and the halo manager as the place lights' halos go.
void InitializeLighting()
{
    InstallLightCuller();
    InstallLightEffectConnection();
}

void CleanupLighting()
{
    RemoveLightEffectConnection();
    RemoveLightCuller();
}
} // namespace

void RegisterLightingModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&InitializeLighting);
    registry.m_ModuleHook.Register(&LightingModuleHook);
    registry.m_Cleanup.Register(&CleanupLighting);
}
} // namespace Nuvra
