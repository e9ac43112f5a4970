// The UI manager's answers to the UI services the game core calls, its
// mode queries and its class table. The services reach the live instance;
// before it wakes, or after it is gone, they answer neutrally. The drawer
// calls move the manager's sliding curtain; what belongs to the HUD's own
// behaviour and the game UI keeps the services' neutral answers until those
// classes install theirs.

#include "Game/UI/Manager/UiManager.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/InputController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/MessageBox.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Game/UI/Manager/SlidingPanel.h"
// The notices' and rows' types, for the class table.
#include "Game/UI/Hud/SegmentedGauge.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Game/UI/Screens/RatePromptPanel.h"
#include "Game/UI/Screens/RoomCardPanel.h"
#include "Game/UI/Tutorial/TutorialController.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// Turns a manager that is absent or destroyed into plain null, so the services below need only a
// pointer test.
UiManager* Live()
{
    UiManager* manager = UiManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(manager) ? manager : nullptr;
}

// The same reduction for the indicator manager, which is looked up on its own: the indicator calls
// work without a live UI manager.
TargetIndicatorManager* LiveIndicators()
{
    TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(indicators) ? indicators : nullptr;
}

// Needs both a live manager and a live sliding panel on it; if either is gone the drawer calls
// have nothing to move.
SlidingPanel* LiveCurtain()
{
    UiManager* ui = Live();
    return ui != nullptr && NuvraEngine::Object::op_Implicit(ui->slidingPanel) ? ui->slidingPanel : nullptr;
}

// Holds no state of its own. Each call looks the live object up again, so a manager that is
// replaced or destroyed between two calls is not kept here. Without one, commands are dropped and
// queries give null, false or 0, except for the two permission queries, TryStartScreenTransition
// and IsPanelInteractive, which answer true.
class UiManagerServices final : public UiServices
{
public:
    // The panel itself is not handed back. Callers that need its object use
    // GetOrCreatePanelObject.
    void GetOrCreatePanel(System::String* name) override
    {
        if (UiManager* ui = Live())
            ui->GetOrCreatePanel(name);
    }
    NuvraEngine::GameObject* GetOrCreatePanelObject(System::String* name) override
    {
        // Finding an existing panel also switches it on, unless it is the HUD or the game screen.
        // Null means that there is no manager or that the panel could not be made.
        UiManager* ui = Live();
        Kite::ToolkitPanel* panel = ui != nullptr ? ui->GetOrCreatePanel(name) : nullptr;
        return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject() : nullptr;
    }
    void ShowPanel(System::String* name) override
    {
        // The manager's coroutine is not passed on, so the caller has nothing to wait for. A name
        // that matches no registered panel shows nothing, and no panel is made.
        if (UiManager* ui = Live())
            ui->ShowPanel(name);
    }
    void HidePanel(System::String* name) override
    {
        // As with ShowPanel, the coroutine is dropped. The panel stays registered and can be shown
        // again, unlike after DestroyPanel.
        if (UiManager* ui = Live())
            ui->HidePanel(name);
    }
    void DestroyPanel(System::String* name, int32_t mode) override
    {
        // The mode is handed on, but the manager's DestroyPanel ignores it, so every value does
        // the same. While the game is quitting the call does nothing.
        if (UiManager* ui = Live())
            ui->DestroyPanel(name, mode);
    }
    bool TryStartScreenTransition(float guard) override
    {
        UiManager* ui = Live();
        // Without a manager there is no guard to ask, so the transition is allowed; answering
        // false would hold up callers that wait for leave to start.
        return ui == nullptr || ui->TryStartScreenTransition(guard);
    }
    // The show and instant arguments have no effect on a new panel.
    bool CreatePanel(System::String* name, bool, bool) override
    {
        UiManager* ui = Live();
        // A pointer test is enough, because the manager returns plain null for a panel it could
        // not make. Each successful call adds another panel, even if one of that name exists.
        return ui != nullptr && ui->CreatePanel(name) != nullptr;
    }
    void CreatePanel(System::String* name) override
    {
        // This overload gives no result; a failure shows only in the error the manager logs.
        if (UiManager* ui = Live())
            ui->CreatePanel(name);
    }
    void DestroyAllPanels(bool keepA, bool keepB) override
    {
        // Runs to its end within the call, where DestroyPanel starts a coroutine, so the registry
        // is already rebuilt on return.
        if (UiManager* ui = Live())
            ui->DestroyAllPanels(keepA, keepB);
    }
    void SetAuxObjectActive(bool active) override
    {
        // Acts on the manager's own auxiliary element, which is not in the panel registry, so no
        // panel name is involved.
        if (UiManager* ui = Live())
            ui->SetAuxObjectActive(active);
    }
    void FadeScreenOverlay(bool in, bool instant) override
    {
        if (UiManager* ui = Live())
            ui->FadeScreen(in, instant);
    }
    System::Object* FadeOverlayA(bool in, bool instant) override
    {
        // The only one of these fades that hands the manager's result back. Null means there was
        // no live manager, so callers must allow for it.
        UiManager* ui = Live();
        return ui != nullptr ? ui->FadeOverlayA(in, instant) : nullptr;
    }
    void FadeMenuBackdrop(bool in, bool instant) override
    {
        if (UiManager* ui = Live())
            ui->FadeMenuBackdrop(in, instant);
    }
    void StartDelayedHudHide() override
    {
        // Nothing is returned, so a caller cannot tell when the delayed hide has taken place.
        if (UiManager* ui = Live())
            ui->StartDelayedHudHide();
    }
    void StartModeOverlay() override
    {
        // Goes by another name on the manager, where the method to look for is ShowModeOverlay.
        if (UiManager* ui = Live())
            ui->ShowModeOverlay();
    }
    void DestroySpecialCompanion() override
    {
        if (UiManager* ui = Live())
            ui->DestroySpecialCompanion();
    }
    void ShowHud(bool instant) override
    {
        // The manager also calls its ShowHud itself, with false, right after it makes a HUD panel,
        // so a new HUD needs no call from here to appear.
        if (UiManager* ui = Live())
            ui->ShowHud(instant);
    }
    void HideHud(bool instant) override
    {
        if (UiManager* ui = Live())
            ui->HideHud(instant);
    }
    // The drawer the flow opens and closes is the manager's sliding curtain.
    void HideDrawer(bool instant) override
    {
        if (SlidingPanel* curtain = LiveCurtain())
            curtain->Hide(instant);
    }
    bool IsDrawerClosed() override
    {
        // Without a live curtain the answer is false, so false does not prove that a curtain is
        // open. Code that waits for true needs a curtain to be there.
        SlidingPanel* curtain = LiveCurtain();
        return curtain != nullptr && curtain->IsClosed();
    }
    void ShowDrawer(bool instant) override
    {
        if (SlidingPanel* curtain = LiveCurtain())
            curtain->Show(instant);
    }
    NuvraEngine::Coroutine* HideDrawerAndRunClosing() override
    {
        // Null when there is no live curtain; in that case the closing run does not take place
        // either.
        SlidingPanel* curtain = LiveCurtain();
        return curtain != nullptr ? curtain->HideAndRunClosing() : nullptr;
    }
    bool GetIsBusy() override
    {
        // A manager that is not there counts as not busy, so code that waits for the busy state to
        // end is not held up.
        UiManager* ui = Live();
        return ui != nullptr && ui->get_IsBusy();
    }
    void SetIsBusy(bool value) override
    {
        // A value set while there is no live manager is lost, not kept for the next one. The same
        // goes for the two camera sequence flags below.
        if (UiManager* ui = Live())
            ui->set_IsBusy(value);
    }
    void SetCameraSequenceFlag(bool value) override
    {
        if (UiManager* ui = Live())
            ui->set_CameraSequenceFlag(value);
    }
    void SetCameraSequenceSeenFlag(bool value) override
    {
        // A separate setter from the one above; setting one of the two flags here does not touch
        // the other.
        if (UiManager* ui = Live())
            ui->set_CameraSequenceSeenFlag(value);
    }
    void FadeScreenTimed(bool fadeIn, float rate) override
    {
        if (UiManager* ui = Live())
            ui->FadeScreenTimed(fadeIn, rate);
    }
    void StartLayoutRefresh() override
    {
        // On the manager this is RefreshWideFrame, the wide frame being the layout in question.
        if (UiManager* ui = Live())
            ui->RefreshWideFrame();
    }
    void SetOverlayColour(NuvraEngine::Color colour) override
    {
        // The colour is passed on as four separate channels, alpha included, so the alpha of the
        // given colour matters as well.
        if (UiManager* ui = Live())
            ui->SetScreenFadeColor(colour.r, colour.g, colour.b, colour.a);
    }
    // --- The tutorial controller's pointer state and step counters --------------
    int GetGameUiState() override
    {
        // The tutorial calls go to the tutorial controller and not to the UI manager, so they work
        // whether or not a manager is live. Without a tutorial the state is 0.
        TutorialController* tutorial = TutorialController::get_Instance();
        return tutorial != nullptr ? tutorial->uiState : 0;
    }
    void RaisePointerClick(float holdTime) override
    {
        if (TutorialController* tutorial = TutorialController::get_Instance())
            tutorial->RaisePointerClick(holdTime);
    }
    void CountShot() override
    {
        // Without a tutorial the shot is not counted at all. Nothing is stored here, so a tutorial
        // that starts later does not learn of earlier shots, hits or actions.
        if (TutorialController* tutorial = TutorialController::get_Instance())
            tutorial->CountShot();
    }
    void CountShotHit() override
    {
        if (TutorialController* tutorial = TutorialController::get_Instance())
            tutorial->CountShotHit();
    }
    void CountAction(int32_t kind) override
    {
        // The kind is passed on unchecked, so which values count is for the tutorial controller to
        // decide; the same holds for the type below.
        if (TutorialController* tutorial = TutorialController::get_Instance())
            tutorial->CountAction(kind);
    }
    void RecordPlayerAction(int32_t type) override
    {
        if (TutorialController* tutorial = TutorialController::get_Instance())
            tutorial->RecordPlayerAction(type);
    }
    // --- Menu input and the developer view -------------------------------------
    NuvraEngine::GameObject* GetSavedFocus() override
    {
        // Null when there is no live manager, which a caller cannot tell apart from a manager that
        // gives null itself.
        UiManager* ui = Live();
        return ui != nullptr ? ui->get_SavedFocus() : nullptr;
    }
    bool IsPanelInteractive(NuvraEngine::GameObject* panel) override
    {
        UiManager* ui = Live();
        // No manager means no modal stack that could block a panel, so the answer is true. A live
        // manager gives true for a null panel as well, but false for a destroyed one.
        return ui == nullptr || ui->IsPanelInteractive(panel);
    }
    NuvraEngine::GameObject* FindAndActivatePanel(System::String* name) override
    {
        UiManager* ui = Live();
        // The lookup has a side effect: a hidden panel from the registry, and its companion, are
        // switched on. ObjectOfPanel turns a dead cached HUD or game screen into null.
        return ui != nullptr ? ObjectOfPanel(ui->FindAndActivatePanel(name)) : nullptr;
    }
    NuvraEngine::GameObject* FindPanelObject(System::String* name) override
    {
        UiManager* ui = Live();
        // The lookup without side effects: a hidden panel is returned and stays hidden.
        return ui != nullptr ? ObjectOfPanel(ui->FindPanel(name)) : nullptr;
    }
    // The modal stack holds the newest panel first.
    NuvraEngine::GameObject* GetStackedPanel(int32_t fromTop) override
    {
        UiManager* ui = Live();
        // The position counts from 0 at the top. With two panels stacked, 0 gives the newer and 1
        // the older, while -1 and 2 give null instead of reading outside the list.
        if (ui == nullptr || fromTop < 0 || fromTop >= ui->modalStack->GetCount())
            return nullptr;
        return (*ui->modalStack)[fromTop];
    }
    // --- The small scene components' calls ------------------------------------------
    NuvraEngine::GameObject* FindPanelCompanion(System::String* name) override
    {
        UiManager* ui = Live();
        // The name is the panel's, and the manager works out the companion's from it. Nothing is
        // made or switched on.
        return ui != nullptr ? ui->FindPanelCompanion(name) : nullptr;
    }
    // The panel's room card script shows the current room's card; a panel
    // without one (or none at all) shows nothing.
    void ShowRoomCard(NuvraEngine::GameObject* panel) override
    {
        if (!NuvraEngine::Object::op_Implicit(panel))
            return;
        // Inactive children are searched too, so a card that is still switched off is found. A
        // dead or null panel is dropped silently above, while a live panel without the script is
        // logged as an error with the panel as its context.
        RoomCardPanel* card = panel->GetComponentInChildren<RoomCardPanel>(true);
        if (NuvraEngine::Object::op_Implicit(card))
            card->ShowCurrentRoomCard();
        else
            NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("UI: the room card panel has no room card script"), panel);
    }
    // A non-zero flag hides the other panels first.
    void ShowOrCreatePanel(System::String* name, int32_t flag) override
    {
        if (UiManager* ui = Live())
            ui->OpenPanelExclusive(name, flag != 0);
    }
    NuvraEngine::GameObject* GetHudPanelObject() override
    {
        UiManager* ui = Live();
        // Reads the cached panel directly, so a hidden HUD is returned too. The field is cleared
        // when the HUD is destroyed through the manager, and ObjectOfPanel covers a HUD destroyed
        // in some other way.
        return ui != nullptr ? ObjectOfPanel(ui->hudPanel) : nullptr;
    }
    // The target indicators are the live indicator manager's; before it
    // wakes (or after it is gone) the calls are dropped.
    void RefreshIndicators() override
    {
        if (TargetIndicatorManager* indicators = LiveIndicators())
            indicators->RecomputeScreenScale();
    }
    void AddIndicatorTarget(NuvraEngine::GameObject* target, int32_t kind) override
    {
        // The argument order changes here: the service takes the target first, the indicator
        // manager the kind first. The removal below swaps them in the same way.
        if (TargetIndicatorManager* indicators = LiveIndicators())
            indicators->AddTarget(kind, target);
    }
    void RemoveIndicatorTarget(NuvraEngine::GameObject* target, int32_t kind) override
    {
        // The same kind has to be passed as when the target was added, since both values are
        // handed to the manager to pick the entry.
        if (TargetIndicatorManager* indicators = LiveIndicators())
            indicators->RemoveTarget(kind, target);
    }
    void SetIndicatorMarked(bool marked, NuvraEngine::GameObject* target) override
    {
        // Here the order is the same on both sides, unlike in the two calls above.
        if (TargetIndicatorManager* indicators = LiveIndicators())
            indicators->SetEffectMark(marked, target);
    }
    // Switching the indicator manager's object off hides every indicator.
    NuvraEngine::GameObject* GetIndicatorsObject() override
    {
        // Null before the indicator manager wakes or after it is gone, so a caller must test the
        // result before switching the object.
        TargetIndicatorManager* indicators = LiveIndicators();
        return indicators != nullptr ? indicators->get_gameObject() : nullptr;
    }
    // The pause state and the cursor are the pause controller's and the
    // camera rig's cursor controller's.
    bool IsPaused() override { return PauseController::get_IsPaused(); }
    void SetCursorMode(int mode) override
    {
        // Depends on the camera rig, not on the UI manager: until the rig with its cursor
        // controller is live, the mode is dropped and not remembered.
        if (CursorController* cursor = RigCursor())
            cursor->SetCursorMode(mode);
    }
    void SetShowSystemCursor(bool show) override
    {
        if (CursorController* cursor = RigCursor())
            cursor->set_ShowSystemCursor(show);
    }
    void RefreshHudPanel(bool playView) override
    {
        // Works on the HUD's script, not on its toolkit panel; with no live script the refresh is
        // dropped.
        if (HudPanel* hud = LiveHud())
            hud->RefreshSections(playView);
    }
    void SetDrawerShown(bool shown) override
    {
        // The HUD's own drawer, not the sliding curtain that ShowDrawer and HideDrawer move.
        if (HudPanel* hud = LiveHud())
            hud->SetDrawerShown(shown);
    }
    void SetBadgeDrawerShown(bool shown) override
    {
        // Another HUD drawer, with a state separate from the one set by SetDrawerShown.
        if (HudPanel* hud = LiveHud())
            hud->SetBadgeDrawerShown(shown);
    }
    void SendHudMessage(System::String* message, bool toDrawer) override
    {
        HudPanel* hud = LiveHud();
        // Picks the receiver in two steps: no HUD gives null, otherwise it is the drawer or the
        // HUD script itself. The drawer may be missing while the HUD is live, so the test below
        // covers both cases.
        NuvraEngine::Component* target = hud == nullptr ? nullptr : toDrawer ? hud->drawer : hud;
        if (!NuvraEngine::Object::op_Implicit(target))
            return;
        NuvraEngine::GameObject* object = target->get_gameObject();
        // An inactive object gets no message, and the message is not kept until it is shown. A
        // receiver without a matching method is allowed and raises no error.
        if (object->get_activeInHierarchy())
            object->SendMessage(message, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }

private:
    // The script and the panel are cached apart, so this tests the script itself. It gives null
    // after DestroyPanel or DestroyAllPanels has cleared the field, and also when the HUD object
    // died in another way.
    static HudPanel* LiveHud()
    {
        UiManager* ui = Live();
        HudPanel* hud = ui != nullptr ? ui->get_HudPanel() : nullptr;
        return NuvraEngine::Object::op_Implicit(hud) ? hud : nullptr;
    }
    // Follows the chain from the entity registry to the camera rig to its cursor controller and
    // tests each link for life before reading the next, so a scene that is only partly set up
    // gives null.
    static CursorController* RigCursor()
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        GameCamera* rig = NuvraEngine::Object::op_Implicit(registry) ? registry->get_GameCamera() : nullptr;
        return NuvraEngine::Object::op_Implicit(rig) && NuvraEngine::Object::op_Implicit(rig->cursorController)
                   ? rig->cursorController
                   : nullptr;
    }
    // For panels that come from the cached fields as well as from the registry: a cached one may
    // be dead, and reading its object would then fail.
    static NuvraEngine::GameObject* ObjectOfPanel(Kite::ToolkitPanel* panel)
    {
        return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject() : nullptr;
    }
};

// One static instance, so the pointer given out by InstallServices stays valid however often
// managers come and go.
UiManagerServices s_Services;
} // namespace

void UiManager::InstallServices()
{
    // Needs no live manager, because the services look one up on each call. Until this has run,
    // the core does not reach the functions above.
    SetUiServices(&s_Services);
}

// False when there is no input controller. SaveFocus, RestoreFocus and the focus part of
// HideAllPanels depend on this, so without an active gamepad no focus is recorded or put back.
bool UiManager::ControllerMode()
{
    InputController* input = InputController::get_Instance();
    return input != nullptr && input->get_GamepadActive();
}

bool UiManager::TouchMode()
{
    // Depends on the debug tools, not on an input device: true only while both the console and the
    // overlay exist and the overlay is visible. The overlay's visibility is asked last, once both
    // are known to exist.
    return DevConsole::get_Instance() != nullptr && DebugOverlay::get_Instance() != nullptr &&
           DebugOverlay::IsVisible();
}
} // namespace Game

// Entries name the class members by identifier, so a renamed or removed member has to change here
// too. Run-time state such as the lists built in ManagedConstructor is flagged as not serialized,
// even where the field is public, as with registeredObjects and modalStack. Of the coroutine
// pairs, the methods that start a routine are listed and the routines themselves are not.
VORPEX_BEGIN_CLASS(Game::UiManager, "Game", "UiManager", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(logFades, kFieldPublic)
    VORPEX_FIELD(modeObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(panels, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(companions, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(registeredObjects, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(toggledElement, kFieldPublic)
    VORPEX_FIELD(panelRoot, kFieldPublic)
    VORPEX_FIELD(companionRoot, kFieldPublic)
    VORPEX_FIELD(secondaryFrame, kFieldPublic)
    VORPEX_FIELD(layoutFrame, kFieldPublic)
    VORPEX_FIELD(viewWidth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(viewHeight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(overlayA, kFieldPublic)
    VORPEX_FIELD(overlayAFadeInRate, kFieldPublic)
    VORPEX_FIELD(overlayAFadeOutRate, kFieldPublic)
    VORPEX_FIELD(screenOverlay, kFieldPublic)
    VORPEX_FIELD(screenFadeInRate, kFieldPublic)
    VORPEX_FIELD(screenFadeOutRate, kFieldPublic)
    VORPEX_FIELD(backdropOverlay, kFieldPublic)
    VORPEX_FIELD(backdropFadeInRate, kFieldPublic)
    VORPEX_FIELD(backdropFadeOutRate, kFieldPublic)
    VORPEX_FIELD(auxElement, kFieldPublic)
    VORPEX_FIELD(touchTransitionGuard, kFieldPublic)
    VORPEX_FIELD(transitionGuard, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modalStack, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(focusRecords, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(transitionRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modeComponent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hudPanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hudScript, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(gameScreenPanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hiddenPanels, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hudFade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenFade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenColorChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(overlayAFade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(overlayAColorChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(backdropFade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wideFrameRequests, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wideFrameOverride, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wideFrameActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hudWideFrameApplied, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenOpen, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(menuOpen, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(gainEffectRequested, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(sequenceRunning, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(interactionBlocked, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(musicFlag, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(panelFlag, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(savedSelection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(messageBox, kFieldPublic)
    VORPEX_FIELD(slidingPanel, kFieldPublic)
    VORPEX_FIELD(acquiredNotices, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(removedNotices, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(noticesReset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(messageHide, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pauseRequestPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(menuMusicActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(FindAndActivatePanel)
    VORPEX_METHOD(GetOrCreatePanel)
    VORPEX_METHOD(CreatePanel)
    VORPEX_METHOD(InstantiatePanel)
    VORPEX_METHOD(ShowPanel)
    VORPEX_METHOD(HidePanel)
    VORPEX_METHOD(DestroyPanel)
    VORPEX_METHOD(DestroyAllPanels)
    VORPEX_METHOD(HideAllPanels)
    VORPEX_METHOD(RestoreHiddenPanels)
    VORPEX_METHOD(OpenPanelExclusive)
    VORPEX_METHOD(CreatePanelAfterHidingAll)
    VORPEX_METHOD(CreatePanelDelayed)
    VORPEX_METHOD(HideFixedPanelAtEndOfFrame)
    VORPEX_METHOD(FindPanelCompanion)
    VORPEX_METHOD(EnsureCompanion)
    VORPEX_METHOD(RemoveCompanion)
    VORPEX_METHOD(FindRegisteredObject)
    VORPEX_METHOD(get_HudPanel)
    VORPEX_METHOD(SetAuxObjectActive)
    VORPEX_METHOD(PushModal)
    VORPEX_METHOD(PopModal)
    VORPEX_METHOD(IsModalPanel)
    VORPEX_METHOD(IsPanelFocusable)
    VORPEX_METHOD(IsPanelInteractive)
    VORPEX_METHOD(SaveFocus)
    VORPEX_METHOD(RestoreFocus)
    VORPEX_METHOD(get_SavedFocus)
    VORPEX_METHOD(FadeScreen)
    VORPEX_METHOD(FadeScreenTimed)
    VORPEX_METHOD(SetScreenFadeColor)
    VORPEX_METHOD(StopScreenFade)
    VORPEX_METHOD(FadeOverlayA)
    VORPEX_METHOD(FadeOverlayATimed)
    VORPEX_METHOD(SetOverlayAColor)
    VORPEX_METHOD(StopOverlayAFade)
    VORPEX_METHOD(FadeMenuBackdrop)
    VORPEX_METHOD(ShowTooltip)
    VORPEX_METHOD(HideTooltip)
    VORPEX_METHOD(FadeMenuBackdropTimed)
    VORPEX_METHOD(TryStartScreenTransition)
    VORPEX_METHOD(ShowHud)
    VORPEX_METHOD(HideHud)
    VORPEX_METHOD(FadeHudTo)
    VORPEX_METHOD(StopHudFade)
    VORPEX_METHOD(ShowHudExtras)
    VORPEX_METHOD(HideHudExtras)
    VORPEX_METHOD(StartDelayedHudHide)
    VORPEX_METHOD(RefreshHudAfterFrame)
    VORPEX_METHOD(UpdateWideFrame)
    VORPEX_METHOD(SetWideFrameOverride)
    VORPEX_METHOD(RefreshWideFrame)
    VORPEX_METHOD(ShowModeCompanion)
    VORPEX_METHOD(get_ModeCompanionComponent)
    VORPEX_METHOD(DestroySpecialCompanion)
    VORPEX_METHOD(ShowModeOverlay)
    VORPEX_METHOD(HideModeOverlay)
    VORPEX_METHOD(get_WideFrameRequests)
    VORPEX_METHOD(set_WideFrameRequests)
    VORPEX_METHOD(get_WideFrameOverride)
    VORPEX_METHOD(set_WideFrameOverride)
    VORPEX_METHOD(get_WideFrameActive)
    VORPEX_METHOD(set_WideFrameActive)
    VORPEX_METHOD(get_HudWideFrameApplied)
    VORPEX_METHOD(set_HudWideFrameApplied)
    VORPEX_METHOD(get_ScreenOpen)
    VORPEX_METHOD(set_ScreenOpen)
    VORPEX_METHOD(get_FullScreenPanelOpen)
    VORPEX_METHOD(set_FullScreenPanelOpen)
    VORPEX_METHOD(get_MenuOpen)
    VORPEX_METHOD(set_MenuOpen)
    VORPEX_METHOD(get_GainEffectRequested)
    VORPEX_METHOD(set_GainEffectRequested)
    VORPEX_METHOD(get_IsBusy)
    VORPEX_METHOD(set_IsBusy)
    VORPEX_METHOD(get_SequenceRunning)
    VORPEX_METHOD(set_SequenceRunning)
    VORPEX_METHOD(set_CameraSequenceFlag)
    VORPEX_METHOD(get_InteractionBlocked)
    VORPEX_METHOD(set_InteractionBlocked)
    VORPEX_METHOD(set_CameraSequenceSeenFlag)
    VORPEX_METHOD(get_MusicFlag)
    VORPEX_METHOD(set_MusicFlag)
    VORPEX_METHOD(get_PanelFlag)
    VORPEX_METHOD(set_PanelFlag)
    VORPEX_METHOD(get_LaunchHintShown)
    VORPEX_METHOD(SetLaunchHintShown)
    VORPEX_METHOD(ShowUpgradeNotice)
    VORPEX_METHOD(ShowUpgradeRemovedNotice)
    VORPEX_METHOD(HasAcquiredNotice)
    VORPEX_METHOD(HasRemovedNotice)
    VORPEX_METHOD(TakeAcquiredNotice)
    VORPEX_METHOD(TakeRemovedNotice)
    VORPEX_METHOD(ClearAcquiredNotices)
    VORPEX_METHOD(add_noticesReset)
    VORPEX_METHOD(remove_noticesReset)
    VORPEX_METHOD(RaiseNoticesReset)
    VORPEX_METHOD(ShowMessage)
    VORPEX_METHOD(HideMessageAfter)
    VORPEX_METHOD(HideMessage)
    VORPEX_METHOD(HideMessageNow)
    VORPEX_METHOD(TryShowPromptPanel)
    VORPEX_METHOD(BuildSegmentRow)
    VORPEX_METHOD(BuildHeartIcons)
VORPEX_END_CLASS()
