// The exit's ending (the rise, the carrier, the ending camera), the finish
// that advances the run or opens the level-end panel, and the repeat.

#include "Game/Orchestration/Sequences/LevelExitSequence.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Sequences/SequenceSupport.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;
using Sequences::BeginCurve;
using Sequences::EndCurve;
using Sequences::PlayerDeltaTime;
using Sequences::RequirePlayer;
using Sequences::SetObjectActive;

namespace
{
// The last level of a run: 3 on difficulty 0, 6 otherwise.
constexpr int32_t kShortRunLastLevel = 3;
constexpr int32_t kLastLevel = 6;
// The eases of the rise, the carrier's travel and the closing fades.
constexpr int32_t kRiseEase = 7;
constexpr int32_t kCarrierEase = 6;
constexpr int32_t kFadeEase = 6;
// The closing fade back to the scene, and the overlay's fade-out rate.
constexpr float kFadeBackSeconds = 0.5f;
constexpr float kOverlayFadeOutRate = 2.0f;
constexpr float kRepeatPause = 1.0f;

void FadeBack()
{
    GetUiServices().FadeScreen(1.0f, kFadeBackSeconds, kFadeEase);
    GetUiServices().FadeScreenTimed(false, kOverlayFadeOutRate);
}
} // namespace

void LevelExitSequence::StartEnding()
{
    NuvraEngine::Debug::Log(NewString("The level exit's ending begins."));
    StartCoroutine(PlayerActionAfterDelay());
    StartCoroutine(RisePlayer());
    StartCoroutine(EndingCameraStep());
    StartCoroutine(MoveCarrier());
    StartCoroutine(TriggerAnimatorAfterDelay());
    StartCoroutine(PushMaterialAfterDelay());
    StartCoroutine(ShowExtraObjectAfterDelay());
    if (Repeat)
        StartCoroutine(RepeatSequence());
    else
        StartCoroutine(Finish(false));
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::PlayerActionAfterDelay()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(PlayerActionDelay);
    RequirePlayer()->SetAnimState(kRiseState, false);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::RisePlayer()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(RiseDelay);
    PlayerCharacter* player = RequirePlayer();
    NuvraEngine::Transform* body = Obj<NuvraEngine::Transform>(player->get_BodyTransform()).operator->();
    m_Rising = true;
    PlayerCharacter::set_ControlEnabled(false);
    const Vector3 start = body->get_position();
    float t = 0.0f;
    Vector3 held = start;
    while (t < 1.0f)
    {
        t = RiseTime > 0.0f ? t + PlayerDeltaTime(player) / RiseTime : 1.0f;
        held = Vector3(start.x, NuvraEngine::Mathf::Lerp(start.y, RiseHeight, GameUtil::Ease(kRiseEase, t)), start.z);
        body->set_position(held);
        PlayerCharacter::set_ControlEnabled(false);
        co_yield nullptr;
    }
    while (Phase != kFinished)
    {
        body->set_position(held);
        PlayerCharacter::set_ControlEnabled(false);
        co_yield nullptr;
    }
    m_Rising = false;
    PlayerCharacter::set_ControlEnabled(true);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::EndingCameraStep()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(EndingCameraDelay);
    Phase = kEnding;
    EndCurve(ConversationCamera);
    BeginCurve(EndingCamera);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::MoveCarrier()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(CarrierDelay);
    GameAudioManager::PlaySound(NewString(kCarrierSound));
    Obj<GameObject> carrier = Carrier;
    const Vector3 from = Obj<NuvraEngine::Transform>(CarrierStart)->get_position();
    const Vector3 to = Obj<NuvraEngine::Transform>(CarrierEnd)->get_position();
    carrier->get_transform()->set_position(from);
    carrier->SetActive(true);
    PlayerCharacter* player = RequirePlayer();
    // A travel without time arrives at once.
    if (!(CarrierTime > 0.0f))
    {
        carrier->get_transform()->set_position(to);
        co_return;
    }
    // Negative progress is the carrier's wait before it moves.
    float t = -CarrierLead * player->get_TimeFactor() / CarrierTime;
    while (true)
    {
        carrier->get_transform()->set_position(Vector3::Lerp(from, to, GameUtil::Ease(kCarrierEase, t)));
        if (t >= 1.0f)
            co_return;
        co_yield nullptr;
        t += PlayerDeltaTime(player) / CarrierTime;
    }
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::TriggerAnimatorAfterDelay()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(AnimatorTriggerDelay);
    if (Obj<NuvraEngine::Animator> animator = FindPortalAnimator())
        animator->SetTrigger(NewString(kPortalLeaveTrigger));
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::PushMaterialAfterDelay()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(MaterialDelay);
    // An exit without a material of its own leaves the player's as it is.
    if (Obj<NuvraEngine::Material>(PlayerMaterial))
        RequirePlayer()->PushMaterial(PlayerMaterial, 0.0f);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::ShowExtraObjectAfterDelay()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(ExtraObjectDelay);
    SetObjectActive(ExtraObject, true);
}

void LevelExitSequence::BeginFinalFade()
{
    Skippable = false;
    GetUiServices().DestroyPanel(NewString(kSequencePanel), 1);
    SoundFacade::set_GlobalValue(0.0f);
    GetUiServices().SetOverlayColour(FinalFadeColour);
    GetUiServices().FadeScreenTimed(true, 1.0f / FinalFadeTime);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::Finish(bool skipped)
{
    if (!skipped)
        co_yield ScreenTimeUtil::WaitConsoleSeconds(FinalFadeDelay);
    BeginFinalFade();
    co_yield NuvraEngine::WaitForSeconds::New(FinalFadeTime);
    Obj<GameFlowController> flow = GameFlowController::get_Instance();
    const int32_t lastLevel = flow->get_Difficulty() == 0 ? kShortRunLastLevel : kLastLevel;
    if (GameFlowController::get_CurrentLevel() >= lastLevel)
        AdvanceRun();
    else
        GetUiServices().GetOrCreatePanel(NewString(kLevelEndPanel));
    // After a teleport-out the exit object may be gone; what is its own
    // goes with it.
    const bool exitAlive = NuvraEngine::Object::op_Implicit(this);
    // A skip leaves the approach's or the conversation's flight running,
    // holding the game camera: it ends with the sequence.
    if (skipped)
        for (CurveMover* curve : {ApproachCamera, ConversationCamera})
            if (Obj<CurveMover> live = curve)
                live->EndSequence();
    if (exitAlive)
        EndCurve(EndingCamera);
    Phase = kFinished;
    NuvraEngine::Debug::Log(NewString(skipped ? "The level exit is finished (skipped)." : "The level exit is finished."));
    SetObjectActive(Carrier, false);
    SetObjectActive(StandPoint, false);
    FadeBack();
    co_yield NuvraEngine::WaitForSeconds::New(kFadeBackSeconds);
}

void LevelExitSequence::AdvanceRun()
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
        GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
    else if (Obj<Room> room = registry->get_CurrentRoom())
        room->Complete();
    PlayerCharacter* player = RequirePlayer();
    player->SetControlsLocked(false, false);
    player->RemoveRequest(kSequenceRequest);
    NuvraEngine::Debug::Log(NewString("The level exit advances the run."));
    GetRunServices().StartCurrentFloorRoutine(true, false);
    GetRunServices().StartFloorLoadingScreen(1);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::RepeatSequence()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(FinalFadeDelay);
    BeginFinalFade();
    co_yield NuvraEngine::WaitForSeconds::New(FinalFadeTime);
    FadeBack();
    RequirePlayer()->SetAnimState(kRepeatState, false);
    Phase = kFinished;
    if (Obj<GameObject> carrier = Carrier)
    {
        if (Obj<NuvraEngine::Transform> start = CarrierStart)
            carrier->get_transform()->set_position(start->get_position());
        carrier->SetActive(false);
    }
    SetObjectActive(StandPoint, false);
    EndCurve(EndingCamera);
    Obj<GameCamera>(Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_GameCamera())->set_CameraMode(0);
    LinePlaying = false;
    SetObjectActive(ExtraObject, false);
    if (Obj<NuvraEngine::Animator> animator = FindPortalAnimator())
        animator->SetTrigger(NewString(kPortalResetTrigger));
    co_yield NuvraEngine::WaitForSeconds::New(kRepeatPause);
    NuvraEngine::Debug::Log(NewString("The level exit repeats."));
    Setup();
    Begin();
}
} // namespace Game
