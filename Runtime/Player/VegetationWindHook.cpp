/*
 * Puts a function into the player loop's hook that passes the current game time to the wind
 * manager, skipping the frame when either manager is missing.
 */
#include "Runtime/Player/VegetationWindHook.h"

#include "Runtime/Meshes/SpeedTreeWind.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

namespace Nuvra
{
namespace
{
void UpdateVegetationWind()
{
    SpeedTreeWindManager* manager = SpeedTreeWindManager::GetPtr();
    TimeManager* time = GetTimeManagerPtr();
    if (manager != nullptr && time != nullptr)
        manager->Update(time->GetCurrentTime());
}
} // namespace

void InstallVegetationWindUpdate()
{
    GetPlayerLoopHooks().speedTreeUpdate = &UpdateVegetationWind;
}

void RemoveVegetationWindUpdate()
{
    // Cleared only while it still holds this function, so a hook installed by someone else stays.
    if (GetPlayerLoopHooks().speedTreeUpdate == &UpdateVegetationWind)
        GetPlayerLoopHooks().speedTreeUpdate = nullptr;
}
} // namespace Nuvra
