// The player's actions as numbers: free charges then paid ones, the rooms
// and modes that make them free, the button decisions, the action lock's
// timing, the missile fan, the frenzy's renewal, the third mover, the leap
// and slam, the directional states and the decoy's bounded pickups.

#include "Game/Player/Character/ActionCharges.h"
#include "Game/Player/Character/DashSteps.h"
#include "Game/Player/Dash/LootDropCounters.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
// The open flag is what puts a price on actions in mode 0: a default ActionRoom leaves it unset
// and costs nothing, which is how the table below builds its cleared room. Tests that need a
// paying room start from here and change one field.
ActionRoom CombatRoom()
{
    ActionRoom room;
    room.m_RoomOpenForActions = true;
    return room;
}

TEST(PlayerActionCharges, OneFreeDashThenAPaidOneClearsThePowerDash)
{
    ActionCharges charges;
    // Base plus bonus, with the last argument added only when the flag is set. Here 1 + 0 gives
    // one charge and the 5 is ignored; the two calls at the end of the test give 1 + 2 + 3 = 6 and
    // 1 + 2 = 3.
    charges.m_DashCharges = ComputeCharges(1, 0, false, 5);
    // Set beforehand so that the free dash below can be seen to clear it.
    charges.m_DashCostPending = true;
    const ActionRoom room = CombatRoom();
    ASSERT_TRUE(CanAct(charges.m_DashCharges, 0, ActionsCostInRoom(room)));
    // Consuming takes no resource amount, so CanAct has to be asked first, as on the line above.
    // The free dash takes the charge from 1 to 0 and raises the power dash flag, which stays up
    // until the next, paid dash.
    const Consumption free = ConsumeDashCharge(charges, room);
    EXPECT_TRUE(free.m_FreeUsed);
    EXPECT_FALSE(free.m_Paid);
    EXPECT_EQ(charges.m_DashCharges, 0);
    EXPECT_TRUE(charges.m_PowerDashPending);
    EXPECT_FALSE(charges.m_DashCostPending);
    // Without charges the dash needs the resource in a combat room.
    EXPECT_FALSE(CanAct(charges.m_DashCharges, 0, ActionsCostInRoom(room)));
    ASSERT_TRUE(CanAct(charges.m_DashCharges, 1, ActionsCostInRoom(room)));
    // With no charge left the same call reports a payment instead. The caller learns from m_Paid
    // that the resource is due, as the resource itself is not passed in.
    const Consumption paid = ConsumeDashCharge(charges, room);
    EXPECT_TRUE(paid.m_Paid);
    EXPECT_FALSE(charges.m_PowerDashPending);
    EXPECT_EQ(ComputeCharges(1, 2, true, 3), 6);
    EXPECT_EQ(ComputeCharges(1, 2, false, 3), 3);
}

TEST(PlayerActionCharges, ClearedRoomsNoDeathAndModifiersMakeActionsFree)
{
    struct Case
    {
        const char* m_Name;
        ActionRoom m_Room;
        bool m_Costs;
    };
    ActionRoom noDeath = CombatRoom();
    noDeath.m_NoDeath = true;
    ActionRoom modifier = CombatRoom();
    modifier.m_ModifierFlag = true;
    // This room is open like the plain combat room, so the block flag alone turns the cost off.
    ActionRoom blocked = CombatRoom();
    blocked.m_BlockRoomBonus = true;
    // Built from a default room, not from CombatRoom: mode 1 costs even with the open flag unset.
    ActionRoom modeOne;
    modeOne.m_GameMode = 1;
    const Case cases[] = {
        {"combat room", CombatRoom(), true}, {"cleared room", ActionRoom{}, false}, {"NoDeath", noDeath, false},
        {"modifier", modifier, false},       {"room bonus blocked", blocked, false}, {"mode 1", modeOne, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ActionsCostInRoom(c.m_Room), c.m_Costs) << c.m_Name;
        // No charge, no resource: allowed only where nothing costs.
        EXPECT_EQ(CanAct(0, 0, ActionsCostInRoom(c.m_Room)), !c.m_Costs) << c.m_Name;
        // The rest concerns rooms without a cost, where a dash must leave the stock alone: two
        // charges before, two after, and neither a payment nor a free use reported.
        if (c.m_Costs)
            continue;
        ActionCharges charges;
        charges.m_DashCharges = 2;
        const Consumption used = ConsumeDashCharge(charges, c.m_Room);
        EXPECT_FALSE(used.m_Paid || used.m_FreeUsed) << c.m_Name;
        EXPECT_EQ(charges.m_DashCharges, 2) << c.m_Name;
    }
}

TEST(PlayerActionCharges, GameModeOneConsumesNothingAndCountsDashesAlwaysAbilitiesOnlyWhereTheyCost)
{
    ActionRoom modeOne;
    modeOne.m_GameMode = 1;
    ActionCharges charges;
    charges.m_DashCharges = 1;
    charges.m_AbilityCharges = 1;
    // Three rounds against a single charge of each kind. Taking a charge in any round would show
    // up in the totals checked after the loop, which must both still be 1.
    for (int32_t i = 0; i < 3; ++i)
    {
        const Consumption dash = ConsumeDashCharge(charges, modeOne);
        EXPECT_TRUE(dash.m_UiCounter);
        EXPECT_FALSE(dash.m_Paid || dash.m_FreeUsed);
        const Consumption ability = ConsumeAbilityCharge(charges, modeOne);
        EXPECT_TRUE(ability.m_UiCounter && ability.m_ModeOneCounter);
        EXPECT_FALSE(ability.m_Paid || ability.m_FreeUsed);
    }
    EXPECT_EQ(charges.m_DashCharges, 1);
    EXPECT_EQ(charges.m_AbilityCharges, 1);
    // Mode 1 where actions are free (NoDeath): the dash still counts, the ability not.
    modeOne.m_NoDeath = true;
    // The dash counter follows the mode alone, while the ability counter also asks whether the
    // room costs, so the same room gives different answers for the two.
    EXPECT_TRUE(ConsumeDashCharge(charges, modeOne).m_UiCounter);
    EXPECT_FALSE(ConsumeAbilityCharge(charges, modeOne).m_UiCounter);
    // Mode 0 counts neither.
    EXPECT_FALSE(ConsumeDashCharge(charges, CombatRoom()).m_UiCounter);
}

TEST(PlayerActionTriggers, TheDashAimsFirstWithTheMarkerStyleRefusesAudiblyWithoutChargesAndQueuesWhenBusy)
{
    // Each trigger below copies this one and changes only the fields it names, so a different
    // outcome comes from those fields.
    DashTrigger ready;
    ready.m_CanDash = true;
    EXPECT_EQ(DecideDash(ready).m_Outcome, TriggerOutcome::DashNow);
    DashTrigger marker = ready;
    marker.m_MarkerStyle = true;
    const TriggerDecision aimed = DecideDash(marker);
    EXPECT_EQ(aimed.m_Outcome, TriggerOutcome::Requested);
    EXPECT_TRUE(aimed.m_AimFirst);
    // Being busy turns the dash into a request instead of refusing it. The ability being aimed at
    // that moment adds the aim reset to the decision.
    DashTrigger busy = ready;
    busy.m_IsBusy = true;
    busy.m_AimingAbility = true;
    const TriggerDecision queued = DecideDash(busy);
    EXPECT_EQ(queued.m_Outcome, TriggerOutcome::Requested);
    EXPECT_FALSE(queued.m_AimFirst);
    EXPECT_TRUE(queued.m_ResetAim);
    DashTrigger none;
    EXPECT_EQ(DecideDash(none).m_Outcome, TriggerOutcome::RefusedWithSound);
    // The dash itself is available here, so the refusal is the silent one; the sound belongs to
    // the trigger above, which has no dash to give.
    DashTrigger blocked = ready;
    blocked.m_DashInputBlocked = true;
    EXPECT_EQ(DecideDash(blocked).m_Outcome, TriggerOutcome::Refused);
    DashTrigger special = ready;
    special.m_SpecialAim = true;
    EXPECT_EQ(DecideDash(special).m_Outcome, TriggerOutcome::Refused);
    // A gamepad with the hold setting aims first; with the overlay and no
    // gamepad, an aimed ability refuses the dash.
    DashTrigger pad = ready;
    pad.m_GamepadActive = true;
    pad.m_FirstAimHold = true;
    EXPECT_TRUE(DecideDash(pad).m_AimFirst);
    // The same aimed ability that only reset the aim in the busy case refuses the dash once the
    // overlay is visible.
    DashTrigger overlay = ready;
    overlay.m_OverlayVisible = true;
    overlay.m_AimingAbility = true;
    EXPECT_EQ(DecideDash(overlay).m_Outcome, TriggerOutcome::Refused);
}

TEST(PlayerActionTriggers, TheAbilityGoesDirectUnlessMarkedOrHeldAndRefusesWhenBusyOrEmpty)
{
    AbilityTrigger ready;
    ready.m_CanUse = true;
    EXPECT_EQ(DecideAbility(ready).m_Path, AbilityPath::Direct);
    // Both fields are set to fix their order: the marker style is decided before the busy check.
    // Busy alone, in the next case, is refused with a sound, and unlike the dash it is not queued.
    AbilityTrigger marker = ready;
    marker.m_MarkerStyle = true;
    marker.m_IsBusy = true;
    EXPECT_EQ(DecideAbility(marker).m_Path, AbilityPath::AimFirst);
    AbilityTrigger busy = ready;
    busy.m_IsBusy = true;
    EXPECT_EQ(DecideAbility(busy).m_Path, AbilityPath::RefusedWithSound);
    AbilityTrigger empty;
    EXPECT_EQ(DecideAbility(empty).m_Path, AbilityPath::RefusedWithSound);
    AbilityTrigger locked = ready;
    locked.m_SlotLocked = true;
    EXPECT_EQ(DecideAbility(locked).m_Path, AbilityPath::Refused);
    // The ability reads the second hold setting, the dash the first, and each is tested together
    // with an active gamepad.
    AbilityTrigger held = ready;
    held.m_GamepadActive = true;
    held.m_SecondAimHold = true;
    EXPECT_EQ(DecideAbility(held).m_Path, AbilityPath::AimFirst);
}

TEST(PlayerActionLock, ALockShorterThanTheInputWaitClearsDashingRightAfterIt)
{
    // The short lock is raised from 0.05 to 0.066, so dashing is not cleared before the input wait
    // is over; the long one comes back unchanged.
    EXPECT_FLOAT_EQ(ActionLockDashingClearTime(0.05f), 0.066f);
    EXPECT_FLOAT_EQ(ActionLockDashingClearTime(0.5f), 0.5f);
}

TEST(PlayerDashMissiles, WithoutTargetsTheWholeFanFliesAndTargetsCapTheCount)
{
    struct Case
    {
        bool m_Extra;
        int32_t m_ExtraCount;
        int32_t m_Targets;
        int32_t m_Count;
        int32_t m_Targeted;
        float m_FirstYaw;
    };
    // The count is one plus the extra missiles, cut to the number of targets when there are any.
    // The first yaw lies half the fan to the left: five missiles 10 degrees apart start at -10 * 4
    // / 2 = -20, two at -5.
    const Case cases[] = {
        // n = 5 and no enemy in range: five untargeted, centred on forward.
        {true, 4, 0, 5, 0, -20.0f},
        // Three targets for five missiles: three, one per target.
        {true, 4, 3, 3, 3, -10.0f},
        // One missile without the extra upgrade; its spacing is still read.
        {false, 4, 0, 1, 0, 0.0f},
        {true, 1, 7, 2, 2, -5.0f},
    };
    for (const Case& c : cases)
    {
        const MissileFan fan = PlanMissileFan(c.m_Extra, c.m_ExtraCount, 10.0f, c.m_Targets, 0.0f);
        EXPECT_EQ(fan.m_Count, c.m_Count) << c.m_Targets;
        EXPECT_EQ(fan.m_Targeted, c.m_Targeted) << c.m_Targets;
        EXPECT_FLOAT_EQ(fan.m_FirstYaw, c.m_FirstYaw) << c.m_Targets;
    }
    // The last argument shifts the whole fan: three missiles start 10 below the centre, and a
    // centre of -3 makes that -13.
    EXPECT_FLOAT_EQ(PlanMissileFan(true, 2, 10.0f, 0, -3.0f).m_FirstYaw, -13.0f);
}

TEST(PlayerDashFrenzy, ASecondDashEndWithinTheDurationKeepsItUntilItsOwnTimeout)
{
    FrenzyClock frenzy;
    int32_t first = 0;
    int32_t second = 0;
    // Trigger hands out a token for its own timeout and returns true only when the frenzy was not
    // yet running. The second trigger makes the first token stale, so the first timeout must not
    // end the frenzy, and the second ends it once.
    EXPECT_TRUE(frenzy.Trigger(first));
    EXPECT_FALSE(frenzy.Trigger(second));
    EXPECT_FALSE(frenzy.TimeoutEnds(first));
    EXPECT_TRUE(frenzy.m_Active);
    EXPECT_TRUE(frenzy.TimeoutEnds(second));
    EXPECT_FALSE(frenzy.m_Active);
    EXPECT_FALSE(frenzy.TimeoutEnds(second));
}

TEST(PlayerDashMovers, TheThirdMoverEndsAtOnceOnItsTargetAndOtherwiseWaitsAFrameAfterArrival)
{
    LinearDashProgress still;
    // Zero distance leaves nothing to travel, so Begin returns false and no Advance is needed.
    EXPECT_FALSE(still.Begin(0.0f, 20.0f, 0.1f, 0.02f));
    LinearDashProgress dash;
    // 2 units at 20 a second: 0.1 s, released 0.05 s before the end.
    ASSERT_TRUE(dash.Begin(2.0f, 20.0f, 0.05f, 0.025f));
    int32_t frames = 0;
    bool releasedBeforeEnd = false;
    // Begin has already counted the first frame, so t stands at 0.25 before the loop. The limit of
    // 100 turns a mover that does not end into a failed frame count instead of a hang.
    while (!dash.Advance(0.025f, 1.0f, false) && frames < 100)
    {
        ++frames;
        releasedBeforeEnd = releasedBeforeEnd || (dash.m_Released && !dash.m_Arrived);
    }
    EXPECT_TRUE(releasedBeforeEnd);
    // t: 0.25, 0.5, 0.75, 1.0 reached, arrival, then the extra frame.
    EXPECT_EQ(frames, 4);
    // The frenzy scales the progress by the player's time factor.
    LinearDashProgress slow;
    ASSERT_TRUE(slow.Begin(2.0f, 20.0f, 0.0f, 0.025f));
    // Begin leaves t at 0.25, and a full frame would add another 0.25. The factor of 0.5 halves
    // that step to 0.125, giving 0.375.
    slow.Advance(0.025f, 0.5f, true);
    EXPECT_FLOAT_EQ(slow.m_T, 0.375f);
}

TEST(PlayerLeap, TheFallTakesTheSameTimeEitherWayAndTheShockCountsTwice)
{
    // Distance over the size of the speed, 10 / 20 = 0.5, so the sign of the speed does not
    // matter.
    EXPECT_FLOAT_EQ(LeapFallDuration(10.0f, -20.0f), 0.5f);
    EXPECT_FLOAT_EQ(LeapFallDuration(10.0f, 20.0f), 0.5f);
    // No speed lands at once rather than hanging in the air.
    EXPECT_FLOAT_EQ(LeapFallDuration(10.0f, 0.0f), 0.0f);
    // Each flag switches on the value after it: 10 + 4 + 2 + 1.5 = 17.5 goes into scaling. The
    // shock's 4 is then reported once more as the unscaled extra, so adding that to the result is
    // intended.
    const SlamDamage shock = PlanSlamDamage(10, true, 4, true, 2, true, 1.5f);
    EXPECT_FLOAT_EQ(shock.m_BeforeScaling, 17.5f);
    EXPECT_FLOAT_EQ(shock.m_UnscaledExtra, 4.0f);
    const SlamDamage plain = PlanSlamDamage(10, false, 4, false, 2, false, 1.5f);
    EXPECT_FLOAT_EQ(plain.m_BeforeScaling, 10.0f);
    EXPECT_FLOAT_EQ(plain.m_UnscaledExtra, 0.0f);
}

TEST(PlayerAbilityAim, TheDirectionalStatesSplitAtTheQuarterAngles)
{
    // The limits belong to the outer states: 45 is already 5 and 135 is already 4. Between them
    // the sign picks 5 or 6, while past 135 both signs give 4.
    const std::pair<float, int32_t> cases[] = {{0.0f, 3},    {44.9f, 3},   {45.0f, 5},   {-45.0f, 6},
                                               {134.9f, 5},  {135.0f, 4},  {-135.0f, 4}, {-134.9f, 6},
                                               {180.0f, 4}};
    for (const auto& [angle, state] : cases)
        EXPECT_EQ(DirectionalState(angle), state) << angle;
}

TEST(DecoyLootDrops, ThreePerHitWithACapOfFiveGiveThreeAndThreeThenNothingUntilTheDecay)
{
    LootDropCounters drops;
    drops.m_DropsPerHit = 3;
    drops.m_DropCap = 5;
    // The cap is checked before the drops are added and a hit is not cut down to fit, so the
    // second hit goes from 3 to 6, past the cap of 5.
    EXPECT_EQ(drops.Hit(), 3);
    EXPECT_EQ(drops.Hit(), 3);
    EXPECT_EQ(drops.Hit(), 0);
    // 6 decays by 5 a second: still above 5 after 0.1 s, below after 0.3 s.
    drops.Decay(0.1f);
    // The counter is at 5.5 here. A refused hit adds nothing, so the next 0.2 s bring it to 4.5
    // and the following hit drops again.
    EXPECT_EQ(drops.Hit(), 0);
    drops.Decay(0.2f);
    EXPECT_EQ(drops.Hit(), 3);

    LootDropCounters bonus;
    bonus.m_BonusDropChance = 0.5f;
    bonus.m_BonusDropCap = 1;
    // The roll has to come in under the chance: 0.7 fails against 0.5, 0.2 wins. A cap of 1 still
    // lets two winning rolls through before the third is refused.
    EXPECT_FALSE(bonus.BonusHit(0.7f));
    EXPECT_TRUE(bonus.BonusHit(0.2f));
    EXPECT_TRUE(bonus.BonusHit(0.2f));
    EXPECT_FALSE(bonus.BonusHit(0.2f));
}
} // namespace
} // namespace Game::Testing
