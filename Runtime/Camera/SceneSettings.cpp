/*
 * Fetches the scene settings entry from the manager table, typed or raw, without caching it.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Objects/ManagerTable.h"

namespace Nuvra
{
GameManager* GetSceneSettings()
{
    return GetManagerFromTable(kSceneSettingsIndex);
}

Object* GetSceneSettingsRaw()
{
    return GetManagerFromTableRaw(kSceneSettingsIndex);
}
} // namespace Nuvra
