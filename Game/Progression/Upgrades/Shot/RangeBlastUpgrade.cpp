/*
 * Looks up the counted shot and the range blast in the shot upgrade collection, and answers
 * whether at least one of them is owned. The lookups are static and go to the collection on each
 * call, so callers need no instance of the upgrade and get the entries held at that moment.
 */
#include "Game/Progression/Upgrades/Shot/RangeBlastUpgrade.h"

#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/AttackCountShotUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
AttackCountShotUpgrade* RangeBlastUpgrade::GetCountedShot()
{
    Kind4UpgradeCollection* set = ShotUpgrades();
    return set != nullptr ? set->CountedShot : nullptr;
}

RangeBlastUpgrade* RangeBlastUpgrade::GetRangeBlast()
{
    Kind4UpgradeCollection* set = ShotUpgrades();
    return set != nullptr ? set->RangeBlast : nullptr;
}

bool RangeBlastUpgrade::IsEitherActive()
{
    // The range blast is looked up only when the counted shot is not owned.
    return IsOwnedEffect(GetCountedShot()) || IsOwnedEffect(GetRangeBlast());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RangeBlastUpgrade, "Game", "RangeBlastUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(Radius, kFieldPublic)
    VORPEX_FIELD(ShotPrefab, kFieldPublic)
VORPEX_END_CLASS()
