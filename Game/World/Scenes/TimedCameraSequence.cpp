/*
 * Plays a timed cutscene as a set of coroutines on one component. Begin records the start
 * positions and runs the timeline, which takes over the camera and starts one waiting coroutine
 * per step; each step then acts on its own, and the last one restores the camera and either
 * removes the object or resets the scene and calls Begin again. The steps share the saved camera
 * values, the focus marker and the two recorded positions, so whatever is changed for a round has
 * to be put back before the next Begin.
 */
#include "Game/World/Scenes/TimedCameraSequence.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/World/Scenes/SceneSupport.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Screens/CaptionPlayer.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Scenes::Live;
using Scenes::SetActive;

namespace
{
// The ease of the zoom and the moves: smoothstep, landing on the end.
constexpr int32_t kMoveEase = 6;

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(("Timed sequence: " + line).c_str())); }

// Does nothing for a missing animator, so a scene may leave one unset.
void Trigger(NuvraEngine::Animator* animator, const char* name)
{
    if (Live(animator))
        animator->SetTrigger(NewString(name));
}

void SetCursorMode(int32_t mode) { GetUiServices().SetCursorMode(mode); }

// One step of a timed move: its progress advanced by this frame, and whether
// the move has arrived. A move of no duration arrives on its first step.
bool Advance(float& t, float duration)
{
    // With a duration of 2 and frames of 0.5 seconds, t runs 0.25, 0.5, 0.75, 1 and arrives on the
    // fourth step. It is not clamped, so a long frame can carry it past 1.
    t = duration > 0.0f ? t + NuvraEngine::Time::get_deltaTime() / duration : 1.0f;
    return t >= 1.0f;
}
} // namespace

// The delays are seconds from one common start, not gaps between steps: with these defaults step 2
// acts at 1.5, one second after step 1 at 0.5, and the closing step at 15.
void TimedCameraSequence::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    markerSpeed = 5.0f;
    delay1 = 0.5f;
    delay2 = 1.5f;
    delay3 = 2.5f;
    delay4 = 6.5f;
    delay5 = 7.0f;
    delay6 = 7.5f;
    delay7 = 8.5f;
    delay8 = 12.0f;
    delay9 = 13.0f;
    delay10 = 14.0f;
    delay11 = 15.0f;
}

void TimedCameraSequence::Awake()
{
    if (GameCamera* camera = Scenes::LiveCamera())
    {
        // Taken once, before the timeline lowers or zooms the camera. Each round's end returns to
        // this value, so it must not be read again while a sequence runs.
        savedCameraOffset = camera->get_Offset();
        // The depth blur would smear the close-up.
        if (Live(camera->ssaoEffect))
            camera->ssaoEffect->set_enabled(false);
    }
    EntityRegistry* registry = EntityRegistry::get_Instance();
    player = Live(registry) ? registry->GetPlayer() : nullptr;
}

// Starts a round, both the first and each repeat. The positions of the two objects are recorded
// before any step moves them, and this component is placed on the player's body, which makes its
// own position the target objectA travels to in step 9.
void TimedCameraSequence::Begin()
{
    if (Live(objectA))
        objectAStart = objectA->get_transform()->get_position();
    if (Live(objectB))
        objectBStart = objectB->get_transform()->get_position();
    if (Live(player))
        get_transform()->set_position(player->get_BodyTransform()->get_position());
    Log("begin");
    StartCoroutine(RunTimelineBody());
}

// Aims the camera at where the marker stands now. The view follows a moving marker only as long as
// this is called again.
void TimedCameraSequence::FollowMarker()
{
    GameCamera* camera = Scenes::LiveCamera();
    if (camera != nullptr && Live(focusMarker))
        camera->SetFocusPoint(focusMarker->get_position());
}

// Steps count from 1, so step 4 reads delays[3], which is delay4. A step outside the range gets 0
// and would act without a set delay.
float TimedCameraSequence::GetDelay(int32_t step)
{
    const float delays[kStepCount] = {delay1, delay2, delay3, delay4,  delay5, delay6,
                                      delay7, delay8, delay9, delay10, delay11};
    return step >= 1 && step <= kStepCount ? delays[step - 1] : 0.0f;
}

// Sets the stage for a round: flow flagged, controls locked, props hidden, camera lowered and
// pitched. The steps start only after that, so none of them sees the camera half prepared.
Nuvra::Vorpex::ManagedEnumerator TimedCameraSequence::RunTimelineBody()
{
    if (GameFlowController* flow = GameFlowController::get_Instance(); Live(flow))
        flow->set_InScriptedSequence(true);
    if (Live(player))
        player->SetControlsLocked(true, false);
    SetActive(objectD, false);
    SetActive(objectC, false);
    SetActive(objectA, false);
    if (loop)
        SetActive(hiddenWhenLooping, false);
    GameCamera* camera = Scenes::LiveCamera();
    if (camera != nullptr)
        camera->ResetToPlayer();
    SetCursorMode(4);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    // Fetched again because the camera may have gone during the yield.
    if ((camera = Scenes::LiveCamera()) != nullptr)
    {
        camera->set_FollowPlayer(false);
        // The marker begins on the player, so the move in step 1 leads the focus from there to
        // objectA.
        if (Live(focusMarker) && Live(player))
            focusMarker->set_position(player->get_BodyTransform()->get_position());
        // Speed and angles are saved before they are overwritten. On a repeat this still saves the
        // original values, because EndOfSequence has restored them by then.
        savedCameraSpeed = camera->followSpeedMax;
        camera->followSpeedMax = kCameraFollowSpeed;
        Vector3 offset = camera->get_Offset();
        offset.y -= kCameraLowering;
        camera->set_Offset(offset);
        savedCameraAngles = camera->baseRotationEuler;
        camera->baseRotationEuler.x = kCameraPitch;
        camera->RefreshRotation();
    }
    // All steps are started together and wait side by side; this is why their delays count from
    // the same moment and a long action in one does not hold up the next.
    for (int32_t step = 1; step <= kStepCount; ++step)
        StartCoroutine(Step(step));
}

// Waits out the step's delay, then acts. The last step does not go through Act but runs the
// closing coroutine.
Nuvra::Vorpex::ManagedEnumerator TimedCameraSequence::Step(int32_t step)
{
    co_yield NuvraEngine::WaitForSeconds::New(GetDelay(step));
    if (step == kStepCount)
    {
        co_yield StartCoroutine(EndOfSequence());
        co_return;
    }
    Act(step);
}

// The number is appended to the prefix to form the sound's name. It is the sound's number, not the
// step's: step 3 plays 5 and step 8 plays 7.
void TimedCameraSequence::PlaySequenceSound(int32_t number)
{
    GameAudioManager::PlaySound(NewString((std::string(kSoundPrefix) + std::to_string(number)).c_str()));
}

// Carries out one step and returns at once; anything lasting longer is started as its own
// coroutine.
void TimedCameraSequence::Act(int32_t step)
{
    Log("step " + std::to_string(step));
    switch (step)
    {
    case 1:
    {
        PlaySequenceSound(1);
        UiManager* ui = UiManager::get_Instance();
        Kite::ToolkitPanel* panel = Live(ui) ? ui->GetOrCreatePanel(NewString(kCaptionPanel)) : nullptr;
        CaptionPlayer* captions = Live(panel) ? panel->get_gameObject()->GetComponentInChildren<CaptionPlayer>(true) : nullptr;
        if (Live(captions))
            captions->PlayTrack(kCaptionTrack);
        Log("caption panel open");
        StartCoroutine(ZoomCamera(true, kZoomSpeed));
        // The destination is objectA's position at this moment, passed by value. At the default
        // marker speed of 5, a distance of 10 takes 2 seconds.
        if (Live(focusMarker) && Live(objectA))
            StartCoroutine(MoveOverTime(focusMarker, {}, objectA->get_transform()->get_position(), markerSpeed));
        break;
    }
    case 2:
        PlaySequenceSound(2);
        SetActive(objectC, true);
        SetActive(objectA, true);
        break;
    case 3:
        Trigger(mainAnimator, kTrigger1);
        PlaySequenceSound(5);
        break;
    case 4:
        Trigger(mainAnimator, kTrigger2);
        PlaySequenceSound(6);
        PlaySequenceSound(3);
        break;
    case 5:
        SetActive(objectD, true);
        // Switching the player off does not stop the timeline, whose coroutines run on this
        // component. A looping sequence switches the player on again in its reset.
        if (Live(player))
            player->get_gameObject()->SetActive(false);
        SetCursorMode(4);
        break;
    case 6:
        SetActive(objectB, true);
        break;
    case 7:
        PlaySequenceSound(4);
        // Spin has no end of its own; it lasts until the loop's reset stops all coroutines or the
        // object is destroyed.
        StartCoroutine(Spin(kSpinDegrees));
        break;
    case 8:
        PlaySequenceSound(7);
        break;
    case 9:
        Trigger(mainAnimator, kTrigger3);
        // Moves objectA to the spot Begin took from the player's body. The callback drags the
        // marker along after each step, so the focus point stays on objectA.
        if (Live(objectA))
            StartCoroutine(MoveOverTime(objectA->get_transform(), [this] { MarkerToObjectA(); },
                                        get_transform()->get_position(), kObjectASpeed));
        break;
    case 10:
        if (GameCamera* camera = Scenes::LiveCamera())
            camera->ShowSequenceOverlay(true);
        break;
    default:
        break;
    }
}

void TimedCameraSequence::MarkerToObjectA()
{
    if (Live(focusMarker) && Live(objectA))
        focusMarker->set_position(objectA->get_transform()->get_position());
}

// Closes a round. Camera and flow are given back in both cases; after that a single run opens the
// follow-up panel and destroys itself, while a loop resets the scene and starts over.
Nuvra::Vorpex::ManagedEnumerator TimedCameraSequence::EndOfSequence()
{
    Log("step 11");
    if (GameCamera* camera = Scenes::LiveCamera())
    {
        camera->followSpeedMax = savedCameraSpeed;
        camera->set_Offset(savedCameraOffset);
        camera->baseRotationEuler = savedCameraAngles;
        camera->RefreshRotation();
        SetCursorMode(5);
        camera->ShowSequenceOverlay(false);
    }
    if (GameFlowController* flow = GameFlowController::get_Instance(); Live(flow))
        flow->set_InScriptedSequence(false);
    if (!loop)
    {
        GetUiServices().CreatePanel(NewString(kFollowUpPanel), true, false);
        Log("follow-up panel, the sequence is removed");
        NuvraEngine::Object::Destroy(get_gameObject());
        // Destroy takes effect later, not at the call, so without this return the loop's reset and
        // Begin would still run.
        co_return;
    }
    for (int32_t frame = 0; frame < kLoopFrames; ++frame)
        co_yield nullptr;
    // Ends the spin and any move still under way, which would otherwise disturb the reset
    // positions and pile up with each round. It has to come before Begin, or it would stop the new
    // timeline too.
    StopAllCoroutines();
    SetActive(objectB, false);
    if (Live(player))
        player->get_gameObject()->SetActive(true);
    // Both objects go back before Begin, since Begin records their current positions as the starts
    // of the next round.
    if (Live(objectA))
        objectA->get_transform()->set_position(objectAStart);
    if (Live(objectB))
        objectB->get_transform()->set_position(objectBStart);
    Trigger(mainAnimator, kResetTrigger);
    GetUiServices().DestroyPanel(NewString(kCaptionPanel), 1);
    Log("loop: caption panel closed");
    Begin();
}

// Eases the camera offset to its target, either the current offset divided by the zoom factor or
// the one saved in Awake. The speed is in units per second; zero or less gives no duration, and
// the offset jumps to its target on the first step.
Nuvra::Vorpex::ManagedEnumerator TimedCameraSequence::ZoomCamera(bool closer, float speed)
{
    GameCamera* camera = Scenes::LiveCamera();
    if (camera == nullptr)
        co_return;
    const Vector3 start = camera->get_Offset();
    const Vector3 destination = closer ? start / kZoomFactor : savedCameraOffset;
    const float duration = speed > 0.0f ? Vector3::Distance(start, destination) / speed : 0.0f;
    float t = 0.0f;
    while (true)
    {
        const bool arrived = Advance(t, duration);
        // The pointer is kept across yields, so it is tested on every pass before use.
        if (!Live(camera))
            co_return;
        camera->set_Offset(Vector3::Lerp(start, destination, GameUtil::Ease(kMoveEase, t)));
        camera->ApplyOffset();
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        if (arrived)
            co_return;
    }
}

// Start and destination are fixed when the move begins, so a destination object that moves later
// is not followed. The target must be live at the start, because its position is read before the
// first check.
Nuvra::Vorpex::ManagedEnumerator TimedCameraSequence::MoveOverTime(Transform* target, std::function<void()> onStep,
                                                                  Vector3 destination, float speed)
{
    const Vector3 start = target->get_position();
    const float duration = speed > 0.0f ? Vector3::Distance(start, destination) / speed : 0.0f;
    float t = 0.0f;
    while (true)
    {
        const bool arrived = Advance(t, duration);
        if (!Live(target))
            co_return;
        target->set_position(Vector3::Lerp(start, destination, GameUtil::Ease(kMoveEase, t)));
        // Called after the new position is set, on the arriving step as well, so the callback
        // reads where the target is now.
        if (onStep)
            onStep();
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        if (arrived)
            co_return;
    }
}

Nuvra::Vorpex::ManagedEnumerator TimedCameraSequence::Spin(float degreesPerSecond)
{
    if (Live(objectBAnimator))
        objectBAnimator->SetBool(NewString(kSpinBool), true);
    // Scaling by the frame time keeps the turn rate independent of the frame rate: at 90 degrees
    // per second, a frame of 0.1 seconds turns 9 degrees. A missing objectB is skipped, but the
    // loop goes on.
    while (true)
    {
        if (Live(objectB))
            objectB->get_transform()->Rotate(Vector3(0.0f, 0.0f, degreesPerSecond * NuvraEngine::Time::get_deltaTime()));
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
}
} // namespace Game

// The private fields are state of the running sequence and are marked as not serialized; the
// public ones are the values a scene can set.
VORPEX_BEGIN_CLASS(Game::TimedCameraSequence, "Game", "TimedCameraSequence", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(objectA, kFieldPublic)
    VORPEX_FIELD(mainAnimator, kFieldPublic)
    VORPEX_FIELD(objectB, kFieldPublic)
    VORPEX_FIELD(objectBAnimator, kFieldPublic)
    VORPEX_FIELD(hiddenWhenLooping, kFieldPublic)
    VORPEX_FIELD(objectC, kFieldPublic)
    VORPEX_FIELD(objectD, kFieldPublic)
    VORPEX_FIELD(focusMarker, kFieldPublic)
    VORPEX_FIELD(markerSpeed, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedCameraOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedCameraAngles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(delay1, kFieldPublic)
    VORPEX_FIELD(delay2, kFieldPublic)
    VORPEX_FIELD(delay3, kFieldPublic)
    VORPEX_FIELD(delay4, kFieldPublic)
    VORPEX_FIELD(delay5, kFieldPublic)
    VORPEX_FIELD(delay6, kFieldPublic)
    VORPEX_FIELD(delay7, kFieldPublic)
    VORPEX_FIELD(delay8, kFieldPublic)
    VORPEX_FIELD(delay9, kFieldPublic)
    VORPEX_FIELD(delay10, kFieldPublic)
    VORPEX_FIELD(delay11, kFieldPublic)
    VORPEX_FIELD(loop, kFieldPublic)
    VORPEX_FIELD(objectAStart, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(objectBStart, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedCameraSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(FollowMarker)
    VORPEX_METHOD(RunTimeline)
VORPEX_END_CLASS()
