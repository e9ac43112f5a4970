/*
 * Turns contacts, a key press and button calls in the tutorial level into actions on the tutorial
 * controller, the UI manager, the audio manager and scene objects. The contact handlers filter on
 * the player's tag, and those with a Fired flag also test it, act and latch it, so one instance
 * reacts to one entry; nothing here resets the flag. Controllers, panels and controls are looked
 * up at the moment of use, and a missing one skips its own action while the rest of the handler
 * carries on. StepVisibility stands apart: it just keeps a list long enough to be read by step.
 */
#include "Game/UI/Tutorial/TutorialTriggers.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// The tag read from the collider and compared as text.
bool IsPlayer(NuvraEngine::Collider* other)
{
    // Tested before get_tag is called through the pointer; without a usable collider the contact
    // counts as not the player.
    if (!Obj<NuvraEngine::Collider>(other))
        return false;
    System::String* tag = other->get_tag();
    // A null tag ends the test before the text conversion and counts as no match.
    return tag != nullptr && Nuvra::Vorpex::StringToUtf8(tag) == TutorialController::kPlayerTag;
}

// Each lookup feeds the next with a null fallback, so a missing registry, object or component ends
// in a null control and nothing happens; callers need no check of their own.
void ClearHighlight(const char* name)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* object = Obj<EntityRegistry>(registry) ? registry->FindNamedObject(NewString(name)) : nullptr;
    OnScreenControl* control = Obj<GameObject>(object) ? object->GetComponent<OnScreenControl>() : nullptr;
    if (Obj<OnScreenControl>(control))
        control->SetHighlight(false);
}
} // namespace

void ActivateOnPlayerEnter::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // There is no Fired flag here: if Target is switched off later, the player's next entry
    // switches it on again.
    if (IsPlayer(other) && Obj<GameObject>(Target))
        Target->SetActive(true);
}

void PopupMusicTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Contacts by other objects return before the flag is set, so they do not use up the trigger.
    if (Fired || !IsPlayer(other))
        return;
    GameAudioManager::PlayPopupMusic(MusicValue);
    Fired = true;
}

void AdvanceStepTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (Fired || !IsPlayer(other))
        return;
    // The advance, the hiding and the latch do not depend on one another: with no controller the
    // object is still hidden and the trigger is spent.
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->AdvanceStep();
    if (Obj<GameObject>(HideOnFire))
        HideOnFire->SetActive(false);
    Fired = true;
}

void HighlightClearTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // The collider compares its own tag here instead of going through IsPlayer, so its validity
    // test must stay ahead of the CompareTag call.
    if (Fired || !Obj<NuvraEngine::Collider>(other) || !other->CompareTag(NewString(TutorialController::kPlayerTag)))
        return;
    // The three switches are independent: with ClearFirstControl and HideHintElement set but
    // ClearSecondControl clear, MoveStick loses its highlight and the hint is hidden, while
    // AimStick is left alone.
    if (ClearFirstControl)
        ClearHighlight(kFirstControl);
    if (ClearSecondControl)
        ClearHighlight(kSecondControl);
    if (HideHintElement)
        if (AnchoredHintPanel* overlay = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(overlay))
            overlay->SetSecondShown(false);
    // Latched even when a control or the panel was not found, so a later entry does not try again.
    Fired = true;
}

void AdvanceStepZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (Fired || !IsPlayer(other))
        return;
    Fired = true;
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->AdvanceStep();
}

void ResourceHintCloser::CloseHint()
{
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(TutorialController::kResourceHintPanel), 1);
}

void StepVisibility::ManagedConstructor()
{
    // The base is constructed first; the list starts empty and gets its entries from
    // EnsureEntries.
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    Visible = Nuvra::Vorpex::New<System::Collections::Generic::List<bool>>();
}

void StepVisibility::EnsureEntries()
{
    if (Visible == nullptr)
        Visible = Nuvra::Vorpex::New<System::Collections::Generic::List<bool>>();
    // Adding stops at a count of 6: a list of 4 gains two entries, at counts 4 and 5, and keeps
    // its existing values. A second call therefore changes nothing.
    while (Visible->GetCount() <= 5)
        Visible->Add(true);
}
void TutorialStartPanel::Update()
{
    if (NuvraEngine::Input::GetKeyDownInt(kConfirmKey))
        Confirm();
}

// Raises the flag on the controller and does not close the panel itself; a repeated confirm just
// sets true again.
void TutorialStartPanel::Confirm()
{
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->set_FlagB(true);
}

void TutorialRetryPanel::Retry()
{
    // The two calls are guarded separately, so the restart goes ahead even without a UI manager to
    // close the panel.
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(TutorialController::kRetryPanel), 1);
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->RestartAfterRespawn();
}
} // namespace Game

// In these registrations the trigger settings are public, while Fired is private and not
// serialized: it is run-time state, not a saved setting.
VORPEX_BEGIN_CLASS(Game::ActivateOnPlayerEnter, "Game", "ActivateOnPlayerEnter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Target, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PopupMusicTrigger, "Game", "PopupMusicTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(MusicValue, kFieldPublic)
    VORPEX_FIELD(Fired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AdvanceStepTrigger, "Game", "AdvanceStepTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(HideOnFire, kFieldPublic)
    VORPEX_FIELD(Fired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HighlightClearTrigger, "Game", "HighlightClearTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ClearFirstControl, kFieldPublic)
    VORPEX_FIELD(ClearSecondControl, kFieldPublic)
    VORPEX_FIELD(HideHintElement, kFieldPublic)
    VORPEX_FIELD(Fired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AdvanceStepZone, "Game", "AdvanceStepZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Fired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
    VORPEX_METHOD(OnTriggerExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ResourceHintCloser, "Game", "ResourceHintCloser", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(CloseHint)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StepVisibility, "Game", "StepVisibility", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Visible, kFieldPublic)
    VORPEX_METHOD(EnsureEntries)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(OnValidate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialTag, "Game", "TutorialTag", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStartPanel, "Game", "TutorialStartPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Confirm)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialRetryPanel, "Game", "TutorialRetryPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Retry)
VORPEX_END_CLASS()
