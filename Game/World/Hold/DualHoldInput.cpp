/*
 * Turns keys, pad buttons or an on-screen button into two class-wide held flags and drives the
 * player from them. Each frame Update refreshes the hint if the input device changed, reads the
 * input, then compares the flags with the remembered state, so that locking and hold states change
 * only on a press or release. The flags and the lock marker are shared by all buttons, while
 * `bothHeld` and the hint state belong to each one. RefreshKeyHint decides which buttons and icons
 * are visible at all.
 */
#include "Game/World/Hold/DualHoldInput.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Room.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/KeyBindingTable.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The engine's touch platforms.
bool IsTouchPlatform()
{
    const int32_t platform = static_cast<int32_t>(NuvraEngine::Application::get_platform());
    return platform == 8 || platform == 11 || platform == 21;
}

// The selected player while it lives.
PlayerCharacter* LivePlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

bool GamepadPrompts()
{
    InputController* input = InputController::get_Instance();
    return Obj<InputController>(input) && input->get_GamepadActive();
}

// Calls SetActive only when the state differs, so it can be called every frame.
void SetShown(GameObject* object, bool shown)
{
    if (Obj<GameObject>(object) && object->get_activeSelf() != shown)
        object->SetActive(shown);
}

void SetShown(NuvraEngine::Component* component, bool shown)
{
    if (Obj<NuvraEngine::Component>(component))
        SetShown(component->get_gameObject(), shown);
}

// The key binding is asked first. The input kit is queried only when it is ready, and the managed
// string for the action name is made only when the key is not held.
bool ActionHeld(const char* action)
{
    if (KeyBindingTable::IsHeld(action))
        return true;
    if (!Joyline::JoylineKit::get_isReady())
        return false;
    Joyline::KitPlayer* pad = Joyline::JoylineKit::GetPlayer(0);
    return pad != nullptr && pad->GetButton(NewString(action));
}
} // namespace

void DualHoldInput::Awake()
{
    isMobile = IsTouchPlatform();
    GameFlowController* flow = GameFlowController::get_Instance();
    if (Obj<GameFlowController>(flow) && flow->CheckFirstRunGate() && Obj<UILabel>(keyLabel))
        if (NuvraEngine::Transform* parent = keyLabel->get_transform()->get_parent())
            parent->get_gameObject()->SetActive(false);
}

void DualHoldInput::OnEnable() { RefreshKeyHint(); }

// Clears both shared flags, not just this button's own, so disabling one button ends the hold for
// the other too. The items are hidden first because the flags tell which hands hold one.
void DualHoldInput::OnDisable()
{
    PlayerCharacter* player = LivePlayer();
    if (player != nullptr && s_HeldA)
        player->HideHeldItem(0);
    if (player != nullptr && s_HeldB)
        player->HideHeldItem(1);
    s_HeldA = s_HeldB = false;
    bothHeld = false;
}

void DualHoldInput::SetHeld(bool held)
{
    PlayerCharacter* player = LivePlayer();
    // A block drops releases as well as presses: a flag that was set before the block stays set
    // when SetHeld(false) comes during it.
    if (player != nullptr && player->holdInputBlocked)
        return;
    if (mode == 0 || mode == 2)
        s_HeldA = held;
    if (mode == 1 || mode == 2)
        s_HeldB = held;
}

void DualHoldInput::SetPlayerControlsLocked(bool locked)
{
    if (PlayerCharacter* player = LivePlayer())
        player->SetControlsLocked(locked, false);
}

bool DualHoldInput::IsUsableKeyCode(int32_t code)
{
    return (code >= 48 && code <= 57) || (code >= 97 && code <= 126) || (code >= 282 && code <= 299);
}

// Writes into the caller's buffer and returns it, so the text lives only as long as that buffer.
// Code 53 gives "5", 101 gives "e", and codes outside 1 to 127, such as 0 or 282, give "?".
const char* DualHoldInput::KeyText(int32_t code, char (&buffer)[2])
{
    buffer[0] = code >= 48 && code <= 57 ? static_cast<char>('0' + (code - 48))
                                         : static_cast<char>(code > 0 && code < 128 ? code : '?');
    buffer[1] = '\0';
    return buffer;
}

void DualHoldInput::RefreshKeyHint()
{
    const char* action = mode == 0 ? kFirstAction : kSecondAction;
    const KeyBinding* binding = KeyBindingTable::Find(action);
    // A missing binding becomes code 0, which KeyText shows as "?".
    const int32_t code = binding != nullptr ? binding->m_First : 0;
    HudElements* record = Obj<HudPanel>(hudPanel) ? hudPanel->elements : nullptr;
    GameObject* hintArea = record != nullptr ? record->keyboardHintArea : nullptr;
    // The gamepad case is tested first, so it wins even while the debug overlay is visible.
    if (GamepadPrompts())
    {
        SetShown(hintArea, false);
        hintWasGamepad = true;
        // Buttons of mode 0 and 1 hide themselves here and in the keyboard case; only the debug
        // overlay case shows them. The mode 2 button stays visible and swaps its icon and key
        // label.
        if (mode != 2)
        {
            SetShown(get_gameObject(), false);
            return;
        }
        SetShown(get_gameObject(), true);
        SetShown(gamepadIcon, true);
        SetShown(keyLabel, false);
    }
    else if (DebugOverlay::IsVisible())
    {
        // Stops Update from refreshing the hint on later device changes. Nothing in this class
        // clears it again.
        hintFrozen = true;
        if (mode != 2)
            SetShown(get_gameObject(), true);
        SetShown(hintArea, true);
        return;
    }
    else
    {
        SetShown(hintArea, false);
        hintWasKeyboard = true;
        if (mode != 2)
        {
            SetShown(get_gameObject(), false);
            return;
        }
        SetShown(get_gameObject(), true);
        SetShown(gamepadIcon, false);
        SetShown(keyLabel, true);
        char buffer[2];
        if (Obj<UILabel>(keyLabel))
            keyLabel->SetText(NewString(KeyText(code, buffer)));
    }
    if (Obj<Kite::KiteSprite>(fillSprite))
        fillSprite->set_FillAmount(0.0f);
}

void DualHoldInput::ReadInput(PlayerCharacter* player)
{
    const bool gamepad = GamepadPrompts();
    // On a touch platform without a gamepad the flags come from SetHeld, and polling here would
    // overwrite them with false each frame. The kit must be ready even for the keyboard to be
    // read.
    if (player->holdInputBlocked || (isMobile && !gamepad) || !Joyline::JoylineKit::get_isReady())
        return;
    if (mode == 0)
    {
        s_HeldA = ActionHeld(kFirstAction);
        SetShown(gamepadIcon, gamepad && !s_HeldA);
    }
    else if (mode == 1)
    {
        s_HeldB = ActionHeld(kSecondAction);
        SetShown(gamepadIcon, gamepad && !s_HeldB);
    }
    else
    {
        s_HeldB = ActionHeld(kSecondAction);
        // The single button copies its state to both flags, so the rest of Update sees a
        // two-button hold.
        s_HeldA = s_HeldB;
    }
    SetShown(keyLabel, !gamepad);
}

void DualHoldInput::Update()
{
    const bool gamepad = GamepadPrompts();
    // The two hint flags record the device the hint was drawn for. If it was drawn for the
    // keyboard and a gamepad becomes active, both are cleared and RefreshKeyHint sets the one that
    // now applies.
    if (!hintFrozen && ((hintWasKeyboard && gamepad) || (hintWasGamepad && !gamepad)))
    {
        hintWasKeyboard = hintWasGamepad = false;
        RefreshKeyHint();
    }
    PlayerCharacter* player = LivePlayer();
    if (player == nullptr)
        return;
    // LivePlayer can still return a character that has died, so death is tested separately. This
    // branch runs on every frame of that state and returns before any input is read.
    if (player->get_IsDead())
    {
        if (s_HeldA)
            player->HideHeldItem(0);
        if (s_HeldB)
            player->HideHeldItem(1);
        bothHeld = false;
        player->ChangeHoldState(kDeadState, false);
        EntityRegistry* registry = EntityRegistry::get_Instance();
        Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
        if (Obj<Room>(room))
            room->ReleaseEntryLock();
        return;
    }
    ReadInput(player);
    // The controls follow the buttons only as they go down and up: writing
    // the lock every frame would unlock a player something else (a failed
    // challenge, a panel) had locked.
    const bool holding = s_HeldA || s_HeldB;
    // The marker is shared, so with two buttons the first Update to see the press takes the lock;
    // the second finds both values equal and writes nothing.
    if (holding != s_LockedByHold)
    {
        player->SetControlsLocked(holding, false);
        s_LockedByHold = holding;
    }
    if (s_HeldA && s_HeldB)
    {
        if (Obj<NuvraEngine::Behaviour>(companion))
            companion->set_enabled(false);
        // `bothHeld` makes this run once per hold and button. The lock is set again after
        // Reinitialize, so it does not depend on what that call leaves behind.
        if (!bothHeld)
        {
            bothHeld = true;
            player->Reinitialize();
            player->SetControlsLocked(true, false);
            player->ChangeHoldState(kBothHeldState, false);
            NuvraEngine::Debug::Log(NewString("Hold: both held"));
        }
    }
    else
    {
        // True while exactly one button is down, so the action state is reset on each such frame,
        // not just on the first.
        if (s_HeldA != s_HeldB)
            player->ResetActionState();
        if (bothHeld)
        {
            bothHeld = false;
            player->ChangeHoldState(kReleasedState, false);
            NuvraEngine::Debug::Log(NewString("Hold: released"));
        }
        if (Obj<NuvraEngine::Behaviour>(companion))
            companion->set_enabled(true);
    }

    // This button's slot: the item in its hand while its flag is held, and
    // the other slot's hint while only the other button is.
    const int32_t slot = mode;
    // In mode 2 the slot is 2 and OwnFlag reads `s_HeldB`, which equals `s_HeldA` after ReadInput
    // has polled.
    if (OwnFlag())
    {
        player->ShowHeldItem(slot);
        if (Obj<HudPanel>(hudPanel) && hudPanel->IsSlotHintVisible(slot))
            hudPanel->SetSlotHintVisible(slot, false);
        return;
    }
    player->HideHeldItem(slot);
    if (!Obj<HudPanel>(hudPanel) || mode == 2)
        return;
    const bool other = mode == 0 ? s_HeldB : s_HeldA;
    // In mode 0, with only the second button held, slot 0's hint appears; once that button is let
    // go too, it is hidden. Comparing first avoids a write on each frame.
    if (other != hudPanel->IsSlotHintVisible(slot))
        hudPanel->SetSlotHintVisible(slot, other);
}
} // namespace Game

// The held flags and the lock marker are static and not registered as fields. `bothHeld` and the
// hint flags are registered but not serialized.
VORPEX_BEGIN_CLASS(Game::DualHoldInput, "Game", "DualHoldInput", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(hudPanel, kFieldPublic)
    VORPEX_FIELD(keyLabel, kFieldPublic)
    VORPEX_FIELD(fillSprite, kFieldPublic)
    VORPEX_FIELD(gamepadIcon, kFieldPublic)
    VORPEX_FIELD(companion, kFieldPublic)
    VORPEX_FIELD(bothHeld, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isMobile, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hintFrozen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hintWasKeyboard, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hintWasGamepad, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetHeld)
VORPEX_END_CLASS()
