/*
 * Remembers which inputs were made in two tutorial steps and prepares the first guided floor with
 * two coroutines. RecordInput files an input under the current step, and ForwardIfRecorded reads
 * the same four flags back. RunGuidedStartOnFloor polls the flow state until a floor is reached,
 * then starts RunGuidedStart on the flow controller. That one waits for the controls to unlock and
 * does the rest of its setup in a single pass, between its own lock and unlock.
 */
#include "Game/World/Flow/GuidedGameUiController.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Tutorial/CameraZoneStep.h"
#include "Game/UI/Tutorial/MarkerActionStep.h"
#include "Game/UI/Tutorial/TutorialStep.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kGuidedStartMode = 1;
// Flow-state kinds: a floor on its map or in a room, and the menus.
constexpr int32_t kFloorMapKind = 1;
constexpr int32_t kFloorRoomKind = 2;
constexpr int32_t kMenuKind = 4;

// Looks the object up by name and takes its stick component, testing each result on the way. A
// miss at any stage gives null, which the loops in RunGuidedStart skip.
OnScreenControl* NamedStick(const char* name)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* object = Obj<EntityRegistry>(registry) ? registry->FindNamedObject(NewString(name)) : nullptr;
    OnScreenControl* control = Obj<GameObject>(object) ? object->GetComponent<OnScreenControl>() : nullptr;
    return Obj<OnScreenControl>(control) ? control : nullptr;
}

// Fetched anew on each call instead of being held, because RunGuidedStart waits between its uses
// and the controller may be gone by then.
InputController* LiveInput()
{
    InputController* input = InputController::get_Instance();
    return Obj<InputController>(input) ? input : nullptr;
}
} // namespace

void GuidedGameUiController::RecordInput(int32_t inputType)
{
    // Flags are only ever raised here, so a repeated input changes nothing. Other steps, and input
    // types other than 1 and 2, are ignored.
    if (CurrentStep == kStepB)
    {
        if (inputType == 2)
            stepBInput2 = true;
        else if (inputType == 1)
            stepBInput1 = true;
    }
    else if (CurrentStep == kStepA)
    {
        if (inputType == 2)
            stepAInput2 = true;
        else if (inputType == 1)
            stepAInput1 = true;
    }
}

void GuidedGameUiController::ForwardIfRecorded(int32_t inputType, PlayerCharacter* target)
{
    if (!Obj<PlayerCharacter>(target))
        return;
    // Type 1 reads the first flag, type 2 the second, and any other type gives false: for 3 both
    // comparisons fail.
    const bool recordedA = inputType == 1 ? stepAInput1 : inputType == 2 && stepAInput2;
    if (CurrentStep == kStepA && recordedA)
        target->ClearAnimFlags();
    const bool recordedB = inputType == 1 ? stepBInput1 : inputType == 2 && stepBInput2;
    if (CurrentStep == kStepB && recordedB)
        target->ClearAnimFlags();
}

NuvraEngine::Vector3 GuidedGameUiController::GetStepTargetPosition()
{
    // Asks for one less than the current step, so during step 3 it looks up 2.
    TutorialStep* step = StepAt(CurrentStep - 1);
    if (step == nullptr)
        return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    // A zone without a live InsideMarker does not return here; it goes on to the marker test and,
    // failing that, to the zero vector.
    if (auto* zone = dynamic_cast<CameraZoneStep*>(step); zone != nullptr && Obj<GameObject>(zone->InsideMarker))
    {
        NuvraEngine::Debug::Log(NewString("Guided: camera zone target"));
        return zone->InsideMarker->get_transform()->get_position();
    }
    if (auto* marker = dynamic_cast<MarkerActionStep*>(step); marker != nullptr)
    {
        NuvraEngine::Debug::Log(NewString("Guided: marker action target"));
        return marker->get_transform()->get_position();
    }
    return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
}

Nuvra::Vorpex::ManagedEnumerator GuidedGameUiController::RunGuidedStart(TutorialController* ui)
{
    GetUiServices().GetOrCreatePanel(NewString(kFirstGuidedPanel));
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Obj<EffectSpawner>(spawner))
        spawner->Prewarm(kFirstLevel);
    if (Obj<TutorialController>(ui))
        ui->PlacePlayerAtStart();
    // Waits for as long as a live input controller reports locked controls. With no controller the
    // wait ends at once, and the lock and unlock below are skipped in the same way.
    while (LiveInput() != nullptr && LiveInput()->get_ControlsLocked())
        co_yield nullptr;
    // There is no yield from here to the unlock at the end, so the player gets no control over a
    // half-prepared screen. A yield or early return added in between would leave the controls
    // locked for that time.
    if (InputController* input = LiveInput())
        input->LockControls();
    GetUiServices().GetOrCreatePanel(NewString(kSecondGuidedPanel));
    GetUiServices().HideHud(true);
    GetUiServices().ShowHud(false);
    // Looked up once for both loops below, so the request flag is set on both sticks before either
    // is told to hide.
    OnScreenControl* sticks[2] = {NamedStick(Names::kMovementControlsObject), NamedStick(Names::kAimControlsObject)};
    for (OnScreenControl* stick : sticks)
        if (stick != nullptr)
            stick->set_HiddenByRequest(true);
    for (OnScreenControl* stick : sticks)
        if (stick != nullptr)
            stick->Hide(false);
    GetUiServices().DestroyPanel(NewString(kDroppedPanel), 0);
    if (TouchControlsConfig* touch = TouchControlsConfig::get_Instance(); Obj<TouchControlsConfig>(touch))
        touch->ResetLayout(false);
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->set_GameMode(kGuidedStartMode);
    // Written only when there is something to clear: a counter of 3 becomes 0, while one at 0 is
    // left alone.
    if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player) && player->get_RunCounter() > 0)
        player->set_RunCounter(0);
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->get_gameObject()->SetActive(true);
    if (InputController* input = LiveInput())
        input->UnlockControls();
    NuvraEngine::Debug::Log(NewString("Guided: start, game mode 1"));
}

Nuvra::Vorpex::ManagedEnumerator GuidedGameUiController::RunGuidedStartOnFloor()
{
    // The run's loading states come first; the menus' kind before a floor
    // means the run was left.
    bool loaded = false;
    while (true)
    {
        // Fetched again on each pass, since the controller can go away during a wait; without it
        // the coroutine ends.
        GameFlowController* flow = GameFlowController::get_Instance();
        if (!Obj<GameFlowController>(flow))
            co_return;
        GameState* state = flow->get_CurrentState();
        // A missing state counts as the menus' kind: before any loading was seen the wait goes on,
        // afterwards it ends.
        const int32_t kind = state != nullptr ? state->kind : kMenuKind;
        if (kind == kFloorMapKind || kind == kFloorRoomKind)
            break;
        // Until a loading state has been seen, the menus' kind only means that the run has not
        // begun to load. So menus, loading, floor leaves the loop by the break, while menus,
        // loading, menus ends the coroutine.
        if (state != nullptr && state->IsLoading())
            loaded = true;
        else if (loaded && kind == kMenuKind)
            co_return;
        co_yield nullptr;
    }
    NuvraEngine::Debug::Log(NewString("Guided: first floor"));
    GameFlowController* flow = GameFlowController::get_Instance();
    TutorialController* ui = TutorialController::get_Instance();
    // flow needs no test here, as the loop's last pass made one and nothing has yielded since. ui
    // may be null, which RunGuidedStart checks for itself.
    co_yield flow->StartCoroutine(RunGuidedStart(ui));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GuidedGameUiController, "Game", "GuidedGameUiController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(stepAInput1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stepAInput2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stepBInput1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stepBInput2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(RecordInput)
VORPEX_END_CLASS()
