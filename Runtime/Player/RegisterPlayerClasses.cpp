/*
 * Hands a class registry the ID of each player manager together with the functions that register
 * it, set it up and clean it up. The work is done on the registry passed in; the overload without
 * arguments runs the same list on the one from GetClassRegistry.
 */
#include "Runtime/Player/RegisterPlayerClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"

namespace Nuvra
{
void RegisterPlayerClasses(ClassRegistry& registry)
{
    // The callbacks go in a fixed order: register, initialize, post-initialize, clean up. Null
    // marks a step the class doesn't use, and PlayerSettings is the only class here with a
    // post-initialize step.
    registry.SetClassRegistrationCallback(PlayerSettings::kClassID, &PlayerSettings::RegisterClass,
                                          &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass, nullptr);
    registry.SetClassRegistrationCallback(BuildSettings::kClassID, &BuildSettings::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(TimeManager::kClassID, &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
    // Initialization is paired with a cleanup here, as it is for RuntimeInitializeOnLoadManager
    // and GraphicsSettings below.
    registry.SetClassRegistrationCallback(InputManager::kClassID, &InputManager::RegisterClass,
                                          &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass);
    registry.SetClassRegistrationCallback(QualitySettings::kClassID, &QualitySettings::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(RuntimeInitializeOnLoadManager::kClassID,
                                          &RuntimeInitializeOnLoadManager::RegisterClass,
                                          &RuntimeInitializeOnLoadManager::InitializeClass, nullptr,
                                          &RuntimeInitializeOnLoadManager::CleanupClass);
    registry.SetClassRegistrationCallback(GraphicsSettings::kClassID, &GraphicsSettings::RegisterClass,
                                          &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
}

void RegisterPlayerClasses()
{
    RegisterPlayerClasses(GetClassRegistry());
}
} // namespace Nuvra
