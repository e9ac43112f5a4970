// The exit's approach (camera curves, stand point, fade and panel), its
// conversation line and the hold that skips to the finish.

#include "Game/Orchestration/Sequences/LevelExitSequence.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Sequences/ConversationDatabase.h"
#include "Game/Orchestration/Sequences/SequenceSupport.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiServices.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;
using Sequences::BeginCurve;
using Sequences::EndCurve;
using Sequences::SetObjectActive;

namespace
{
// The flow controller's launch mode whose exits teleport straight out.
constexpr int32_t kTeleportLaunchMode = 2;
// The screen fader's ease during the approach.
constexpr int32_t kApproachFadeEase = 6;

void HideTarget(GameObject* self)
{
    TargetIndicatorManager::RemoveTarget(self, LevelExitSequence::kTargetKind);
    TargetIndicatorManager::RefreshAll();
}
} // namespace

void LevelExitSequence::StartApproach()
{
    Skippable = true;
    SetObjectActive(PortalObject, false);
    if (GameFlowController::get_CurrentLevel() == kFloorExitLevel)
    {
        Phase = kEnding;
        StartFloorExit();
        return;
    }
    if (Obj<GameFlowController>(GameFlowController::get_Instance())->launchMode == kTeleportLaunchMode)
    {
        HideTarget(get_gameObject());
        // On the flow controller, so the finish comes even when the exit
        // object is gone before the teleport ends.
        m_HandedOver = true;
        Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(TeleportOutAndFinish());
        return;
    }
    Phase = kApproach;
    HideTarget(get_gameObject());
    NuvraEngine::Debug::Log(NewString("The level exit's approach begins."));
    BeginCurve(ApproachCamera);
    StartCoroutine(ShowStandPointAfterDelay());
    StartCoroutine(ApproachFadeAndPanel());
    StartCoroutine(ConversationCameraStep());
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::ShowStandPointAfterDelay()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(StandPointDelay);
    SetObjectActive(StandPoint, true);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::ApproachFadeAndPanel()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(ApproachFadeDelay);
    GetUiServices().FadeScreen(ApproachFadeTarget, ApproachFadeTime, kApproachFadeEase);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(ApproachFadeTime);
    GetUiServices().CreatePanel(NewString(kSequencePanel));
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::ConversationCameraStep()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(ConversationDelay);
    Phase = kConversation;
    EndCurve(ApproachCamera);
    BeginCurve(ConversationCamera);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(ConversationStartDelay);
    StartCoroutine(PlayConversation());
}

NuvraEngine::Animator* LevelExitSequence::FindPortalAnimator()
{
    if (!Obj<NuvraEngine::Animator>(PortalAnimator) && !m_PortalAnimatorSearched)
    {
        m_PortalAnimatorSearched = true;
        if (Obj<GameObject> stand = StandPoint)
            PortalAnimator = stand->GetComponentInChildren<NuvraEngine::Animator>(true);
    }
    return PortalAnimator;
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::PlayConversation()
{
    if (CurrentLine == nullptr)
        CurrentLine = Obj<ConversationDatabase>(ConversationDatabase::get_Instance())->PickForCurrentRun();
    const float duration = CurrentLine->Duration;
    NuvraEngine::Animator* animator = FindPortalAnimator();
    StartCoroutine(StartEndingAfter(duration - EndingLead));
    if (Obj<NuvraEngine::Animator> live = animator)
        live->set_speed(1.0f);
    System::String* panel = NewString(kConversationPanel);
    GetUiServices().CreatePanel(panel);
    Obj<ConversationDatabase> database = ConversationDatabase::get_Instance();
    const float extra = database ? database->ExtraLineTime : 0.15f;
    GetUiServices().ShowDialogueText(panel, CurrentLine->Text, duration + extra);
    PlayLine();
    co_yield ScreenTimeUtil::WaitConsoleSeconds(duration);
    GetUiServices().DestroyPanel(panel, 1);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::StartEndingAfter(float seconds)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(seconds);
    StartEnding();
}

void LevelExitSequence::PlayLine()
{
    if (LinePlaying)
        return;
    LinePlaying = true;
    if (CurrentLine == nullptr)
        CurrentLine = Obj<ConversationDatabase>(ConversationDatabase::get_Instance())->PickForCurrentRun();
    const std::string line = "The level exit's conversation line " + std::string(Nuvra::Vorpex::StringToUtf8(CurrentLine->Text).c_str()) + " plays.";
    NuvraEngine::Debug::Log(NewString(line.c_str()));
    if (CurrentLine->Sound != nullptr)
        SoundFacade::Play(CurrentLine->Sound, false);
}

void LevelExitSequence::StopLine()
{
    if (LinePlaying && CurrentLine != nullptr && CurrentLine->Sound != nullptr)
        SoundFacade::Stop(CurrentLine->Sound);
}

// --- Skip ------------------------------------------------------------------------------

bool LevelExitSequence::SkipInputPressed()
{
    if (NuvraEngine::Input::GetKeyDownInt(kEscapeKey))
        return true;
    Joyline::KitPlayer* kit = Joyline::JoylineKit::GetPlayer(0);
    return kit != nullptr && kit->GetButtonDown(InputController::GetActionName(kSkipAction));
}

bool LevelExitSequence::SkipInputHeld()
{
    if (NuvraEngine::Input::GetKeyInt(kEscapeKey) || SkipButtonHeld)
        return true;
    Joyline::KitPlayer* kit = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    return kit != nullptr && kit->GetButton(InputController::GetActionName(kSkipAction));
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::HoldToSkip()
{
    float timer = SkipHoldTime;
    while (true)
    {
        co_yield nullptr;
        timer -= NuvraEngine::Time::get_deltaTime();
        if (!SkipInputHeld() || !Skippable)
            co_return;
        if (timer <= 0.0f)
        {
            Skip();
            co_return;
        }
    }
}

void LevelExitSequence::Skip()
{
    // Once the player's own exit has the sequence, a finish on top of it
    // would move the run on twice.
    if (!Skippable || m_HandedOver)
        return;
    GetUiServices().DestroyPanel(NewString(kSequencePanel), 1);
    if (Phase == kApproach || Phase == kConversation || Phase == kEnding)
    {
        NuvraEngine::Debug::Log(NewString("The level exit is skipped."));
        StopAllCoroutines();
        // A rise stopped halfway would leave the player without control.
        if (m_Rising)
        {
            m_Rising = false;
            PlayerCharacter::set_ControlEnabled(true);
        }
        if (Phase != kApproach)
            GetUiServices().DestroyPanel(NewString(kConversationPanel), 1);
        StartCoroutine(Finish(true));
    }
    StopLine();
}
} // namespace Game
