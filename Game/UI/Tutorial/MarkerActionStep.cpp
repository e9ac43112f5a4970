/*
 * Drives a step from building its spawn groups to closing itself. IntroRoutine has the controller
 * build from MarkerText and clears Busy, after which OnStepUpdate polls the controller's two
 * action flags. Once both are set, CompletionRoutine and then RevealAndClose run on timers and end
 * in Close. ConfirmBody is a separate path that shares no flags with the completion and waits on
 * ConfirmPressed.
 */
#include "Game/UI/Tutorial/MarkerActionStep.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

namespace
{
// All in seconds. The first two add up: the music plays 1.0 after completion starts, and the
// reveal and close follow 0.5 later, at about 1.5.
constexpr float kCompletionWait = 1.0f;
constexpr float kRevealWait = 0.5f;
constexpr float kIntroSettle = 0.2f;
constexpr float kConfirmWait = 1.0f;

template <class T>
T* Alive(T* object)
{
    return Obj<T>(object) ? object : nullptr;
}
} // namespace

void MarkerActionStep::Open() { TutorialStep::Open(); }

void MarkerActionStep::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    TutorialController* tutorial = TutorialController::get_Instance();
    // Busy holds completion back until the intro has finished building, and CompletionStarted
    // keeps later updates from starting a second completion while the first is still waiting.
    if (tutorial == nullptr || !tutorial->get_Step6ActionA() || !tutorial->get_Step6ActionB() || CompletionStarted || Busy)
        return;
    if (DebugLog)
        NuvraEngine::Debug::Log(NewString(kCompletionLog));
    StartCoroutine(CompletionRoutine());
    // Projectiles are removed as soon as completion starts, not after its waits.
    if (EntityRegistry* registry = Alive(EntityRegistry::get_Instance()))
        registry->DestroyProjectiles();
    CompletionStarted = true;
}

void MarkerActionStep::Restart()
{
    TutorialStep::Restart();
    Open();
}

void MarkerActionStep::Close()
{
    TutorialStep::Close();
    // Writes 0 as the current step once the base has closed; this step does not call AdvanceStep.
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->set_CurrentStep(0);
}

void MarkerActionStep::ReleaseInputBlocks() { ClearInputBlocks(); }

Nuvra::Vorpex::ManagedEnumerator MarkerActionStep::IntroRoutine()
{
    co_yield nullptr;
    TutorialController* tutorial = TutorialController::get_Instance();
    if (tutorial != nullptr)
    {
        // Started without being awaited. The yield below gives the build a frame before Building
        // is first read, and the loop then polls until it turns false.
        StartCoroutine(tutorial->BuildFromText(MarkerText));
        co_yield nullptr;
        // The controller is fetched again each frame, so the wait also ends if it disappears
        // during the build.
        while ((tutorial = TutorialController::get_Instance()) != nullptr && tutorial->Building)
            co_yield nullptr;
    }
    // Cleared even when there was no controller, and before the settling wait, so OnStepUpdate can
    // already complete the step during those 0.2 seconds.
    Busy = false;
    co_yield NuvraEngine::WaitForSeconds::New(kIntroSettle);
}

Nuvra::Vorpex::ManagedEnumerator MarkerActionStep::CompletionRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kCompletionWait);
    GameAudioManager::PlayPopupMusic(kCompletionMusic);
    StartCoroutine(RevealAndClose());
}

Nuvra::Vorpex::ManagedEnumerator MarkerActionStep::RevealAndClose()
{
    co_yield NuvraEngine::WaitForSeconds::New(kRevealWait);
    if (TutorialController* tutorial = TutorialController::get_Instance())
        if (NuvraEngine::GameObject* reveal = Alive(tutorial->RevealObject))
            reveal->SetActive(true);
    // Runs whether or not there was an object to reveal, so a missing controller or RevealObject
    // does not keep the step open.
    Close();
}

Nuvra::Vorpex::ManagedEnumerator MarkerActionStep::ConfirmBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(kConfirmWait);
    // A run started after an earlier confirmation ends here, without a second panel or another
    // lock.
    if (PanelConfirmed)
        co_return;
    if (UiManager* ui = Alive(UiManager::get_Instance()))
        ui->CreatePanel(NewString(kConfirmPanel));
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
    {
        NuvraEngine::GameObject* object = registry != nullptr ? Alive(registry->FindNamedObject(NewString(name))) : nullptr;
        if (OnScreenControl* control = object != nullptr ? Alive(object->GetComponent<OnScreenControl>()) : nullptr)
            control->Hide(false);
    }
    LockPlay();
    // Polls once per frame for set_ConfirmPressed. A value that is already true passes straight
    // through.
    while (!ConfirmPressed)
        co_yield nullptr;
    PanelConfirmed = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MarkerActionStep, "Game", "MarkerActionStep", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(MarkerText, kFieldPublic)
    VORPEX_FIELD(CompletionStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PanelConfirmed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ConfirmPressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(ConfirmRoutine)
    VORPEX_METHOD(get_ConfirmPressed)
    VORPEX_METHOD(set_ConfirmPressed)
VORPEX_END_CLASS()
