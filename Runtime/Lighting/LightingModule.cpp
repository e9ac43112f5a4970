#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Lighting/GI/GIKitAllocator.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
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
    // Realtime GI: the kit draws its memory from the engine while the
    // module runs; the meta-pass default material goes with the module.
    registry.m_Initialize.Register(&InstallGIKitAllocator);
    registry.m_Cleanup.Register(&ReleaseGIMetaPassMaterial);
    registry.m_Cleanup.Register(&RemoveGIKitAllocator);
}
} // namespace Nuvra
