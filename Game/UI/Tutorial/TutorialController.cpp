/*
 * Runs the tutorial as a numbered sequence of steps, counted from 1. Update hands the frame to the
 * current step, and AdvanceStep closes it, moves the number on, opens the next and only then
 * clears the shared counters. Gameplay code reports shots and actions into counters and flags on
 * this object, and the steps poll them. One instance is reachable through a static pointer; static
 * methods go through it and cope with its absence. Other managers are fetched on use and tested
 * through Alive, so the part that needs a missing one is skipped.
 */
#include "Game/UI/Tutorial/TutorialController.h"

#include "Game/UI/Panels/Popups/ScriptedPopups.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Tutorial/TutorialStep.h"
#include "Game/UI/Tutorial/TutorialTriggers.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr int32_t kDebugSkipKey = 108;
constexpr float kFacingYaw = 135.0f;
constexpr float kRespawnFade = 1.0f;
constexpr const char* kRespawnSound = "player_respawn";

// Without a flow controller the mode reads as 0.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

// An object that fails the Obj test comes back as nullptr, so callers can use plain pointer tests
// and chain lookups in one condition.
template <class T>
T* Alive(T* object)
{
    return Obj<T>(object) ? object : nullptr;
}
} // namespace

// Can be null before Awake and after OnDestroy, so callers need a test.
TutorialController* TutorialController::get_Instance() { return Alive(Instance); }

TutorialEventHandler* TutorialController::CachedEmptyHandler()
{
    // Held by a strong handle so the collector keeps the one shared value.
    static uint32_t handle = 0;
    // The first call builds the delegate and keeps a handle to it; later calls find the same
    // object through that handle.
    if (auto* cached = static_cast<TutorialEventHandler*>(Nuvra::Vorpex::GCHandleTarget(handle)))
        return cached;
    // The method is found by name and parameter count at run time, so EmptyHandler must stay
    // registered under exactly this name in the class table at the end.
    Nuvra::ScriptingMethodPtr method = Nuvra::ScriptingClassFindMethod(VorpexClass(), "EmptyHandler", 0);
    auto* empty = static_cast<TutorialEventHandler*>(
        Nuvra::Vorpex::NewDelegate(TutorialEventHandler::VorpexClass(), nullptr, method));
    handle = Nuvra::Vorpex::GCHandleNew(empty, Nuvra::Vorpex::GCHandleKind::kStrong);
    return empty;
}

void TutorialController::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    VisibilityTargets = New<List<StepVisibility*>>();
    Steps = New<List<TutorialStep*>>();
    StepPopups = New<List<StepPopup*>>();
    CreatedMarkers = New<List<SpawnGroup*>>();
    RecordedValues = New<List<float>>();
    ComboThreshold = 4;
    NoticeSeconds = 2.0f;
    SpawnedObjectsA = New<ObjectList>();
    SpawnedObjectsB = New<ObjectList>();
    RevealedKinds = Nuvra::Vorpex::NewArray<bool>(kBoardSlots);
    Progress = Nuvra::Vorpex::NewArray<bool>(kBoardSlots);
    RoomHintThreshold = 3;
    GrantResourceA = 100;
    GrantResourceB = 2;
    GrantResourceC = 3;
    // Both events start with the shared empty delegate, so each holds a handler before anyone
    // subscribes.
    ValueEvent = CachedEmptyHandler();
    CloseEvent = CachedEmptyHandler();
    trackedObjects = New<ObjectList>();
    slotFlags = New<List<bool>>();
    // MarkSlotUsed and IsSlotUsed check their index against the list's length, so the entries must
    // exist from the start. With an empty list every mark would be dropped without notice.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        slotFlags->Add(false);
}

void TutorialController::Awake()
{
    // The first live controller stays. A later one destroys its own object and returns before it
    // touches Instance or the difficulty. An instance that no longer passes the Obj test reads as
    // null here and does not block a new one.
    if (TutorialController* first = get_Instance(); first != nullptr && first != this)
    {
        NuvraEngine::Debug::Log(NewString("Tutorial: a second controller leaves its scene"));
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Woken = true;
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    // With a live level database that has a parent, the controller moves under the same parent;
    // otherwise its place in the hierarchy is unchanged.
    if (LevelDatabase* data = Alive(LevelDatabase::get_Instance()))
        if (NuvraEngine::Transform* parent = data->get_transform()->get_parent(); Obj<NuvraEngine::Transform>(parent))
            get_transform()->set_parent(parent);
    // Player stays as it was when the registry is not there yet, so code that uses it must test it
    // again. SetUiPause asks the registry a second time.
    if (EntityRegistry* registry = Alive(EntityRegistry::get_Instance()))
        Player = registry->GetPlayer();
    if (GameFlowController* flow = Alive(GameFlowController::get_Instance()))
        flow->set_Difficulty(0);
}

void TutorialController::OnDestroy()
{
    // A flow that dies with its host must not leave the hint waiting.
    BoardFlowRunning = false;
    // A duplicate turned away by Awake also passes through here. The comparison keeps it from
    // clearing the pointer to the controller that stays.
    if (Instance == this)
        Instance = nullptr;
}

void TutorialController::Update()
{
    // Once Finished is set, or in another game mode, neither the debug key nor the step gets a
    // frame.
    if (Finished || GameMode() != kTutorialMode)
        return;
    DevConsole* console = Alive(DevConsole::get_Instance());
    if (console != nullptr && console->CheatsEnabled && NuvraEngine::Input::GetKeyDownInt(kDebugSkipKey))
        StartCoroutine(IntroWalk(true));
    // SuppressStepUpdate holds back only the step; the debug key above still works. StepAt gives
    // null before the first and after the last step, and then the frame is idle.
    if (!SuppressStepUpdate)
        if (TutorialStep* step = StepAt(CurrentStep))
            step->OnStepUpdate();
}

void TutorialController::LateUpdate()
{
    if (Finished)
        return;
    // This stands before the game mode test, so the facing is held in other modes too, until
    // Finished is set. Running in LateUpdate, it replaces a rotation set during the frame's Update
    // calls.
    if (HoldPlayerFacing)
        if (PlayerCharacter* player = Alive(Player); player != nullptr && Obj<NuvraEngine::Transform>(player->get_BodyTransform()))
            player->get_BodyTransform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, kFacingYaw, 0.0f));
    if (GameMode() != kTutorialMode)
        return;
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    // Each link of the chain from registry to camera to cursor controller may be missing; any gap
    // ends in a null cursor and the return below.
    GameCamera* rig = registry != nullptr ? Alive(registry->get_GameCamera()) : nullptr;
    CursorController* cursor = rig != nullptr ? Alive(rig->cursorController) : nullptr;
    if (cursor == nullptr)
        return;
    TutorialStep* step = StepAt(CurrentStep);
    const bool busy = step != nullptr && step->get_Busy();
    InputController* input = Alive(InputController::get_Instance());
    // Suspending is repeated in each frame that calls for it. Resuming happens only in pointer
    // mode and only while the cursor is still suspended, so another mode set elsewhere is not
    // overwritten.
    if (busy || !CursorAllowed)
        cursor->SetCursorMode(CursorController::kSuspended);
    else if (input != nullptr && input->pointerMode && cursor->get_CursorMode() == CursorController::kSuspended)
        cursor->SetCursorMode(CursorController::kResume);
}

// --- Steps ---------------------------------------------------------------------------------

TutorialStep* TutorialController::StepAt(int32_t number)
{
    // Step numbers start at 1 and list indexes at 0. With six steps, number 6 gives entry 5, while
    // 0 and 7 give null. A null result is normal and callers treat it as no step.
    if (Steps == nullptr || number < 1 || number > Steps->GetCount())
        return nullptr;
    return Alive((*Steps)[number - 1]);
}

TutorialStep* TutorialController::CurrentStepObject()
{
    TutorialController* tutorial = get_Instance();
    return tutorial != nullptr ? tutorial->StepAt(tutorial->CurrentStep) : nullptr;
}

// Returns 0 when there is no controller; StepAt never maps that number to a step.
int32_t TutorialController::get_CurrentStep()
{
    TutorialController* tutorial = get_Instance();
    return tutorial != nullptr ? tutorial->CurrentStep : 0;
}

// Starting from CurrentStep 0 nothing is closed and step 1 opens. On the last step the number
// still goes up by one, StepAt then gives null, and the update has no step left to run.
void TutorialController::AdvanceStep()
{
    if (GameMode() != kTutorialMode)
        return;
    if (TutorialStep* step = StepAt(CurrentStep))
    {
        const int32_t closed = CurrentStep;
        // Close runs before the number changes, so code in it that reads get_CurrentStep still
        // sees the closing step. Open below runs after the change and sees its own number, which
        // panel names are built from.
        step->Close();
        NuvraEngine::Debug::Log(NumberedName("Tutorial: step closed ", closed));
    }
    ++CurrentStep;
    if (TutorialStep* next = StepAt(CurrentStep))
    {
        next->Open();
        NuvraEngine::Debug::Log(NumberedName("Tutorial: step opened ", CurrentStep));
    }
    // Runs after Open, so a counter that a step sets directly in Open is back at 0 when this
    // method returns. A step that needs a goal must set it later, as GoalListRoutine does after
    // its first yield.
    ResetStepCounters();
}

void TutorialController::ResetStepCounters()
{
    StepCount8 = 0;
    StepCount7 = 0;
    StepCount5 = 0;
    StepCount3 = 0;
    StepCount4 = 0;
    StepCount1 = 0;
    StepCount2 = 0;
}

void TutorialController::ApplyStepVisibility()
{
    // LateUpdate suspends the cursor for as long as this flag is off. The flag is only cleared
    // here, and moving on to another step does not set it again by itself.
    if (CurrentStep == 1)
        CursorAllowed = false;
    if (VisibilityTargets == nullptr)
        return;
    for (int32_t at = 0; at < VisibilityTargets->GetCount(); ++at)
    {
        StepVisibility* target = Alive((*VisibilityTargets)[at]);
        if (target == nullptr || target->Visible == nullptr)
            continue;
        // Entry 0 belongs to step 1. A target whose list is shorter than the step number keeps its
        // present state: with three entries, step 4 asks for index 3 and is skipped.
        const int32_t entry = CurrentStep - 1;
        if (entry < 0 || entry >= target->Visible->GetCount())
            continue;
        const bool visible = (*target->Visible)[entry];
        GameObject* object = target->get_gameObject();
        // An object already in the wanted state is not set again.
        if (object->get_activeSelf() != visible)
            object->SetActive(visible);
    }
}

void TutorialController::SetupStepHud()
{
    if (TutorialStep* step = CurrentStepObject())
        step->SetupHud();
}

void TutorialController::RecordStepAction(int32_t type)
{
    // Only steps 3 and 6 record anything, and only types 1 and 2; other combinations are ignored.
    // The flags are raised and not lowered here, so the order of the two actions does not matter.
    // TutorialStepMultiTouch polls the step 3 pair to decide when to finish.
    if (CurrentStep == 3)
    {
        if (type == 1)
            Step3ActionA = true;
        else if (type == 2)
            Step3ActionB = true;
    }
    else if (CurrentStep == 6)
    {
        if (type == 1)
            Step6ActionA = true;
        else if (type == 2)
            Step6ActionB = true;
    }
}

void TutorialController::CheckStepAction(int32_t type, System::Delegate* handler)
{
    // Answers nothing: which two step classes are the action steps, and what
    // invoking a layout group as the handler does, is not settled, and the
    // layout builder reports its groups through OnGroupAdded instead.
    (void)type;
    (void)handler;
}

NuvraEngine::Vector3 TutorialController::GetRespawnPoint() { return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f); }

// Brings the player back and then restarts the current step. Each manager is optional: without a
// live player the fade, the sound and the step's restart still happen.
void TutorialController::RestartAfterRespawn()
{
    if (UiManager* ui = Alive(UiManager::get_Instance()))
        ui->FadeScreenTimed(false, kRespawnFade);
    PlayerCharacter* player = Alive(Player);
    if (player != nullptr)
    {
        player->get_transform()->set_position(GetRespawnPoint());
        player->Reinitialize();
        // The retry follows the player's death: without its health back the
        // player stays dead, and a second death would never be counted.
        player->RestoreFullHealth();
    }
    // Two separate locks are released, the input controller's and the player's own. The player's
    // lock is also the one SetUiPause sets.
    if (InputController* input = Alive(InputController::get_Instance()))
        input->UnlockControls();
    if (player != nullptr)
        player->SetControlsLocked(false, false);
    GameAudioManager::PlaySound(NewString(kRespawnSound));
    // The restart comes last, after the controls are unlocked, so input blocks that a step sets
    // while restarting are not undone by the lines above.
    if (TutorialStep* step = StepAt(CurrentStep))
        step->Restart();
}

void TutorialController::HideStepPanelElement()
{
    // The decision depends on the next step, but the panel changed is the current step's. On the
    // last step there is no next one and nothing is hidden.
    TutorialStep* next = StepAt(CurrentStep + 1);
    UiManager* ui = Alive(UiManager::get_Instance());
    if (next == nullptr || !next->ShowStepPanel || ui == nullptr)
        return;
    // The name must be built from the same prefix and number as the steps use for their own panel,
    // or the lookup finds nothing. A panel that is not found is left alone.
    const std::string name = std::string(kStepPanelPrefix) + std::to_string(CurrentStep);
    Kite::ToolkitPanel* panel = ui->FindPanel(NewString(name.c_str()));
    if (!Obj<Kite::ToolkitPanel>(panel))
        return;
    if (TutorialPanel* script = Alive(panel->GetComponent<TutorialPanel>()))
        script->HideFirstPart();
}

void TutorialController::OnGroupAdded(int32_t number, SpawnGroup* group)
{
    (void)group;
    if (DebugLog)
        NuvraEngine::Debug::Log(NewString(("Tutorial: group added " + std::to_string(number)).c_str()));
}

void TutorialController::OnGroupFinished(int32_t number)
{
    if (DebugLog)
        NuvraEngine::Debug::Log(NewString(("Tutorial: group finished " + std::to_string(number)).c_str()));
}

// --- UI pause -----------------------------------------------------------------------------

void TutorialController::SetUiPause(bool paused)
{
    // Only the HUD slots depend on the tutorial. The player lock and the time scale below are
    // applied even without a controller instance or a HUD, so the pause works in other modes too.
    TutorialController* tutorial = get_Instance();
    UiManager* ui = Alive(UiManager::get_Instance());
    HudPanel* hud = ui != nullptr ? Alive(ui->get_HudPanel()) : nullptr;
    if (tutorial != nullptr && hud != nullptr && hud->elements != nullptr && GameMode() == kTutorialMode &&
        tutorial->CurrentStep >= 4)
    {
        if (DebugOverlay::IsVisible() && Obj<GameObject>(hud->elements->extraSlotA))
            hud->elements->extraSlotA->SetActive(!paused);
        // At step 4 extraSlotB is left as it is; from step 5 on it is hidden by a pause and shown
        // again on resume.
        if (tutorial->CurrentStep >= 5 && Obj<GameObject>(hud->elements->extraSlotB))
            hud->elements->extraSlotB->SetActive(!paused);
    }
    PlayerCharacter* player = tutorial != nullptr ? Alive(tutorial->Player) : nullptr;
    // The controller's own pointer may be unset or stale, so the registry is the second source.
    if (player == nullptr)
        if (EntityRegistry* registry = Alive(EntityRegistry::get_Instance()))
            player = Alive(registry->GetPlayer());
    if (player != nullptr)
        player->SetControlsLocked(paused, false);
    DevConsole* console = Alive(DevConsole::get_Instance());
    // Resuming goes back to the dev console's scale where there is one. A console scale of 0.5
    // therefore survives a pause and does not jump to 1.
    NuvraEngine::Time::set_timeScale(paused ? 0.0f : console != nullptr ? console->TimeScale : 1.0f);
}

// --- Events -------------------------------------------------------------------------------

namespace
{
// A handler of another delegate class never joins or leaves the list: the
// invalid-cast exception, and the list stays as it was.
void RequireHandlerType(System::Delegate* handler)
{
    // A null handler passes this test. The comparison is for the exact class, which is enough
    // because the handler class is registered as sealed.
    if (handler != nullptr && handler->GetScriptingClass() != TutorialEventHandler::VorpexClass())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
}
} // namespace

void TutorialController::add_ValueEvent(System::Delegate* handler)
{
    RequireHandlerType(handler);
    Nuvra::Vorpex::CombineHandler(ValueEvent, handler);
}

void TutorialController::remove_ValueEvent(System::Delegate* handler)
{
    RequireHandlerType(handler);
    Nuvra::Vorpex::RemoveHandler(ValueEvent, handler);
}

void TutorialController::add_CloseEvent(System::Delegate* handler)
{
    RequireHandlerType(handler);
    Nuvra::Vorpex::CombineHandler(CloseEvent, handler);
}

void TutorialController::remove_CloseEvent(System::Delegate* handler)
{
    RequireHandlerType(handler);
    Nuvra::Vorpex::RemoveHandler(CloseEvent, handler);
}

void TutorialController::RaiseValueEvent(int32_t value)
{
    // The handlers run before the new number is stored, so during the event LastEventValue still
    // holds the previous one. The number itself is not passed to them.
    Nuvra::Vorpex::RaiseHandler(ValueEvent);
    LastEventValue = value;
    if (DebugLog)
        NuvraEngine::Debug::Log(NewString(("Tutorial: value event " + std::to_string(value)).c_str()));
}

void TutorialController::RaiseCloseEvent()
{
    // Subscribers run before the board flow is started, so whatever they change is already in
    // place at that point.
    Nuvra::Vorpex::RaiseHandler(CloseEvent);
    StartBoardFlowAfterScreen();
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(overlay))
        overlay->HideSpareObject();
    if (DebugLog)
        NuvraEngine::Debug::Log(NewString("Tutorial: close event"));
}

// --- Small operations ---------------------------------------------------------------------

void TutorialController::ToggleObjects(bool value)
{
    // Each call only switches an object on: false activates ObjectOnWhenUnset, true activates
    // ObjectOnWhenSet. Neither call switches the other object off. A missing object is skipped.
    if (NuvraEngine::Component* off = Alive(ObjectOnWhenUnset); off != nullptr && !value)
        off->get_gameObject()->SetActive(true);
    if (NuvraEngine::Component* on = Alive(ObjectOnWhenSet); on != nullptr && value)
        on->get_gameObject()->SetActive(true);
}

// Entries that are already gone are skipped. The list is emptied but stays usable, so no pointers
// to destroyed objects remain in it and a second call does nothing.
void TutorialController::DestroyAll(ObjectList* list)
{
    if (list == nullptr)
        return;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if (GameObject* object = Alive((*list)[at]))
            NuvraEngine::Object::Destroy(object);
    list->Clear();
}

// Relies on the list created in ManagedConstructor, as does the count below; there is no null test
// here.
void TutorialController::RecordValue(float value) { RecordedValues->Add(value); }
int32_t TutorialController::get_RecordedCount() { return RecordedValues->GetCount(); }

void TutorialController::PlacePlayerAtStart()
{
    PlayerCharacter* player = Alive(Player);
    GameObject* marker = Alive(StartMarker);
    // Without a player or a marker nothing happens at all, so the controls are not locked either.
    if (player == nullptr || marker == nullptr)
        return;
    const NuvraEngine::Vector3 at = marker->get_transform()->get_position();
    AchievementManager::ApplyPlayerState(true);
    // Only x and z come from the marker; the height is fixed at 0. A marker at (3, 1.5, -2) puts
    // the body at (3, 0, -2).
    if (Obj<NuvraEngine::Transform>(player->get_BodyTransform()))
        player->get_BodyTransform()->set_position(NuvraEngine::Vector3(at.x, 0.0f, at.z));
    // The camera is reset after the move, so that it goes to the new position and not to the old
    // one.
    if (EntityRegistry* registry = Alive(EntityRegistry::get_Instance()))
        if (GameCamera* rig = Alive(registry->get_GameCamera()))
            rig->ResetToPlayer();
    // The controls are still locked on return; a later call has to release them, as
    // RestartAfterRespawn does.
    if (InputController* input = Alive(InputController::get_Instance()))
        input->LockControls();
}

void TutorialController::OnCutsceneFinished() { CutsceneFinished = true; }

// Without a controller the flag reads as false, and the setter below drops its value.
bool TutorialController::get_ModeFlag()
{
    TutorialController* tutorial = get_Instance();
    return tutorial != nullptr && tutorial->ModeFlag;
}

void TutorialController::set_ModeFlag(bool value)
{
    if (TutorialController* tutorial = get_Instance())
        tutorial->ModeFlag = value;
}

// --- The in-run controller's members -------------------------------------------------------


void TutorialController::MarkSlotUsed(int32_t slot)
{
    // A slot outside the list is ignored, so a negative or too large number does no harm.
    if (slotFlags != nullptr && slot >= 0 && slot < slotFlags->GetCount())
        (*slotFlags)[slot] = true;
}

bool TutorialController::IsSlotUsed(int32_t slot)
{
    // An unknown slot answers false, the same as an unused one, so callers cannot tell the two
    // apart.
    return slotFlags != nullptr && slot >= 0 && slot < slotFlags->GetCount() && (*slotFlags)[slot];
}

int32_t TutorialController::SlotOfRoomKind(int32_t kind)
{
    // Kind 13 has to be caught first, because the formula below would give 11 for it.
    if (kind == 13)
        return 8;
    // Kinds above 2 move down by one and kinds above 7 by two: 1 stays 1, 5 gives 4, 9 gives 7 and
    // 12 gives 10. The result is not checked for range here; MarkSlotUsed and IsSlotUsed do that
    // themselves.
    return kind - (kind > 2 ? 1 : 0) - (kind > 7 ? 1 : 0);
}

void TutorialController::ResumeAfterRoom()
{
    // The callback is optional. It is invoked dynamically with a single null argument, so it must
    // be a delegate that takes one parameter and accepts null. It stays set after the call.
    if (afterRoomCallback != nullptr)
    {
        void* arguments[1] = {nullptr};
        afterRoomCallback->DynamicInvoke(arguments);
    }
    // Only an overlay that is open: the hand-back never creates one.
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::FindOpen(); Obj<AnchoredHintPanel>(overlay))
        overlay->HideSpareObject();
}

void TutorialController::UpdateSlotVisibility(bool hideExtraSlots)
{
    TutorialController* tutorial = get_Instance();
    if (tutorial == nullptr || GameMode() != kTutorialMode)
        return;
    UiManager* ui = Alive(UiManager::get_Instance());
    HudPanel* hud = ui != nullptr ? Alive(ui->get_HudPanel()) : nullptr;
    if (hud == nullptr || hud->elements == nullptr)
        return;
    // Here the number of unlocked slots decides, where SetUiPause goes by the step number. With 3
    // neither extra slot is touched, with 4 only extraSlotA, with 5 both.
    const int32_t unlocked = tutorial->unlockedSlotCount;
    if (unlocked > 3)
        if (GameObject* slot = Alive(hud->elements->extraSlotA))
            slot->SetActive(!hideExtraSlots);
    if (unlocked > 4)
        if (GameObject* slot = Alive(hud->elements->extraSlotB))
            slot->SetActive(!hideExtraSlots);
}

// The callback is optional; without one the click is dropped. The hold time is passed on
// unchanged.
void TutorialController::RaisePointerClick(float holdTime)
{
    if (clickCallback != nullptr)
        clickCallback->Invoke(holdTime);
}

// This counter and the ones in the next two methods go up in every game mode and step. Only
// RecordPlayerAction below tests the mode.
void TutorialController::CountShot() { ++StepCount6; }

void TutorialController::CountShotHit() { ++StepCount4; }

void TutorialController::CountAction(int32_t kind)
{
    // Kind 2 is the ability's own count of the tutorial level.
    if (kind == 2)
    {
        ++StepCount1;
        return;
    }
    // Every kind other than 2 lands in this one counter, values not foreseen here included.
    ++StepCount2;
}

void TutorialController::RecordPlayerAction(int32_t type)
{
    // The first of two filters: outside the tutorial nothing is recorded, and RecordStepAction
    // then accepts only the steps that have actions.
    if (GameMode() == kTutorialMode)
        RecordStepAction(type);
}
} // namespace Game

// The sealed mark on TutorialEventHandler is what lets RequireHandlerType compare exact classes
// without turning away a derived handler. In the controller's table below, entries made with
// VORPEX_METHOD_EX carry their name as a string. CachedEmptyHandler finds EmptyHandler through
// such an entry, so that string and the one in the lookup must change together.
VORPEX_BEGIN_CLASS(Game::TutorialEventHandler, "Game", "TutorialEventHandler", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialClickHandler, "Game", "TutorialClickHandler", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialController, "Game", "TutorialController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(VisibilityTargets, kFieldPublic)
    VORPEX_FIELD(CurrentStep, kFieldPublic)
    VORPEX_FIELD(Steps, kFieldPublic)
    VORPEX_FIELD(MarkerPrefab, kFieldPublic)
    VORPEX_FIELD(MarkerParent, kFieldPublic)
    VORPEX_FIELD(DeathFadeTime, kFieldPublic)
    VORPEX_FIELD(EndDelay, kFieldPublic)
    VORPEX_FIELD(RevealObject, kFieldPublic)
    VORPEX_FIELD(ObjectOnWhenUnset, kFieldPublic)
    VORPEX_FIELD(ObjectOnWhenSet, kFieldPublic)
    VORPEX_FIELD(WalkTarget, kFieldPublic)
    VORPEX_FIELD(WalkSpeed, kFieldPublic)
    VORPEX_FIELD(CreatedMarkers, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RecordedValues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ComboThreshold, kFieldPublic)
    VORPEX_FIELD(SpawnedObjectsA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SpawnedObjectsB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SuppressStepUpdate, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(HoldPlayerFacing, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(StartMarker, kFieldPublic)
    VORPEX_FIELD(Finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Building, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(DebugLog, kFieldPublic)
    VORPEX_FIELD(HintPrefab, kFieldPublic)
    VORPEX_FIELD(HintInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Board, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RevealedKinds, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PanelSeriesCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Progress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RoomHintThreshold, kFieldPublic)
    VORPEX_FIELD(ResourceHint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RoomHintPanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GrantResourceA, kFieldPublic)
    VORPEX_FIELD(GrantResourceB, kFieldPublic)
    VORPEX_FIELD(GrantResourceC, kFieldPublic)
    VORPEX_FIELD(SavedUpgradesA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SavedUpgradesB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SavedUpgradesC, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ValueEvent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CloseEvent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CurrentObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlockedSlotCount, kFieldPublic)
    VORPEX_FIELD(killCounter, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(trackedObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(touchSetupDone, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(slotFlags, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cutsceneHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(afterRoomCallback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(OverrideFlag, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(StepPopups, kFieldPublic)
    VORPEX_FIELD(uiState, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(clickCallback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnLevelWasLoaded)
    VORPEX_METHOD(MarkFinished)
    VORPEX_METHOD(StartMainSequence)
    VORPEX_METHOD(StartIntroWalk)
    VORPEX_METHOD(StartEnterPlay)
    VORPEX_METHOD(StartFirstRoomPause)
    VORPEX_METHOD(StartFirstRoomHint)
    VORPEX_METHOD(RestartKeepingUpgrades)
    VORPEX_METHOD(ReapplySavedUpgrades)
    VORPEX_METHOD(EndModeFloor)
    VORPEX_METHOD(CompleteTutorial)
    VORPEX_METHOD(EndTutorial)
    VORPEX_METHOD_EX("BeginExitWalk", &Self::BeginExitWalk, kMethodPublic)
    VORPEX_METHOD_EX("get_Instance", &Self::get_Instance, kMethodPublic)
    VORPEX_METHOD_EX("get_ModeFlag", &Self::get_ModeFlag, kMethodPublic)
    VORPEX_METHOD_EX("set_ModeFlag", &Self::set_ModeFlag, kMethodPublic)
    VORPEX_METHOD_EX("SetUiPause", &Self::SetUiPause, kMethodPublic)
    VORPEX_METHOD_EX("ResumeUi", &Self::ResumeUi, kMethodPublic)
    VORPEX_METHOD_EX("ReshowPanelSeries", &Self::ReshowPanelSeries, kMethodPublic)
    VORPEX_METHOD_EX("ResumeGuidedHud", &Self::ResumeGuidedHud, kMethodPublic)
    VORPEX_METHOD_EX("ShowStagePanel", &Self::ShowStagePanel, kMethodPublic)
    VORPEX_METHOD_EX("ShowOverlayHint", &Self::ShowOverlayHint, kMethodPublic)
    VORPEX_METHOD_EX("SetupStepHud", &Self::SetupStepHud, kMethodPublic)
    VORPEX_METHOD_EX("SetHudGroupMode", &Self::SetHudGroupMode, kMethodPublic)
    VORPEX_METHOD_EX("SetIndicatorsShown", &Self::SetIndicatorsShown, kMethodPublic)
    VORPEX_METHOD_EX("PointAtFirst", &Self::PointAtFirst, kMethodPublic)
    VORPEX_METHOD_EX("PointAtSecond", &Self::PointAtSecond, kMethodPublic)
    VORPEX_METHOD_EX("PointAtThird", &Self::PointAtThird, kMethodPublic)
    VORPEX_METHOD_EX("PointAtFourthAndFifth", &Self::PointAtFourthAndFifth, kMethodPublic)
    VORPEX_METHOD_EX("DestroyAll", &Self::DestroyAll, kMethodPublic)
    VORPEX_METHOD_EX("MarkIntroSeen", &Self::MarkIntroSeen, kMethodPublic)
    VORPEX_METHOD_EX("UpdateSlotVisibility", &Self::UpdateSlotVisibility, kMethodPublic)
    VORPEX_METHOD_EX("GetFreeResourceCapacity", &Self::GetFreeResourceCapacity, kMethodPublic)
    VORPEX_METHOD_EX("EmptyHandler", &Self::EmptyHandler, kMethodPrivate)
    VORPEX_METHOD(AdvanceStep)
    VORPEX_METHOD(ResetStepCounters)
    VORPEX_METHOD(ApplyStepVisibility)
    VORPEX_METHOD(RecordStepAction)
    VORPEX_METHOD(RestartAfterRespawn)
    VORPEX_METHOD(HideStepPanelElement)
    VORPEX_METHOD(add_ValueEvent)
    VORPEX_METHOD(remove_ValueEvent)
    VORPEX_METHOD(add_CloseEvent)
    VORPEX_METHOD(remove_CloseEvent)
    VORPEX_METHOD(RaiseValueEvent)
    VORPEX_METHOD(RaiseCloseEvent)
    VORPEX_METHOD(ToggleObjects)
    VORPEX_METHOD(RecordValue)
    VORPEX_METHOD(get_RecordedCount)
    VORPEX_METHOD(PlacePlayerAtStart)
    VORPEX_METHOD(OnCutsceneFinished)
    VORPEX_METHOD(LoadProgress)
    VORPEX_METHOD(SaveProgress)
    VORPEX_METHOD(MarkTutorialSeen)
    VORPEX_METHOD(MarkTutorialCompleted)
    VORPEX_METHOD(UnlockCardSlot)
    VORPEX_METHOD(LoadAndApply)
    VORPEX_METHOD(StartBoardFlowAfterScreen)
    VORPEX_METHOD(IsCardKindUnlocked)
    VORPEX_METHOD(ShowPanelSeries)
    VORPEX_METHOD(DestroyPanelSeries)
    VORPEX_METHOD(CountRoomEntered)
    VORPEX_METHOD(StartResourceHint)
    VORPEX_METHOD(HideHints)
    VORPEX_METHOD(ShowHintObject)
    VORPEX_METHOD(ReplaceHintObject)
    VORPEX_METHOD(get_UnlockedSlotCount)
    VORPEX_METHOD(set_DialogFlag)
    VORPEX_METHOD(set_RoomCleared)
    VORPEX_METHOD(MarkSlotUsed)
    VORPEX_METHOD(IsRoomKindEnabled)
    VORPEX_METHOD(get_OverrideFlag)
    VORPEX_METHOD(set_OverrideFlag)
    VORPEX_METHOD(ResumeAfterRoom)
VORPEX_END_CLASS()
