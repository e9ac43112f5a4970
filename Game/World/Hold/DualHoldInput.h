#pragma once
// DualHoldInput: one button of the two-button hold. Held alone, a button
// puts the held item into one hand; both held lock the player and fill the
// HUD's hold bar (HoldProgressBar) until the held-item action completes.
// The two held flags are class-wide, so the HUD and other code read them.
// Mode 0 is the first hold action, mode 1 the second, mode 2 a single
// button that sets both flags from the second action (the keyboard's hold).
//
//   if (DualHoldInput::get_HeldA() && DualHoldInput::get_HeldB()) ...   // the bar fills
//   button->SetHeld(true);                                              // an on-screen button
//
// Input: the keys bound to "HoldFirst" and "HoldSecond", the input kit's
// player 0 buttons of the same names, and on touch platforms SetHeld.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Behaviour;
class GameObject;
}

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class HudPanel;
class PlayerCharacter;
class UILabel;

class DualHoldInput : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DualHoldInput, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFirstAction = "HoldFirst";
    static constexpr const char* kSecondAction = "HoldSecond";
    // The player's hold states.
    static constexpr int32_t kDeadState = 7;
    static constexpr int32_t kReleasedState = 14;
    static constexpr int32_t kBothHeldState = 15;

    static bool get_HeldA() { return s_HeldA; }
    static void set_HeldA(bool value) { s_HeldA = value; }
    static bool get_HeldB() { return s_HeldB; }
    static void set_HeldB(bool value) { s_HeldB = value; }
    // Both flags cleared (a scenario's start).
    static void ResetClassState() { s_HeldA = s_HeldB = s_LockedByHold = false; }

    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();

    // The on-screen button's handler; ignored while the player blocks the
    // hold input.
    void SetHeld(bool held);
    static void SetPlayerControlsLocked(bool locked);
    // Digits, lower-case letters and the symbols after them, and the
    // function keys: the codes a key hint can show.
    static bool IsUsableKeyCode(int32_t code);
    // The hint text of a key code: the digit of 48-57, else the character.
    static const char* KeyText(int32_t code, char (&buffer)[2]);
    void RefreshKeyHint();

    // Serialized, in this order.
    int32_t mode;
    HudPanel* hudPanel;
    UILabel* keyLabel;
    Kite::KiteSprite* fillSprite;
    NuvraEngine::GameObject* gamepadIcon;
    NuvraEngine::Behaviour* companion;
    // Run time.
    bool bothHeld;
    bool isMobile;
    bool hintFrozen;
    bool hintWasKeyboard;
    bool hintWasGamepad;

private:
    void ReadInput(PlayerCharacter* player);
    bool OwnFlag() const { return mode == 0 ? s_HeldA : s_HeldB; }
    static inline bool s_HeldA = false;
    static inline bool s_HeldB = false;
    // Whether the hold itself locked the player's controls: the hold gives
    // back only the lock it took.
    static inline bool s_LockedByHold = false;
};
} // namespace Game
