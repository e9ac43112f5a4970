/*
 * Drives one on-screen label from hint records, with up to three tweens beside it. Show fills the
 * label and starts coroutines on this component that later call Hide or Show again, so a repeating
 * hint is a chain of Show calls. The shown flag records whether a hint is wanted, apart from
 * whether the label is active, which lets RefreshVisibility cover and uncover it while targeting
 * is blocked. Awake must run before get_Instance can return this label.
 */
#include "Game/Combat/Presentation/AimHintLabel.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Start and end of the tween kinds that move a vector; other kinds only
// take the duration and style.
void SetEnds(Kite::KiteTweener* tween, Vector3 from, Vector3 to)
{
    // A tween that matches none of the three casts keeps its own ends and still plays.
    if (auto* position = dynamic_cast<Kite::KiteTweenPosition*>(tween))
    {
        position->from = from;
        position->to = to;
    }
    else if (auto* rotation = dynamic_cast<Kite::KiteTweenRotation*>(tween))
    {
        rotation->from = from;
        rotation->to = to;
    }
    else if (auto* scale = dynamic_cast<Kite::KiteTweenScale*>(tween))
    {
        scale->from = from;
        scale->to = to;
    }
}

// Ends, duration and style are written before the play message, so the tween starts with this
// hint's values and not those of the previous one. An unused or missing tween is skipped without
// touching its fields.
void PlayTween(Kite::KiteTweener* tween, bool use, Vector3 from, Vector3 to, int32_t style, float duration)
{
    if (!use || !Obj<Kite::KiteTweener>(tween))
        return;
    SetEnds(tween, from, to);
    tween->duration = duration;
    tween->style = style;
    tween->SendMessage(NewString(Kite::KiteTweener::kPlayMessage), nullptr,
                       NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

// Any index outside the list, or no list at all, gives an empty key instead of an out-of-range
// read: with 3 keys, index 2 is the last real one and 3 gives the empty key.
System::String* KeyAt(AimHintLabel::KeyList* keys, int32_t index)
{
    if (keys == nullptr || index < 0 || index >= keys->GetCount())
        return NewString("");
    return (*keys)[index];
}
} // namespace

AimHintLabel* AimHintLabel::Instance = nullptr;

void AimHint::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    fontSize = 24;
    color = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    displayTime = 1.0f;
}

// The lists start empty rather than null, so HintFor answers null for every kind until hints are
// filled in.
void AimHintLabel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    keysPrimary = Nuvra::Vorpex::New<KeyList>();
    keysSecondary = Nuvra::Vorpex::New<KeyList>();
    hints = Nuvra::Vorpex::New<HintList>();
}

// Gives a plain nullptr when the Obj test fails, so callers can use a simple pointer check.
AimHintLabel* AimHintLabel::get_Instance() { return Obj<AimHintLabel>(Instance) ? Instance : nullptr; }

void AimHintLabel::Awake() { Instance = this; }

void AimHintLabel::OnDestroy()
{
    // Only the current holder clears the pointer. If a newer label's Awake has already taken
    // Instance, destroying the older one leaves it in place.
    if (Instance == this)
        Instance = nullptr;
}

void AimHintLabel::Start()
{
    if (!Obj<UILabel>(label))
        return;
    label->get_gameObject()->SetActive(false);
    label->SetText(Localization::Get(NewString(kIdleKey)));
}

// With 3 hints, kinds 1 to 3 map to indexes 0 to 2, while 0 and 4 give null. The result can go
// straight to Show, which ignores null.
AimHint* AimHintLabel::HintFor(int32_t hintKind)
{
    if (hints == nullptr || hintKind < 1 || hintKind > hints->GetCount())
        return nullptr;
    return (*hints)[hintKind - 1];
}

void AimHintLabel::Show(AimHint* hint)
{
    if (hint == nullptr || !Obj<UILabel>(label))
        return;
    // A hint asked for while the HUD is hidden (a panel over it) is not
    // shown: its hide and repeat routines could not run on an inactive
    // object, and the label under it would not be seen anyway.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    shown = true;
    label->get_gameObject()->SetActive(true);
    // The list is chosen again on each Show, so a repeat follows a change of the overlay. The same
    // keyIndex is used for both lists, so their entries must stay in matching order.
    KeyList* keys = DebugOverlay::IsVisible() ? keysPrimary : keysSecondary;
    label->SetText(Localization::Get(KeyAt(keys, hint->keyIndex)));
    label->set_color(hint->color);
    label->SetFontSize(hint->fontSize);
    label->MarkAsChanged();
    // The display time is also the tween duration, so the movement fills the time before the hide
    // or repeat: a displayTime of 2 gives a two-second tween and a two-second wait.
    PlayTween(tweenA, hint->useTweenA, startA, hint->endA, hint->tweenStyleA, hint->displayTime);
    PlayTween(tweenB, hint->useTweenB, startB, hint->endB, hint->tweenStyleB, hint->displayTime);
    PlayTween(tweenC, hint->useTweenC, startC, hint->endC, hint->tweenStyleC, hint->displayTime);
    if (hint->autoHide)
    {
        hint->pending = false;
        StartCoroutine(HideAfter(hint->displayTime));
    }
    // Each repeating Show queues the next one. The chain ends when Dismiss stops the coroutines,
    // or when a queued Show returns early because the HUD is hidden or the label is gone.
    if (hint->repeat)
        StartCoroutine(ShowAgainAfter(hint, hint->displayTime));
}

// Leaves running coroutines alone, so a repeat already queued can bring the hint back. The input
// controller's picked flag is cleared even when the label no longer exists.
void AimHintLabel::Hide()
{
    shown = false;
    if (Obj<UILabel>(label))
        label->get_gameObject()->SetActive(false);
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->set_TargetPicked(false);
}

void AimHintLabel::Dismiss()
{
    // Stopping comes first because Hide does not cancel the waiting routines. Delayed plays
    // started through PlayLater run on their host and are not stopped here unless this label is
    // the host.
    StopAllCoroutines();
    Hide();
}

// Changes only the label's active state and never shown, so a hint covered while targeting is
// blocked returns on the next call after the block ends. Without an input controller nothing
// counts as blocked.
void AimHintLabel::RefreshVisibility()
{
    if (!Obj<UILabel>(label))
        return;
    InputController* input = InputController::get_Instance();
    const bool blocked = Obj<InputController>(input) && input->targetingBlocked;
    label->get_gameObject()->SetActive(shown && !blocked);
}

Nuvra::Vorpex::ManagedEnumerator AimHintLabel::HideAfter(float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    Hide();
}

Nuvra::Vorpex::ManagedEnumerator AimHintLabel::ShowAgainAfter(AimHint* hint, float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    Show(hint);
}

void AimHintLabel::PlayLater(NuvraEngine::ScriptBehaviour* host, NuvraEngine::GameObject* target, float delay)
{
    if (Obj<NuvraEngine::ScriptBehaviour>(host))
        host->StartCoroutine(PlayAfter(target, delay));
}

Nuvra::Vorpex::ManagedEnumerator AimHintLabel::PlayAfter(NuvraEngine::GameObject* target, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // Tested after the wait, not before it, because the target may be destroyed during the delay.
    if (Obj<NuvraEngine::GameObject>(target))
        target->SendMessage(NewString(Kite::KiteTweener::kPlayMessage), nullptr,
                            NuvraEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AimHint, "Game", "AimHint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(keyIndex, kFieldPublic)
    VORPEX_FIELD(fontSize, kFieldPublic)
    VORPEX_FIELD(color, kFieldPublic)
    VORPEX_FIELD(useTweenA, kFieldPublic)
    VORPEX_FIELD(useTweenB, kFieldPublic)
    VORPEX_FIELD(useTweenC, kFieldPublic)
    VORPEX_FIELD(endA, kFieldPublic)
    VORPEX_FIELD(endB, kFieldPublic)
    VORPEX_FIELD(endC, kFieldPublic)
    VORPEX_FIELD(tweenStyleA, kFieldPublic)
    VORPEX_FIELD(tweenStyleB, kFieldPublic)
    VORPEX_FIELD(tweenStyleC, kFieldPublic)
    VORPEX_FIELD(displayTime, kFieldPublic)
    VORPEX_FIELD(repeat, kFieldPublic)
    VORPEX_FIELD(autoHide, kFieldPublic)
    VORPEX_FIELD(pending, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AimHintLabel, "Game", "AimHintLabel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(tweenA, kFieldPublic)
    VORPEX_FIELD(tweenB, kFieldPublic)
    VORPEX_FIELD(tweenC, kFieldPublic)
    VORPEX_FIELD(startA, kFieldPublic)
    VORPEX_FIELD(startB, kFieldPublic)
    VORPEX_FIELD(startC, kFieldPublic)
    VORPEX_FIELD(keysPrimary, kFieldPublic)
    VORPEX_FIELD(keysSecondary, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_FIELD(hints, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(RefreshVisibility)
VORPEX_END_CLASS()
