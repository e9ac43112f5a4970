/*
 * Hands the class registry the registration callbacks of the resource manager and asset bundle
 * classes, for a registry passed in or for the global one; the remaining arguments stay null.
 */
#include "Runtime/Assets/RegisterAssetsClasses.h"

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterAssetsClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(ResourceManager::kClassID, &ResourceManager::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(AssetBundle::kClassID, &AssetBundle::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterAssetsClasses()
{
    RegisterAssetsClasses(GetClassRegistry());
}
} // namespace Nuvra
