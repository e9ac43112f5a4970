/*
 * Runs one action button: it turns a kind number into an action, title and icon, keeps the labels
 * in step with the count, and takes a press through to the action. SetKind must have run before a
 * press can do anything, because it makes the Action that OnPressed asks for targets. Kinds 0, 1
 * and 2 begin at once, while kinds 3 and 5 first open a panel and begin from its confirm button.
 * Count holds the real number and ShownCount the number last written to the label, which may lag
 * behind during a delayed refresh.
 */
#include "Game/Run/ActionBar/ActionSlot.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/ActionBar/ActionBarNames.h"
#include "Game/Run/CardActions/CardActions.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
void SetActive(GameObject* object, bool on)
{
    if (Alive(object))
        object->SetActive(on);
}
void Play(const char* sound) { GameAudioManager::PlaySound(NewString(sound)); }
std::string Text(const char* key) { return Nuvra::Vorpex::StringToUtf8(Localization::Get(NewString(key))).c_str(); }

// Adds up unscaled frame time, so the wait goes on while the game's time scale is 0. A wait of 0
// seconds yields no frame at all.
Nuvra::Vorpex::ManagedEnumerator WaitUnscaled(float seconds)
{
    for (float waited = 0.0f; waited < seconds; waited += NuvraEngine::Time::get_unscaledDeltaTime())
        co_yield nullptr;
}
} // namespace

void ActionSlot::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    PopGrowTime = 0.5f;
    PopHoldTime = 0.25f;
    NormalFontSize = 60;
    PopFontSize = 120;
}

void ActionSlot::Start()
{
    // Without a current floor or a live card map, Map keeps the value it had, and presses are
    // denied as long as that is not a live map.
    if (RunGenerator* floor = RunGenerator::CurrentFloor(); floor != nullptr && Alive(floor->CardMap))
        Map = floor->CardMap;
}

void ActionSlot::Update()
{
    // Lets a kind written straight into SlotKind take effect on the next frame.
    if (SlotKind != AppliedKind)
        SetKind(SlotKind);
    // Spreads the target search over frames: the remainder picks the slot, so kind 2 refreshes on
    // frames 2, 7, 12 and so on. This lets the suffix follow changes on the board without a search
    // per slot in every frame.
    if (NuvraEngine::Time::get_frameCount() % 5 == SlotKind)
        RefreshTitle();
    // Only an active slot listens to the pad here, so the press reaches OnPressed with IsActive
    // set and can cancel the action. While a panel is open the pad is ignored, because the panel's
    // buttons decide then.
    if (!IsActive || IsConfirming || !Joyline::JoylineKit::get_isReady())
        return;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    if (player != nullptr && player->GetButtonDown(NewString(ActionBarNames::kPadAction)))
        OnPressed();
}

void ActionSlot::SetKind(int32_t kind)
{
    // Both fields are set before the switch, so an unknown kind is logged once and not again by
    // each Update.
    SlotKind = AppliedKind = kind;
    GameObject* icon = nullptr;
    switch (kind)
    {
    // UsesSecondFormat picks the count text and also decides IsEmptyLimited: kinds 2, 3 and 5 can
    // be reported as empty, kinds 0 and 1 cannot.
    case 0:
        UsesSecondFormat = false;
        Action = CardAction::Make<VariantChoiceAction>(Map, this);
        icon = IconKind0;
        Play(ActionBarNames::kCardAddedSound);
        break;
    case 1:
        UsesSecondFormat = false;
        Action = CardAction::Make<TransmuteCardAction>(Map, this);
        icon = IconKind1;
        Play(ActionBarNames::kCardAddedSound);
        break;
    case 2:
        UsesSecondFormat = true;
        Action = CardAction::Make<DisableCardAction>(Map, this);
        icon = IconKind2;
        break;
    case 3:
        UsesSecondFormat = true;
        Action = CardAction::Make<RevealCurrentAction>(Map, this);
        icon = IconKind3;
        break;
    case 5:
        UsesSecondFormat = true;
        Action = CardAction::Make<RevealAllAction>(Map, this);
        icon = IconKind5;
        break;
    default:
    {
        char line[96];
        std::snprintf(line, sizeof line, "%s%d; the slot keeps no action", ActionBarNames::kUnknownKind, kind);
        NuvraEngine::Debug::LogError(NewString(line));
        return;
    }
    }
    char key[48];
    // Kind 3 gives the key "action_Title3".
    std::snprintf(key, sizeof key, "%s%d", ActionBarNames::kTitlePrefix, kind);
    Title = Localization::Get(NewString(key));
    // The icon is only remembered here; the first successful press switches it on.
    Icon = icon;
    if (Alive(TitleLabel))
        TitleLabel->SetText(Title);
}

void ActionSlot::SetKindAndCount(int32_t kind, int32_t count)
{
    Count = count;
    // SetKind goes first because RefreshCount chooses its format from UsesSecondFormat, which
    // SetKind sets.
    SetKind(kind);
    RefreshCount();
}

float ActionSlot::RefreshDelay(bool animate)
{
    if (!animate)
        return 0.0f;
    GameObject* companion = GetUiServices().FindPanelCompanion(NewString(FloorNames::kFloorState));
    RoomCard* card = Alive(companion) ? companion->GetComponent<RoomCard>() : nullptr;
    return Alive(card) && card->IsHighlighted ? 1.75f : 0.75f;
}

void ActionSlot::SetCount(int32_t count, bool animate)
{
    // An inactive slot drops the call, and Count keeps its old value.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    if (count == Count)
    {
        RefreshAll();
        return;
    }
    // The new count governs presses at once, while the label follows after the delay.
    // OnEnableRefresh looks for exactly this gap between Count and ShownCount.
    Count = count;
    StartCoroutine(DelayedRefresh(RefreshDelay(animate)));
}

Nuvra::Vorpex::ManagedEnumerator ActionSlot::DelayedRefresh(float delay)
{
    // With a delay of 0 there is no wait, but the flash still plays. SetCount skips the flash only
    // when the count is unchanged.
    if (delay > 0.0f)
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    Flash();
    RefreshAll();
}

void ActionSlot::RefreshCount()
{
    if (!get_gameObject()->get_activeInHierarchy() || !Alive(CountLabel))
        return;
    auto* args = Nuvra::Vorpex::NewArray<System::Object*>(1);
    // Boxing reads the number through an address, and the format call takes its arguments as
    // objects.
    int32_t count = Count;
    (*args)[0] = Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &count);
    CountLabel->SetText(Localization::Format(
        NewString(UsesSecondFormat ? ActionBarNames::kSecondFormat : ActionBarNames::kFirstFormat), args));
    // Reached only after the label was written, so an early return above leaves ShownCount at what
    // the label really shows.
    ShownCount = Count;
}

void ActionSlot::RefreshTitle()
{
    if (!Alive(TitleLabel))
        return;
    // Built from the stored Title and not from the label's text, so suffixes do not pile up over
    // repeated refreshes.
    const std::string title = Title != nullptr ? Nuvra::Vorpex::StringToUtf8(Title).c_str() : "";
    // The order of the tests matters: Action and Map are checked before HasTargets uses them, and
    // a count of 0 saves the search.
    const bool ready = Count != 0 && Action != nullptr && Alive(Map) && Action->HasTargets(Map->get_Cards());
    const char* suffix = IsActive ? ActionBarNames::kActiveSuffix : ready ? nullptr : ActionBarNames::kUnavailableSuffix;
    TitleLabel->SetText(NewString((suffix != nullptr ? title + Text(suffix) : title).c_str()));
}

void ActionSlot::RefreshAll()
{
    RefreshCount();
    RefreshTitle();
}

void ActionSlot::OnEnableRefresh()
{
    // A label that already shows an outdated number gets the delayed flash; an empty one is filled
    // in quietly.
    System::String* text = Alive(CountLabel) ? CountLabel->get_text() : nullptr;
    if (text != nullptr && !Nuvra::Vorpex::StringToUtf8(text).empty() && ShownCount != Count)
        StartCoroutine(DelayedRefresh(0.5f));
    else
        RefreshAll();
}

void ActionSlot::OnPressed()
{
    UiServices& ui = GetUiServices();
    // While the UI refuses a transition the press is dropped without a sound, which keeps a quick
    // second press from doing anything.
    if (!ui.TryStartScreenTransition(-1.0f))
        return;
    if (Count != 0 && Action != nullptr && Alive(Map) && Action->HasTargets(Map->get_Cards()))
    {
        // A second press cancels. This branch does not clear IsActive itself;
        // SetActiveState(false) is reached through Deactivate, ConsumeCharge or a cancelled
        // confirmation.
        if (IsActive)
        {
            Play(ActionBarNames::kCancelSound);
            Action->End();
            return;
        }
        Play(ActionBarNames::kStartSound);
        // The map has one active action at a time, so a running one is cancelled before this
        // slot's action starts or asks for confirmation.
        if (Map->get_ActiveAction() != nullptr)
            Map->CancelAction();
        if (Alive(Icon))
        {
            // An icon already showing replays its particles, and a hidden one is switched on.
            if (Icon->get_activeSelf())
            {
                if (auto* sparks = Icon->GetComponentInChildren<NuvraEngine::ParticleSystem>(); Alive(sparks))
                    sparks->Play(true);
            }
            else
            {
                Icon->SetActive(true);
            }
        }
        if (AppliedKind == 3 || AppliedKind == 5)
        {
            // The slot is marked active while the question is open, but Begin waits for
            // CloseConfirmation.
            SetActiveState(true);
            IsConfirming = true;
            if (AppliedKind == 3)
                OpenConfirmation(ActionBarNames::kFirstPanel, "ConfirmFirst", "CancelFirst");
            else
                OpenConfirmation(ActionBarNames::kSecondPanel, "ConfirmSecond", "CancelSecond");
            return;
        }
        Action->Begin();
        SetActiveState(true);
        return;
    }
    // Charges without targets are explained in the title; with no charges left, only the denied
    // sound plays.
    if (Count != 0 && Alive(TitleLabel))
    {
        const std::string title = Title != nullptr ? Nuvra::Vorpex::StringToUtf8(Title).c_str() : "";
        TitleLabel->SetText(NewString((title + Text(ActionBarNames::kUnavailableSuffix)).c_str()));
    }
    Play(ActionBarNames::kDeniedSound);
}

void ActionSlot::OpenConfirmation(const char* panel, const char* confirm, const char* cancel)
{
    GameObject* object = GetUiServices().GetOrCreatePanelObject(NewString(panel));
    if (!Alive(object))
        return;
    // The true includes inactive children, so buttons hidden in the panel are wired too. They are
    // matched by object name, and other buttons are left alone.
    auto* buttons = object->GetComponentsInChildren<Kite::KiteButton>(true);
    for (int32_t at = 0; buttons != nullptr && at < buttons->GetLength(); ++at)
    {
        Kite::KiteButton* button = (*buttons)[at];
        const std::string name = Nuvra::Vorpex::StringToUtf8(button->get_gameObject()->get_name()).c_str();
        if (name == ActionBarNames::kConfirmButton)
            Kite::EventDelegate::Add(button->onClick, this, NewString(confirm));
        else if (name == ActionBarNames::kCancelButton)
            Kite::EventDelegate::Add(button->onClick, this, NewString(cancel));
    }
    // Only the kind-5 panel gets its question text from here.
    if (AppliedKind != 5)
        return;
    auto* labels = object->GetComponentsInChildren<UILabel>(true);
    for (int32_t at = 0; labels != nullptr && at < labels->GetLength(); ++at)
        if (std::string(Nuvra::Vorpex::StringToUtf8((*labels)[at]->get_gameObject()->get_name()).c_str()) ==
            ActionBarNames::kPanelText)
            (*labels)[at]->SetText(Localization::Get(NewString(ActionBarNames::kRevealAllQuestion)));
}

bool ActionSlot::CloseConfirmation(const char* panel, bool confirmed)
{
    UiServices& ui = GetUiServices();
    // On refusal nothing changes: the panel stays, IsConfirming stays set, and the button can be
    // pressed again.
    if (!ui.TryStartScreenTransition(-1.0f))
        return false;
    if (confirmed)
    {
        Checked(Action)->Begin();
        Play(ActionBarNames::kConfirmSound);
    }
    else
    {
        // Cancelling takes back the active mark that OnPressed set and uses no charge.
        SetActiveState(false);
        Play(ActionBarNames::kCancelSound);
    }
    ui.DestroyPanel(NewString(panel), 1);
    IsConfirming = false;
    return true;
}

void ActionSlot::ConfirmFirst() { CloseConfirmation(ActionBarNames::kFirstPanel, true); }
void ActionSlot::CancelFirst() { CloseConfirmation(ActionBarNames::kFirstPanel, false); }
void ActionSlot::ConfirmSecond() { CloseConfirmation(ActionBarNames::kSecondPanel, true); }
void ActionSlot::CancelSecond() { CloseConfirmation(ActionBarNames::kSecondPanel, false); }

void ActionSlot::SetActiveState(bool on)
{
    // Stored before RefreshTitle, which reads it to choose the suffix.
    IsActive = on;
    SetActive(ActiveMarker, on);
    RefreshTitle();
}

void ActionSlot::Deactivate()
{
    // Ends the active state without spending a charge; ConsumeCharge is the counterpart that
    // spends one.
    if (IsActive)
        SetActiveState(false);
}

void ActionSlot::ConsumeCharge()
{
    SetActiveState(false);
    // Count is not touched here. The charge is taken from the bar, by kind, and without a bar none
    // is used.
    if (ActionBar* bar = ActionBar::get_Instance())
        bar->UseCharge(SlotKind);
}

void ActionSlot::ResetEffects()
{
    SetActive(UnlockEffect, false);
    SetActive(FlashEffect, false);
    // With the icon hidden, the next successful press shows it again instead of replaying its
    // particles.
    SetActive(Icon, false);
}

void ActionSlot::Flash() { StartCoroutine(FlashRoutine()); }

Nuvra::Vorpex::ManagedEnumerator ActionSlot::FlashRoutine()
{
    SetActive(FlashEffect, true);
    co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    SetActive(FlashEffect, false);
}

void ActionSlot::ShowUnlock() { StartCoroutine(UnlockRoutine()); }

Nuvra::Vorpex::ManagedEnumerator ActionSlot::UnlockRoutine()
{
    SetActive(UnlockEffect, true);
    // Started without being waited for, so both times run from the same moment: the flash goes off
    // after 1 second and the unlock effect after 2.
    StartCoroutine(HideUnlockRoutine(2.0f));
    co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    SetActive(FlashEffect, false);
}

void ActionSlot::HideUnlock(float delay) { StartCoroutine(HideUnlockRoutine(delay)); }

Nuvra::Vorpex::ManagedEnumerator ActionSlot::HideUnlockRoutine(float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    SetActive(UnlockEffect, false);
}

void ActionSlot::StopUnlock()
{
    if (!Alive(UnlockEffect) || !UnlockEffect->get_activeSelf())
        return;
    // Stopping the particles first and hiding the object a second later lets those already in the
    // air fade out.
    if (auto* sparks = UnlockEffect->GetComponent<NuvraEngine::ParticleSystem>(); Alive(sparks))
        sparks->Stop(true);
    HideUnlock(1.0f);
}

void ActionSlot::PopCount(int32_t value) { StartCoroutine(PopRoutine(value)); }

// The label grows with its old text, takes the new value after PopGrowTime and shrinks after
// PopHoldTime, 0.75 seconds in all with the defaults. Count and ShownCount are left alone.
Nuvra::Vorpex::ManagedEnumerator ActionSlot::PopRoutine(int32_t value)
{
    UILabel* label = Checked(CountLabel);
    label->SetFontSize(PopFontSize);
    co_yield StartCoroutine(WaitUnscaled(PopGrowTime));
    label->SetText(NewString(std::to_string(value).c_str()));
    co_yield StartCoroutine(WaitUnscaled(PopHoldTime));
    label->SetFontSize(NormalFontSize);
}
} // namespace Game
