#pragma once
// Kind3UpgradeCollection: the player character's primary upgrades, one
// field per upgrade in declared order (the fourteenth is the discount
// relic), then four unlisted ones; the charged bonus among them is updated
// by Tick while it is active.

#include "Game/Progression/Upgrades/UpgradeCollection.h"

namespace Game
{
class ChargedBonusUpgrade;
class DiscountRelic;
class DropChanceRelic;
class FloorBonusUpgrade;
class HealthUpgrade;
class HitBurstUpgrade;
class HitShieldUpgrade;
class LowHealthHealUpgrade;
class SpeedUpgrade;
class TimedBonusUpgrade;
class SecondChanceUpgrade;
class PlacedEffectUpgrade;
class SecondWindUpgrade;
class CyclingAuraUpgrade;
class AuraCompanionUpgrade;
class ReadyEffectUpgrade;
class SideFollowerUpgrade;
class CardActionUpgrade;

class Kind3UpgradeCollection : public UpgradeCollection
{
    VORPEX_CLASS(Kind3UpgradeCollection, UpgradeCollection)
public:
    // Declared fields 1-10, 19, 20, 11-18, 21-24.
    UpgradeList* GetAllUpgrades() override;
    int32_t GetKind() override { return 3; }
    // Eighteen entries, position 21 twice; 4, 10, 11, 14, 22-24 never.
    UpgradeEffect* PickRandomUpgrade() override;
    void Tick() override;
    // Declared position 1-24 (1-based).
    UpgradeEffect* GetDeclared(int32_t position);

    UpgradeEffect* upgrade01;
    UpgradeEffect* upgrade02;
    UpgradeEffect* upgrade03;
    HealthUpgrade* upgrade04;
    HealthUpgrade* upgrade05;
    CyclingAuraUpgrade* upgrade06;
    AuraCompanionUpgrade* upgrade07;
    SpeedUpgrade* upgrade08;
    ReadyEffectUpgrade* upgrade09;
    SideFollowerUpgrade* upgrade10;
    UpgradeEffect* upgrade11;
    UpgradeEffect* upgrade12;
    UpgradeEffect* upgrade13;
    DiscountRelic* discountRelic;
    HitShieldUpgrade* upgrade15;
    UpgradeEffect* upgrade16;
    UpgradeEffect* upgrade17;
    UpgradeEffect* upgrade18;
    UpgradeEffect* upgrade19;
    UpgradeEffect* upgrade20;
    HitBurstUpgrade* upgrade21;
    TimedBonusUpgrade* upgrade22;
    UpgradeEffect* upgrade23;
    LowHealthHealUpgrade* upgrade24;
    DropChanceRelic* dropChanceRelic;
    SecondChanceUpgrade* secondChanceUpgrade;
    ChargedBonusUpgrade* chargedBonusUpgrade;
    FloorBonusUpgrade* floorBonusUpgrade;
    // The dash's own: the effect placed at every dash, and the second wind.
    PlacedEffectUpgrade* dashPing;
    SecondWindUpgrade* secondWind;
    // The two upgrades told when the player stands on a new floor.
    UpgradeEffect* floorStartA;
    UpgradeEffect* floorStartB;
    // The card-map action bar's upgrades: the variant choice's charges, the
    // transmute charge (a non-zero value adds the bonus card), the variant
    // choice's two-preview option and the first floor's reveal charges.
    CardActionUpgrade* cardVariantCharges;
    CardActionUpgrade* cardTransmute;
    CardActionUpgrade* cardVariantChoice;
    CardActionUpgrade* cardRevealCharges;
};
} // namespace Game
