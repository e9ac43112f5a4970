/*
 * Decides whether the player's dash and ability may run, what each use costs and how a button
 * press is answered. The functions keep no state: consumption edits the caller's ActionCharges and
 * reports the rest in its result, and the decisions only read their trigger. CanAct is the check
 * to make before consuming, because the consume functions report a payment without looking at the
 * resource.
 */
#include "Game/Player/Character/ActionCharges.h"

#include <algorithm>

namespace Game
{
bool CanActInRoom(const ActionRoom& room)
{
    return room.m_GameMode == 1 || room.m_RoomOpenForActions;
}

// Any one of the three flags makes actions free, even in a room that would otherwise charge for
// them.
bool ActionsCostInRoom(const ActionRoom& room)
{
    if (room.m_NoDeath || room.m_ModifierFlag || room.m_BlockRoomBonus)
        return false;
    return CanActInRoom(room);
}

bool CanAct(int32_t charges, int32_t resource2, bool actionsCost)
{
    if (charges > 0)
        return true;
    if (resource2 <= 0)
        return !actionsCost;
    return true;
}

int32_t ComputeCharges(int32_t base, int32_t bonus, bool extraActive, int32_t extraValue)
{
    return base + bonus + (extraActive ? extraValue : 0);
}

// With two charges the first dash leaves one, the second leaves none and sets the power flag, and
// the third clears that flag and is paid for. A room without costs returns before the power flag
// is touched, so a pending power dash survives it.
Consumption ConsumeDashCharge(ActionCharges& charges, const ActionRoom& room)
{
    Consumption result;
    result.m_UiCounter = room.m_GameMode != 0;
    charges.m_DashCostPending = false;
    if (!ActionsCostInRoom(room))
        return result;
    charges.m_PowerDashPending = false;
    // Mode 1 takes neither a charge nor a payment, though a pending power dash has been used up by
    // now.
    if (room.m_GameMode == 1)
        return result;
    if (charges.m_DashCharges > 0)
    {
        --charges.m_DashCharges;
        result.m_FreeUsed = true;
        if (charges.m_DashCharges == 0)
            charges.m_PowerDashPending = true;
        return result;
    }
    result.m_Paid = true;
    return result;
}

Consumption ConsumeAbilityCharge(ActionCharges& charges, const ActionRoom& room)
{
    Consumption result;
    charges.m_AbilityCostPending = false;
    if (!ActionsCostInRoom(room))
        return result;
    charges.m_PowerAbilityPending = false;
    // Set after the cost test, so a free ability leaves the UI counter alone, whereas a free dash
    // outside mode 0 still raises it.
    result.m_UiCounter = room.m_GameMode != 0;
    if (room.m_GameMode == 1)
    {
        result.m_ModeOneCounter = true;
        return result;
    }
    if (charges.m_AbilityCharges > 0)
    {
        --charges.m_AbilityCharges;
        result.m_FreeUsed = true;
        if (charges.m_AbilityCharges == 0)
            charges.m_PowerAbilityPending = true;
        return result;
    }
    result.m_Paid = true;
    return result;
}

TriggerDecision DecideDash(const DashTrigger& trigger)
{
    TriggerDecision decision;
    bool strict = true;
    if (trigger.m_OverlayVisible)
    {
        // Under a visible overlay only a gamepad keeps the strict rule; without one, an ability
        // being aimed makes the press end silently.
        strict = trigger.m_GamepadActive;
        if (!strict && trigger.m_AimingAbility)
            return decision;
    }
    if (trigger.m_DashInputBlocked || trigger.m_SpecialAim)
        return decision;
    // Aiming comes first with the marker style, with an overlay and no gamepad, or with a gamepad
    // whose first aim hold is set.
    const bool aimFirst =
        trigger.m_MarkerStyle || !(strict && (!trigger.m_GamepadActive || !trigger.m_FirstAimHold));
    if (trigger.m_CanDash && !aimFirst && !trigger.m_IsBusy)
    {
        decision.m_Outcome = TriggerOutcome::DashNow;
        return decision;
    }
    if (!trigger.m_CanDash)
    {
        decision.m_Outcome = TriggerOutcome::RefusedWithSound;
        return decision;
    }
    // Also reached by a busy player who can dash: the press becomes a request instead of being
    // refused.
    decision.m_Outcome = TriggerOutcome::Requested;
    decision.m_AimFirst = aimFirst;
    decision.m_ResetAim = trigger.m_AimingAbility && strict;
    return decision;
}

AbilityDecision DecideAbility(const AbilityTrigger& trigger)
{
    AbilityDecision decision;
    decision.m_Strict = true;
    if (trigger.m_OverlayVisible)
    {
        decision.m_Strict = trigger.m_GamepadActive;
        if (!decision.m_Strict && trigger.m_AimingDash)
            return decision;
    }
    if (trigger.m_DashInputBlocked || trigger.m_SlotLocked)
        return decision;
    const bool direct = decision.m_Strict && !(trigger.m_GamepadActive && trigger.m_SecondAimHold);
    if (trigger.m_MarkerStyle || !direct)
    {
        decision.m_Path = trigger.m_CanUse ? AbilityPath::AimFirst : AbilityPath::RefusedWithSound;
        return decision;
    }
    // Unlike the dash, a direct ability is refused with the sound while the player is busy.
    decision.m_Path = trigger.m_CanUse && !trigger.m_IsBusy ? AbilityPath::Direct : AbilityPath::RefusedWithSound;
    return decision;
}

// A lock of 0.5 seconds clears at 0.5, one of 0.05 at 0.066.
float ActionLockDashingClearTime(float lockDuration)
{
    // The second wait is the rest of the lock; a negative rest ends at once.
    return kActionLockInputWait + std::max(0.0f, lockDuration - kActionLockInputWait);
}
} // namespace Game
