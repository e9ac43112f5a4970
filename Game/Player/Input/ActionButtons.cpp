// The input controller's two actions: the primary one uses the current
// ability, the secondary one dashes. Gamepad buttons may hold to aim and
// fire on release; keys and taps fire at once; the aim modes pick the
// aim reach and the aim tuning.

#include "Game/Player/InputController.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/KeyBindingTable.h"
#include "Game/UI/Manager/UiServices.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Platform/Input.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector2;

namespace
{
constexpr const char* kModeOneHintPanel = "ModeOneHint";
constexpr int32_t kAimButtonAction = 4;

// Null when the registry or its player list is missing, so callers can run before a player exists;
// each of them tests the result before using it.
PlayerCharacter* ActingPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr)
        return nullptr;
    return registry->GetPlayer();
}

// The leap turns the dash into a jump at a target; with it the plain
// placement setting no longer moves the cursor.
bool LeapActive()
{
    // A missing manager, dash collection or leap upgrade reads as no leap, which leaves the plain
    // placement setting in force.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind2UpgradeCollection* dash = manager != nullptr ? manager->kind2Upgrades : nullptr;
    return dash != nullptr && dash->leap != nullptr && dash->leap->IsActive();
}

// Accepts a null player and a player without slots; both give null, the same answer as an empty
// current slot.
LeveledUpgrade* CurrentAbility(PlayerCharacter* player)
{
    UpgradeSlotTable* slots = player != nullptr ? player->get_UpgradeSlots() : nullptr;
    return slots != nullptr ? slots->get_Current() : nullptr;
}

void Play(const char* sound)
{
    GameAudioManager::PlaySound(NewString(sound));
}

// Reports an edge, not a state: the press when `down` is true, the release when it is false. The
// name's size is passed along because a string_view need not end in a zero.
bool KitPressed(Joyline::KitPlayer* kit, int32_t action, bool down)
{
    const std::string_view name = ActionNames::Get(action);
    System::String* text = NewString(name.data(), name.size());
    return down ? kit->GetButtonDown(text) : kit->GetButtonUp(text);
}

bool KitHeld(Joyline::KitPlayer* kit, int32_t action)
{
    const std::string_view name = ActionNames::Get(action);
    return kit->GetButton(NewString(name.data(), name.size()));
}

float KitAxisOf(Joyline::KitPlayer* kit, int32_t action)
{
    const std::string_view name = ActionNames::Get(action);
    return kit->GetAxis(NewString(name.data(), name.size()));
}
} // namespace

// The checks run from the cheapest to the overlay lookup, and the first that holds decides; a
// missing console or overlay counts as a no.
bool InputController::IsAimAssistEnabled()
{
    if (gamepadActive)
        return true;
    DevConsole* console = DevConsole::get_Instance();
    if (console != nullptr && console->ForceAimCorrection)
        return true;
    // Small screens make touch aiming coarse enough to want the help.
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    return overlay != nullptr && overlay->SmallScreen;
}

// Entry for both a key press and a gamepad button. It starts the ability through TryAbility,
// unless the ability is already being aimed, in which case it gives at most a confirming sound.
void InputController::TriggerPrimaryAction()
{
    if (actionsBlocked || primaryActionBlocked)
        return;
    PlayerCharacter* player = ActingPlayer();
    if (player == nullptr)
        return;
    // False only while the debug overlay is visible and no gamepad is active. In that one case a
    // running dash aim refuses the ability, and the sounds below follow different conditions.
    const bool strict = DebugOverlay::IsVisible() ? gamepadActive : true;
    if (!strict && player->aimingDash)
        return;
    // Set before the attempt, so it stays set even when TryAbility fails; ResetAimModes is what
    // clears it.
    primaryAimMode = true;
    GameFlowController* flow = GameFlowController::get_Instance();
    if (flow != nullptr && flow->get_GameMode() == 1)
        GetUiServices().GetOrCreatePanel(NewString(kModeOneHintPanel));
    if (player->aimingAbility)
    {
        LeveledUpgrade* current = CurrentAbility(player);
        if (strict && current != nullptr && current->IsReady())
            Play(ActionSounds::kAimConfirm);
        return;
    }
    const bool used = player->TryAbility();
    // Shown for a refused attempt too, hence ahead of the early return. The first argument is
    // false here and true for the dash.
    GetUiServices().ShowActionFeedback(false, used);
    if (!used)
        return;
    // In strict mode the loop sound needs the slots' debugOption; otherwise each successful use
    // plays it.
    UpgradeSlotTable* slots = player->get_UpgradeSlots();
    if (strict && (slots == nullptr || !slots->debugOption))
        return;
    Play(ActionSounds::kAbilityAimLoop);
}

// Mirrors TriggerPrimaryAction with the roles swapped, except that a strict press during a dash
// aim resets the player's transient state instead of only sounding.
void InputController::TriggerSecondaryAction()
{
    if (actionsBlocked || secondaryActionBlocked)
        return;
    PlayerCharacter* player = ActingPlayer();
    if (player == nullptr)
        return;
    const bool strict = DebugOverlay::IsVisible() ? gamepadActive : true;
    if (!strict && player->aimingAbility)
        return;
    secondaryAimMode = true;
    GameFlowController* flow = GameFlowController::get_Instance();
    if (flow != nullptr && flow->get_GameMode() == 1)
        GetUiServices().GetOrCreatePanel(NewString(kModeOneHintPanel));
    if (player->aimingDash)
    {
        // A second press while aiming the dash calls it off.
        if (!strict)
            return;
        player->ResetTransientState();
        Play(ActionSounds::kAimConfirm);
        return;
    }
    const bool dashed = player->TryDash();
    GetUiServices().ShowActionFeedback(true, dashed);
    if (!dashed)
        return;
    UpgradeCollection* tuning = player->GetCharacterTuning();
    if (strict && (tuning == nullptr || !tuning->debugOption))
        return;
    Play(ActionSounds::kDashAimLoop);
}

// With hold-to-aim on and a dash available, the press only arms the aim and the release dashes. In
// other cases the press acts at once and the release just clears the aim modes.
void InputController::OnSecondaryButton(bool pressed)
{
    PlayerCharacter* player = ActingPlayer();
    if (player == nullptr)
        return;
    if (pressed)
    {
        if (player->aimingDash)
        {
            pointerPressPending = true;
            return;
        }
        // Runs before the dash below, which may fire in this same call. The WithUpgrade setting
        // moves the cursor whether or not the leap is active.
        if (placeCursorOnSecondaryPressWithUpgrade || (placeCursorOnSecondaryPress && !LeapActive()))
            PlaceCursorAtDistance(cursorPressDistance);
        // An unavailable dash still goes through the trigger, so the player gets the feedback for
        // a refused attempt.
        if (!holdToAimButtons || !player->CanDash())
        {
            TriggerSecondaryAction();
            return;
        }
        // Repeated from TriggerSecondaryAction, which this path doesn't reach until the release;
        // without it a blocked action would still show the aim cursor.
        if (actionsBlocked || secondaryActionBlocked)
            return;
        secondaryAimHeld = secondaryAimMode = true;
        aimModeTime = 0.0f;
        GetUiServices().SetCursorMode(2);
        StartCoroutine(BeginAimReachDelay());
        return;
    }
    if (placeCursorOnSecondaryPress && player->get_IsBusy())
        player->SnapTargetToPlayer();
    // The aim flags tie the release to an earlier press. If a cancel has cleared them in between,
    // the release falls through to the reset and no dash follows.
    if (holdToAimButtons && player->CanDash() && (secondaryAimHeld || secondaryAimMode))
    {
        TriggerSecondaryAction();
        return;
    }
    ResetAimModes();
    GetUiServices().SetCursorMode(0);
}

// Follows the same press and release scheme as OnSecondaryButton, with releaseSuppressed added to
// carry a decision made at the press over to its release.
void InputController::OnPrimaryButton(bool pressed)
{
    PlayerCharacter* player = ActingPlayer();
    if (player == nullptr)
        return;
    if (pressed)
    {
        if (holdToAimButtons && player->CanUseAbility())
        {
            if (actionsBlocked || primaryActionBlocked)
                return;
            primaryAimHeld = primaryAimMode = true;
            GetUiServices().SetCursorMode(1);
            StartCoroutine(BeginAimReachDelay());
        }
        else
            TriggerPrimaryAction();
        // A press during the special aim is a targeting press; its release
        // must not fire the ability.
        if (player->aimingAbility)
        {
            // In the other branch the flag is copied instead. A secondary press taken during a
            // dash aim in the same gamepad pass has set it, so the primary release is then
            // suppressed too.
            pointerPressPending = true;
            releaseSuppressed = true;
        }
        else
            releaseSuppressed = pointerPressPending;
        return;
    }
    if (holdToAimButtons && player->CanUseAbility() && (primaryAimHeld || primaryAimMode))
    {
        if (!releaseSuppressed)
            TriggerPrimaryAction();
        // Suppression lasts for one release; left set, it would swallow the next one as well.
        releaseSuppressed = false;
        return;
    }
    ResetAimModes();
    GetUiServices().SetCursorMode(0);
    releaseSuppressed = false;
}

// Acts on the press alone and only while something is being aimed; the ability in the current slot
// must also be cancellable and ready.
void InputController::OnCancelButton(bool pressed)
{
    PlayerCharacter* player = ActingPlayer();
    if (!pressed || player == nullptr || !(player->aimingAbility || player->aimingDash))
        return;
    LeveledUpgrade* current = CurrentAbility(player);
    if (current != nullptr && current->cancellable && current->IsReady())
        player->ResetTransientState();
}

void InputController::ProcessGamepadActions()
{
    // Cleared ahead of the gamepad check, so a mark from an earlier pass never reaches this one's
    // primary press.
    pointerPressPending = false;
    if (!gamepadActive)
        return;
    Joyline::KitPlayer* kit = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    if (kit == nullptr)
        return;
    // Secondary goes before primary because OnPrimaryButton reads the pending mark that
    // OnSecondaryButton may set. Press goes before release, so a tap with both edges in one frame
    // arms and then fires.
    if (KitPressed(kit, 5, true))
        OnSecondaryButton(true);
    if (KitPressed(kit, 5, false))
        OnSecondaryButton(false);
    if (KitPressed(kit, 6, true))
        OnPrimaryButton(true);
    if (KitPressed(kit, 6, false))
        OnPrimaryButton(false);
    if (KitPressed(kit, 16, true))
        OnCancelButton(true);
    if (autoAimWithStick)
    {
        const Vector2 stick(KitAxisOf(kit, 2), KitAxisOf(kit, 3));
        // The zone's edge still counts as rest: with a zone of 0.5, a stick at (0.3, 0.4) has
        // magnitude 0.5 and disengages the assist. An aim mode set by the buttons above does so as
        // well.
        if (stick.get_magnitude() <= stickInnerZone || primaryAimMode || secondaryAimMode)
        {
            assistEngaged = false;
            return;
        }
    }
    // The held aim button is the kit's aim action, the one the keyboard's
    // aim binding is named after: a name of its own matched no action.
    else if (!KitHeld(kit, kAimButtonAction))
    {
        assistEngaged = false;
        return;
    }
    AimAtCursor();
    assistEngaged = true;
}

// Keys skip the hold-to-aim handlers and trigger on the press. If both go down together the dash
// is tried first, and a dash aim it starts can make the non-strict ability refuse.
void InputController::ProcessKeyboardActions()
{
    if (gamepadActive)
        return;
    ProcessKeyboardAim();
    if (KeyBindingTable::WasPressed(KeyBindingTable::kSecondaryAction))
        TriggerSecondaryAction();
    if (KeyBindingTable::WasPressed(KeyBindingTable::kPrimaryAction))
        TriggerPrimaryAction();
}

void InputController::ProcessKeyboardAim()
{
    if (secondaryControlsLocked || !KeyBindingTable::IsHeld(ActionNames::Get(4)))
        return;
    AimAt(ScreenToGround(true, cursorPosition.x, cursorPosition.y));
}

// Applies the aiming reach at once from the current flags, without the wait in BeginAimReachDelay.
void InputController::UpdateAimReach()
{
    currentAimReach = secondaryAimMode || primaryAimMode ? aimReachWhileAiming : aimReach;
}

// Does nothing without an active gamepad, so flags set by key presses are left alone.
void InputController::CancelAimModes()
{
    if (!gamepadActive)
        return;
    ResetAimModes();
    GetUiServices().SetCursorMode(0);
}

// Clearing the flags also disarms a BeginAimReachDelay still waiting, since it tests them when it
// wakes. The cursor mode is left to the caller.
void InputController::ResetAimModes()
{
    currentAimReach = aimReach;
    primaryAimHeld = primaryAimMode = secondaryAimHeld = secondaryAimMode = false;
}

Nuvra::Vorpex::ManagedEnumerator InputController::BeginAimReachDelay()
{
    // The reach changes only if an aim mode is still on after 0.07 seconds; one reset at 0.05
    // leaves the normal reach in place.
    co_yield NuvraEngine::WaitForSeconds::New(0.07f);
    if (primaryAimMode || secondaryAimMode)
        currentAimReach = aimReachWhileAiming;
}
} // namespace Game
