/*
 * Drives the main menu from its first showing to the moment a character, the credits or the
 * records are opened. Start sets up the tween callbacks and two short delays, after which ShowMenu
 * finds the character stage and lets Update run; later enables go through OnEnable instead. Flags
 * link the parts: busy and choosing turn input away, menuHidden and optionsOpen tell Update
 * whether the stage's buttons should show, and leaving makes the end of a tween destroy the panel.
 * A character choice continues in a coroutine on the flow controller, which picks one of three
 * ways on.
 */
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/World/Flow/RunLauncher.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/CharacterSelectPanel.h"
#include "Game/UI/Menus/CharacterStage.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/Title/TitleMenu.h"
#include "Game/UI/Panels/Popups/OverlayToggle.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UICameraRecords.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Mode 5 puts back the cursor that was shown before the last change.
constexpr int32_t kRestoreCursorMode = 5;
// In this launch mode a chosen character goes straight into a run, without the character screen.
constexpr int32_t kDirectFlowMode = 2;
constexpr const char* kSelectNotification = "OnSelect";

// Null when the UI manager or its object is gone, or when no cursor controller sits below it;
// ShowMenu then leaves the cursor as it is.
CursorController* FindCursor()
{
    UiManager* manager = UiManager::get_Instance();
    if (!Obj<UiManager>(manager) || !Obj<GameObject>(manager->get_gameObject()))
        return nullptr;
    return manager->get_gameObject()->GetComponentInChildren<CursorController>(true);
}
} // namespace

// OpenCharacterRoutine calls this last, once the screen has faded, the controls are locked and the
// stage panel is destroyed.
void FirstVisitFlow::Start()
{
    // The first visit plays the tutorial level: the run exit's tutorial path.
    RunLauncher::LeaveRun();
}

void MainMenuPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Matches the state Update expects at first, so it calls the stage only when something
    // changes.
    buttonsVisible = true;
    notReady = true;
}

void MainMenuPanel::Start()
{
    // Lets OnEnable act from now on; enables before this point are ignored, as ShowMenu does the
    // first showing.
    started = true;
    // Callbacks are bound by method name, so renaming a handler means changing its string here as
    // well.
    if (Obj<Kite::KiteTweener>(panelTween))
        panelTween->AddOnFinished(Kite::EventDelegate::New(this, NewString("OnPanelTweenFinished")));
    if (Obj<Kite::KitePlayTween>(optionsPlayTween))
        Kite::EventDelegate::Add(optionsPlayTween->onFinished, this, NewString("OnOptionsTweenFinished"));
    StartCoroutine(ShowAfterTwoFrames());
    StartCoroutine(RevealAfterOneFrame());
    if (Kite::ToolkitPanel* overlay = GetOrCreatePanel(MenuNames::kMenuOverlayPanel); Obj<Kite::ToolkitPanel>(overlay))
        if (OverlayToggle* toggle = overlay->get_gameObject()->GetComponent<OverlayToggle>(); Obj<OverlayToggle>(toggle))
            toggle->Show(true);
    menuHidden = false;
}

// ShowMenu runs in the second frame after Start, one frame after RevealAfterOneFrame has set the
// alpha. Until then notReady keeps Update idle.
Nuvra::Vorpex::ManagedEnumerator MainMenuPanel::ShowAfterTwoFrames()
{
    co_yield nullptr;
    co_yield nullptr;
    notReady = true;
    ShowMenu();
}

Nuvra::Vorpex::ManagedEnumerator MainMenuPanel::RevealAfterOneFrame()
{
    co_yield nullptr;
    Obj<Kite::ToolkitRect>(fadeRect)->set_Alpha(1.0f);
}

// Brings the menu back after the object was switched off, as OpenRecords does. Clearing choosing
// lets a character be picked again.
void MainMenuPanel::OnEnable()
{
    if (!started)
        return;
    choosing = false;
    SetMenuShown(true);
    PlayPanelTween(true);
    ShowSaveResetNotice();
}

void MainMenuPanel::ShowMenu()
{
    SetActive(menuExtras, true);
    if (CursorController* cursor = FindCursor())
        cursor->SetCursorMode(kRestoreCursorMode);
    // The stage is looked up before notReady is cleared, so Update's first full pass already has
    // it if it exists.
    stagePanel = GetOrCreatePanel(MenuNames::kStagePanel);
    if (Obj<Kite::ToolkitPanel>(stagePanel))
        stage = stagePanel->get_gameObject()->GetComponentInChildren<CharacterStage>(true);
    notReady = false;
    if (UiManager* manager = UiManager::get_Instance(); Obj<UiManager>(manager))
        manager->SetAuxObjectActive(false);
    GameAudioManager::PlayMusic(MenuNames::kMenuTrack);
    PlayPanelTween(true);
    ShowSaveResetNotice();
}

// Asked on the first showing and on each later enable, so a reset is reported whichever way the
// menu appears.
void MainMenuPanel::ShowSaveResetNotice()
{
    if (SaveStore::TakeResetFlag())
        InstantiatePanel(MenuNames::kSaveResetNoticePanel);
}

// The rewind lets a tween that has already finished play its full length again.
void MainMenuPanel::PlayPanelTween(bool forward)
{
    Obj<Kite::KiteTweener> tween(panelTween);
    tween->ResetToBeginning();
    tween->Play(forward);
}

// menuHidden changes together with the objects; Update reads it to hide or show the stage's
// buttons.
void MainMenuPanel::SetMenuShown(bool shown)
{
    SetActive(menuRoot, shown);
    SetActive(optionsObject, shown);
    menuHidden = !shown;
}

// Keeps the stage's buttons in step with the menu. buttonsVisible remembers the last state, so the
// stage is called on a change and not every frame.
void MainMenuPanel::Update()
{
    if (notReady)
        return;
    // Checked each frame because the stage belongs to another panel, which can be destroyed while
    // this one lives. The flag still changes without a stage.
    CharacterStage* live = Obj<CharacterStage>(stage) ? stage : nullptr;
    if (menuHidden)
    {
        if (buttonsVisible)
        {
            if (live != nullptr)
                live->SetButtonsVisible(false);
            buttonsVisible = false;
        }
        return;
    }
    // With a controller the buttons give way to the options. If both flags are true, the buttons
    // are hidden and buttonsVisible turns false; the next frame the flags differ and nothing
    // happens.
    if (ControllerActive())
    {
        // The buttons show exactly while the options are closed.
        if (buttonsVisible == optionsOpen)
        {
            if (live != nullptr)
                live->SetButtonsVisible(!buttonsVisible);
            buttonsVisible = !buttonsVisible;
        }
        return;
    }
    // Without a controller the buttons stay up even while the options are open.
    if (!buttonsVisible)
    {
        if (live != nullptr)
            live->SetButtonsVisible(true);
        buttonsVisible = true;
    }
}

void MainMenuPanel::ToggleOptions()
{
    // busy is tested first, so a call during a leave does not try to take the screen transition.
    if (busy || !TryStartScreenTransition() || CutsceneDirector::get_IsPlaying())
        return;
    // The object must be active for its tween to be seen; when closing, it stays active until
    // OnOptionsTweenFinished.
    SetActive(optionsObject, true);
    PlaySound(MenuNames::kOptionsSound);
    Obj<Kite::KitePlayTween> play(optionsPlayTween);
    // Open options play backwards to close, closed ones forwards. optionsOpen then flips at once,
    // so the finish handler sees the new state.
    play->playDirection = optionsOpen ? -1 : 1;
    play->Play(true);
    optionsOpen = !optionsOpen;
}

// Runs after both directions; only a finished close hides the object and tells the selected object
// again that it is selected.
void MainMenuPanel::OnOptionsTweenFinished()
{
    if (optionsOpen)
        return;
    SetActive(optionsObject, false);
    optionsOpen = false;
    UICamera::Notify(UICamera::get_SelectedObject(), kSelectNotification, BoxBool(true));
}

// Marks one of the four navigations as the starting one and clears the rest: index 2 leaves only
// navigationC set, and an index outside 0 to 3 clears them all.
void MainMenuPanel::SelectNavigation(int32_t index)
{
    Kite::ToolkitKeyNavigation* navigations[] = {navigationA, navigationB, navigationC, navigationD};
    for (int32_t k = 0; k < 4; ++k)
        Obj<Kite::ToolkitKeyNavigation>(navigations[k])->startsSelected = k == index;
}

void MainMenuPanel::OpenCharacter(int32_t character)
{
    // choosing blocks a second pick while the routine of the first one runs.
    if (choosing || busy)
        return;
    choosing = true;
    PlaySound(MenuNames::kChoiceSound);
    menuHidden = true;
    SetMenuShown(false);
    // On the flow controller, so the routine outlives this panel.
    Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(OpenCharacterRoutine(character));
}

// After the flash there are three ways on: the first visit's tutorial, the character screen with
// the choice preset, or a direct run.
Nuvra::Vorpex::ManagedEnumerator MainMenuPanel::OpenCharacterRoutine(int32_t character)
{
    if (Obj<CharacterStage>(stage))
        co_yield stage->Flash(character);
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    DevConsole* console = DevConsole::get_Instance();
    // The console's switch skips both the first visit and the character screen, just as
    // kDirectFlowMode does.
    const bool directStart = Obj<DevConsole>(console) && console->DirectStart;
    if (!directStart && flow->launchMode != kDirectFlowMode)
    {
        if (flow->IsFirstCharacterNew())
        {
            UiManager* manager = Obj<UiManager>(UiManager::get_Instance()).operator->();
            // FadeScreen may hand back no coroutine; the routine then goes on without waiting.
            if (NuvraEngine::Coroutine* fade = manager->FadeScreen(true, false))
                co_yield fade;
            Obj<InputController>(InputController::get_Instance())->LockControls();
            GameAudioManager::StopAllMusic();
            GameAudioManager::PlayPopupMusic(0);
            DestroyPanel(MenuNames::kStagePanel);
            FirstVisitFlow::Start();
            co_return;
        }
        // Set before the tween plays: leaving makes OnPanelTweenFinished destroy this panel, and
        // busy turns away input until then.
        leaving = true;
        busy = true;
        // Without a leave tween there is no ending to wait for, so the panel is destroyed here.
        if (!Obj<Kite::KiteTweener>(leaveTween))
            DestroyPanel(FlowNames::kMainMenuPanel);
        if (Kite::ToolkitPanel* screen = InstantiatePanel(MenuNames::kCharacterScreenPanel); Obj<Kite::ToolkitPanel>(screen))
            if (CharacterSelectPanel* select = screen->get_gameObject()->GetComponent<CharacterSelectPanel>())
                select->PresetCharacter(character);
        // Gives the new screen one frame before the menu starts to leave; a tween destroyed in
        // that frame is skipped.
        co_yield nullptr;
        if (Obj<Kite::KiteTweener>(leaveTween))
            leaveTween->PlayForward();
        co_return;
    }
    GameAudioManager::StopAllMusic();
    DestroyPanel(MenuNames::kStagePanel);
    // The selection is stored before the loadout and the run start that follow.
    Obj<EntityRegistry>(EntityRegistry::get_Instance())->set_SelectedCharacter(character);
    CharacterSelectPanel::ShowPlayerOf(character);
    flow->StartNewRunLoadout(character, nullptr);
    TitleState::StartRun(TitleMenu::get_MenuRunType());
}

void MainMenuPanel::OpenCredits()
{
    if (busy || !TryStartScreenTransition())
        return;
    PlaySound(MenuNames::kSelectSound);
    // This object stays active, so Update sees menuHidden and hides the stage's buttons.
    SetMenuShown(false);
    if (UiManager* manager = UiManager::get_Instance(); Obj<UiManager>(manager))
        manager->FadeMenuBackdrop(true, false);
    GetOrCreatePanel(MenuNames::kCreditsPanel);
}

void MainMenuPanel::OpenRecords()
{
    // The records' first page takes the screen transition as it shows.
    if (busy)
        return;
    PlaySound(MenuNames::kSelectSound);
    SetMenuShown(false);
    // Hidden by hand, because the panel switches itself off below and Update no longer runs. With
    // buttonsVisible false, Update shows them again after the return.
    if (Obj<CharacterStage>(stage))
        stage->SetButtonsVisible(false);
    buttonsVisible = false;
    GetOrCreatePanel(MenuNames::kRecordsPanel);
    // Comes last; the next enable restores the menu through OnEnable.
    get_gameObject()->SetActive(false);
}

// Input is accepted again once the tween ends, unless the panel is leaving and is destroyed
// instead.
void MainMenuPanel::OnPanelTweenFinished()
{
    busy = false;
    if (leaving)
        DestroyPanel(FlowNames::kMainMenuPanel);
}
} // namespace Game

// The private flags and the stage references are not serialized: they are set again at run time,
// by the constructor, Start and ShowMenu among others.
VORPEX_BEGIN_CLASS(Game::MainMenuPanel, "Game", "MainMenuPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(menuRoot, kFieldPublic)
    VORPEX_FIELD(optionsPlayTween, kFieldPublic)
    VORPEX_FIELD(optionsObject, kFieldPublic)
    VORPEX_FIELD(navigationA, kFieldPublic)
    VORPEX_FIELD(navigationB, kFieldPublic)
    VORPEX_FIELD(navigationC, kFieldPublic)
    VORPEX_FIELD(navigationD, kFieldPublic)
    VORPEX_FIELD(optionsOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(menuHidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(panelTween, kFieldPublic)
    VORPEX_FIELD(leaveTween, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(buttonsVisible, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(notReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stagePanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(menuExtras, kFieldPublic)
    VORPEX_FIELD(fadeRect, kFieldPublic)
    VORPEX_FIELD(choosing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(leaving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnOptionsTweenFinished)
    VORPEX_METHOD(OnPanelTweenFinished)
    VORPEX_METHOD(SelectNavigationA)
    VORPEX_METHOD(SelectNavigationB)
    VORPEX_METHOD(SelectNavigationC)
    VORPEX_METHOD(SelectNavigationD)
    VORPEX_METHOD(ToggleOptions)
    VORPEX_METHOD(OpenCredits)
    VORPEX_METHOD(OpenRecords)
VORPEX_END_CLASS()
