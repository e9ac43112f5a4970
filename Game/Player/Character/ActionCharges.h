#pragma once
// The player's two special actions as numbers: free charges first, then
// one unit of resource kind 2, but only in a room where actions cost; the
// next action after the last free charge is a power action. Kept apart
// from the component so the rules are checked without an engine.

#include <cstdint>

namespace Game
{
// Where the player acts: what makes actions free, and the room's own test.
struct ActionRoom
{
    int32_t m_GameMode = 0;
    bool m_NoDeath = false;
    bool m_ModifierFlag = false;
    bool m_BlockRoomBonus = false;
    bool m_RoomOpenForActions = false; // a current room that takes actions
};

// Game mode 1 acts everywhere; otherwise only an open current room.
bool CanActInRoom(const ActionRoom& room);
bool ActionsCostInRoom(const ActionRoom& room);

// Charges > 0, or a room where nothing costs, or resource left to pay.
bool CanAct(int32_t charges, int32_t resource2, bool actionsCost);
int32_t ComputeCharges(int32_t base, int32_t bonus, bool extraActive, int32_t extraValue);

struct ActionCharges
{
    int32_t m_DashCharges = 0;
    int32_t m_AbilityCharges = 0;
    bool m_DashCostPending = false;
    bool m_AbilityCostPending = false;
    bool m_PowerDashPending = false;
    bool m_PowerAbilityPending = false;
};

// What one consumption did besides the charge fields.
struct Consumption
{
    bool m_UiCounter = false;      // the game UI's dash or ability counter grows
    bool m_ModeOneCounter = false; // the ability's mode-1 counter grows too
    bool m_FreeUsed = false;       // a free charge went (its statistic grows)
    bool m_Paid = false;           // one unit of resource kind 2 is spent
};

Consumption ConsumeDashCharge(ActionCharges& charges, const ActionRoom& room);
Consumption ConsumeAbilityCharge(ActionCharges& charges, const ActionRoom& room);

// The secondary button's decision before anything moves.
struct DashTrigger
{
    bool m_OverlayVisible = false;
    bool m_GamepadActive = false;
    bool m_AimingAbility = false;
    bool m_DashInputBlocked = false;
    bool m_SpecialAim = false;
    bool m_CanDash = false;
    bool m_MarkerStyle = false;
    bool m_FirstAimHold = false;
    bool m_IsBusy = false;
};

enum class TriggerOutcome
{
    Refused,          // silently
    RefusedWithSound, // the refusal sound plays
    DashNow,          // target at the cursor, dash at once
    Requested,        // the request runs (aimFirst tells whether it aims)
};

struct TriggerDecision
{
    TriggerOutcome m_Outcome = TriggerOutcome::Refused;
    bool m_AimFirst = false;
    bool m_ResetAim = false; // the other action's aim is dropped first
};

TriggerDecision DecideDash(const DashTrigger& trigger);

// The primary button's first steps: whether it aims first (no target at
// the cursor is tried) or refuses.
struct AbilityTrigger
{
    bool m_OverlayVisible = false;
    bool m_GamepadActive = false;
    bool m_AimingDash = false;
    bool m_DashInputBlocked = false;
    bool m_SlotLocked = false;
    bool m_CanUse = false;
    bool m_MarkerStyle = false;
    bool m_SecondAimHold = false;
    bool m_IsBusy = false;
};

enum class AbilityPath
{
    Refused,
    RefusedWithSound,
    AimFirst, // no target chosen yet
    Direct,   // try the cursor for the ability's target
};

struct AbilityDecision
{
    AbilityPath m_Path = AbilityPath::Refused;
    bool m_Strict = true; // g of the rule: the other action's aim is dropped
};

AbilityDecision DecideAbility(const AbilityTrigger& trigger);

// The timed action lock: the dash input comes back after the first wait,
// the dashing flag after the lock duration, never before the first wait.
constexpr float kActionLockInputWait = 0.066f;
float ActionLockDashingClearTime(float lockDuration);
} // namespace Game
