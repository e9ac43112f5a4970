// The flag picker's choose-close-deliver sequence and the flag badges.

#include "Game/UI/Panels/Settings/FlagPicker.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Settings/SettingsNames.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Builds the sprite name as prefix plus code, so one code can serve several sprite families. A
// missing sprite is skipped, which lets a holder use just one badge.
void ShowSprite(Kite::KiteSprite* sprite, const char* prefix, System::String* code)
{
    if (!NuvraEngine::Object::op_Implicit(sprite))
        return;
    const std::string name = std::string(prefix) + Nuvra::Vorpex::StringToUtf8(code).c_str();
    sprite->set_SpriteName(NewString(name.c_str()));
}
} // namespace

void FlagChosenCallback::Invoke(System::Object* code)
{
    // The invoker reads each argument through its address.
    void* arguments[] = {&code};
    DynamicInvoke(arguments);
}

// Shared by the settings panel and the badges, so both fall back on the same default code.
System::String* StoredFlagCode()
{
    return SaveStore::GetStringOrDefault(NewString(SettingsNames::kFlagKey),
                                         NewString(SettingsNames::kDefaultFlagCode), true);
}

// Makes the picker ready for another choice. The registered listeners are kept.
void FlagPicker::Reset()
{
    isClosing = false;
    chosenCode = nullptr;
}

void FlagPicker::AddChosenListener(System::Delegate* callback)
{
    if (callback == nullptr)
        return;
    // The class must be exactly this one, because the cast below checks nothing by itself.
    if (callback->GetScriptingClass() != FlagChosenCallback::VorpexClass())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                      "Specified cast is not valid.");
    // Combine returns the joined delegate and changes neither input, so the result has to be
    // stored. Adding the same callback twice makes it run twice.
    chosenListeners = static_cast<FlagChosenCallback*>(System::Delegate::Combine(chosenListeners, callback));
}

void FlagPicker::Choose(System::String* code)
{
    // The first choice holds: presses while the panel closes are late.
    if (isClosing)
        return;
    chosenCode = code;
    // Set before the coroutine starts, so a second press finds the close already under way.
    isClosing = true;
    StartCoroutine(CloseRoutine(kCloseDelay));
}

void FlagPicker::Cancel()
{
    // A close already under way delivers the earlier choice; a second one
    // would remove the panel and call the listeners twice.
    if (isClosing)
        return;
    // chosenCode is left alone, so without an earlier choice the listeners get null.
    isClosing = true;
    StartCoroutine(CloseRoutine(kCloseDelay));
}

// Splits delay into a wait and the tween, so the whole close lasts delay. With 0.35 and a tween of
// 0.2, it waits 0.15, plays, and waits another 0.2; without a tween it waits 0.35 and then 0. The
// tween should be no longer than delay, or the first wait turns negative.
Nuvra::Vorpex::ManagedEnumerator FlagPicker::CloseRoutine(float delay)
{
    const bool tweened = NuvraEngine::Object::op_Implicit(closeTween);
    const float tweenSeconds = tweened ? closeTween->duration : 0.0f;
    co_yield ScreenTimeUtil::WaitGameSeconds(delay - tweenSeconds);
    if (tweened)
    {
        // The direction is set before the reset, so the tween is already running backwards when it
        // is put at its beginning.
        closeTween->PlayReverse();
        closeTween->ResetToBeginning();
        closeTween->PlayReverse();
    }
    co_yield ScreenTimeUtil::WaitGameSeconds(tweenSeconds);
    // Taken before the panel goes: the listeners outlive it.
    FlagChosenCallback* listeners = chosenListeners;
    System::String* code = chosenCode;
    // Without a manager the removal is skipped, but the listeners are still called, so the opener
    // gets its answer.
    if (UiManager* ui = UiManager::get_Instance(); NuvraEngine::Object::op_Implicit(ui))
        ui->DestroyPanel(NewString(SettingsNames::kFlagPickerPanel), 1);
    if (listeners != nullptr)
        listeners->Invoke(code);
}

void FlagBadges::OnEnable()
{
    Refresh();
    KeepUnmirrored();
}

void FlagBadges::Refresh()
{
    ShowFlag(StoredFlagCode());
}

// Takes the code as an argument, so the settings panel can update visible badges before the new
// code is stored.
void FlagBadges::ShowFlag(System::String* code)
{
    ShowSprite(badgeA, SettingsNames::kBadgePrefix, code);
    ShowSprite(badgeB, SettingsNames::kBadgePrefix, code);
}

void FlagBadges::KeepUnmirrored()
{
    // The badge scale multiplies with this object's: an own x of -1 gives -1, and together they
    // make 1; an own x of 2 gives 0.5. Zero has no inverse and is left out. The badge's earlier
    // local scale is replaced, with y and z set to 1.
    const float own = get_transform()->get_localScale().x;
    if (own == 0.0f)
        return;
    for (Kite::KiteSprite* badge : {badgeA, badgeB})
        if (NuvraEngine::Object::op_Implicit(badge))
            badge->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f / own, 1.0f, 1.0f));
}
} // namespace Game

// The callback's Invoke is registered along with the picker's methods. Listeners, code and closing
// flag are marked as not serialized, since they belong to a single showing.
VORPEX_BEGIN_CLASS(Game::FlagChosenCallback, "Game", "FlagChosenCallback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FlagPicker, "Game", "FlagPicker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(closeTween, kFieldPublic)
VORPEX_FIELD(chosenListeners, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(chosenCode, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(isClosing, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_IsClosing)
VORPEX_METHOD(set_IsClosing)
VORPEX_METHOD(Reset)
VORPEX_METHOD(AddChosenListener)
VORPEX_METHOD(Choose)
VORPEX_METHOD(Cancel)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FlagBadges, "Game", "FlagBadges", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(badgeA, kFieldPublic)
VORPEX_FIELD(badgeB, kFieldPublic)
VORPEX_METHOD(OnEnable)
VORPEX_METHOD(Refresh)
VORPEX_METHOD(ShowFlag)
VORPEX_METHOD(KeepUnmirrored)
VORPEX_END_CLASS()
