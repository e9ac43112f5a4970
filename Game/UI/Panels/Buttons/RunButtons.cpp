/*
 * Ends a run or brings it back after a death, each through a coroutine whose order of steps
 * matters. Quitting asks first; the confirm panel's answers come back by method name, and Yes
 * starts ExitRoutine on the flow controller, which restarts the clock, asks for the snapshot to be
 * written, destroys the panels and returns to the title. Resuming is free in mode two, is handed
 * to the tutorial in mode one, and is otherwise paid from the shared currency purse. Both ways
 * wait for the sliding panel to close before they change the screen and show it again at the end.
 */
#include "Game/UI/Panels/Buttons/RunButtons.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/UI/Panels/Buttons/CurrencyPurse.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kModeTwo = 2;
constexpr int32_t kMenuStateKind = 4;
// The level music's parameter and its value for a resumed level.
constexpr const char* kLevelMusicParameter = "Resumed";
constexpr float kLevelMusicValue = 1.0f;

// The run's panels, destroyed in this order outside game mode 0.
constexpr const char* kRunPanels[] = {
    PauseNames::kPausePanel,   PauseNames::kAltPausePanel,   PauseNames::kModeOneOverlayPanel,
    PauseNames::kNoticePanel,  PauseNames::kOverlayPanel,    PauseNames::kHubPanel,
    PauseNames::kRoomPanelA,   PauseNames::kRoomPanelB,      PauseNames::kHudAlignedPopup,
    PauseNames::kSlotHidingPopup, ButtonNames::kResumePanel, ButtonNames::kModeTwoPanel,
    ButtonNames::kSecondMenuPanel, ButtonNames::kConfirmPanel,
};

// Stands in while no purse has been set, so s_Purse is not null at any time and can be
// dereferenced without a test.
CurrencyPurse s_EmptyPurse;
CurrencyPurse* s_Purse = &s_EmptyPurse;

UiManager* Ui()
{
    return Obj<UiManager>(UiManager::get_Instance()).operator->();
}

// Null when the manager or its sliding panel is missing. Callers test the result and then go on
// without the closing wait.
SlidingPanel* Sliding()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) && Obj<SlidingPanel>(ui->slidingPanel) ? ui->slidingPanel : nullptr;
}

int32_t GameMode()
{
    return ButtonSupport::FlowMode();
}

// The pause's time stop undone: the menus run at the console's speed.
void EndPause()
{
    // The time scale is written last, so the console's value is the one that stands, whatever the
    // pause calls do to the clock. A console set to 2 gives menus at double speed; without a
    // console the scale is 1.
    PauseController::set_Paused(false);
    PauseController::set_AllowPause(true);
    DevConsole* console = DevConsole::get_Instance();
    NuvraEngine::Time::set_timeScale(Obj<DevConsole>(console) ? console->TimeScale : 1.0f);
}
} // namespace

CurrencyPurse& GetCurrencyPurse()
{
    return *s_Purse;
}

// Returns the purse in use before, so a caller can put it back later; null selects the empty one.
// Ownership does not pass: the purse must outlive its use here. A ResumeRunButton keeps the
// address it read first, so a purse set after that does not reach it.
CurrencyPurse* SetCurrencyPurse(CurrencyPurse* purse)
{
    CurrencyPurse* previous = s_Purse;
    s_Purse = purse != nullptr ? purse : &s_EmptyPurse;
    return previous;
}

// --- QuitRunButton ----------------------------------------------------------------------

void QuitRunButton::Begin()
{
    // One of the two objects shows at a time: in mode 0 the menu's, in any other mode the run's.
    const bool menuMode = GameMode() == 0;
    SetActiveIfAny(menuOnlyObject, menuMode);
    SetActiveIfAny(modeOnlyObject, !menuMode);
}

void QuitRunButton::Update()
{
    // Navigation works under the object that gives way to the confirm panel, or under the button
    // itself when none is set.
    NuvraEngine::GameObject* root = NuvraEngine::Object::op_Implicit(hiddenWhileAsking) ? hiddenWhileAsking : get_gameObject();
    SelectStartingNavigation(root);
    SubmitSelectedOnReturn(root, submitTarget);
}

void QuitRunButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kClickSound);
    // An empty key in the scene data falls back to the common quit message. The text is kept in a
    // local because the confirm call gets a bare pointer into it.
    const std::string key = Utf8(messageKey);
    ButtonSupport::AskConfirm(key.empty() ? ButtonNames::kQuitRunMessageKey : key.c_str(),
                              Kite::EventDelegate::New(this, NewString("ConfirmQuit")),
                              Kite::EventDelegate::New(this, NewString("CancelQuit")));
    // Hidden once the question is up; CancelQuit is what shows it again.
    SetActiveIfAny(hiddenWhileAsking, false);
    NuvraEngine::Debug::Log(NewString("Quit run: asking"));
}

void QuitRunButton::ConfirmQuit()
{
    // The answers pass the guard as well, so Yes and No pressed in quick succession do not both
    // take effect.
    if (!ButtonSupport::TransitionStarts())
        return;
    NuvraEngine::Debug::Log(NewString("Quit run: confirmed"));
    // Started on the flow controller because the routine destroys the panels this button may sit
    // on. It reads no field of the button, and must stay that way to go on after the button is
    // gone.
    Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(ExitRoutine());
}

void QuitRunButton::CancelQuit()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kBackSound);
    ButtonSupport::CloseConfirm();
    SetActiveIfAny(hiddenWhileAsking, true);
}

void QuitRunButton::DestroyRunPanels()
{
    // The confirm panel and the second menu panel are on the list too, although ExitRoutine
    // destroys them just before, so DestroyPanel is also asked for names that are already gone.
    for (const char* name : kRunPanels)
        DestroyPanel(name);
}

Nuvra::Vorpex::ManagedEnumerator QuitRunButton::ExitRoutine()
{
    GameAudioManager::PlayMusic(MenuNames::kMenuTrack);
    PlaySound(ButtonNames::kExitSound);
    // The menus run at the console's speed: the sliding panel's close and
    // everything after it would wait forever on a stopped clock.
    EndPause();
    // No coroutine back means nothing to wait for, and the routine goes on in the same frame.
    if (SlidingPanel* sliding = Sliding())
        if (NuvraEngine::Coroutine* closing = sliding->HideAndRunClosing())
            co_yield closing;
    UiManager* ui = Ui();
    ui->FadeMenuBackdrop(false, true);
    if (GameMode() == kModeTwo)
    {
        // The mode-two panel takes over through the UI manager's panel
        // routine (the others hidden, not destroyed); the snapshot stays.
        if (SlidingPanel* sliding = Sliding())
            sliding->Show(true);
        ui->CreatePanelAfterHidingAll(NewString(ButtonNames::kModeTwoPanel));
        NuvraEngine::Debug::Log(NewString("Quit run: the mode-two panel opens"));
        co_return;
    }
    // Counts the first exit once: the key is stored together with the statistic, so later exits
    // skip both for as long as the key stays set.
    if (!GetFlag(ButtonNames::kTutorialDoneKey, false))
    {
        SetStoredInt(ButtonNames::kTutorialDoneKey, 1);
        ProgressTracker::AddToStat(NewString(ButtonNames::kFirstExitStat), 1);
    }
    // Comes before the snapshot and before the panels go, so the tutorial ends while its
    // surroundings still exist.
    if (TutorialController* tutorial = TutorialController::get_Instance(); Obj<TutorialController>(tutorial))
    {
        tutorial->CompleteTutorial();
        tutorial->EndTutorial();
    }
    // A quit run is a suspended run: its snapshot is written (taken now,
    // before the run's objects go), never deleted, and the next start
    // offers to continue it.
    SaveStore::ScheduleWrite();
    DestroyPanel(ButtonNames::kConfirmPanel);
    DestroyPanel(ButtonNames::kMenuPanel);
    DestroyPanel(ButtonNames::kSecondMenuPanel);
    // Mode 0 has no run panels to clear here and instead stores that the menu has been visited.
    if (GameMode() != 0)
        DestroyRunPanels();
    else
        SetStoredInt(ButtonNames::kMenuVisitedKey, 1);
    // Reset after the snapshot has been asked for and ahead of the way back, which therefore
    // already finds level 0.
    GameFlowController::set_CurrentLevel(0);
    NuvraEngine::Debug::Log(NewString("Quit run: back to the title"));
    // The flow's own way back: panels, music and run objects cleared, then
    // the title (or the menu state) for the launch mode.
    if (ButtonSupport::CurrentStateKind() != kMenuStateKind)
        Obj<GameFlowController>(GameFlowController::get_Instance())->ReturnToMainMenu();
    if (SlidingPanel* sliding = Sliding())
        sliding->Show(false);
}

// --- ResumeRunButton --------------------------------------------------------------------

void ResumeRunButton::Begin()
{
    purse = &GetCurrencyPurse();
}

// Asks without paying; TrySpend in ResumeRoutine takes the payment. A set ResumeBlocked refuses
// even a purse that could pay. The lookup here covers a call that comes before Begin.
bool ResumeRunButton::CanResume()
{
    if (purse == nullptr)
        purse = &GetCurrencyPurse();
    return purse->CanAfford() && !ResumeBlocked;
}

void ResumeRunButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    // Mode 1 costs nothing and starts no routine: the tutorial does its own restart.
    if (GameMode() == 1)
    {
        DestroyPanel(ButtonNames::kResumePanel);
        if (TutorialController* tutorial = TutorialController::get_Instance(); Obj<TutorialController>(tutorial))
            tutorial->RestartAfterRespawn();
        NuvraEngine::Debug::Log(NewString("Resume: the tutorial goes on"));
        return;
    }
    StartCoroutine(ResumeRoutine());
}

// Runs on this button, and destroying the resume panel may take the button with it. After that
// step there is no further yield, so the rest finishes in one go; a wait added behind it could
// leave the remainder undone.
Nuvra::Vorpex::ManagedEnumerator ResumeRunButton::ResumeRoutine()
{
    // Mode two skips the purse entirely, both the check here and the payment further down.
    const bool free = GameMode() == kModeTwo;
    if (!free && !CanResume())
    {
        PlaySound(ButtonNames::kRefuseSound);
        NuvraEngine::Debug::Log(NewString("Resume: refused"));
        co_return;
    }
    if (SlidingPanel* sliding = Sliding())
        if (NuvraEngine::Coroutine* closing = sliding->HideAndRunClosing())
            co_yield closing;
    UiManager* ui = Ui();
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    if (free)
    {
        // The fade has a wait of its own and would end with the panel destroyed below, so it runs
        // on the flow controller.
        flow->StartCoroutine(FadeRoutine());
        flow->StartResumeRoutine();
        ui->ShowHud(false);
        DestroyPanel(ButtonNames::kResumePanel);
        PlaySound(MenuNames::kConfirmSound);
        if (SlidingPanel* sliding = Sliding())
            sliding->Show(false);
        NuvraEngine::Debug::Log(NewString("Resume: free"));
        co_return;
    }
    // The purse may still refuse (it changed since the check): nothing else happens then.
    if (!purse->TrySpend())
    {
        NuvraEngine::Debug::Log(NewString("Resume: the purse refused the payment"));
        co_return;
    }
    // From here on the run is paid for. The statistics are updated before the save is scheduled,
    // so the saved progress can include this resume.
    ui->ShowHud(false);
    ui->FadeScreen(false, false);
    ProgressTracker::SetStat(NewString(ButtonNames::kResumedStat), 1, 0);
    ProgressTracker::AddToStat(NewString(ButtonNames::kResumeCountStat), 1);
    flow->StartResumeRoutine();
    DestroyPanel(ButtonNames::kResumePanel);
    ui->FadeMenuBackdrop(false, true);
    SaveStore::ScheduleWrite();
    PlaySound(ButtonNames::kResumeSound);
    // Whatever was playing stops first, so the level's track does not sound over it.
    GameAudioManager::StopAllMusic();
    const int32_t level = GameFlowController::get_CurrentLevel();
    // Both bounds are included, and the level number itself selects the track. A level outside the
    // range gets no music from here.
    if (level >= kFirstMusicLevel && level <= kLastMusicLevel)
        GameAudioManager::PlayMusicWithParameter(level, NewString(kLevelMusicParameter), kLevelMusicValue);
    if (SlidingPanel* sliding = Sliding())
        sliding->Show(false);
    // Read after the payment, so the line shows what is left.
    NuvraEngine::Debug::Log(Text("Resume: paid, balance " + std::to_string(purse->get_Balance())));
}

// Touches no field of the button, since it can outlive it on the flow controller. A missing UI
// manager just skips the fade.
Nuvra::Vorpex::ManagedEnumerator ResumeRunButton::FadeRoutine()
{
    if (SlidingPanel* sliding = Sliding())
        if (NuvraEngine::Coroutine* closing = sliding->HideAndRunClosing())
            co_yield closing;
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->FadeScreen(false, true);
    if (SlidingPanel* sliding = Sliding())
        sliding->Show(false);
}
} // namespace Game

// The delegates made in OnClick name ConfirmQuit and CancelQuit as text, so a rename has to be
// made in those strings and in this list together. ResumeRunButton's purse is left out of its
// list: it is a plain pointer fetched at run time.
VORPEX_BEGIN_CLASS(Game::QuitRunButton, "Game", "QuitRunButton", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(menuOnlyObject, kFieldPublic)
    VORPEX_FIELD(modeOnlyObject, kFieldPublic)
    VORPEX_FIELD(messageKey, kFieldPublic)
    VORPEX_FIELD(hiddenWhileAsking, kFieldPublic)
    VORPEX_FIELD(submitTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(ConfirmQuit)
    VORPEX_METHOD(CancelQuit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ResumeRunButton, "Game", "ResumeRunButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
