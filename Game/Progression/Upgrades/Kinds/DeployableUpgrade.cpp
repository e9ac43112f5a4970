/*
 * Spawns the deployed object and keeps its PickupMarker script as the handle for taking it down
 * later. Deploying recalls first, so the handle never has to cover two objects. The out flag is
 * only read and declared here, not set by either method.
 */
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/World/PickupMarker.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{

PickupMarker* DeployableUpgrade::Deploy(NuvraEngine::Vector3 position)
{
    Recall();
    NuvraEngine::GameObject* object =
        SpawnedObjects::Spawn(deployPrefab, position, NuvraEngine::Quaternion::get_identity());
    deployed = object != nullptr ? object->GetComponent<PickupMarker>() : nullptr;
    if (deployed == nullptr)
        return nullptr;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeSlotTable* slots = NuvraEngine::Object::op_Implicit(manager) ? manager->slotTable : nullptr;
    // Tuning is copied on every deployment, since each one is a fresh object; without a manager or
    // slot table, null is passed instead of an entry.
    deployed->CopyTuning(slots != nullptr ? slots->deployableEntry : nullptr);
    return deployed;
}

void DeployableUpgrade::Recall()
{
    // The handle is tested as an engine object because the deployed object may already have been
    // destroyed elsewhere. Its whole game object is destroyed, not just the script.
    if (NuvraEngine::Object::op_Implicit(deployed))
        NuvraEngine::Object::Destroy(deployed->get_gameObject());
    deployed = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeployableUpgrade, "Game", "DeployableUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(deployPrefab, kFieldPublic)
    VORPEX_FIELD(deployed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(out, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Deploy)
    VORPEX_METHOD(Recall)
VORPEX_END_CLASS()
