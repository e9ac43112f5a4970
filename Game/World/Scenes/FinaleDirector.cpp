/*
 * Runs the finale from loading its scene to ending the run. StartRoutine prepares sound, camera
 * and UI, then starts the showcase animation, the ending panel and the input lock side by side.
 * Begin later stops those routines and starts the player's walk and the object swap; the walk then
 * either hands over to the flow controller or resets the stage and calls Begin again.
 * sequenceRunning keeps two walks from overlapping, and runEnded shuts Begin for good. Routines
 * that must not depend on the director being active are started on the flow controller.
 */
#include "Game/World/Scenes/FinaleDirector.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Endings/EndingTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/GameCamera.h"
#include "Game/World/Scenes/SceneSupport.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Screens/CaptionPlayer.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Scenes::Live;
using Scenes::SetActive;

namespace
{
// The ease of the camera's turn to world forward.
constexpr int32_t kTurnEase = 6;

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(("Finale: " + line).c_str())); }

// One decimal is enough for the log, and snprintf cuts extremely large coordinates to fit the
// buffer.
std::string Point(Vector3 at)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f, %.1f)", at.x, at.y, at.z);
    return text;
}

// A missing animator is skipped, so callers can pass optional ones unchecked.
void PlayState(NuvraEngine::Animator* animator, const char* state)
{
    if (Live(animator))
        animator->PlayByName(NewString(state));
}

// Characters 0 to 2 have their own value; every other index, 3 included, takes the last one.
float PickByCharacter(float first, float second, float third, float other)
{
    switch (FinaleDirector::SelectedCharacter())
    {
    case 0:
        return first;
    case 1:
        return second;
    case 2:
        return third;
    default:
        return other;
    }
}
} // namespace

// True means only that loading has begun, not that it has finished. The flow controller is checked
// first, so no load is started without an object to run the follow-up routine.
bool FinaleDirector::LoadFinaleScene()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Live(flow))
        return false;
    NuvraEngine::AsyncOperation* load = NuvraEngine::SceneManagement::SceneManager::LoadSceneAsync(
        NewString(kFinaleScene), NuvraEngine::SceneManagement::LoadSceneMode::Single);
    if (load == nullptr)
        return false;
    // The flow controller hosts the routine, so no director has to exist while the scene is still
    // loading.
    flow->StartCoroutine(LoadFinaleSceneRoutine(load));
    return true;
}

Nuvra::Vorpex::ManagedEnumerator FinaleDirector::LoadFinaleSceneRoutine(NuvraEngine::AsyncOperation* load)
{
    // Waits a frame at a time until the load is done; the arrival point belongs to the new scene
    // and cannot be looked up earlier.
    while (!load->get_isDone())
        co_yield nullptr;
    PlayerCharacter* player = Scenes::LivePlayer();
    GameObject* arrival = GameObject::Find(NewString(kArrivalPoint));
    if (player == nullptr || !Live(arrival))
    {
        NuvraEngine::Debug::LogWarning(NewString("Finale: the scene has no arrival point or there is no player"));
        co_return;
    }
    const Vector3 at = arrival->get_transform()->get_position();
    // Only the position is taken from the arrival point; the player keeps the rotation it had.
    player->get_BodyTransform()->set_position(at);
    // The camera leaves whatever view it held (a parked board view) for the
    // player.
    if (GameCamera* camera = Scenes::LiveCamera())
    {
        camera->set_CameraMode(0);
        camera->SnapToPlayer();
    }
    Log("scene loaded, the player arrives at " + Point(at));
}

void FinaleDirector::ManagedConstructor()
{
    // The two timings get defaults after the base constructor, and scene data can replace them.
    ScriptBehaviour::ManagedConstructor();
    inputLockSeconds = 0.33f;
    cameraMoveSeconds = 1.0f;
}

// Without a live registry the answer is 0, so the finale falls back to the first character instead
// of failing.
int32_t FinaleDirector::SelectedCharacter()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Live(registry) ? registry->get_SelectedCharacter() : 0;
}

void FinaleDirector::Awake()
{
    Instance = this;
    // On any other level the director switches its own object off, so a scene can contain it
    // without the finale starting.
    if (GameFlowController::get_CurrentLevel() != kFinaleLevel)
    {
        Log("not level " + std::to_string(kFinaleLevel) + ", the director is off");
        get_gameObject()->SetActive(false);
    }
}

void FinaleDirector::OnDestroy()
{
    // A newer director may have taken Instance before this one is destroyed, and clearing it
    // without the test would lose the newer one.
    if (Instance == this)
        Instance = nullptr;
}

Nuvra::Vorpex::ManagedEnumerator FinaleDirector::StartRoutine()
{
    Instance = this;
    // The level is tested again before any sound, camera or UI is touched.
    if (GameFlowController::get_CurrentLevel() != kFinaleLevel)
    {
        get_gameObject()->SetActive(false);
        co_return;
    }
    Log("the scene starts for character " + std::to_string(SelectedCharacter()));
    GameAudioManager::PlaySound(NewString(kFinaleSound));
    GameAudioManager::StopAllMusic();
    GameAudioManager::PlaySound(NewString(kSecondSound));
    if (GameCamera* camera = Scenes::LiveCamera())
    {
        camera->StartOffsetMove(Vector3(0.0f, 0.0f, 3.0f));
        camera->SetSnapFlag(false);
    }
    UiManager* ui = UiManager::get_Instance();
    if (Live(ui))
    {
        ui->HideHud(true);
        ui->DestroyPanel(NewString(kInRunPanel), 0);
        if (Live(ui->slidingPanel))
            ui->slidingPanel->Hide(true);
    }
    // ui is held across this wait, so it and its sliding panel are tested again afterwards, as
    // either may be destroyed in the meantime.
    co_yield ScreenTimeUtil::WaitGameSeconds(kStartPause);
    // The curtain opens under the screen's fade; the showcase waits for it.
    if (Live(ui) && Live(ui->slidingPanel))
    {
        SlidingPanel* curtain = ui->slidingPanel;
        curtain->Show(false);
        co_yield curtain->StartCoroutine(curtain->WaitUntilArrived());
    }
    // The swap object stays hidden until SwapObjectRoutine exchanges it for the showcase placed on
    // the next line.
    SetActive(swapObject, false);
    PlaceCharacterObject();
    // The three routines run side by side, so triggerDelay and panelDelay both count from this
    // moment and neither waits for the other.
    StartCoroutine(TriggerAnimationRoutine());
    StartCoroutine(ShowEndingPanelRoutine());
    StartCoroutine(InputLockRoutine());
}

// Entry point for the trigger and for each replay. A call is dropped once the run has ended or
// while a walk is under way.
void FinaleDirector::Begin()
{
    if (runEnded)
        return;
    if (sequenceRunning)
    {
        Log("the walk runs, the trigger is ignored");
        return;
    }
    Log("begin");
    // Ends whatever StartRoutine or the camera calls left running, such as a pending panel or the
    // pan's endless hold. It must come before the new routines are started, or it would stop them
    // too.
    StopAllCoroutines();
    StartCoroutine(WalkRoutine());
    StartCoroutine(SwapObjectRoutine());
    BeginCurveSequence();
}

// The curve mover is optional; the camera sequence flag is cleared with or without it.
void FinaleDirector::BeginCurveSequence()
{
    if (Live(curveMover))
        curveMover->BeginSequence();
    GetUiServices().SetCameraSequenceFlag(false);
}

void FinaleDirector::BeginCameraPan() { StartCoroutine(CameraPanBody()); }

void FinaleDirector::BeginTurnCameraForward() { StartCoroutine(TurnCameraForwardBody()); }

// Closes the panel early and undoes the camera offset that StartRoutine began.
// ShowEndingPanelRoutine is not stopped by this and still makes its own request to destroy the
// panel when its time is up.
void FinaleDirector::CloseEndingPanel()
{
    GetUiServices().DestroyPanel(NewString(kEndingPanel), 0);
    if (GameCamera* camera = Scenes::LiveCamera())
        camera->StartOffsetReset();
}

// Splits the characters as PickByCharacter does, with 3 and any unknown index sharing the last
// anchor, so anchor and delays belong to the same character.
Transform* FinaleDirector::GetCharacterAnchor()
{
    switch (SelectedCharacter())
    {
    case 0:
        return characterAnchor0;
    case 1:
        return characterAnchor1;
    case 2:
        return characterAnchor2;
    default:
        return characterAnchor3;
    }
}

float FinaleDirector::GetTriggerDelay() { return PickByCharacter(triggerDelay0, triggerDelay1, triggerDelay2, triggerDelay3); }

float FinaleDirector::GetSwapDelay() { return PickByCharacter(swapDelay0, swapDelay1, swapDelay2, swapDelay3); }

void FinaleDirector::PlaceCharacterObject()
{
    const int32_t character = SelectedCharacter();
    if (Live(characterObject))
    {
        characterObject->SetActive(true);
        Transform* shown = characterObject->get_transform();
        // The parent is set before the local values, which are measured from it: zero position, no
        // rotation and scale one put the object exactly on the anchor. In the other order they
        // would refer to the old parent.
        shown->set_parent(GetCharacterAnchor());
        shown->set_localPosition(Vector3());
        shown->set_localRotation(NuvraEngine::Quaternion::get_identity());
        shown->set_localScale(Vector3::get_one());
        Log("showcase at " + Point(shown->get_position()));
    }
    // These run even when there is no characterObject. Character 2 shows two objects, while an
    // index of 3 leaves all four off.
    SetActive(character0Object, character == 0);
    SetActive(character1Object, character == 1);
    SetActive(character2Object, character == 2);
    SetActive(character2ExtraObject, character == 2);
}

Nuvra::Vorpex::ManagedEnumerator FinaleDirector::TriggerAnimationRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(GetTriggerDelay());
    const int32_t character = SelectedCharacter();
    const int32_t names = static_cast<int32_t>(std::size(Names::kCharacterKindNames));
    // The delays fall back to a last value for unknown characters, but a trigger needs a real
    // name, so an index outside the table ends the routine.
    if (character < 0 || character >= names || !Live(mainAnimator))
        co_return;
    // The character's name doubles as the trigger name, so the animator has to define triggers
    // with exactly these names.
    mainAnimator->SetTrigger(NewString(Names::kCharacterKindNames[character]));
    Log(std::string("trigger ") + Names::kCharacterKindNames[character]);
}

// Started together with the walk, so the swap delay counts from Begin and not from the player's
// arrival.
Nuvra::Vorpex::ManagedEnumerator FinaleDirector::SwapObjectRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(GetSwapDelay());
    GameAudioManager::PlaySound(NewString(kSwapSound));
    if (Live(swapObject))
    {
        // Moved under the director before the showcase goes off below, since an object under an
        // inactive parent would not show even when active itself.
        swapObject->get_transform()->set_parent(get_transform());
        swapObject->SetActive(true);
    }
    SetActive(characterObject, false);
    Log("swap");
}

// Applies two kinds of restriction: the blocks on the input controller stay when this routine
// ends, while the player's control lock is lifted after inputLockSeconds.
Nuvra::Vorpex::ManagedEnumerator FinaleDirector::InputLockRoutine()
{
    for (int32_t frame = 0; frame < kLockFrames; ++frame)
        co_yield nullptr;
    if (InputController* input = InputController::get_Instance(); Live(input))
    {
        input->SetSecondaryControlsHidden(true, false);
        input->SetSecondaryControlsLocked(true, false);
        input->SetUiBlock(true, false);
        input->SetSecondaryActionBlocked(true, false);
    }
    if (UpgradeManager* upgrades = UpgradeManager::get_Instance(); Live(upgrades))
    {
        UpgradeManager::CollectionList* collections = upgrades->GetCollections();
        // A null list skips the loop, and empty slots are passed over.
        for (int32_t i = 0; collections != nullptr && i < collections->GetCount(); ++i)
            if (UpgradeCollection* collection = (*collections)[i])
                collection->RebuildLists(false);
    }
    PlayerCharacter* player = Scenes::LivePlayer();
    if (player != nullptr)
        player->SetControlsLocked(true, true);
    co_yield ScreenTimeUtil::WaitGameSeconds(inputLockSeconds);
    // The player is looked up again, as the one found before the wait may be gone.
    if ((player = Scenes::LivePlayer()) != nullptr)
        player->SetControlsLocked(false, false);
    Log("controls free, blocks kept");
}

// Waits panelDelay, finds the ending for this run, shows its text and sound, and closes the panel
// after the entry's own duration.
Nuvra::Vorpex::ManagedEnumerator FinaleDirector::ShowEndingPanelRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(panelDelay);
    EndingTable* table = EndingTable::get_Instance();
    EndingEntry* entry = table != nullptr ? table->GetEntryForCurrentRun() : nullptr;
    // A missing table and a run without an entry both end here, before any panel is created.
    if (entry == nullptr)
    {
        NuvraEngine::Debug::LogWarning(NewString("Finale: no ending entry for this run"), this);
        co_return;
    }
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* panel = Live(ui) ? ui->GetOrCreatePanel(NewString(kEndingPanel)) : nullptr;
    CaptionPlayer* captions = Live(panel) ? panel->get_gameObject()->GetComponentInChildren<CaptionPlayer>(true) : nullptr;
    // The caption is given more time than the panel: with seconds 5 and extraSeconds 1 it gets 6,
    // while the panel closes after 5, so the text does not run out first.
    if (Live(captions))
        captions->ShowText(entry->text, entry->seconds + table->extraSeconds);
    // Sound and duration do not depend on the panel, so they go ahead even if the panel could not
    // be created.
    GameAudioManager::PlaySound(entry->sound);
    Log("ending panel '" + std::string(Nuvra::Vorpex::StringToUtf8(entry->text).c_str()) + "'" +
        (entry->firstClear ? " (first clear)" : ""));
    co_yield ScreenTimeUtil::WaitConsoleSeconds(entry->seconds);
    GetUiServices().DestroyPanel(NewString(kEndingPanel), 0);
    Log("ending panel closed");
}

// Moves the player to the target over time, waits, and then takes one of two ways: without loop it
// hands over to the flow controller, with loop it resets player, camera and showcase and starts
// again through Begin.
Nuvra::Vorpex::ManagedEnumerator FinaleDirector::WalkRoutine()
{
    sequenceRunning = true;
    if (InputController* input = InputController::get_Instance(); Live(input))
        input->LockControls();
    PlayerCharacter* player = Scenes::LivePlayer();
    if (player == nullptr)
    {
        NuvraEngine::Debug::LogWarning(NewString("Finale: no player to walk"), this);
        // Cleared so that a later trigger can try again once there is a player.
        sequenceRunning = false;
        co_return;
    }
    player->SetExternallyMoved(true);
    Transform* body = player->get_BodyTransform();
    // Recorded on the first walk only, so every replay covers the same line wherever the player
    // stands by then.
    if (!startRecorded)
    {
        playerStart = body->get_position();
        startRecorded = true;
    }
    // Without a target the goal is the start itself, which makes the distance zero and the arrival
    // immediate.
    Vector3 goal = Live(walkTarget) ? walkTarget->get_position() : playerStart;
    // Levelling the goal keeps the walk flat and stops LookAt from tilting the body up or down.
    goal.y = playerStart.y;
    const float distance = Vector3::Distance(playerStart, goal);
    if (distance > 0.0f)
        body->LookAt(goal);
    Log("walk from " + Point(playerStart) + " to " + Point(goal));
    // A walk of no distance arrives at once; a positive one at no speed never
    // does (0 / 0 would put the player nowhere).
    const float duration = distance > 0.0f ? (walkSpeed > 0.0f ? distance / walkSpeed : INFINITY) : 0.0f;
    const float start = NuvraEngine::Time::get_time();
    // A distance of 6 at speed 2 takes 3 s, so after 1.5 s the player is halfway. At speed 0 the
    // duration is infinite and the fraction stays 0, which holds the player at the start in the
    // walking state.
    while (distance > 0.0f)
    {
        const float elapsed = NuvraEngine::Time::get_time() - start;
        if (elapsed >= duration)
            break;
        player->SetAnimState(kWalkingState, false);
        body->set_position(Vector3::Lerp(playerStart, goal, elapsed / duration));
        co_yield nullptr;
        // The body may be destroyed during the yield, so it is tested before the next write.
        if (!Live(body))
            co_return;
    }
    // The loop breaks off before writing the last step, so this puts the player exactly on the
    // goal.
    body->set_position(goal);
    player->SetExternallyMoved(false);
    // Outside movement ends here, and the control lock follows at once so that the player stays
    // put during the wait.
    player->SetControlsLocked(true, false);
    player->SetAnimState(kLockedState, false);
    Log("arrived at " + Point(goal));
    co_yield NuvraEngine::WaitForSeconds::New(walkEndWait);
    player->SetExternallyMoved(false);
    // This way out leaves sequenceRunning set, so another trigger is ignored even before
    // HandBackRoutine marks the run as ended.
    if (!loop)
    {
        Log("hand-back");
        // Hosted by the flow controller, so it carries on even if the director is switched off or
        // stops its routines.
        if (GameFlowController* flow = GameFlowController::get_Instance(); Live(flow))
            flow->StartCoroutine(HandBackRoutine(true));
        GetUiServices().DestroyPanel(NewString(kEndingPanel), 0);
        if (InputController* input = InputController::get_Instance(); Live(input))
            input->SetSecondaryControlsHidden(false, false);
        co_return;
    }
    // Waits for the player's finale to finish, because that routine hides the player and the reset
    // below brings it back.
    co_yield StartCoroutine(PlayerFinaleRoutine());
    if (Live(curveMover))
        curveMover->EndSequence();
    co_yield nullptr;
    if ((player = Scenes::LivePlayer()) == nullptr)
        co_return;
    // Undoes PlayerFinaleRoutine first, then returns the player to the recorded start so that the
    // next walk begins where the first one did.
    player->get_gameObject()->SetActive(true);
    player->get_BodyTransform()->set_position(playerStart);
    player->SetAnimState(kReplayResetState, false);
    if (GameCamera* camera = Scenes::LiveCamera())
        camera->SnapToPlayer();
    // Takes back the swap; PlaceCharacterObject, a frame later, turns the showcase on again.
    SetActive(swapObject, false);
    PlayState(mainAnimator, kReplayState);
    co_yield nullptr;
    PlaceCharacterObject();
    StartCoroutine(TriggerAnimationRoutine());
    StartCoroutine(ShowEndingPanelRoutine());
    PlayState(secondAnimator, kSecondState);
    Log("replay");
    // The animation and panel routines started above have only this pause to finish, because Begin
    // stops whatever is still running.
    co_yield NuvraEngine::WaitForSeconds::New(kLoopPause);
    // The flag must be cleared first, or Begin would take this walk for a running one and return.
    // Begin also stops all routines, this one included, so the call has to stay last.
    sequenceRunning = false;
    Begin();
}

// With endRun false it only gives the controls back; with true it also ends the run a frame later.
Nuvra::Vorpex::ManagedEnumerator FinaleDirector::HandBackRoutine(bool endRun)
{
    PlayerCharacter* player = Scenes::LivePlayer();
    if (player != nullptr)
        player->SetControlsLocked(false, false);
    // The frame's wait lets the walk routine finish its own clean-up of panel and secondary
    // controls before the run ends.
    co_yield nullptr;
    if (!endRun)
        co_return;
    // The last level is behind the player: the run ends on the flow's ending
    // cut-scene and its end screen (a game over's way would open a second
    // act for a run that started on this level).
    Log("the run ends");
    // The director may already be gone, since this routine runs on the flow controller; if it is
    // alive, the mark stops Begin from starting anything more.
    if (Live(Instance))
        Instance->runEnded = true;
    if (GameFlowController* flow = GameFlowController::get_Instance(); Live(flow))
        flow->PlayEndingCutscene();
}

// Used by the looping way only: leaves the player visible for a fixed time, then hides it until
// WalkRoutine switches it on again.
Nuvra::Vorpex::ManagedEnumerator FinaleDirector::PlayerFinaleRoutine()
{
    co_yield ScreenTimeUtil::WaitGameSeconds(kPlayerFinaleSeconds);
    if (PlayerCharacter* player = Scenes::LivePlayer())
        player->get_gameObject()->SetActive(false);
    Log("the player's finale is over");
}

Nuvra::Vorpex::ManagedEnumerator FinaleDirector::CameraPanBody()
{
    GameCamera* camera = Scenes::LiveCamera();
    // All three are checked before the camera's mode changes, so a pan that cannot run leaves the
    // camera as it was.
    if (camera == nullptr || !Live(cameraStartPoint) || !Live(cameraEndPoint))
        co_return;
    camera->set_CameraMode(3);
    PlayState(panAnimatorA, kPanState);
    PlayState(panAnimatorB, kPanState);
    Transform* moved = camera->get_transform();
    // The proxy takes the camera's position before the pan moves it.
    if (Live(cameraProxy))
        cameraProxy->get_transform()->set_position(moved->get_position());
    Log("camera pan");
    float elapsed = 0.0f;
    // Both points are read each frame, so the pan follows them if they move. At the default of 1
    // s, 0.25 s puts the camera a quarter of the way along. A duration of zero skips the loop, and
    // with it the division, and goes straight to the end point.
    while (elapsed < cameraMoveSeconds)
    {
        moved->set_position(Vector3::Lerp(cameraStartPoint->get_position(), cameraEndPoint->get_position(),
                                          elapsed / cameraMoveSeconds));
        co_yield nullptr;
        elapsed += ScreenTimeUtil::GameFrameStep();
    }
    Log("camera at the pan's end " + Point(cameraEndPoint->get_position()));
    // The pan holds the camera until the director stops its routines.
    while (true)
    {
        // Written again every frame, so the camera keeps up with an end point that moves.
        moved->set_position(cameraEndPoint->get_position());
        co_yield nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator FinaleDirector::TurnCameraForwardBody()
{
    GameCamera* camera = Scenes::LiveCamera();
    if (camera == nullptr)
        co_return;
    Transform* turned = camera->get_transform();
    // The starting direction is taken once; blending from the current one each frame would distort
    // the ease.
    const Vector3 from = turned->get_forward();
    float elapsed = 0.0f;
    // Shares its duration with the pan. At zero the loop does not run and the camera keeps its
    // heading.
    while (elapsed < cameraMoveSeconds)
    {
        const float t = GameUtil::Ease(kTurnEase, elapsed / cameraMoveSeconds);
        turned->set_forward(Vector3::Lerp(from, Vector3::get_forward(), t));
        co_yield nullptr;
        elapsed += ScreenTimeUtil::GameFrameStep();
    }
}
} // namespace Game

// The fields marked as not serialized are the state of one run: walk flag, recorded start and
// ended mark are not stored in the scene, whereas the public ones are set there.
VORPEX_BEGIN_CLASS(Game::FinaleDirector, "Game", "FinaleDirector", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sequenceRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondAnimator, kFieldPublic)
    VORPEX_FIELD(walkTarget, kFieldPublic)
    VORPEX_FIELD(walkSpeed, kFieldPublic)
    VORPEX_FIELD(walkEndWait, kFieldPublic)
    VORPEX_FIELD(inputLockSeconds, kFieldPublic)
    VORPEX_FIELD(panAnimatorA, kFieldPublic)
    VORPEX_FIELD(cameraEndPoint, kFieldPublic)
    VORPEX_FIELD(panAnimatorB, kFieldPublic)
    VORPEX_FIELD(cameraStartPoint, kFieldPublic)
    VORPEX_FIELD(cameraProxy, kFieldPublic)
    VORPEX_FIELD(cameraMoveSeconds, kFieldPublic)
    VORPEX_FIELD(curveMover, kFieldPublic)
    VORPEX_FIELD(characterObject, kFieldPublic)
    VORPEX_FIELD(character0Object, kFieldPublic)
    VORPEX_FIELD(character1Object, kFieldPublic)
    VORPEX_FIELD(character2Object, kFieldPublic)
    VORPEX_FIELD(character2ExtraObject, kFieldPublic)
    VORPEX_FIELD(mainAnimator, kFieldPublic)
    VORPEX_FIELD(swapObject, kFieldPublic)
    VORPEX_FIELD(characterAnchor0, kFieldPublic)
    VORPEX_FIELD(characterAnchor1, kFieldPublic)
    VORPEX_FIELD(characterAnchor2, kFieldPublic)
    VORPEX_FIELD(characterAnchor3, kFieldPublic)
    VORPEX_FIELD(triggerDelay0, kFieldPublic)
    VORPEX_FIELD(triggerDelay1, kFieldPublic)
    VORPEX_FIELD(triggerDelay2, kFieldPublic)
    VORPEX_FIELD(triggerDelay3, kFieldPublic)
    VORPEX_FIELD(swapDelay0, kFieldPublic)
    VORPEX_FIELD(swapDelay1, kFieldPublic)
    VORPEX_FIELD(swapDelay2, kFieldPublic)
    VORPEX_FIELD(swapDelay3, kFieldPublic)
    VORPEX_FIELD(panelDelay, kFieldPublic)
    VORPEX_FIELD(startRecorded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playerStart, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(loop, kFieldPublic)
    VORPEX_FIELD(runEnded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(BeginCurveSequence)
    VORPEX_METHOD(BeginCameraPan)
    VORPEX_METHOD(BeginTurnCameraForward)
    VORPEX_METHOD(CameraPanRoutine)
    VORPEX_METHOD(TurnCameraForwardRoutine)
    VORPEX_METHOD(CloseEndingPanel)
VORPEX_END_CLASS()
