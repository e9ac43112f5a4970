#include "Runtime/Lighting/RegisterLightingClasses.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterLightingClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(Light::kClassID, &Light::RegisterClass, &Light::InitializeClass, nullptr,
                                          nullptr);
}

void RegisterLightingClasses()
{
    RegisterLightingClasses(GetClassRegistry());
}
} // namespace Nuvra
