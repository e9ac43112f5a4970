/*
 * Hands the class registry the start-up and clean-up callbacks of six lighting classes, then
 * installs the reflection probe manager. The callbacks only get stored here and run once the
 * registry initializes its classes. The install has to come before that point, because
 * RenderSettings::InitializeClass creates the default reflection target.
 */
#include "Runtime/Lighting/RegisterLightingClasses.h"

#include "Runtime/Lighting/CameraSkyOverride.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/Projector.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterLightingClasses(ClassRegistry& registry)
{
    // The callbacks go in the order register, initialize, post-initialize, clean-up; null marks a
    // stage the class has no work for.
    registry.SetClassRegistrationCallback(Light::kClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(RenderSettings::kClassID, &RenderSettings::RegisterClass,
                                          &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                                          &RenderSettings::CleanupClass);
    registry.SetClassRegistrationCallback(LightmapSettings::kClassID, &LightmapSettings::RegisterClass,
                                          &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass);
    registry.SetClassRegistrationCallback(LightProbes::kClassID, &LightProbes::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(CameraSkyOverride::kClassID, &CameraSkyOverride::RegisterClass, nullptr,
                                          nullptr, nullptr);
    registry.SetClassRegistrationCallback(Projector::kClassID, &Projector::RegisterClass, &Projector::InitializeClass,
                                          nullptr, nullptr);
    // Render settings make the probe manager when their class starts.
    InstallReflectionProbeManager();
}

// Fills the process-wide registry; the other overload lets a caller fill one of its own.
void RegisterLightingClasses()
{
    RegisterLightingClasses(GetClassRegistry());
}
} // namespace Nuvra
