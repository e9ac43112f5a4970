// The extra-row toggle: hidden until the board is dealt, then shown once
// with its tween; the count of extra cards worth a visit on its label and
// its sprite; the hint and the pulse the map asks for; its click, which
// opens or closes the row. And the closer that relays a click to it.

#include "Game/Run/CardMap/ExtraRowControls.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteDelegates.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

bool Alive(NuvraEngine::Object* object) { return object != nullptr && NuvraEngine::Object::op_Implicit(object); }

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Alive(object))
        object->SetActive(active);
}

// Every particle system on the object and below it starts over.
void RestartParticles(NuvraEngine::GameObject* object)
{
    // The object is used without a test, so the caller checks it first, as Pulse does.
    auto* systems = object->GetComponentsInChildren<NuvraEngine::ParticleSystem>();
    for (int32_t at = 0; systems != nullptr && at < systems->GetLength(); ++at)
    {
        NuvraEngine::ParticleSystem* system = (*systems)[at];
        // Play alone would not rewind a running system, so it is stopped and simulated to time
        // zero first. The false arguments keep each call to this one system, because the loop
        // reaches the nested ones itself.
        system->Stop(false);
        system->Simulate(0.0f, false, true);
        system->Play(false);
    }
}
} // namespace

// An empty count leaves no blank label on screen: its object shows only
// while it has a number.
static void SetCountText(ExtraRowButton* button, UILabel* label, const std::string& text)
{
    if (!Alive(label))
        return;
    label->SetText(NewString(text.c_str()));
    NuvraEngine::GameObject* object = label->get_gameObject();
    // A label that sits on the button's own object is never switched off, since that would stop
    // the button's Update along with it.
    if (object != button->get_gameObject())
        object->SetActive(!text.empty());
}

NuvraEngine::GameObject* ExtraRowButton::Face()
{
    return Alive(ButtonSprite) ? ButtonSprite->get_gameObject() : get_gameObject();
}

void ExtraRowButton::Start()
{
    SetActive(HintObject, false);
    // Raised long before the tween starts, so a hint or pulse asked for while the button is still
    // hidden is kept as well. OnShowTweenFinished is what lowers it.
    IsAppearing = true;
    // The face alone is hidden: the button keeps its frame running to see
    // the deal end.
    if (Face() != get_gameObject())
        SetActive(Face(), false);
    SetCountText(this, CountLabel, "");
}

void ExtraRowButton::Update()
{
    if (!Alive(Map))
    {
        RunGenerator* floor = RunGenerator::CurrentFloor();
        Map = floor != nullptr && Alive(floor->CardMap) ? floor->CardMap : nullptr;
        if (Map == nullptr)
        {
            NuvraEngine::Debug::LogError(NewString("Extra-row button: the current floor has no card map"));
            return;
        }
    }
    GameFlowController* flow = GameFlowController::get_Instance();
    // WasShown makes this a single event. Until the deal is done and the game mode is 0, the test
    // simply repeats each frame and the face stays hidden.
    if (!WasShown && Map->get_IsDealt() && Alive(flow) && flow->get_GameMode() == 0)
    {
        WasShown = true;
        Show();
    }
    RoomCardMap::List<RoomCard*>* extra = Map->get_ExtraCards();
    const int32_t count = extra != nullptr ? extra->GetCount() : 0;
    if (count > 0)
        Recount();
    LastCount = count;
}

void ExtraRowButton::Show()
{
    SetCountText(this, CountLabel, std::to_string(LastCount));
    SetActive(Face(), true);
    if (Alive(ShowTween))
    {
        ShowTween->ResetToBeginning();
        // The callback is set before the tween plays, and its text has to match the method's name:
        // without that call IsAppearing would stay up and hints and pulses would go on waiting.
        ShowTween->SetOnFinished(Kite::EventDelegate::New(this, NewString("OnShowTweenFinished")));
        ShowTween->PlayForward();
    }
    else
    {
        // Nothing to wait for: the appearance is over at once.
        OnShowTweenFinished();
    }
    UpdateSprite();
}

void ExtraRowButton::OnShowTweenFinished()
{
    // Lowered before the two calls below; otherwise SetHint and Pulse would only store the request
    // again, and the lines after them would then erase it.
    IsAppearing = false;
    if (HintPending)
        SetHint(true);
    if (PulsePending)
        Pulse();
    HintPending = false;
    PulsePending = false;
}

void ExtraRowButton::Recount()
{
    WorthCount = 0;
    RoomCardMap::List<RoomCard*>* extra = Alive(Map) ? Map->get_ExtraCards() : nullptr;
    for (int32_t at = 0; extra != nullptr && at < extra->GetCount(); ++at)
    {
        RoomCard* card = (*extra)[at];
        // Counted from zero each time. Of four cards, one that fails CanUnlock is skipped, a
        // cleared one with no icons and no kind parameter adds nothing, an uncleared one adds 1
        // and a cleared one with an icon adds 1, so the label reads 2.
        if (!Alive(card) || card->Data == nullptr || !card->CanUnlock())
            continue;
        if (card->get_IconCount() > 0 || !card->Data->IsCleared || card->Data->HasKindParam)
            ++WorthCount;
    }
    SetCountText(this, CountLabel, WorthCount > 0 ? std::to_string(WorthCount) : "");
    UpdateSprite();
}

void ExtraRowButton::UpdateSprite()
{
    if (!Alive(ButtonSprite))
        return;
    // The open row takes precedence over the count, so the sprite shows cards or empty only while
    // the row is closed.
    const char* name = IsOpen ? kOpenSprite : WorthCount > 0 ? kCardsSprite : kEmptySprite;
    ButtonSprite->set_SpriteName(NewString(name));
}

void ExtraRowButton::SetHint(bool shown)
{
    if (IsAppearing)
    {
        // The latest request wins: a SetHint(false) during the appearance withdraws an earlier
        // true. A pulse has no such way back.
        HintPending = shown;
        SetActive(HintObject, false);
        return;
    }
    SetActive(HintObject, shown);
}

void ExtraRowButton::Pulse()
{
    if (IsAppearing)
    {
        PulsePending = true;
        return;
    }
    if (!Alive(PulseObject))
        return;
    // A pulse object still active from the last pulse would not react to being activated again, so
    // its particles are restarted instead.
    if (!PulseObject->get_activeSelf())
        PulseObject->SetActive(true);
    else
        RestartParticles(PulseObject);
}

bool ExtraRowButton::IsShown() { return Face()->get_activeInHierarchy() && !IsAppearing; }

void ExtraRowButton::SetOpen(bool open)
{
    IsOpen = open;
    SetActive(OpenMarker, open);
    UpdateSprite();
}

void ExtraRowButton::ResetClosed()
{
    SetOpen(false);
    Recount();
}

void ExtraRowButton::OnPress()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Alive(flow) || flow->get_Difficulty() == 0 || !Alive(Map) || !Map->get_IsDealt())
        return;
    // Asked last, because it may start a transition: a press refused by the tests above never gets
    // that far.
    if (!GetUiServices().TryStartScreenTransition(-1.0f))
        return;
    SetHint(false);
    if (Alive(PressEffect))
    {
        if (!PressEffect->get_activeSelf())
            PressEffect->SetActive(true);
        else if (auto* sparks = PressEffect->GetComponentInChildren<NuvraEngine::ParticleSystem>(); Alive(sparks))
            sparks->Play(true);
    }
    // The button's state follows the map's answer. If the map refuses, marker and sprite stay as
    // they were, though the hint is already gone and the press effect has played.
    if (Map->ToggleExtraRow(!IsOpen))
        SetOpen(!IsOpen);
}

void ExtraRowButton::HidePressEffect() { SetActive(PressEffect, false); }

void ExtraRowCloser::OnPress()
{
    // The relayed click goes through OnPress with all its tests, so it can still be refused. As
    // IsOpen holds here, the button asks the map to close the row.
    if (Alive(Button) && Button->get_IsOpen())
        Button->get_gameObject()->SendMessage(NewString(kRelayedMessage), NuvraEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game
