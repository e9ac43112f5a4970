/*
 * Plays a scripted scene at level zero in steps numbered 0 to 25, then gives the game back to the
 * player. Start asks ShouldPlay and either launches the Timeline coroutine or destroys the object.
 * While isPlaying is set, Update imposes the locked controls, the hidden HUD and the cursor mode
 * anew each frame. The camera is steered through cameraAnchor, whose position Update hands over as
 * the focus point, and through its offset. Finish has to run at the end, because it lifts the
 * locks, the busy flag and the pause ban that the early steps set.
 */
#include "Game/World/Intro/IntroSequence.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Panels/Popups/ScriptedPopups.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <initializer_list>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kSmoothstep = 6;

// Turns an instance that fails the engine's object test into null, so callers need one pointer
// check. Timeline calls it again after its waits instead of trusting a pointer from an earlier
// frame.
UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

// The registry and the camera are tested separately, since either can be missing; both cases come
// back as null.
GameCamera* LiveCamera()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = Obj<EntityRegistry>(registry) ? registry->get_GameCamera() : nullptr;
    return Obj<GameCamera>(camera) ? camera : nullptr;
}

void SetCursorMode(int32_t mode)
{
    GameCamera* camera = LiveCamera();
    if (camera != nullptr && Obj<CursorController>(camera->cursorController))
        camera->cursorController->SetCursorMode(mode);
}

void SetShown(GameObject* object, bool shown)
{
    if (Obj<GameObject>(object))
        object->SetActive(shown);
}

// Without a camera this does nothing, so the steps that call it need no check of their own.
void SetFollow(bool follow)
{
    if (GameCamera* camera = LiveCamera())
        camera->set_FollowPlayer(follow);
}

void SetControlsLocked(bool locked)
{
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
    {
        if (locked)
            input->LockControls();
        else
            input->UnlockControls();
    }
}

// A mover's progress after a frame: a mover with nowhere to go (duration
// 0) is done at its first step instead of dividing by zero.
float Advance(float t, float duration)
{
    // The movers stop once t is above 1, so 2 ends them in the same frame. Otherwise t grows by
    // the frame's share of the duration: with 0.5 seconds and a frame of 0.02, each step adds
    // 0.04.
    if (duration <= 0.0f)
        return 2.0f;
    return t + NuvraEngine::Time::get_deltaTime() / duration;
}

NuvraEngine::WaitForSeconds* Wait(float seconds) { return NuvraEngine::WaitForSeconds::New(seconds); }

NuvraEngine::WaitForEndOfFrame* EndOfFrame() { return Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>(); }
} // namespace

// Gives the tunable values their defaults after the base constructor. A step of -1 means that no
// step has been entered, as Timeline begins with 0.
void IntroSequence::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    moveSpeed = 5.0f;
    moveSpeedB = 5.0f;
    scaleA = 0.4f;
    scaleTimeA = 0.4f;
    scaleB = 1.0f;
    scaleTimeB = 0.6f;
    spareA = 0.33f;
    spareB = 1.0f;
    curveSpeed = 2.0f;
    step = -1;
}

// Instance is what HideDialogue tests before it acts. The player is looked up this once and may be
// missing, so each later use checks it.
void IntroSequence::Awake()
{
    Instance = this;
    player = CurrentPlayerOrNone();
}

bool IntroSequence::ShouldPlay()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return false;
    const bool levelZero = GameFlowController::get_CurrentLevel() == 0;
    // Forcing wins over both the seen flag and introDisabled, but it still needs level zero.
    if (flow->forceIntro && levelZero)
        return true;
    System::String* key = NewString(kSeenKey);
    // An unseen intro that does not fit the moment leaves the flag unwritten. Unseen at level 3,
    // for example, the answer is false but the key stays 0, so a later start at level zero can
    // still play it.
    if (!flow->introDisabled && SaveStore::GetInt(key, 0, false) == 0)
        return flow->get_GameMode() != 0 && levelZero;
    // Suppressed or seen: the flag is written again, so a suppressed intro
    // counts as seen.
    SaveStore::SetInt(key, 1, false);
    return false;
}

void IntroSequence::Start()
{
    if (ShouldPlay())
        Play();
    else
        Destroy(get_gameObject());
}

void IntroSequence::Play()
{
    // The actor is hidden before the timeline starts and makes its first appearance in step 2.
    SetShown(actor, false);
    StartCoroutine(Timeline());
}

void IntroSequence::Update()
{
    if (isPlaying)
    {
        // Repeating these each frame overrules other code that shows the HUD or frees the controls
        // during the scene. The HUD call has no effect until step 3 has found the panel.
        SetControlsLocked(true);
        SetHudVisible(false);
        TurnPlayerToSequence();
        // While the game is paused the cursor mode is left alone, so it is not forced back to
        // hidden over a pause screen.
        if (!PauseController::get_IsPaused())
            SetCursorMode(kHiddenCursor);
    }
    // This stands outside the isPlaying test: the anchor is handed over for as long as this object
    // lives, and moving the anchor is how the steps aim the camera.
    if (GameCamera* camera = LiveCamera(); camera != nullptr && Obj<Transform>(cameraAnchor))
        camera->SetFocusPoint(cameraAnchor->get_position());
}

void IntroSequence::TurnPlayerToSequence()
{
    if (!Obj<PlayerCharacter>(player) || !Obj<Transform>(player->get_BodyTransform()))
        return;
    Transform* body = player->get_BodyTransform();
    Vector3 toward = get_transform()->get_position() - body->get_position();
    // A direction of almost no length has no rotation to derive, so a player standing on the
    // sequence's position keeps the present one.
    if (toward.get_magnitude() > 1e-5f)
        body->set_rotation(Quaternion::LookRotation(toward));
}

void IntroSequence::SetHudVisible(bool shown)
{
    // Also covers a HUD that was never found: step 3 then leaves hud null, and later calls change
    // nothing.
    if (!Obj<HudPanel>(hud) || hud->elements == nullptr)
        return;
    HudElements* elements = hud->elements;
    for (GameObject* object : {elements->sectionObjects1, elements->sectionObjects2, elements->sectionObjects3,
                               elements->sectionObjects4, elements->sectionObjects5, elements->sectionObjects6,
                               elements->sectionObjects7, elements->statusObject})
        SetShown(object, shown);
    // Any of the lists may be null, and single entries may be too, since SetShown tests each
    // object.
    for (HudElements::ObjectList* icons : {elements->upgradeMarkers, elements->presetObjectsA, elements->presetObjectsB})
    {
        if (icons == nullptr)
            continue;
        for (int32_t i = 0; i < icons->GetCount(); ++i)
            SetShown((*icons)[i], shown);
        // The fourth icon stays off whatever is shown.
        if (icons->GetCount() > 3)
            SetShown((*icons)[3], false);
    }
}

// The main panel is handled apart from the elements above. Timeline hides it once in step 3 and
// Finish shows it again, while Update never touches it.
void IntroSequence::SetHudMainShown(bool shown)
{
    if (Obj<HudPanel>(hud) && hud->elements != nullptr)
        SetShown(hud->elements->panelObject, shown);
}

// Switches the panel off without destroying it, and does nothing when no intro is alive. Step 15
// is where the timeline destroys the panel for good.
void IntroSequence::HideDialogue()
{
    if (!Obj<IntroSequence>(Instance))
        return;
    if (UiManager* ui = LiveUi())
        if (Kite::ToolkitPanel* panel = ui->FindPanel(NewString(kDialoguePanel)); Obj<Kite::ToolkitPanel>(panel))
            panel->get_gameObject()->SetActive(false);
}

void IntroSequence::Enter(int32_t number)
{
    // The number is stored before the observer is called, so an observer that reads step sees the
    // new value.
    step = number;
    const std::string line = "Intro: step " + std::to_string(number) + " (frame " +
                             std::to_string(NuvraEngine::Time::get_frameCount()) + ")";
    NuvraEngine::Debug::Log(NewString(line.c_str()));
    if (observer != nullptr)
        observer("step", number);
}

void IntroSequence::PlaySound(int32_t number)
{
    // The observer hears of the sound before the audio manager is looked up, and so is told even
    // when there is no manager to play it.
    if (observer != nullptr)
        observer("sound", number);
    GameAudioManager* audio = GameAudioManager::get_Instance();
    if (Obj<GameAudioManager>(audio))
        SoundPlayback::Play(audio->GetIntroSound(number), false);
}

void IntroSequence::Trigger(NuvraEngine::Animator* animator, const char* name)
{
    if (Obj<NuvraEngine::Animator>(animator))
        animator->SetTrigger(NewString(name));
}

NuvraEngine::Coroutine* IntroSequence::StartOffsetMove(float factor, float speed)
{
    // The target is a fraction of the offset saved in step 3, not of the current one, so factors
    // do not pile up. With a saved length of 10, factor 0.5 aims at 5; starting from 10 at speed
    // 4.66 that takes about 1.07 seconds.
    return StartCoroutine(MoveCameraOffset(speed, savedOffset * factor));
}

// Reaches the move whose handle is in offsetMove; a move started without storing its handle runs
// to its own end. Clearing the handle makes a second call harmless.
void IntroSequence::StopOffsetMove()
{
    if (offsetMove != nullptr)
        StopCoroutine(offsetMove);
    offsetMove = nullptr;
}

void IntroSequence::FollowActor()
{
    // Copying the actor's position to the anchor makes the camera follow it, because Update passes
    // the anchor on.
    if (Obj<Transform>(cameraAnchor) && Obj<GameObject>(actor))
        cameraAnchor->set_position(actor->get_transform()->get_position());
}

Nuvra::Vorpex::ManagedEnumerator IntroSequence::MoveTo(Transform* mover, bool followAnchor, Vector3 to, float speed)
{
    if (!Obj<Transform>(mover))
        co_return;
    const Vector3 from = mover->get_position();
    // The speed becomes a duration once, from the distance at the start: 6 units at speed 3 take 2
    // seconds. A speed of 0 or less gives duration 0, which puts the mover on its target in the
    // first step.
    const float duration = speed > 0.0f ? Vector3::Distance(from, to) / speed : 0.0f;
    float t = 0.0f;
    for (;;)
    {
        t = Advance(t, duration);
        // Tested again in each round, because the object can be destroyed while the coroutine
        // waits for the next frame.
        if (!Obj<Transform>(mover))
            co_return;
        mover->set_position(Vector3::Lerp(from, to, GameUtil::Ease(kSmoothstep, t)));
        // The anchor is updated after the mover, so it takes this frame's position and not the
        // last one. It follows the actor whatever the mover is; the one call that passes true also
        // moves the actor.
        if (followAnchor)
            FollowActor();
        // The test comes after the placement, so the last step past 1 is still applied before the
        // coroutine ends.
        if (t > 1.0f)
            co_return;
        co_yield EndOfFrame();
    }
}

Nuvra::Vorpex::ManagedEnumerator IntroSequence::CurveMoveTo(Transform* mover, NuvraEngine::AnimationCurve* ease,
                                                            Vector3 to, float speed)
{
    if (!Obj<Transform>(mover))
        co_return;
    const Vector3 from = mover->get_position();
    const float duration = speed > 0.0f ? Vector3::Distance(from, to) / speed : 0.0f;
    float t = 0.0f;
    for (;;)
    {
        t = Advance(t, duration);
        if (!Obj<Transform>(mover))
            co_return;
        // This mover does its own interpolation, so t has to be held at 1. A last step of 1.03
        // would otherwise carry it 3 percent beyond the target.
        const float clamped = t > 1.0f ? 1.0f : t;
        // Without a curve the motion is linear. The curve's value is used as it comes, so a curve
        // rising above 1 carries the mover past the target for a while.
        const float factor = ease != nullptr ? ease->Evaluate(clamped) : clamped;
        mover->set_position(from + (to - from) * factor);
        if (t > 1.0f)
            co_return;
        co_yield EndOfFrame();
    }
}

// Moves the prop, not the pose: the pose is the goal, read anew each frame, so a goal that itself
// moves is still met. Unlike the other movers it is given a time instead of a speed.
Nuvra::Vorpex::ManagedEnumerator IntroSequence::ScaleMoveTo(Transform* pose, float from, float to, float time)
{
    if (!Obj<GameObject>(prop) || !Obj<Transform>(pose))
        co_return;
    Transform* moved = prop->get_transform();
    const Vector3 startPosition = moved->get_position();
    float t = 0.0f;
    for (;;)
    {
        t = Advance(t, time);
        if (!Obj<GameObject>(prop) || !Obj<Transform>(pose))
            co_return;
        const float clamped = t > 1.0f ? 1.0f : t;
        moved->set_position(Vector3::Lerp(startPosition, pose->get_position(), clamped));
        // The turn starts from the present rotation each frame, not from a stored one, so it
        // closes in faster than the position does. At a progress of 0.5 it covers half of the
        // angle still left, and at 1 it matches the pose.
        moved->set_rotation(Quaternion::Slerp(moved->get_rotation(), pose->get_rotation(), clamped));
        // The three axes share one scale: from 0 to 0.4, the halfway value is 0.2.
        const float scale = from + (to - from) * clamped;
        moved->set_localScale(Vector3(scale, scale, scale));
        if (t > 1.0f)
            co_return;
        co_yield EndOfFrame();
    }
}

Nuvra::Vorpex::ManagedEnumerator IntroSequence::MoveCameraOffset(float speed, Vector3 to)
{
    GameCamera* camera = LiveCamera();
    if (camera == nullptr)
        co_return;
    // Starting from the camera's present offset lets a new move take over without a jump where a
    // stopped one left off.
    const Vector3 from = camera->get_Offset();
    const float duration = speed > 0.0f ? Vector3::Distance(from, to) / speed : 0.0f;
    float t = 0.0f;
    for (;;)
    {
        t = Advance(t, duration);
        // The camera is looked up anew each frame, so the move ends quietly if the camera goes
        // away.
        camera = LiveCamera();
        if (camera == nullptr)
            co_return;
        camera->set_Offset(Vector3::Lerp(from, to, GameUtil::Ease(kSmoothstep, t)));
        camera->ApplyOffset();
        if (t > 1.0f)
            co_return;
        co_yield EndOfFrame();
    }
}

// Steps 6, 11 and 23 wait for a mover to finish. The other movers run alongside the steps that
// follow, which are paced by fixed waits, so a change to a distance or speed does not shift the
// timing of those steps.
Nuvra::Vorpex::ManagedEnumerator IntroSequence::Timeline()
{
    UiManager* ui = LiveUi();
    GameFlowController* flow = GameFlowController::get_Instance();
    Enter(0);
    if (ui != nullptr)
        ui->set_IsBusy(true);
    PauseController::set_AllowPause(false);
    if (Obj<GameFlowController>(flow))
        flow->set_InScriptedSequence(true);
    // Marked as seen at the very start, so an intro broken off halfway does not play again unless
    // it is forced.
    SaveStore::SetInt(NewString(kSeenKey), 1, false);
    SetShown(flash, false);
    SetShown(prop, false);
    co_yield nullptr;

    Enter(1);
    // From here on Update takes part, holding the controls locked until Finish clears the flag.
    isPlaying = true;
    if (Obj<PlayerCharacter>(player))
        player->SetControlsLocked(false, true);
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->ResetControls(false);
    // The lock comes last, after the unlock and the input reset, so the player leaves this step
    // locked.
    if (Obj<PlayerCharacter>(player))
        player->SetControlsLocked(true, true);
    co_yield nullptr;

    Enter(2);
    SetShown(startHidden, false);
    TurnPlayerToSequence();
    SetShown(endShown, false);
    SetShown(actor, true);

    Enter(3);
    float waited = 0.0f;
    for (;;)
    {
        ui = LiveUi();
        hud = ui != nullptr ? ui->get_HudPanel() : nullptr;
        if (Obj<HudPanel>(hud))
            break;
        // Counted in unscaled time, so a stopped game clock cannot keep the scene waiting here
        // forever. The panel is tested before the time, so one that is already present costs no
        // wait.
        waited += NuvraEngine::Time::get_unscaledDeltaTime();
        if (waited >= kHudWaitLimit)
        {
            hud = nullptr;
            hudSkipped = true;
            NuvraEngine::Debug::LogError(NewString("Intro: no HUD to hide; the scene plays without its HUD steps"));
            break;
        }
        co_yield EndOfFrame();
    }
    SetHudMainShown(false);
    SetShown(actor, false);
    PlaySound(0);
    if (GameCamera* camera = LiveCamera())
    {
        camera->Refresh();
        // Taken before the first offset move. Each later factor is measured against this value,
        // and a factor of 1 brings the camera back to it.
        savedOffset = camera->get_Offset();
    }
    SetCursorMode(kHiddenCursor);
    co_yield EndOfFrame();

    Enter(4);
    co_yield EndOfFrame();

    Enter(5);
    SetFollow(false);
    // The anchor starts at the player's body, so the camera's trip to the actor in step 6 sets out
    // from there.
    if (Obj<Transform>(cameraAnchor) && Obj<PlayerCharacter>(player) && Obj<Transform>(player->get_BodyTransform()))
        cameraAnchor->set_position(player->get_BodyTransform()->get_position());
    if (ui = LiveUi(); ui != nullptr)
        if (Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString(kDialoguePanel)); Obj<Kite::ToolkitPanel>(panel))
            if (DialoguePopup* dialogue = panel->GetComponent<DialoguePopup>(); Obj<DialoguePopup>(dialogue))
                dialogue->ShowPage(0);
    co_yield Wait(1.0f);

    Enter(6);
    SetFollow(false);
    offsetMove = StartOffsetMove(0.5f, 4.66f);
    // With the default moveSpeed of 5 the speed is about 3.33, so 10 units take 3 seconds. Step 7
    // waits for the arrival; without an actor it follows at once.
    if (Obj<GameObject>(actor))
        co_yield StartCoroutine(MoveTo(cameraAnchor, false, actor->get_transform()->get_position(), moveSpeed / 1.5f));

    Enter(7);
    PlaySound(1);
    SetShown(revealA, true);
    SetShown(actor, true);
    co_yield Wait(0.6f);

    Enter(8);
    Trigger(actorAnimator, kActorTriggers[0]);
    PlaySound(7);
    StopOffsetMove();
    StartOffsetMove(0.6f, 0.5f);
    // The actor goes to this object's position at 1 unit per second and takes the camera anchor
    // along. The walk is not waited for; the fixed wait below sets when step 9 begins.
    if (Obj<GameObject>(actor))
        StartCoroutine(MoveTo(actor->get_transform(), true, get_transform()->get_position(), 1.0f));
    co_yield Wait(4.274409f);

    Enter(9);
    if (Obj<GameObject>(actor))
    {
        Transform* actorTransform = actor->get_transform();
        // The goal lies one unit behind the actor. With the default moveSpeed of 5 the speed is
        // 0.1, a slow creep: one unit would take 10 seconds, far longer than this step's wait.
        StartCoroutine(MoveTo(cameraAnchor, false, actorTransform->get_position() - actorTransform->get_forward(),
                              moveSpeed / 50.0f));
    }
    Trigger(actorAnimator, kActorTriggers[1]);
    co_yield Wait(2.9f);

    Enter(10);
    Trigger(actorAnimator, kActorTriggers[2]);
    PlaySound(8);
    co_yield Wait(0.3f);

    Enter(11);
    PlaySound(5);
    SetShown(flash, true);
    SetShown(prop, true);
    StartOffsetMove(0.5f, 3.0f);
    // By default the prop grows from nothing to 0.4 in 0.4 seconds while it moves to the first
    // pose, and step 12 waits until it is there.
    co_yield StartCoroutine(ScaleMoveTo(scaleTargetA, 0.0f, scaleA, scaleTimeA));

    Enter(12);
    offsetMove = StartOffsetMove(0.8f, 0.5f);
    co_yield Wait(1.3f);

    Enter(13);
    PlaySound(3);
    co_yield Wait(0.7f);

    Enter(14);
    // With the default times the flash has been visible for about 2.4 seconds: 0.4 in step 11, 1.3
    // in step 12 and 0.7 in step 13.
    SetShown(flash, false);
    co_yield Wait(2.5f);

    Enter(15);
    if (ui = LiveUi(); ui != nullptr)
        ui->DestroyPanel(NewString(kDialoguePanel), 1);
    Trigger(secondAnimator, kSecondTrigger);
    Trigger(actorAnimator, kActorTriggers[3]);
    // Hung under this object before the next move begins. That move sets position and rotation in
    // world space, but the scale is local, so from here it is relative to this object.
    if (Obj<GameObject>(prop))
        prop->get_transform()->set_parent(get_transform());
    // Starts at scaleA, the size step 11 ended with, so the growth carries on without a jump: by
    // default from 0.4 to 1 in 0.6 seconds.
    StartCoroutine(ScaleMoveTo(scaleTargetB, scaleA, scaleB, scaleTimeB));
    co_yield Wait(0.01f);

    Enter(16);
    PlaySound(4);
    co_yield Wait(0.8f);

    Enter(17);
    SetShown(actor, false);
    SetShown(revealB, true);
    PlaySound(4);
    // The goal is read once, as the move starts. At the default curveSpeed of 2, a trip of 2.5
    // units lasts exactly the 1.25 seconds waited below.
    if (Obj<NuvraEngine::Component>(curveTarget))
        StartCoroutine(CurveMoveTo(cameraAnchor, curve, curveTarget->get_transform()->get_position(), curveSpeed));
    // Ends the move stored in step 12, so that it and the new one do not both write the camera's
    // offset.
    StopOffsetMove();
    offsetMove = StartOffsetMove(0.5f, 3.0f);
    co_yield Wait(1.25f);

    Enter(18);
    PlaySound(9);
    co_yield Wait(1.2f);

    Enter(19);
    SetShown(revealB, false);
    co_yield Wait(1.0f);

    Enter(20);
    StopOffsetMove();
    // Factor 1 heads back to the full saved offset, slowly at first.
    offsetMove = StartOffsetMove(1.0f, 0.5f);
    co_yield Wait(2.0f);

    Enter(21);
    PlaySound(6);
    SetShown(startHidden, true);
    co_yield Wait(0.5f);

    Enter(22);
    // Replaces step 20's move, which has had about 2.5 seconds, with one to the same offset at ten
    // times the speed.
    StopOffsetMove();
    StartOffsetMove(1.0f, 5.0f);
    PlaySound(10);
    SetShown(revealC, true);
    if (Obj<GameObject>(prop))
        Destroy(prop);
    // Step 2 hid this object; now that the prop is gone it comes into view.
    SetShown(endShown, true);
    co_yield Wait(0.5f);

    Enter(23);
    // The anchor returns to the player's body before Finish turns following back on, so the camera
    // is already there at the handover.
    if (Obj<PlayerCharacter>(player) && Obj<Transform>(player->get_BodyTransform()))
        co_yield StartCoroutine(MoveTo(cameraAnchor, false, player->get_BodyTransform()->get_position(), moveSpeed));

    Enter(24);
    co_yield Wait(0.25f);

    Enter(25);
    Finish();
}

// Undoes what steps 0, 1, 3 and 5 set. It contains no wait, so Update cannot run halfway through
// and see a mix of old and new state.
void IntroSequence::Finish()
{
    SetHudVisible(true);
    // Must be cleared along with the unlock below; left set, the next Update would lock the
    // controls and hide the HUD again.
    isPlaying = false;
    SetControlsLocked(false);
    if (Obj<PlayerCharacter>(player))
        player->SetControlsLocked(false, true);
    SetFollow(true);
    SetCursorMode(kRestoredCursor);
    PauseController::set_AllowPause(true);
    SetHudMainShown(true);
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->set_InScriptedSequence(false);
    if (UiManager* ui = LiveUi())
        ui->set_IsBusy(false);
    NuvraEngine::Debug::Log(NewString("Intro: played"));
    DevConsole* console = DevConsole::get_Instance();
    // The key has to go down in this very frame. Start then asks ShouldPlay again, and since step
    // 0 marked the intro as seen, it replays only when forced at level zero; otherwise Start
    // destroys the object.
    if (Obj<DevConsole>(console) && console->CheatsEnabled && NuvraEngine::Input::GetKeyDownInt(kRestartKey))
    {
        Start();
        // Leaving here spares the object, which a replay still needs for its new timeline.
        return;
    }
    Destroy(get_gameObject());
}
} // namespace Game

// isPlaying, player and hud are filled in while the scene runs, by Awake and Timeline, and are
// therefore marked as not serialized.
VORPEX_BEGIN_CLASS(Game::IntroSequence, "Game", "IntroSequence", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(actor, kFieldPublic)
    VORPEX_FIELD(actorAnimator, kFieldPublic)
    VORPEX_FIELD(prop, kFieldPublic)
    VORPEX_FIELD(secondAnimator, kFieldPublic)
    VORPEX_FIELD(flash, kFieldPublic)
    VORPEX_FIELD(revealA, kFieldPublic)
    VORPEX_FIELD(revealB, kFieldPublic)
    VORPEX_FIELD(revealC, kFieldPublic)
    VORPEX_FIELD(cameraAnchor, kFieldPublic)
    VORPEX_FIELD(moveSpeed, kFieldPublic)
    VORPEX_FIELD(moveSpeedB, kFieldPublic)
    VORPEX_FIELD(scaleTargetA, kFieldPublic)
    VORPEX_FIELD(scaleA, kFieldPublic)
    VORPEX_FIELD(scaleTimeA, kFieldPublic)
    VORPEX_FIELD(scaleTargetB, kFieldPublic)
    VORPEX_FIELD(scaleB, kFieldPublic)
    VORPEX_FIELD(scaleTimeB, kFieldPublic)
    VORPEX_FIELD(spareA, kFieldPublic)
    VORPEX_FIELD(spareB, kFieldPublic)
    VORPEX_FIELD(curveTarget, kFieldPublic)
    VORPEX_FIELD(startHidden, kFieldPublic)
    VORPEX_FIELD(endShown, kFieldPublic)
    VORPEX_FIELD(curve, kFieldPublic)
    VORPEX_FIELD(curveSpeed, kFieldPublic)
    VORPEX_FIELD(isPlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hud, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Play)
VORPEX_END_CLASS()
