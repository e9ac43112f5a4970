/*
 * Hands out a bonus through TakeBonus and remembers that it was taken, until ClearUsed allows the
 * next one.
 */
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void FloorBonusUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    bonus = 1;
}

int32_t FloorBonusUpgrade::TakeBonus()
{
    if (!IsActive() || (oncePerFloor && used))
        return 0;
    // Set in both modes but tested only with oncePerFloor: there, a bonus of 1 pays 1, then 0
    // until ClearUsed.
    used = true;
    return bonus;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FloorBonusUpgrade, "Game", "FloorBonusUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(oncePerFloor, kFieldPublic)
    VORPEX_FIELD(bonus, kFieldPublic)
    VORPEX_FIELD(used, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(TakeBonus)
    VORPEX_METHOD(ClearUsed)
VORPEX_END_CLASS()
