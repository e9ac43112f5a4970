#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Lighting/ForwardLightingSetup.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDebugDrawing.h"
#include "Runtime/Lighting/GI/GIKitAllocator.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightEffectConnection.h"

namespace Nuvra
{
namespace
{
// Every module registers a hook in the registry's further list.
void LightingModuleHook() {}

// The light culler and the forward lighting; the halo manager as the place lights' halos go; and
// realtime GI: the kit draws its memory from the engine while the module
// runs, the runtime manager is the registry's realtime GI runtime and runs
// from the frame loop's GI hook, and the meta-pass and debug materials go
// with the module.
void StartLightingModule()
{
    InstallLightCuller();
    InstallForwardLighting();
    InstallLightEffectConnection();
    InstallGIKitAllocator();
    InstallEnlightenRuntime();
}

void StopLightingModule()
{
    RemoveEnlightenRuntime();
    ReleaseGIMetaPassMaterial();
    ReleaseGIDebugMaterials();
    RemoveGIKitAllocator();
    RemoveLightEffectConnection();
    RemoveForwardLighting();
    RemoveLightCuller();
}
} // namespace

void RegisterLightingModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&StartLightingModule);
    registry.m_ModuleHook.Register(&LightingModuleHook);
    registry.m_Cleanup.Register(&StopLightingModule);
}
} // namespace Nuvra
