#pragma once
// The flag picker: a small panel whose option buttons choose a flag code;
// it closes itself with its tween and hands the code (none after a plain
// cancel) to the listeners its opener registered. FlagBadges shows the
// stored code on two badge sprites elsewhere in the UI.
//
//   picker->AddChosenListener(NewDelegate(FlagChosenCallback::VorpexClass(), panel, onFlagChosen));
//   picker->Choose(NewString("red"));     // later presses are ignored while it closes

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteSprite;
class KiteTweener;
} // namespace Kite

namespace Game
{
// A listener of the picker: called with the chosen code (a text, or null).
class FlagChosenCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(FlagChosenCallback, System::MulticastDelegate)
public:
    void Invoke(System::Object* code);
};

class FlagPicker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FlagPicker, NuvraEngine::ScriptBehaviour)
public:
    // The whole close, tween included, in game seconds.
    static constexpr float kCloseDelay = 0.35f;

    bool get_IsClosing() const { return isClosing; }
    void set_IsClosing(bool value) { isClosing = value; }
    void Reset();
    // A callback of another class raises System.InvalidCastException.
    void AddChosenListener(System::Delegate* callback);
    void Choose(System::String* code);
    void Cancel();
    System::String* get_ChosenCode() const { return chosenCode; }
    Nuvra::Vorpex::ManagedEnumerator CloseRoutine(float delay);

    // Serialized.
    Kite::KiteTweener* closeTween;

    // Run time.
    FlagChosenCallback* chosenListeners;
    System::String* chosenCode;
    bool isClosing;
};

class FlagBadges : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FlagBadges, NuvraEngine::ScriptBehaviour)
public:
    // Each showing reads the kept code: the picker may have changed it
    // while the holder was hidden.
    void OnEnable();
    // Shows the stored flag code.
    void Refresh();
    void ShowFlag(System::String* code);
    // Undoes a mirrored parent on the badges: each gets x scale 1 / own x.
    void KeepUnmirrored();

    Kite::KiteSprite* badgeA;
    Kite::KiteSprite* badgeB;
};

// The stored flag code, the default one when none is kept.
System::String* StoredFlagCode();
} // namespace Game
