/*
 * Builds the list of kind-4 upgrades and picks a random one from a narrower set, leaving out empty
 * fields in both cases. AddPresent does that filtering, so list length and indexes depend on which
 * fields are filled. IsOwnedEffect is the shared test for an upgrade that exists and is active,
 * used by the drone upgrade as well. GetExtraCharges turns one such upgrade into a plain number.
 */
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"

#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"

#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AttackBoostUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AttackCountShotUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AutoStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/BonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChainHitUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeShockwaveUpgrade.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/Shot/CounterStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraHitDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraOrbitersUpgrade.h"
#include "Game/Progression/Upgrades/Shot/FullHealthAuraUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LinkedBonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"
#include "Game/Progression/Upgrades/Shot/StunOnHitUpgrade.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

#include <initializer_list>

namespace Game
{
namespace
{
// Keeps the given order and drops null entries, so readers of the list need no null check. An
// index does not identify an upgrade: one empty field moves all later entries forward by one.
void AddPresent(UpgradeCollection::UpgradeList* list, std::initializer_list<UpgradeEffect*> upgrades)
{
    for (UpgradeEffect* upgrade : upgrades)
    {
        if (upgrade != nullptr)
            list->Add(upgrade);
    }
}
} // namespace

// Takes null so that callers can pass a collection field directly without checking it first.
bool IsOwnedEffect(UpgradeEffect* upgrade)
{
    return upgrade != nullptr && upgrade->IsActive();
}

// Makes a new list each time. ChargeBlast, Deflect, ChargeShockwave and the two floor-start
// upgrades are fields of this collection but are not listed.
UpgradeCollection::UpgradeList* Kind4UpgradeCollection::GetAllUpgrades()
{
    UpgradeList* list = Nuvra::Vorpex::New<UpgradeList>();
    // The world-object upgrades stand first: a run rolls the sort keys from
    // the back of the list, so the older references keep the keys a seed
    // gave them before these joined.
    AddPresent(list, {Throw, ThrowFreeze, ThrowSlow, ThrowChain, ThrowBurn, Zone, Marking});
    AddPresent(list, {ChainHit, powerStat, FullHealthAura, DeathBlast, Orbiters, ExtraOrbiters, extraCharges,
                      BonusDamageA, BonusDamageB, RangeBonus, CounterStrike, AutoStrike, PowerScaledDamage, LastStand,
                      Pierce, CountedShot, RangeBlast, AttackBoost, Phase, StunOnHit, Companions, ExtraHitDamage});
    // These two close the list. As keys are rolled from the back, an upgrade added behind them
    // would shift the keys of all the others; a new one belongs at the front.
    AddPresent(list, {shieldRelic, clearSight});
    return list;
}

// Each upgrade present has the same chance, owned or not: with 20 of the 24 candidates filled,
// each has 1 in 20.
UpgradeEffect* Kind4UpgradeCollection::PickRandomUpgrade()
{
    UpgradeList* offered = Nuvra::Vorpex::New<UpgradeList>();
    // Seven listed upgrades are left out here and so are never picked: powerStat, extraCharges,
    // BonusDamageA, BonusDamageB, AttackBoost, shieldRelic and clearSight. An upgrade added to
    // GetAllUpgrades is not offered until it is added here too.
    AddPresent(offered, {ChainHit, FullHealthAura, DeathBlast, Orbiters, ExtraOrbiters, RangeBonus, CounterStrike,
                         AutoStrike, PowerScaledDamage, LastStand, Pierce, CountedShot, RangeBlast, Phase, StunOnHit,
                         Companions, ExtraHitDamage, Throw, ThrowFreeze, ThrowSlow, ThrowChain, ThrowBurn, Zone,
                         Marking});
    // With no candidate filled there is no valid index to roll, so the caller gets null.
    if (offered->GetCount() == 0)
        return nullptr;
    // The upper bound is exclusive, so the count itself can be passed: 20 entries give indexes 0
    // to 19.
    return (*offered)[NuvraEngine::Random::Range(0, offered->GetCount())];
}

// A missing or inactive upgrade gives 0, so callers can add the result without a check. With
// charges set to 2, an active upgrade gives 2.
int32_t Kind4UpgradeCollection::GetExtraCharges()
{
    return extraCharges != nullptr && extraCharges->IsActive() ? extraCharges->charges : 0;
}
} // namespace Game

// The names here are the fields' own, with their mixed capitals, and must follow any rename in the
// class. The order of these entries differs from the list order, which GetAllUpgrades alone
// decides.
VORPEX_BEGIN_CLASS(Game::Kind4UpgradeCollection, "Game", "Kind4UpgradeCollection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(clearSight, kFieldPublic)
    VORPEX_FIELD(extraCharges, kFieldPublic)
    VORPEX_FIELD(powerStat, kFieldPublic)
    VORPEX_FIELD(shieldRelic, kFieldPublic)
    VORPEX_FIELD(floorStartA, kFieldPublic)
    VORPEX_FIELD(floorStartB, kFieldPublic)
    VORPEX_FIELD(ChainHit, kFieldPublic)
    VORPEX_FIELD(FullHealthAura, kFieldPublic)
    VORPEX_FIELD(DeathBlast, kFieldPublic)
    VORPEX_FIELD(Orbiters, kFieldPublic)
    VORPEX_FIELD(ExtraOrbiters, kFieldPublic)
    VORPEX_FIELD(BonusDamageA, kFieldPublic)
    VORPEX_FIELD(BonusDamageB, kFieldPublic)
    VORPEX_FIELD(PowerScaledDamage, kFieldPublic)
    VORPEX_FIELD(LastStand, kFieldPublic)
    VORPEX_FIELD(CountedShot, kFieldPublic)
    VORPEX_FIELD(RangeBlast, kFieldPublic)
    VORPEX_FIELD(AttackBoost, kFieldPublic)
    VORPEX_FIELD(StunOnHit, kFieldPublic)
    VORPEX_FIELD(Companions, kFieldPublic)
    VORPEX_FIELD(Throw, kFieldPublic)
    VORPEX_FIELD(ThrowFreeze, kFieldPublic)
    VORPEX_FIELD(ThrowSlow, kFieldPublic)
    VORPEX_FIELD(ThrowChain, kFieldPublic)
    VORPEX_FIELD(ThrowBurn, kFieldPublic)
    VORPEX_FIELD(Zone, kFieldPublic)
    VORPEX_FIELD(Marking, kFieldPublic)
    VORPEX_FIELD(RangeBonus, kFieldPublic)
    VORPEX_FIELD(ExtraHitDamage, kFieldPublic)
    VORPEX_FIELD(AutoStrike, kFieldPublic)
    VORPEX_FIELD(CounterStrike, kFieldPublic)
    VORPEX_FIELD(Pierce, kFieldPublic)
    VORPEX_FIELD(Phase, kFieldPublic)
    VORPEX_FIELD(ChargeBlast, kFieldPublic)
    VORPEX_FIELD(Deflect, kFieldPublic)
    VORPEX_FIELD(ChargeShockwave, kFieldPublic)
VORPEX_END_CLASS()
