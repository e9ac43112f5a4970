// The player's two special actions: the button handlers, charges and
// costs, the short action lock, and the ability's aiming request. The
// rules themselves are the plain steps of ActionCharges.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Character/ActionCharges.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/Character/DashSteps.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
using DashAccess::DashCollection;

// Both actions are checked against this one resource and paid from it, so a paid dash also lowers
// the amount that CanUseAbility reads.
constexpr int32_t kResourceKind = 2;
// The rooms that take actions: a combat room and the event room of kind 14.
constexpr int32_t kCombatRoomKind = 0;
constexpr int32_t kMarkedRoomKind = 14;

// Without a flow controller the answer is 0, which a caller can't tell from a controller that
// reports mode 0.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr ? flow->get_GameMode() : 0;
}

void Play(const char* sound)
{
    GameAudioManager::PlaySound(NewString(sound));
}

void Stat(const char* name)
{
    ProgressTracker::AddToStat(NewString(name), 1);
}

// Null without an upgrade manager, so ExtraCharges and NotePaidPowerAction both check the result
// before reading from it.
Kind4UpgradeCollection* ChargeCollection()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return manager != nullptr ? manager->kind4Upgrades : nullptr;
}

// The extra charges' value while owned, else 0.
int32_t ExtraCharges()
{
    Kind4UpgradeCollection* kind4 = ChargeCollection();
    return kind4 != nullptr ? kind4->GetExtraCharges() : 0;
}

// A paid action under the out-of-charges bonus is heard and counted.
void NotePaidPowerAction()
{
    Kind4UpgradeCollection* kind4 = ChargeCollection();
    if (kind4 == nullptr || kind4->powerStat == nullptr || !kind4->powerStat->IsActive())
        return;
    Play(ActionSounds::kPowerBonus);
    Stat(ActionStatistics::kPowerBonusUsed);
}

// Null when there is no registry or when the room fails the engine's own object test, which is
// asked here instead of a plain null comparison. Callers treat null as "no room".
RoomData* CurrentRoomData()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = registry != nullptr ? registry->get_CurrentRoom() : nullptr;
    return NuvraEngine::Object::op_Implicit(room) ? room->get_Data() : nullptr;
}

// Takes a snapshot of everything the charge rules need, so the rules themselves don't reach into
// the game's singletons. Where the console or the room is absent, the matching fields keep the
// defaults of ActionRoom. The modifier flag comes in as a parameter because CanActInCurrentRoom
// leaves it out while the cost checks pass the character's own.
ActionRoom DescribeRoom(bool modifierFlag)
{
    ActionRoom room;
    room.m_GameMode = GameMode();
    if (DevConsole* console = DevConsole::get_Instance())
    {
        room.m_NoDeath = console->NoDeath;
        room.m_BlockRoomBonus = console->BlockRoomBonus;
    }
    room.m_ModifierFlag = modifierFlag;
    // The two constants are compared with different fields: 0 with Category, 14 with Kind. An
    // uncleared room of Category 3 and Kind 14 is open, while a cleared room of Category 0 is not.
    if (RoomData* data = CurrentRoomData())
        room.m_RoomOpenForActions =
            (data->Category == kCombatRoomKind || data->Kind == kMarkedRoomKind) && !data->IsCleared;
    return room;
}

// The two flags are independent. If both are set for a dash, the UI is told twice, once with kind
// 0 and once with 2; an ability passes 1 as its kind.
void CountAction(const Consumption& used, int32_t kind)
{
    if (used.m_UiCounter)
        GetUiServices().CountAction(kind);
    if (used.m_ModeOneCounter)
        GetUiServices().CountAction(2);
}
} // namespace

// Passes false for the modifier, so the character's modifierFlag has no influence on whether the
// room takes actions, only on what they cost.
bool PlayerCharacter::CanActInCurrentRoom()
{
    return CanActInRoom(DescribeRoom(false));
}

bool PlayerCharacter::ActionsCostInRoom()
{
    // The qualification is needed: inside the class the member of the same name hides the free
    // function, and the member takes no arguments.
    return Game::ActionsCostInRoom(DescribeRoom(modifierFlag));
}

// A pure query on charges, resource and room cost. Nothing is spent here; that happens in
// ConsumeDashCharge once the dash has been accepted.
bool PlayerCharacter::CanDash()
{
    return CanAct(dashCharges, GetRunServices().GetResourceAmount(kResourceKind), ActionsCostInRoom());
}

bool PlayerCharacter::CanUseAbility()
{
    return CanAct(abilityCharges, GetRunServices().GetResourceAmount(kResourceKind), ActionsCostInRoom());
}

int32_t PlayerCharacter::ComputeDashCharges()
{
    return ComputeCharges(baseDashCharges, bonusDashCharges, true, ExtraCharges());
}

int32_t PlayerCharacter::ComputeAbilityCharges()
{
    // Without a slot table the base counts as 0, but the bonus and the extra charges still go into
    // the sum.
    return ComputeCharges(upgradeSlots != nullptr ? upgradeSlots->baseAbilityCharges : 0, bonusAbilityCharges, true,
                          ExtraCharges());
}

// Assigns freshly computed counts instead of adding a difference, so charges already spent are not
// subtracted from the result.
void PlayerCharacter::RecomputeCharges()
{
    dashCharges = ComputeDashCharges();
    RecomputeAbilityCharges();
}

void PlayerCharacter::RecomputeAbilityCharges()
{
    abilityCharges = ComputeAbilityCharges();
}

System::Collections::Generic::List<System::Object*>* PlayerCharacter::get_ActiveStates()
{
    // The list is created at the first request and kept in the field, so later callers get the
    // same list and see each other's entries.
    if (activeStates == nullptr)
        activeStates = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    return activeStates;
}

// Gathers the input and player state into a trigger, lets DecideDash judge it, then carries out
// the outcome. True means the dash was started or queued: after a Requested outcome the body may
// not move for some time, because DashWhenFree first waits for the running action to end.
bool PlayerCharacter::TryDash()
{
    Kind2UpgradeCollection* dash = DashCollection();
    DashTrigger trigger;
    trigger.m_OverlayVisible = DebugOverlay::IsVisible();
    trigger.m_GamepadActive = input != nullptr && input->gamepadActive;
    trigger.m_AimingAbility = aimingAbility;
    trigger.m_DashInputBlocked = dashInputBlocked;
    trigger.m_SpecialAim = dash != nullptr && dash->specialAim;
    trigger.m_CanDash = CanDash();
    trigger.m_MarkerStyle = dash != nullptr && dash->markerStyle;
    trigger.m_FirstAimHold = input != nullptr && input->holdToAimButtons;
    trigger.m_IsBusy = isBusy;
    const TriggerDecision decision = DecideDash(trigger);
    switch (decision.m_Outcome)
    {
    case TriggerOutcome::Refused:
        return false;
    case TriggerOutcome::RefusedWithSound:
        Play(ActionSounds::kRefused);
        return false;
    case TriggerOutcome::DashNow:
        // Checked before the cost is marked, so leaving here for want of input creates no pending
        // cost.
        if (input == nullptr)
            return false;
        input->BeginDashTargeting(0, false, 1);
        input->AddDashTargetAtCursor(false, false, false);
        // The mark has to be set before ExecuteDash, because ConsumeDashCharge runs inside that
        // call and copies dashCostPending into the charge rules.
        if (ActionsCostInRoom())
            dashCostPending = true;
        return ExecuteDash();
    case TriggerOutcome::Requested:
        // The reset comes before the cost mark and the request, so neither is in place yet when
        // the earlier aim is dropped.
        if (decision.m_ResetAim)
            ResetTransientState();
        if (ActionsCostInRoom())
            dashCostPending = true;
        RequestDash(decision.m_AimFirst);
        return true;
    }
    return false;
}

// Judges the press like TryDash, but may also look for a target at once. The Direct path must find
// one before any cost is marked; the AimFirst path leaves targetChosen false and lets the player
// pick the point later.
bool PlayerCharacter::TryAbility()
{
    // Play that did not begin with a run's set-up (the arena) sets the
    // table up at the first press, with the character's starting skill.
    if (upgradeSlots != nullptr && !upgradeSlots->IsSetUp())
        upgradeSlots->Setup(false);
    Kind2UpgradeCollection* dash = DashCollection();
    AbilityTrigger trigger;
    trigger.m_OverlayVisible = DebugOverlay::IsVisible();
    trigger.m_GamepadActive = input != nullptr && input->gamepadActive;
    trigger.m_AimingDash = aimingDash;
    trigger.m_DashInputBlocked = dashInputBlocked;
    trigger.m_SlotLocked = upgradeSlots != nullptr && upgradeSlots->actionLocked;
    trigger.m_CanUse = CanUseAbility();
    trigger.m_MarkerStyle = dash != nullptr && dash->markerStyle;
    trigger.m_SecondAimHold = input != nullptr && input->autoAimWithStick;
    trigger.m_IsBusy = isBusy;
    const AbilityDecision decision = DecideAbility(trigger);
    bool targetChosen = false;
    switch (decision.m_Path)
    {
    case AbilityPath::Refused:
        return false;
    case AbilityPath::RefusedWithSound:
        Play(ActionSounds::kRefused);
        return false;
    case AbilityPath::AimFirst:
        break;
    case AbilityPath::Direct:
    {
        // With automatic selection a refused target tries the next entry,
        // each owned entry once.
        const int32_t tries = upgradeSlots != nullptr && upgradeSlots->get_OwnedEntries() != nullptr
                                  ? upgradeSlots->get_OwnedEntries()->GetCount() + 1
                                  : 1;
        // The bound ends the loop even if every target is refused: with three owned entries there
        // are at most four attempts. Without autoSelect the first refusal ends it.
        for (int32_t attempt = 0; attempt < tries && !targetChosen; ++attempt)
        {
            // Read again on each attempt, because CycleCurrent may have moved the selection since
            // the last one.
            LeveledUpgrade* current = upgradeSlots != nullptr ? upgradeSlots->get_Current() : nullptr;
            if (input != nullptr && current != nullptr &&
                input->TryTargetAtCursor(current->targetUsesAimHeight, current->targetChecksWalkable))
                targetChosen = true;
            else if (upgradeSlots == nullptr || !upgradeSlots->autoSelect)
                break;
            else
                upgradeSlots->CycleCurrent(true);
        }
        // Leaves before abilityCostPending is set and before any aim is requested, so a failed
        // search marks no cost.
        if (!targetChosen)
        {
            Play(ActionSounds::kRefused);
            return false;
        }
        break;
    }
    }
    // A dash aim still in progress gives way to the ability, but only when the decision is strict.
    if (aimingDash && decision.m_Strict)
        ResetTransientState();
    if (ActionsCostInRoom())
        abilityCostPending = true;
    RequestAbilityAim(targetChosen);
    return true;
}

// Copies the fields into a plain ActionCharges, lets the rules change the copy and writes the dash
// half back. The returned Consumption then says which counters, statistics and payments follow.
// ExecuteDash calls it once the target has passed its checks, so a refused target costs nothing.
void PlayerCharacter::ConsumeDashCharge()
{
    // The values are matched by position, not by name, so their order must follow the fields of
    // ActionCharges. Swapping two of the flags would still compile.
    ActionCharges charges{dashCharges, abilityCharges, dashCostPending, abilityCostPending, powerDashPending,
                          powerAbilityPending};
    GetUiServices().RecordPlayerAction(1);
    const Consumption used = Game::ConsumeDashCharge(charges, DescribeRoom(modifierFlag));
    // Written back before the counters and OnDashPaid run, so code they call already sees the new
    // dash state. The ability fields were filled in for the rules and are not copied back.
    dashCharges = charges.m_DashCharges;
    dashCostPending = charges.m_DashCostPending;
    powerDashPending = charges.m_PowerDashPending;
    CountAction(used, 0);
    if (used.m_FreeUsed)
        Stat(ActionStatistics::kFreeDashes);
    // An unpaid dash ends here, with the resource, the room count and the power bonus untouched.
    if (!used.m_Paid)
        return;
    GetRunServices().AddResource(kResourceKind, -1);
    RecordRoomCharge();
    OnDashPaid();
    NotePaidPowerAction();
}

// The ability's counterpart of ConsumeDashCharge: same copy and same order of steps, but only the
// three ability fields are written back.
void PlayerCharacter::ConsumeAbilityCharge()
{
    ActionCharges charges{dashCharges, abilityCharges, dashCostPending, abilityCostPending, powerDashPending,
                          powerAbilityPending};
    // Recorded before the charge: free charges (the tutorial's own) end the
    // charge before any counter grows.
    GetUiServices().RecordPlayerAction(2);
    const Consumption used = Game::ConsumeAbilityCharge(charges, DescribeRoom(modifierFlag));
    abilityCharges = charges.m_AbilityCharges;
    abilityCostPending = charges.m_AbilityCostPending;
    powerAbilityPending = charges.m_PowerAbilityPending;
    CountAction(used, 1);
    if (used.m_FreeUsed)
        Stat(ActionStatistics::kFreeAbilities);
    if (!used.m_Paid)
        return;
    GetRunServices().AddResource(kResourceKind, -1);
    RecordRoomCharge();
    OnAbilityPaid();
    NotePaidPowerAction();
}

// Counts a room when it differs from the last one counted. Paid actions in rooms 4, 4 and 5 count
// two; a return to room 4 afterwards counts again, because only the latest index is remembered.
void PlayerCharacter::RecordRoomCharge()
{
    RoomData* data = CurrentRoomData();
    if (data == nullptr || data->Index == lastCountedRoomId)
        return;
    lastCountedRoomId = data->Index;
    Stat(ActionStatistics::kPaidRooms);
}

void PlayerCharacter::CountCombatRoomAction()
{
    if (CanActInCurrentRoom())
        Stat(ActionStatistics::kCombatRoomActions);
}

void PlayerCharacter::PlayRoomLockedFeedback()
{
    if (GameFlowController::get_Instance() == nullptr)
        return;
    if (!CanActInCurrentRoom())
        Play(ActionSounds::kRoomLocked);
    Stat(ActionStatistics::kRoomLockedTaps);
}

// isDashing doubles as the lock: DashWhenFree and AbilityAimWhenFree wait for it to clear, and
// CanFire refuses meanwhile. An untimed lock starts no timer, so something else has to release it,
// such as EndActionLock.
void PlayerCharacter::BeginActionLock(bool timed)
{
    isDashing = true;
    dashInputBlocked = true;
    if (timed)
        StartCoroutine(RunActionLock());
}

// Releases the lock in two stages: dash input opens after the first wait, while isDashing holds
// until the full lock time is over. A press in between can therefore be queued but not yet carried
// out.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunActionLock()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(kActionLockInputWait);
    dashInputBlocked = false;
    // Read after the first wait, so a change to lockDuration during that wait still counts.
    const float duration = upgradeSlots != nullptr ? upgradeSlots->lockDuration : 0.0f;
    // A lock shorter than the input wait ends with it, not a frame later.
    const float rest = ActionLockDashingClearTime(duration) - kActionLockInputWait;
    if (rest > 0.0f)
        co_yield ScreenTimeUtil::WaitConsoleSeconds(rest);
    isDashing = false;
}

// Releases the lock at once, whatever time is left. EnterEmpoweredMode passes false so that the
// current animation state stays as it is.
void PlayerCharacter::EndActionLock(bool restoreIdle)
{
    isDashing = false;
    movementLocked = false;
    dashInputBlocked = false;
    if (restoreIdle)
        SetAnimState(14, true);
}

// The sound answers the press immediately; the aim itself may start frames later.
void PlayerCharacter::RequestAbilityAim(bool cursorOnlyForCursorAbility)
{
    Play(ActionSounds::kAimStart);
    StartCoroutine(AbilityAimWhenFree(cursorOnlyForCursorAbility));
}

// Waits for the running action, begins the cast of the current skill and then collects its aim
// points. The parameter is true when TryAbility has already accepted the spot under the cursor.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::AbilityAimWhenFree(bool cursorOnlyForCursorAbility)
{
    while (isBusy || isDashing)
        co_yield nullptr;
    // Looked up after the wait, so a skill selected while the earlier action was still running is
    // the one that gets cast.
    LeveledUpgrade* current = upgradeSlots != nullptr ? upgradeSlots->get_Current() : nullptr;
    // The cast begins before the aim points are collected; the frame's
    // aiming step then runs the skill until its aim is complete.
    if (current != nullptr)
    {
        upgradeSlots->BeginCastCurrent();
        aimingAbility = true;
    }
    // A targetingKind of 0 or less needs no aim point, so such a skill skips targeting altogether.
    if (current != nullptr && current->targetingKind > 0 && input != nullptr)
    {
        const bool second = current->targetingKind == 2;
        // False only for an already accepted target with a skill that isn't cursorAimed; the point
        // is then added at once. In the other cases the cursor switches to mode 1 and the player
        // picks the point.
        const bool useCursor = !cursorOnlyForCursorAbility || current->cursorAimed;
        input->BeginDashTargeting(1, useCursor, current->targetingKind);
        if (useCursor)
            GetUiServices().SetCursorMode(1);
        else
            input->AddDashTargetAtCursor(current->targetUsesAimHeight, second, current->targetChecksWalkable);
    }
    OnAimMode(true);
}

// Adds the camera's state overlays to the one-argument overload, which does the slowing; force
// concerns the overlays alone.
void PlayerCharacter::SetSlowMotion(bool on, bool force)
{
    SetSlowMotion(on);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    if (NuvraEngine::Object::op_Implicit(camera))
        camera->ShowStateOverlays(on, force);
}

void PlayerCharacter::SetMoveDirectionState(bool flag)
{
    // Signed about the vertical axis, from the facing to the movement.
    const NuvraEngine::Vector3 forward = bodyTransform->get_forward();
    const NuvraEngine::Vector3 move = m_Movement.m_MoveInput;
    // Angle has no sign, so the cross product's height supplies it. Facing (0, 0, 1) and moving
    // along (1, 0, 0) gives a height of 1 and a positive quarter turn; moving along (-1, 0, 0)
    // gives the negative one.
    const float angle = NuvraEngine::Vector3::Angle(forward, move);
    SetDirectionalState(flag, NuvraEngine::Vector3::Cross(forward, move).y < 0.0f ? -angle : angle);
}

// The flag is handed on as the force argument of SetAnimState; it doesn't switch the state on or
// off.
void PlayerCharacter::SetDirectionalState(bool flag, float angle)
{
    SetAnimState(DirectionalState(angle), flag);
}
} // namespace Game
