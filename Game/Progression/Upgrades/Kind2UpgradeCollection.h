#pragma once
// Kind2UpgradeCollection: the kind-2 upgrades, one field per upgrade in
// declared order, with an unlisted field between the tenth and the
// eleventh and two run flags the player character keeps here.

#include "Game/Progression/Upgrades/UpgradeCollection.h"

namespace Game
{
class DashDecoyUpgrade;
class HeldObjectUpgrade;
class SpecialAttackUpgrade;
class TimeWarpBoostUpgrade;
class TimeWarpUpgrade;
class DecoyBurstUpgrade;
class DecoyAuraUpgrade;
class DashMissilesUpgrade;
class ExtraMissilesUpgrade;
class DashFrenzyUpgrade;
class LeapUpgrade;
class SlamExtraUpgrade;
class DashWakeUpgrade;
class WakeTrailUpgrade;
class DashLauncherUpgrade;
class PlacedEffectUpgrade;
class CharacterAttachmentUpgrade;
class PlacedObjectUpgrade;
class ToggleCompanionUpgrade;
class PulseFieldUpgrade;
class DeployableUpgrade;

class Kind2UpgradeCollection : public UpgradeCollection
{
    VORPEX_CLASS(Kind2UpgradeCollection, UpgradeCollection)
public:
    void ManagedConstructor() override;
    // Listed upgrades 1-24; never the unlisted field.
    UpgradeList* GetAllUpgrades() override;
    int32_t GetKind() override { return 2; }
    // Uniform over listed upgrades 1, 5, 9, 13, 21 and 17.
    UpgradeEffect* PickRandomUpgrade() override;
    bool get_RunFlagA() { return runFlagA; }
    void set_RunFlagA(bool value) { runFlagA = value; }
    bool get_RunFlagB() { return runFlagB; }
    void set_RunFlagB(bool value) { runFlagB = value; }

    float scale;
    CharacterAttachmentUpgrade* upgrade01;
    UpgradeEffect* upgrade02;
    UpgradeEffect* upgrade03;
    UpgradeEffect* upgrade04;
    UpgradeEffect* upgrade05;
    UpgradeEffect* upgrade06;
    UpgradeEffect* upgrade07;
    PlacedObjectUpgrade* upgrade08;
    HeldObjectUpgrade* upgrade09;
    UpgradeEffect* upgrade10;
    UpgradeEffect* unlistedUpgrade;
    UpgradeEffect* upgrade11;
    UpgradeEffect* upgrade12;
    UpgradeEffect* upgrade13;
    UpgradeEffect* upgrade14;
    UpgradeEffect* upgrade15;
    UpgradeEffect* upgrade16;
    SpecialAttackUpgrade* upgrade17;
    UpgradeEffect* upgrade18;
    UpgradeEffect* upgrade19;
    ToggleCompanionUpgrade* upgrade20;
    TimeWarpUpgrade* upgrade21;
    PulseFieldUpgrade* upgrade22;
    TimeWarpBoostUpgrade* upgrade23;
    DeployableUpgrade* upgrade24;
    bool runFlagA;
    bool runFlagB;
    // What the player's dash damage is multiplied by on the hard difficulty.
    float hardDamageFactor;

    // The dash's upgrades by name, and its flags: the marker style makes
    // both actions aim first, the special aim holds every dash back, the
    // frenzy flag lasts while the dash frenzy runs.
    bool markerStyle;
    bool specialAim;
    bool frenzyActive;
    DashDecoyUpgrade* dashDecoy;
    DecoyBurstUpgrade* decoyBurst;
    DecoyAuraUpgrade* decoyAura;
    UpgradeEffect* decoyGuard;
    DashMissilesUpgrade* dashMissiles;
    ExtraMissilesUpgrade* extraMissiles;
    DashFrenzyUpgrade* dashFrenzy;
    UpgradeEffect* frenzyExtend;
    LeapUpgrade* leap;
    SlamExtraUpgrade* slamShock;
    SlamExtraUpgrade* slamScatter;
    SlamExtraUpgrade* slamCharge;

    // The effects at the dash's start and the add-ons of the missiles and
    // the frenzy; the add-ons are handed over whole.
    DashWakeUpgrade* dashWake;
    UpgradeEffect* wakeBoost;
    WakeTrailUpgrade* wakeTrail;
    DashLauncherUpgrade* dashLauncher;
    UpgradeEffect* launcherAddOnA;
    UpgradeEffect* launcherAddOnB;
    UpgradeEffect* launcherAddOnC;
    UpgradeEffect* launcherAddOnD;
    UpgradeEffect* missileAddOnA;
    UpgradeEffect* missileAddOnB;
    PlacedEffectUpgrade* frenzyEcho;
    PlacedEffectUpgrade* frenzyField;
};
} // namespace Game
