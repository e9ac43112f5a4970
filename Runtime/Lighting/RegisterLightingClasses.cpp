#include "Runtime/Lighting/RegisterLightingClasses.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterLightingClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(Light::kClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(RenderSettings::kClassID, &RenderSettings::RegisterClass,
                                          &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                                          &RenderSettings::CleanupClass);
    registry.SetClassRegistrationCallback(LightmapSettings::kClassID, &LightmapSettings::RegisterClass,
                                          &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass);
    registry.SetClassRegistrationCallback(LightProbes::kClassID, &LightProbes::RegisterClass, nullptr, nullptr,
                                          nullptr);
}

void RegisterLightingClasses()
{
    RegisterLightingClasses(GetClassRegistry());
}
} // namespace Nuvra
