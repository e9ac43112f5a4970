#pragma once
// Kind4UpgradeCollection: the kind-4 set, the upgrades and relics that act
// on the player's attacks and on the enemies around the player. It holds
// one reference per effect; the player, its shots and the enemies reach
// the effects through it. The three character-exclusive references are
// never listed or offered: only their owning characters call them.

#include "Game/Progression/Upgrades/UpgradeCollection.h"

namespace Game
{
class AttackBoostUpgrade;
class AttackCountShotUpgrade;
class AutoStrikeUpgrade;
class BonusDamageUpgrade;
class ChainHitUpgrade;
class ChargeBlastUpgrade;
class ChargeShockwaveUpgrade;
class CompanionUpgrade;
class CounterStrikeUpgrade;
class DeathBlastUpgrade;
class DeflectUpgrade;
class ExtraChargesUpgrade;
class ExtraHitDamageUpgrade;
class ExtraOrbitersUpgrade;
class FullHealthAuraUpgrade;
class LastStandUpgrade;
class LinkedBonusDamageUpgrade;
class DroneUpgrade;
class PowerScaledDamageUpgrade;
class PowerStatUpgrade;
class RangeBlastUpgrade;
class RangeBonusUpgrade;
class ShieldRelicUpgrade;
class ShotFlagUpgrade;
class StunOnHitUpgrade;

class ThrowUpgrade;
class ThrowFreezeUpgrade;
class ThrowSlowUpgrade;
class ThrowChainUpgrade;
class ThrowBurnUpgrade;
class ZoneUpgrade;
class MarkingUpgrade;
class Kind4UpgradeCollection : public UpgradeCollection
{
    VORPEX_CLASS(Kind4UpgradeCollection, UpgradeCollection)
public:
    // The world-object upgrades, the listed references in the set's fixed
    // order, then the shield relic and the clear sight; absent ones are
    // left out.
    UpgradeList* GetAllUpgrades() override;
    int32_t GetKind() override { return 4; }
    // A uniform pick among the offered references that the content holds;
    // none when it holds none of them.
    UpgradeEffect* PickRandomUpgrade() override;
    // The extra charges' value while owned, else 0.
    int32_t GetExtraCharges();

    // While active, the aim's enemy search no longer needs a clear line of
    // sight.
    UpgradeEffect* clearSight;

    // Raises both charge capacities while owned.
    ExtraChargesUpgrade* extraCharges;
    // The bonus of an action paid for once its counter is empty.
    PowerStatUpgrade* powerStat;
    // Answers for the player when a companion shield charge breaks.
    ShieldRelicUpgrade* shieldRelic;
    // The two upgrades told when the player stands on a new floor.
    UpgradeEffect* floorStartA;
    UpgradeEffect* floorStartB;

    ChainHitUpgrade* ChainHit;
    FullHealthAuraUpgrade* FullHealthAura;
    DeathBlastUpgrade* DeathBlast;
    DroneUpgrade* Orbiters;
    ExtraOrbitersUpgrade* ExtraOrbiters;
    BonusDamageUpgrade* BonusDamageA;
    LinkedBonusDamageUpgrade* BonusDamageB;
    PowerScaledDamageUpgrade* PowerScaledDamage;
    LastStandUpgrade* LastStand;
    AttackCountShotUpgrade* CountedShot;
    RangeBlastUpgrade* RangeBlast;
    AttackBoostUpgrade* AttackBoost;
    StunOnHitUpgrade* StunOnHit;
    CompanionUpgrade* Companions;
    // The upgrades that put objects into the world: the throw and its
    // add-ons, the zone and the marking. Listed and offered like the rest;
    // the upgrade tree's kind-4 layout holds a node for each.
    ThrowUpgrade* Throw;
    ThrowFreezeUpgrade* ThrowFreeze;
    ThrowSlowUpgrade* ThrowSlow;
    ThrowChainUpgrade* ThrowChain;
    ThrowBurnUpgrade* ThrowBurn;
    ZoneUpgrade* Zone;
    MarkingUpgrade* Marking;
    RangeBonusUpgrade* RangeBonus;
    ExtraHitDamageUpgrade* ExtraHitDamage;
    AutoStrikeUpgrade* AutoStrike;
    CounterStrikeUpgrade* CounterStrike;
    // Flags the player's shots read while owned.
    ShotFlagUpgrade* Pierce;
    ShotFlagUpgrade* Phase;
    // Exclusive to one character each.
    ChargeBlastUpgrade* ChargeBlast;
    DeflectUpgrade* Deflect;
    ChargeShockwaveUpgrade* ChargeShockwave;
};

// Whether the upgrade is there and owned.
bool IsOwnedEffect(UpgradeEffect* upgrade);
} // namespace Game
