#include "Game/Presentation/CutsceneDirector.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Platform/Vorpex/ManagedList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

CutsceneDirector* CutsceneDirector::instance = nullptr;

namespace
{
// Static storage, where the collector sees the subscribers.
FlowEvent* s_Finished = nullptr;

constexpr float kEndFadeRate = 4.0f;
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kSystemSleepTimeout = -2;

CutsceneDirector* LiveDirector()
{
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    return NuvraEngine::Obj<CutsceneDirector>(director) ? director : nullptr;
}

GameAudioManager* LiveAudio()
{
    GameAudioManager* manager = GameAudioManager::get_Instance();
    return NuvraEngine::Obj<GameAudioManager>(manager) ? manager : nullptr;
}

void SetCursorMode(int32_t mode)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return;
    GameCamera* rig = registry->get_GameCamera();
    if (NuvraEngine::Obj<GameCamera>(rig) && NuvraEngine::Obj<CursorController>(rig->cursorController))
        rig->cursorController->SetCursorMode(mode);
}

NuvraEngine::GameObject* ObjectOf(NuvraEngine::Component* component)
{
    return NuvraEngine::Obj<NuvraEngine::Component>(component) ? component->get_gameObject() : nullptr;
}

void LogError(const char* text, int32_t number)
{
    NuvraEngine::Debug::LogError(NewString((std::string(text) + std::to_string(number)).c_str()));
}

// The presentation services' cut-scene request reaches the live director.
class DirectorServices final : public PresentationServices
{
public:
    PresentationServices* m_Others = nullptr;
    PresentationServices m_Neutral;
    PresentationServices& Others() { return m_Others != nullptr ? *m_Others : m_Neutral; }

    void TweenMoveTo(NuvraEngine::GameObject* target, TweenArgs* args) override { Others().TweenMoveTo(target, args); }
    void TweenStopAll(NuvraEngine::GameObject* target) override { Others().TweenStopAll(target); }
    void PlayCutscene(bool skippable, int32_t number) override
    {
        if (CutsceneDirector* director = LiveDirector())
        {
            director->Play(skippable, number);
            return;
        }
        LogError("Cut-scene director: none is live to play cut-scene ", number);
        CutsceneDirector::RaiseFinished();
    }
};
DirectorServices s_DirectorServices;
} // namespace

void CutsceneDirector::InstallServices()
{
    PresentationServices* previous = SetPresentationServices(&s_DirectorServices);
    if (previous != &s_DirectorServices)
        s_DirectorServices.m_Others = previous;
}

void CutsceneDirector::PlayCutscene(bool skippable, int32_t number)
{
    GetPresentationServices().PlayCutscene(skippable, number);
}

void CutsceneDirector::add_Finished(FlowEvent* handler)
{
    s_Finished = static_cast<FlowEvent*>(System::Delegate::Combine(s_Finished, handler));
}

void CutsceneDirector::remove_Finished(FlowEvent* handler)
{
    s_Finished = static_cast<FlowEvent*>(System::Delegate::Remove(s_Finished, handler));
}

void CutsceneDirector::RaiseFinished()
{
    // A handler may unsubscribe itself while it runs: raise the list as it was.
    FlowEvent* subscribers = s_Finished;
    Raise(subscribers);
}

bool CutsceneDirector::get_IsPlaying()
{
    CutsceneDirector* director = LiveDirector();
    return director != nullptr && director->isPlaying;
}

void CutsceneDirector::Awake()
{
    // The newer director wins: the one it replaces goes with its object.
    if (CutsceneDirector* previous = LiveDirector(); previous != nullptr && previous != this)
        NuvraEngine::Object::Destroy(previous->get_gameObject());
    instance = this;
    if (!standaloneMode)
        NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void CutsceneDirector::Play(bool skippable, int32_t number)
{
    currentNumber = number;
    const int32_t count = clipNames != nullptr ? clipNames->GetCount() : 0;
    if (number < 0 || number >= count)
    {
        // Nothing has changed yet: end at once so the game is not left
        // behind an opaque cover and the requester is told.
        LogError("Cut-scene number beyond the clip list: ", number);
        wasSkipped = true;
        isPlaying = true;
        StartCoroutine(EndRoutine());
        return;
    }
    StartCoroutine(PlaybackRoutine(skippable, number));
}

Nuvra::Vorpex::ManagedEnumerator CutsceneDirector::PlaybackRoutine(bool skippable, int32_t number)
{
    if (!standaloneMode)
        SetCursorMode(CursorController::kSuspended);
    SetOverlayOpaque(true);
    videoPlayer->Load((*clipNames)[number]);
    if (!standaloneMode)
    {
        if (GameAudioManager* audio = LiveAudio())
            audio->PauseCurrentMusic();
        SoundFacade::PauseAll(true);
    }
    SetSkipAllowed(skippable);
    isPlaying = true;
    wasSkipped = false;
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(number) + " loading").c_str()));
    co_yield nullptr;
    while (videoPlayer->get_IsLoading())
        co_yield nullptr;
    StartFade(false, coverFadeRate);
    StartClip(number);
}

void CutsceneDirector::StartClip(int32_t number)
{
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(number) + " starts").c_str()));
    videoPlayer->Play((*clipNames)[number]);
    PlayCutsceneSound(number);
}

void CutsceneDirector::PlayCutsceneSound(int32_t number)
{
    if (standaloneMode)
    {
        if (SoundEvent::HoldsEvent(ownSound))
            SoundPlayback::Play(ownSound, false);
        return;
    }
    GameAudioManager* audio = LiveAudio();
    SoundEvent* sound = nullptr;
    if (number == 0 && audio != nullptr)
        sound = audio->cutsceneSoundTable->introSound;
    if (sound != nullptr && audio != nullptr)
        audio->PlayCutsceneSound(sound);
    else
        LogError("No sound for cut-scene ", number);
}

void CutsceneDirector::Update()
{
    if (debugTrace)
    {
        debugTraceTimer += NuvraEngine::Time::get_unscaledDeltaTime();
        if (debugTraceTimer > debugTraceInterval)
        {
            const int32_t listeners = s_Finished != nullptr ? s_Finished->GetInvocationList()->GetLength() : 0;
            NuvraEngine::Debug::Log(NewString(("Cut-scene listeners: " + std::to_string(listeners + 1) + " registered").c_str()));
            debugTraceTimer = 0.0f;
        }
    }
    if (!skipAllowed || !isPlaying)
        return;
    if (!NuvraEngine::Input::GetKeyDownInt(kEscapeKey))
        return;
    NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt);
    if (prompt != nullptr && prompt->get_activeInHierarchy())
        CloseSkipPrompt();
    else
        OpenSkipPrompt();
}

void CutsceneDirector::OpenSkipPrompt()
{
    NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt);
    const bool shown = prompt != nullptr && Kite::KiteTools::GetActive(prompt);
    if (prompt != nullptr)
        Kite::KiteTools::SetActive(prompt, !shown);
    if (NuvraEngine::GameObject* button = ObjectOf(skipButton))
        Kite::KiteTools::SetActive(button, shown);
    if (!standaloneMode)
        SetCursorMode(CursorController::kResume);
    SetPaused(true);
}

void CutsceneDirector::CloseSkipPrompt()
{
    if (NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt))
        Kite::KiteTools::SetActive(prompt, false);
    if (NuvraEngine::GameObject* button = ObjectOf(skipButton))
        Kite::KiteTools::SetActive(button, true);
    if (!standaloneMode)
        SetCursorMode(CursorController::kSuspended);
    SetPaused(false);
}

void CutsceneDirector::Skip()
{
    if (NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt))
        Kite::KiteTools::SetActive(prompt, false);
    wasSkipped = true;
    Finish();
}

void CutsceneDirector::Finish()
{
    StartCoroutine(EndRoutine());
}

Nuvra::Vorpex::ManagedEnumerator CutsceneDirector::EndRoutine()
{
    StartFade(true, kEndFadeRate);
    if (fadeRoutine != nullptr)
        co_yield fadeRoutine;
    videoPlayer->Stop();
    if (!standaloneMode)
    {
        if (GameAudioManager* audio = LiveAudio())
            audio->StopCutsceneSound();
    }
    else if (SoundEvent::HoldsEvent(ownSound))
        SoundPlayback::Stop(ownSound);
    NuvraEngine::Screen::set_sleepTimeout(kSystemSleepTimeout);
    SetSkipAllowed(false);
    isPlaying = false;
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(currentNumber) + " finished").c_str()));
    RaiseFinished();
    co_yield nullptr;
    SetOverlayOpaque(false);
    if (!standaloneMode)
        SetCursorMode(CursorController::kResume);
}

void CutsceneDirector::StartFade(bool toOpaque, float rate)
{
    if (fadeRoutine != nullptr)
        StopCoroutine(fadeRoutine);
    fadeRoutine = StartCoroutine(FadeRoutine(toOpaque, rate));
}

Nuvra::Vorpex::ManagedEnumerator CutsceneDirector::FadeRoutine(bool toOpaque, float rate)
{
    float progress = std::sqrt(std::clamp(GetCoverAlpha(), 0.0f, 1.0f));
    while (toOpaque ? progress < 1.0f : progress > 0.0f)
    {
        const float step = NuvraEngine::Time::get_unscaledDeltaTime() * rate;
        progress += toOpaque ? step : -step;
        if (NuvraEngine::Obj<Kite::ToolkitWidget>(screenCover))
            screenCover->set_Alpha(GameUtil::Ease(1, progress));
        co_yield nullptr;
    }
}

float CutsceneDirector::GetCoverAlpha()
{
    return NuvraEngine::Obj<Kite::ToolkitWidget>(screenCover) ? screenCover->get_Alpha() : 0.0f;
}

void CutsceneDirector::SetOverlayOpaque(bool opaque)
{
    if (NuvraEngine::Obj<Kite::ToolkitWidget>(screenCover))
        screenCover->set_Alpha(opaque ? 1.0f : 0.0f);
}

void CutsceneDirector::SetExtraObjectActive(bool active)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(extraObject))
        extraObject->SetActive(active);
}

void CutsceneDirector::SetPaused(bool paused)
{
    videoPlayer->SetPaused(paused);
    if (!standaloneMode)
    {
        if (GameAudioManager* audio = LiveAudio())
            audio->SetCutsceneSoundPaused(paused);
    }
}

void CutsceneDirector::OnApplicationFocus(bool hasFocus)
{
    if (isPlaying && !standaloneMode)
        SetPaused(!hasFocus);
}

void CutsceneDirector::SetSkipAllowed(bool allowed)
{
    skipAllowed = allowed;
    if (NuvraEngine::GameObject* button = ObjectOf(skipButton))
        Kite::KiteTools::SetActive(button, allowed);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CutsceneDirector, "Game", "CutsceneDirector", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(clipNames, kFieldPublic)
    VORPEX_FIELD(videoPlayer, kFieldPublic)
    VORPEX_FIELD(standaloneMode, kFieldPublic)
    VORPEX_FIELD(ownSound, kFieldPublic)
    VORPEX_FIELD(runObjectWasActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wasSkipped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(skipButton, kFieldPublic)
    VORPEX_FIELD(skipPrompt, kFieldPublic)
    VORPEX_FIELD(screenCover, kFieldPublic)
    VORPEX_FIELD(coverFadeRate, kFieldPublic)
    VORPEX_FIELD(skipAllowed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentNumber, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(debugTrace, kFieldPublic)
    VORPEX_FIELD(debugTraceInterval, kFieldPublic)
    VORPEX_FIELD(debugTraceTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(panelOpenedForCutscene, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fadeRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isPlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(Skip)
    VORPEX_METHOD(OpenSkipPrompt)
    VORPEX_METHOD(CloseSkipPrompt)
VORPEX_END_CLASS()
