/*
 * Chooses the graph mask for strike-point queries afresh at each call; with no live manager or no
 * upgrade set, the first graph serves.
 */
#include "Game/Enemies/Behaviours/Strikes/StrikeGraph.h"

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "ScriptingAPI/Obj.h"

namespace Game
{
int32_t StrikeGraphMask()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!NuvraEngine::Obj<UpgradeManager>(manager) || manager->strikeGraphUpgrade == nullptr)
        return 1;
    return manager->strikeGraphUpgrade->IsActive() ? 2 : 1;
}
} // namespace Game
