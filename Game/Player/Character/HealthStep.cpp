/*
 * Changes the HealthState passed in and returns what the caller still has to carry out.
 * ChangeHealth only reports a death, and DecideDeath settles what comes of it. PushReason and
 * RemoveReason keep the invulnerable flag in step with the reason list, and FilterIncomingHit
 * tests that flag. The index and multiplier functions work on their arguments alone.
 */
#include "Game/Player/Character/HealthStep.h"

#include "Game/Core/Support/ListEdits.h"

#include <algorithm>

namespace Game
{
HealthChange ChangeHealth(HealthState& state, int32_t delta, bool noHealthChanges)
{
    HealthChange change;
    if (noHealthChanges)
    {
        change.m_Ignored = true;
        return change;
    }
    if (delta > 0)
    {
        // Counts the health really gained: at 3 of 4 a heal of 5 counts 1, at full health it
        // counts 0.
        if (state.m_Health + delta <= state.m_MaxHealth)
            change.m_HealStatistic = delta;
        else if (state.m_Health != state.m_MaxHealth)
            change.m_HealStatistic = state.m_MaxHealth - state.m_Health;
    }
    state.m_Health = std::clamp(state.m_Health + delta, 0, state.m_MaxHealth);
    if (delta < 0 && state.m_OneHitDeath)
    {
        state.m_Health = 0;
        change.m_Die = true;
    }
    else if (state.m_Health < 1)
        change.m_Die = true;
    else if (state.m_LastChanceActive)
        change.m_EndLastChance = true;
    change.m_HealthStatistic = state.m_Health;
    change.m_FullHealthStatistic = state.m_Health == state.m_MaxHealth ? 1 : 0;
    return change;
}

int32_t RecomputeMaxHealth(HealthState& state, int32_t activeBoosterBonus)
{
    const int32_t old = state.m_MaxHealth;
    const int32_t sum = state.m_BaseMaxHealth + activeBoosterBonus + state.m_ExtraMaxHealth + state.m_MaxHealthBonus;
    state.m_MaxHealth = std::max(2, sum);
    if (state.m_Health > state.m_MaxHealth)
        state.m_Health = state.m_MaxHealth;
    // A larger maximum does not heal: going from 4 to 6 returns 2 and leaves the health as it was.
    return state.m_MaxHealth - old;
}

HitFilterResult FilterIncomingHit(const HealthState& state, const HitFilterInput& input)
{
    HitFilterResult result;
    // Leaves before the deflector is looked at, so a hit that could do nothing does not start its
    // cooldown.
    if (input.m_GodMode || input.m_Damage == 0 || state.m_IsDead || state.m_IsInvulnerable ||
        !input.m_ActiveInHierarchy)
    {
        result.m_Ignore = true;
        return result;
    }
    if (input.m_Deflector && input.m_DeflectedSource)
    {
        // Within the cooldown the hit vanishes without a trace; after it the
        // deflector turns the hit with its effect. Either way no damage.
        result.m_Ignore = true;
        Deflector& deflector = *input.m_Deflector;
        if (deflector.m_LastUse + deflector.m_Cooldown <= input.m_Now)
        {
            deflector.m_LastUse = input.m_Now;
            result.m_SpawnDeflectEffect = true;
        }
    }
    return result;
}

DeathOutcome DecideDeath(HealthState& state, const DeathInput& input)
{
    // Forcing overrides m_NoDeath alone: a player already dead still yields Nothing, and a forced
    // death can still become the last chance.
    if ((input.m_NoDeath && !input.m_Forced) || state.m_IsDead)
        return DeathOutcome::Nothing;
    if (!input.m_ReviveActive)
        return DeathOutcome::DieNow;
    if (input.m_RoomKind && *input.m_RoomKind != 0)
        return DeathOutcome::DieNow;
    if (state.m_ReviveUsed)
        return DeathOutcome::HideLastChanceAndDieNow;
    state.m_ReviveUsed = true;
    return DeathOutcome::BeginLastChance;
}

bool PushReason(HealthState& state, ReasonList* reasons, int32_t reason)
{
    reasons->Add(reason);
    const bool changed = !state.m_IsInvulnerable;
    state.m_IsInvulnerable = true;
    return changed;
}

ReasonRemoval RemoveReason(HealthState& state, ReasonList* reasons, int32_t reason)
{
    ReasonRemoval removal;
    ListRemove(reasons, reason);
    if (reasons->GetCount() == 0 && state.m_IsInvulnerable)
    {
        state.m_IsInvulnerable = false;
        removal.m_CollisionsOff = true;
    }
    // Holds even while another reason keeps the player invulnerable, so it does not depend on
    // m_CollisionsOff.
    removal.m_UnchargeSlam = reason == 1;
    return removal;
}

int32_t LevelScalingIndex(int32_t level)
{
    return std::clamp(level - 1, 0, 5);
}

float AttackMultiplier(const AttackFactors& factors)
{
    // The factors add up instead of multiplying: 1.5, 1.2 and 1.1 at a level scaling of 0.5 give
    // (1.5 + 0.2 + 0.1) * 1.5 = 2.7.
    const float a = factors.m_AbilityBooster.value_or(1.0f);
    const float b = factors.m_OutOfChargesFactor ? *factors.m_OutOfChargesFactor - 1.0f : 0.0f;
    const float e = factors.m_RelicFactor ? *factors.m_RelicFactor - 1.0f : 0.0f;
    return (a + b + e) * (factors.m_LevelScaling + 1.0f);
}
} // namespace Game
