/*
 * Gathers the kind-2 upgrades, listing them in a fixed order and picking one at random from a
 * short set. GetAllUpgrades and PickRandomUpgrade read the same numbered fields but share no list,
 * so a new upgrade has to be added to each by hand. The dash upgrades held by name are registered
 * as fields here but are not entries of either array. Neither method looks at whether an upgrade
 * is already owned.
 */
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"

#include "Game/Player/Dash/DashEffectUpgrades.h"
#include "Game/Player/Dash/DashUpgrades.h"

#include "Game/Progression/Upgrades/Kinds/PlayerDataUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/TimeWarpUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PulseFieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/ToggleCompanionUpgrade.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
// Both values would be harmful at zero if used as multipliers, so they get working defaults after
// the base constructor has run. A hardDamageFactor of 1.0 leaves the dash damage on the hard
// difficulty unchanged.
void Kind2UpgradeCollection::ManagedConstructor()
{
    UpgradeCollection::ManagedConstructor();
    scale = 1.5f;
    hardDamageFactor = 1.0f;
}

// Builds a new list on each call, so a caller may change it without touching the collection.
UpgradeCollection::UpgradeList* Kind2UpgradeCollection::GetAllUpgrades()
{
    UpgradeList* list = Nuvra::Vorpex::New<UpgradeList>();
    // Empty fields are added as null too, so the list has 24 entries and upgrade N sits at index N
    // - 1: upgrade11 is at index 10 despite the unlisted field declared before it. Turning the
    // specific types into UpgradeEffect pointers needs their full definitions, which is why their
    // headers are included.
    UpgradeEffect* const listed[] = {upgrade01, upgrade02, upgrade03, upgrade04, upgrade05, upgrade06, upgrade07, upgrade08, upgrade09, upgrade10, upgrade11, upgrade12, upgrade13, upgrade14, upgrade15, upgrade16, upgrade17, upgrade18, upgrade19, upgrade20, upgrade21, upgrade22, upgrade23, upgrade24};
    for (UpgradeEffect* upgrade : listed)
        list->Add(upgrade);
    return list;
}

// The result is null when the chosen field is empty; there is no second roll.
UpgradeEffect* Kind2UpgradeCollection::PickRandomUpgrade()
{
    // The order decides which roll gives which upgrade: 4 gives upgrade21 and 5 gives upgrade17.
    // Reordering would change the outcome of the same roll. The upper bound of 6 below is
    // exclusive and must match the length of this array.
    UpgradeEffect* const choices[] = {upgrade01, upgrade05, upgrade09, upgrade13, upgrade21, upgrade17};
    return choices[NuvraEngine::Random::Range(0, 6)];
}
} // namespace Game

// The two run flags and frenzyActive are marked as not serialized, since they are state of a run
// and not settings. A field added to the class needs its own entry here to be known to the
// runtime.
VORPEX_BEGIN_CLASS(Game::Kind2UpgradeCollection, "Game", "Kind2UpgradeCollection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(scale, kFieldPublic)
    VORPEX_FIELD(upgrade01, kFieldPublic)
    VORPEX_FIELD(upgrade02, kFieldPublic)
    VORPEX_FIELD(upgrade03, kFieldPublic)
    VORPEX_FIELD(upgrade04, kFieldPublic)
    VORPEX_FIELD(upgrade05, kFieldPublic)
    VORPEX_FIELD(upgrade06, kFieldPublic)
    VORPEX_FIELD(upgrade07, kFieldPublic)
    VORPEX_FIELD(upgrade08, kFieldPublic)
    VORPEX_FIELD(upgrade09, kFieldPublic)
    VORPEX_FIELD(upgrade10, kFieldPublic)
    VORPEX_FIELD(unlistedUpgrade, kFieldPublic)
    VORPEX_FIELD(upgrade11, kFieldPublic)
    VORPEX_FIELD(upgrade12, kFieldPublic)
    VORPEX_FIELD(upgrade13, kFieldPublic)
    VORPEX_FIELD(upgrade14, kFieldPublic)
    VORPEX_FIELD(upgrade15, kFieldPublic)
    VORPEX_FIELD(upgrade16, kFieldPublic)
    VORPEX_FIELD(upgrade17, kFieldPublic)
    VORPEX_FIELD(upgrade18, kFieldPublic)
    VORPEX_FIELD(upgrade19, kFieldPublic)
    VORPEX_FIELD(upgrade20, kFieldPublic)
    VORPEX_FIELD(upgrade21, kFieldPublic)
    VORPEX_FIELD(upgrade22, kFieldPublic)
    VORPEX_FIELD(upgrade23, kFieldPublic)
    VORPEX_FIELD(upgrade24, kFieldPublic)
    VORPEX_FIELD(runFlagA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runFlagB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hardDamageFactor, kFieldPublic)
    VORPEX_FIELD(markerStyle, kFieldPublic)
    VORPEX_FIELD(specialAim, kFieldPublic)
    VORPEX_FIELD(frenzyActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dashDecoy, kFieldPublic)
    VORPEX_FIELD(decoyBurst, kFieldPublic)
    VORPEX_FIELD(decoyAura, kFieldPublic)
    VORPEX_FIELD(decoyGuard, kFieldPublic)
    VORPEX_FIELD(dashMissiles, kFieldPublic)
    VORPEX_FIELD(extraMissiles, kFieldPublic)
    VORPEX_FIELD(dashFrenzy, kFieldPublic)
    VORPEX_FIELD(frenzyExtend, kFieldPublic)
    VORPEX_FIELD(leap, kFieldPublic)
    VORPEX_FIELD(slamShock, kFieldPublic)
    VORPEX_FIELD(slamScatter, kFieldPublic)
    VORPEX_FIELD(slamCharge, kFieldPublic)
    VORPEX_FIELD(dashWake, kFieldPublic)
    VORPEX_FIELD(wakeBoost, kFieldPublic)
    VORPEX_FIELD(wakeTrail, kFieldPublic)
    VORPEX_FIELD(dashLauncher, kFieldPublic)
    VORPEX_FIELD(launcherAddOnA, kFieldPublic)
    VORPEX_FIELD(launcherAddOnB, kFieldPublic)
    VORPEX_FIELD(launcherAddOnC, kFieldPublic)
    VORPEX_FIELD(launcherAddOnD, kFieldPublic)
    VORPEX_FIELD(missileAddOnA, kFieldPublic)
    VORPEX_FIELD(missileAddOnB, kFieldPublic)
    VORPEX_FIELD(frenzyEcho, kFieldPublic)
    VORPEX_FIELD(frenzyField, kFieldPublic)
VORPEX_END_CLASS()
