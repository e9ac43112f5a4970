// The player's health decisions: heals and their statistic, death at zero
// and on any hit with one-hit death, the deflector's cooldown, the revive's
// single last chance, stacked invulnerability reasons, the level scaling
// entry and the lower bound of max health.

#include "Game/Player/Character/HealthStep.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
// Base and current maximum are set alike, as if no bonus were in play. The death flag is left
// alone, so Alive(0, 10) is a player at zero health whose death is not yet decided.
HealthState Alive(int32_t health, int32_t max)
{
    HealthState state;
    state.m_BaseMaxHealth = max;
    state.m_MaxHealth = max;
    state.m_Health = health;
    return state;
}

// ChangeHealth alters the state it is given and returns what the caller must still do or record,
// so both are checked for each row.
TEST(PlayerHealthStep, HealsCountOnlyWhatFitsBelowTheMaximum)
{
    struct Case
    {
        // Health before, change asked for, healing counted, health after, and 1 if that is the
        // maximum. The maximum is 10 in each row.
        int32_t m_Health, m_Delta, m_Statistic, m_After, m_Full;
    };
    const Case cases[] = {
        {8, 5, 2, 10, 1},  // overheal counts the missing two
        {10, 5, 0, 10, 1}, // at full health nothing
        {3, 4, 4, 7, 0},
        {5, -3, 0, 2, 0},
        {2, -9, 0, 0, 0}, // clamped at zero
    };
    for (const Case& c : cases)
    {
        HealthState state = Alive(c.m_Health, 10);
        const HealthChange change = ChangeHealth(state, c.m_Delta, false);
        EXPECT_EQ(change.m_HealStatistic, c.m_Statistic) << c.m_Health << " " << c.m_Delta;
        EXPECT_EQ(state.m_Health, c.m_After);
        EXPECT_EQ(change.m_HealthStatistic, c.m_After);
        EXPECT_EQ(change.m_FullHealthStatistic, c.m_Full);
        // Death follows from the health that results: 2 - 9 is clamped to 0 and dies, while 5 - 3
        // leaves 2 and does not.
        EXPECT_EQ(change.m_Die, c.m_After == 0);
    }
    // With the last argument true the change is refused as a whole; -4 would have brought this
    // player to exactly 0.
    HealthState frozen = Alive(4, 10);
    EXPECT_TRUE(ChangeHealth(frozen, -4, true).m_Ignored);
    EXPECT_EQ(frozen.m_Health, 4);
}

TEST(PlayerHealthStep, ZeroChangeAtZeroDiesAndOneHitDeathKillsOnAnyDamage)
{
    // The test is on the health reached, not on a loss, so even a change of 0 reports a death when
    // health is already 0.
    HealthState empty = Alive(0, 10);
    EXPECT_TRUE(ChangeHealth(empty, 0, false).m_Die);

    HealthState fragile = Alive(10, 10);
    fragile.m_OneHitDeath = true;
    // A loss of 1 takes all 10 points, so health and the death report agree.
    const HealthChange hit = ChangeHealth(fragile, -1, false);
    EXPECT_TRUE(hit.m_Die);
    EXPECT_EQ(fragile.m_Health, 0);
    // With the revive the death becomes the last chance.
    EXPECT_EQ(DecideDeath(fragile, {.m_ReviveActive = true}), DeathOutcome::BeginLastChance);
    // One-hit death leaves heals alone.
    HealthState healed = Alive(3, 10);
    healed.m_OneHitDeath = true;
    EXPECT_FALSE(ChangeHealth(healed, 2, false).m_Die);
    EXPECT_EQ(healed.m_Health, 5);
}

TEST(PlayerHealthStep, TheDeflectorIgnoresHitsInItsCooldownAndTurnsTheNextWithItsEffect)
{
    HealthState state = Alive(10, 10);
    // Last used at 1.0 with a cooldown of 2.0, it is ready again at 3.0. The input only points to
    // it, so the filter's update of the last use is seen here.
    Deflector deflector{.m_Cooldown = 2.0f, .m_LastUse = 1.0f};
    HitFilterInput hit{.m_Damage = 1, .m_DeflectedSource = true, .m_Deflector = &deflector, .m_Now = 2.5f};
    const HitFilterResult during = FilterIncomingHit(state, hit);
    EXPECT_TRUE(during.m_Ignore);
    EXPECT_FALSE(during.m_SpawnDeflectEffect);
    EXPECT_FLOAT_EQ(deflector.m_LastUse, 1.0f);

    // 3.0 - 1.0 equals the cooldown exactly, and that already counts as ready. Only a hit turned
    // with the effect moves the last use; the one at 2.5 left it at 1.0, so hits during the
    // cooldown don't prolong it.
    hit.m_Now = 3.0f;
    const HitFilterResult after = FilterIncomingHit(state, hit);
    EXPECT_TRUE(after.m_Ignore);
    EXPECT_TRUE(after.m_SpawnDeflectEffect);
    EXPECT_FLOAT_EQ(deflector.m_LastUse, 3.0f);
    // Other sources pass the deflector.
    hit.m_DeflectedSource = false;
    // The cooldown has been over since 5.0, so the deflector is ready and only the kind of source
    // decides.
    hit.m_Now = 10.0f;
    EXPECT_FALSE(FilterIncomingHit(state, hit).m_Ignore);
}

TEST(PlayerHealthStep, HitsAreIgnoredWhileDeadInvulnerableOrInactiveAndAtZeroDamage)
{
    struct Case
    {
        const char* m_Name;
        bool m_Dead, m_Invulnerable, m_Active, m_God;
        int32_t m_Damage;
        bool m_Ignored;
    };
    // The first row is a hit that lands; the others each change one condition of it, so a failing
    // row names its cause.
    const Case cases[] = {
        {"plain hit", false, false, true, false, 1, false},
        {"dead", true, false, true, false, 1, true},
        {"invulnerable", false, true, true, false, 1, true},
        {"inactive", false, false, false, false, 1, true},
        {"god mode", false, false, true, true, 1, true},
        {"zero damage", false, false, true, false, 0, true},
    };
    for (const Case& c : cases)
    {
        HealthState state = Alive(5, 10);
        state.m_IsDead = c.m_Dead;
        state.m_IsInvulnerable = c.m_Invulnerable;
        const HitFilterInput input{.m_Damage = c.m_Damage, .m_GodMode = c.m_God, .m_ActiveInHierarchy = c.m_Active};
        EXPECT_EQ(FilterIncomingHit(state, input).m_Ignore, c.m_Ignored) << c.m_Name;
    }
}

TEST(PlayerHealthStep, TheReviveWorksOncePerRunAndOnlyInOrdinaryRooms)
{
    // The calls share this state and their order matters: DecideDeath marks the revive as used
    // when it grants the last chance.
    HealthState state = Alive(0, 10);
    // A refusal because of the room does not use the revive up, so the next call can still grant
    // it.
    EXPECT_EQ(DecideDeath(state, {.m_ReviveActive = true, .m_RoomKind = 3}), DeathOutcome::DieNow);
    EXPECT_FALSE(state.m_ReviveUsed);
    EXPECT_EQ(DecideDeath(state, {.m_ReviveActive = true, .m_RoomKind = 0}), DeathOutcome::BeginLastChance);
    // With the revive active but already spent, the outcome also hides the last chance; without
    // the revive, the next call gives a plain death.
    EXPECT_EQ(DecideDeath(state, {.m_ReviveActive = true}), DeathOutcome::HideLastChanceAndDieNow);
    EXPECT_EQ(DecideDeath(state, {}), DeathOutcome::DieNow);
    // The console's no-death stops all but a forced death; the dead die once.
    EXPECT_EQ(DecideDeath(state, {.m_NoDeath = true}), DeathOutcome::Nothing);
    EXPECT_EQ(DecideDeath(state, {.m_Forced = true, .m_NoDeath = true}), DeathOutcome::DieNow);
    state.m_IsDead = true;
    EXPECT_EQ(DecideDeath(state, {.m_Forced = true}), DeathOutcome::Nothing);
}

TEST(PlayerHealthStep, DuringTheLastChanceThePlayerIsInvulnerableAndAnyHealEndsIt)
{
    HealthState state = Alive(0, 10);
    ASSERT_EQ(DecideDeath(state, {.m_ReviveActive = true}), DeathOutcome::BeginLastChance);
    // DecideDeath only returns the decision, so the test raises this flag itself before it plays
    // the last chance through.
    state.m_LastChanceActive = true;
    ReasonList* reasons = Nuvra::Vorpex::New<ReasonList>();
    EXPECT_TRUE(PushReason(state, reasons, 6));
    EXPECT_TRUE(FilterIncomingHit(state, {.m_Damage = 3}).m_Ignore);
    EXPECT_TRUE(ChangeHealth(state, 1, false).m_EndLastChance);
    // Staying at zero keeps the state: the player is dying again, not saved.
    HealthState dying = Alive(0, 10);
    dying.m_LastChanceActive = true;
    const HealthChange none = ChangeHealth(dying, 0, false);
    EXPECT_FALSE(none.m_EndLastChance);
    EXPECT_TRUE(none.m_Die);
}

TEST(PlayerHealthStep, StackedReasonsNeedOneRemovalEachAndReasonOneAlwaysUnchargesTheSlam)
{
    // The list holds the reasons and the state the resulting flag, so both go into each push and
    // removal and must stay paired.
    HealthState state = Alive(5, 10);
    ReasonList* reasons = Nuvra::Vorpex::New<ReasonList>();
    EXPECT_TRUE(PushReason(state, reasons, 0));
    // Only the push that starts the invulnerability returns true. The repeat is still stored,
    // which is why the first removal below ends nothing.
    EXPECT_FALSE(PushReason(state, reasons, 0));
    EXPECT_FALSE(RemoveReason(state, reasons, 0).m_CollisionsOff);
    EXPECT_TRUE(state.m_IsInvulnerable);
    EXPECT_TRUE(RemoveReason(state, reasons, 0).m_CollisionsOff);
    EXPECT_FALSE(state.m_IsInvulnerable);

    PushReason(state, reasons, 0);
    PushReason(state, reasons, 1);
    // Two effects are told apart here: removing reason 1 unchanges nothing about the
    // invulnerability, since reason 0 still holds it, yet it reports the slam's uncharging at
    // once.
    const ReasonRemoval slam = RemoveReason(state, reasons, 1);
    EXPECT_TRUE(slam.m_UnchargeSlam);
    EXPECT_FALSE(slam.m_CollisionsOff);
    EXPECT_TRUE(state.m_IsInvulnerable);
    EXPECT_FALSE(RemoveReason(state, reasons, 0).m_UnchargeSlam);
    EXPECT_FALSE(state.m_IsInvulnerable);
    // Removing a reason nobody pushed changes nothing.
    EXPECT_FALSE(RemoveReason(state, reasons, 4).m_CollisionsOff);
}

TEST(PlayerHealthStep, LevelScalingAndTheAttackMultiplier)
{
    // Levels count from 1 and entries from 0, with the result held between 0 and 5: level 7 would
    // give 6 and becomes 5, level 0 would give -1 and becomes 0.
    EXPECT_EQ(LevelScalingIndex(7), 5);
    EXPECT_EQ(LevelScalingIndex(6), 5);
    EXPECT_EQ(LevelScalingIndex(1), 0);
    EXPECT_EQ(LevelScalingIndex(0), 0);
    EXPECT_FLOAT_EQ(AttackMultiplier({}), 1.0f);
    // The factors add only their part above 1 to the booster: 1.5 + 0.25 + 0.1 = 1.85. The level
    // scaling then multiplies the sum by 1 + 0.5, which gives 2.775.
    EXPECT_FLOAT_EQ(AttackMultiplier({.m_AbilityBooster = 1.5f, .m_OutOfChargesFactor = 1.25f,
                                      .m_RelicFactor = 1.1f, .m_LevelScaling = 0.5f}),
                    (1.5f + 0.25f + 0.1f) * 1.5f);
}

TEST(PlayerHealthStep, MaxHealthNeverDropsBelowTwoAndHealthFollowsItDown)
{
    HealthState state = Alive(9, 10);
    state.m_BaseMaxHealth = 4;
    state.m_MaxHealthBonus = -7;
    // 4 - 7 = -3 is raised to the bound of 2. The return value is the new maximum less the old
    // one, here -8, and health is cut from 9 to 2.
    EXPECT_EQ(RecomputeMaxHealth(state, 0), 2 - 10);
    EXPECT_EQ(state.m_MaxHealth, 2);
    EXPECT_EQ(state.m_Health, 2);
    state.m_MaxHealthBonus = 0;
    state.m_ExtraMaxHealth = 1;
    // 4 + 0 + 1 + 3 = 8, where the 3 is the second argument, so the change is 8 - 2 = 6. A higher
    // maximum does not heal: health stays at 2.
    EXPECT_EQ(RecomputeMaxHealth(state, 3), 6);
    EXPECT_EQ(state.m_MaxHealth, 8);
    EXPECT_EQ(state.m_Health, 2);
}
} // namespace
} // namespace Game::Testing
