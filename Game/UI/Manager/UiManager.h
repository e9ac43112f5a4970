#pragma once
// UiManager: the one persistent owner of the game's UI panels. Every
// screen, menu, popup and the HUD is a prefab the manager instantiates by
// name under its panel root, registers, shows, hides and destroys; a panel
// may have a companion under the companion root. Beside the registry it
// keeps the modal stack (newest first), the controller-mode focus records,
// three fade overlays on unscaled time, the screen-transition guard, the
// HUD's fades and the wide or narrow layout frame. It is also where game
// classes meet for the upgrade-notice queues, the one-line message box, a
// pause request that waits until the UI is idle, and the layout of
// segmented rows (gauge segments, heart icons).
//
//   UiManager* ui = UiManager::get_Instance();
//   ui->GetOrCreatePanel(NewString("Options"));
//   if (ui->TryStartScreenTransition(-1.0f)) ui->FadeScreen(true, false);
//
// One name per member: other areas name some members differently; these
// are the same member as the one named here:
//   ShowOrCreatePanel(name, flag)      = OpenPanelExclusive(name, hideOthers)
//   ShowPanelAfterReset(name)          = CreatePanelAfterHidingAll(name)
//   StartPanelRoutine(name)            = ShowPanel(name), started on the manager
//   ReactivateHiddenObjects()          = RestoreHiddenPanels()
//   RefitToScreen()                    = RefreshWideFrame()
//   CreateModeOverlay(variant)         = ShowModeCompanion(variant)
//   FadeSecondOverlayTimed(in, rate)   = FadeOverlayATimed(in, rate)
//   SetScreenOverlayColour / SetOverlayColour = SetScreenFadeColor
//   IsPanelInteractive(panel object)   = IsPanelFocusable of its modal panel
//   get_SavedFocus                     = savedSelection
//   get_FullScreenPanelOpen            = the screenOpen flag
//   set_CameraSequenceFlag / set_SequenceFlag = the sequenceRunning flag
//   set_CameraSequenceSeenFlag, overlayFlag   = the interactionBlocked flag
//   stationLevelUpFlag                 = the gainEffectRequested flag
//   get_LaunchHintShown / SetLaunchHintShown  = the panelFlag flag
//   DeferPauseToggle                   = RequestPauseWhenIdle (with the notices)

#include "Game/UI/Manager/UiServices.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class ToolkitPanel;
class ToolkitRect;
} // namespace Kite

namespace Game
{
class AspectFrame;
class HudPanel;
class MessageBox;
class ModalPanel;
class SlidingPanel;
// The notices, message box, pause request and segment rows.
class HeartBar;
class PauseController;
class SegmentedGauge;
class UiNotice;
class UiNoticesResetEvent;
class RatePromptClosed;

class UiManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UiManager, NuvraEngine::ScriptBehaviour)
public:
    using PanelList = System::Collections::Generic::List<Kite::ToolkitPanel*>;
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using FocusRecords = OrderedMap<System::String*, System::String*>;

    // Guard time of a transition outside touch mode; also a settle delay.
    static constexpr float kTransitionGuard = 0.05f;
    // A HUD fade moves its alpha this much per unscaled second.
    static constexpr float kHudFadeRate = 4.0f;
    // The prompt panel's toolkit depth, above the HUD and the menus.
    static constexpr int32_t kPromptPanelDepth = 99;

    void ManagedConstructor() override;
    void Awake();
    void Update();
    void OnDestroy();
    static UiManager* get_Instance() { return Instance; }
    // Set while an in-run screen that plays the menu track is open: the
    // level music then plays the menu track with the level as its state.
    bool get_MenuMusicActive() { return menuMusicActive; }
    void set_MenuMusicActive(bool value) { menuMusicActive = value; }
    // The real manager's answers to the UI services, in place of the
    // neutral ones (called at class registration).
    static void InstallServices();
    // Width over height of the UI layout, or of the screen while the UI
    // root has none (1 for a screen without height).
    static float get_ScreenAspect();

    // --- Registry and companions ------------------------------------------------
    Kite::ToolkitPanel* FindAndActivatePanel(System::String* name);
    // The first registered panel of that name (the HUD and game-screen slots
    // by their names), left as it is; null when none.
    Kite::ToolkitPanel* FindPanel(System::String* name);
    Kite::ToolkitPanel* GetOrCreatePanel(System::String* name);
    Kite::ToolkitPanel* CreatePanel(System::String* name);
    Kite::ToolkitPanel* InstantiatePanel(System::String* name, NuvraEngine::GameObject* parent);
    NuvraEngine::Coroutine* ShowPanel(System::String* name);
    NuvraEngine::Coroutine* HidePanel(System::String* name);
    NuvraEngine::Coroutine* DestroyPanel(System::String* name, int32_t ignored);
    void DestroyAllPanels(bool keepA, bool keepB);
    NuvraEngine::Coroutine* HideAllPanels();
    NuvraEngine::Coroutine* RestoreHiddenPanels();
    NuvraEngine::Coroutine* OpenPanelExclusive(System::String* name, bool hideOthers);
    NuvraEngine::Coroutine* CreatePanelAfterHidingAll(System::String* name);
    NuvraEngine::Coroutine* CreatePanelDelayed(System::String* name, float delay);
    NuvraEngine::Coroutine* HideFixedPanelAtEndOfFrame();
    NuvraEngine::GameObject* FindPanelCompanion(System::String* name);
    NuvraEngine::GameObject* EnsureCompanion(System::String* name);
    void RemoveCompanion(NuvraEngine::GameObject* companion);
    NuvraEngine::GameObject* FindRegisteredObject(System::String* name);
    static void SetObjectActive(NuvraEngine::GameObject* gameObject, bool active);
    HudPanel* get_HudPanel() { return hudScript; }
    void SetAuxObjectActive(bool active);
    void UnregisterChildPanels(Kite::ToolkitPanel* parent);

    // --- Modal stack and focus records -------------------------------------------
    void PushModal(NuvraEngine::GameObject* panel);
    bool PopModal(NuvraEngine::GameObject* panel);
    bool IsModalPanel(NuvraEngine::GameObject* panel);
    bool IsPanelFocusable(ModalPanel* modal);
    bool IsPanelInteractive(NuvraEngine::GameObject* panel);
    void SaveFocus(System::String* name);
    void RestoreFocus(System::String* name, NuvraEngine::GameObject* panel);
    NuvraEngine::GameObject* get_SavedFocus() { return savedSelection; }
    // The input controller's controller-active flag (false without one).
    static bool ControllerMode();
    // The touch mode flag, DebugOverlay::IsVisible (false before the
    // console and the overlay exist).
    static bool TouchMode();

    // --- Fades and the transition guard --------------------------------------------
    NuvraEngine::Coroutine* FadeScreen(bool fadeIn, bool instant);
    NuvraEngine::Coroutine* FadeScreenTimed(bool fadeIn, float rate);
    void SetScreenFadeColor(float r, float g, float b, float a);
    void StopScreenFade();
    NuvraEngine::Coroutine* FadeOverlayA(bool fadeIn, bool instant);
    NuvraEngine::Coroutine* FadeOverlayATimed(bool fadeIn, float rate);
    void SetOverlayAColor(float r, float g, float b, float a);
    void StopOverlayAFade();
    void FadeMenuBackdrop(bool show, bool instant);
    void FadeMenuBackdropTimed(bool show, float rate);
    bool TryStartScreenTransition(float guard);

    // --- HUD visibility ------------------------------------------------------------
    void ShowHud(bool instant);
    void HideHud(bool instant);
    NuvraEngine::Coroutine* FadeHudTo(float target);
    void StopHudFade();
    void ShowHudExtras(bool promptOnly);
    void HideHudExtras(bool promptOnly);
    NuvraEngine::Coroutine* StartDelayedHudHide();
    NuvraEngine::Coroutine* RefreshHudAfterFrame();

    // --- Wide frame and the mode companion ------------------------------------------
    void UpdateWideFrame(bool force);
    void SetWideFrameOverride(bool narrow, float duration);
    void RefreshWideFrame();
    NuvraEngine::GameObject* ShowModeCompanion(bool variant);
    NuvraEngine::Component* get_ModeCompanionComponent() { return modeComponent; }
    NuvraEngine::Coroutine* DestroySpecialCompanion();
    NuvraEngine::Coroutine* ShowModeOverlay();
    NuvraEngine::Coroutine* HideModeOverlay();

    int32_t get_WideFrameRequests() { return wideFrameRequests; }
    void set_WideFrameRequests(int32_t value) { wideFrameRequests = value; }
    bool get_WideFrameOverride() { return wideFrameOverride; }
    void set_WideFrameOverride(bool value) { wideFrameOverride = value; }
    bool get_WideFrameActive() { return wideFrameActive; }
    void set_WideFrameActive(bool value) { wideFrameActive = value; }
    bool get_HudWideFrameApplied() { return hudWideFrameApplied; }
    void set_HudWideFrameApplied(bool value) { hudWideFrameApplied = value; }

    // --- The shared state flags ---------------------------------------------------
    bool get_ScreenOpen() { return screenOpen; }
    void set_ScreenOpen(bool value) { screenOpen = value; }
    bool get_FullScreenPanelOpen() { return screenOpen; }
    void set_FullScreenPanelOpen(bool value) { screenOpen = value; }
    bool get_MenuOpen() { return menuOpen; }
    void set_MenuOpen(bool value) { menuOpen = value; }
    bool get_GainEffectRequested() { return gainEffectRequested; }
    void set_GainEffectRequested(bool value) { gainEffectRequested = value; }
    // Set when the player takes an upgrade pickup.
    bool get_UpgradePickupTaken() { return upgradePickupTaken; }
    void set_UpgradePickupTaken(bool value) { upgradePickupTaken = value; }
    // Set when the health shop raises the level of the player's leveled slot.
    bool get_SlotLevelRaised() { return slotLevelRaised; }
    void set_SlotLevelRaised(bool value) { slotLevelRaised = value; }
    bool get_IsBusy() { return busy; }
    void set_IsBusy(bool value) { busy = value; }
    bool get_SequenceRunning() { return sequenceRunning; }
    void set_SequenceRunning(bool value) { sequenceRunning = value; }
    void set_CameraSequenceFlag(bool value) { sequenceRunning = value; }
    bool get_InteractionBlocked() { return interactionBlocked; }
    void set_InteractionBlocked(bool value) { interactionBlocked = value; }
    void set_CameraSequenceSeenFlag(bool value) { interactionBlocked = value; }
    bool get_MusicFlag() { return musicFlag; }
    void set_MusicFlag(bool value) { musicFlag = value; }
    bool get_PanelFlag() { return panelFlag; }
    void set_PanelFlag(bool value) { panelFlag = value; }
    bool get_LaunchHintShown() { return panelFlag; }
    void SetLaunchHintShown() { panelFlag = true; }

    // --- The world hint ---------------------------------------------------------------
    // One hint text (a text key) held at a screen point; a duration of 0 or
    // more hides it after that many seconds, a negative one keeps it up.
    void ShowWorldHint(System::String* textKey, bool flagB, bool flagA, NuvraEngine::Vector3 screenPoint,
                       float duration);
    void HideWorldHint();
    NuvraEngine::Coroutine* HideWorldHintAfter(float delay);
    Nuvra::Vorpex::ManagedEnumerator HideWorldHintRoutine(float delay, int32_t shownCount);
    bool get_WorldHintShown() { return worldHintShown; }
    System::String* get_WorldHintText() { return worldHintText; }
    NuvraEngine::Vector3 get_WorldHintPoint() { return worldHintPoint; }

    // --- Notices, the message box, the pause request and segment rows ---------------
    // Two queues of upgrade notices, oldest first: the acquisition code fills
    // them, the notice display takes them one at a time.
    using NoticeList = System::Collections::Generic::List<UiNotice*>;
    // The pointer tooltip, a panel of its own: the text (a localisation key
    // unless plain) shown at the pointer after the delay (-1: its default;
    // 0 while the debug overlay is up), and hidden again.
    void ShowTooltip(System::String* text, bool plain, bool freeWidth, NuvraEngine::Vector3 position, float delay);
    void HideTooltip();
    void ShowUpgradeNotice(int32_t kind, System::String* id, System::String* text, bool flagA, bool flagB);
    void ShowUpgradeRemovedNotice(int32_t kind, System::String* id, System::String* text);
    bool HasAcquiredNotice();
    bool HasRemovedNotice();
    // The oldest notice, taken off its queue; null when the queue is empty.
    UiNotice* TakeAcquiredNotice();
    UiNotice* TakeRemovedNotice();
    // Empties the acquired queue only; the removed one keeps its notices.
    void ClearAcquiredNotices();
    void add_noticesReset(UiNoticesResetEvent* handler);
    void remove_noticesReset(UiNoticesResetEvent* handler);
    // Raised by the code that resets the notices, after it cleared them.
    void RaiseNoticesReset();
    // In touch mode the box stays until hidden (duration 0) and a pending
    // timed hide is cancelled; raw shows the text itself, else the text of
    // that localisation key.
    void ShowMessage(System::String* text, bool raw, bool freeSize, float x, float y, float z, float duration);
    // Hides after delay console seconds (unscaled time × the console's
    // speed), at once for 0 or less; replaces a pending timed hide.
    NuvraEngine::Coroutine* HideMessageAfter(float delay);
    // Nothing in touch mode without a controller, else HideMessageNow.
    void HideMessage();
    void HideMessageNow();
    // Toggles the pause once the UI is no longer busy; a request made while
    // another one waits is dropped.
    NuvraEngine::Coroutine* RequestPauseWhenIdle(PauseController* pauseController);
    // Opens the rate prompt for a touch player of a character other than
    // 0 who has not rated yet and whose run statistic stands at 1, and
    // adds the callback to the listeners told when it closes; false, with
    // nothing done, when a condition fails.
    bool TryShowPromptPanel(RatePromptClosed* callback);
    // Destroys the gauge's items and lays out one per segment across its
    // total width; no segments (or a count below 0) builds nothing.
    static void BuildSegmentRow(SegmentedGauge* gauge);
    // The same layout for the heart bar: one icon per heart of its maximum.
    static void BuildHeartIcons(HeartBar* bar);

    // Serialized, in this order (run-time fields after them).
    bool logFades;
    NuvraEngine::GameObject* modeObject;
    PanelList* panels;
    ObjectList* companions;
    ObjectList* registeredObjects;
    NuvraEngine::Component* toggledElement;
    NuvraEngine::GameObject* panelRoot;
    NuvraEngine::GameObject* companionRoot;
    AspectFrame* secondaryFrame;
    AspectFrame* layoutFrame;
    float viewWidth;
    float viewHeight;
    Kite::ToolkitRect* overlayA;
    float overlayAFadeInRate;
    float overlayAFadeOutRate;
    Kite::ToolkitRect* screenOverlay;
    float screenFadeInRate;
    float screenFadeOutRate;
    Kite::ToolkitRect* backdropOverlay;
    float backdropFadeInRate;
    float backdropFadeOutRate;
    NuvraEngine::Component* auxElement;
    float touchTransitionGuard;
    float transitionGuard;
    ObjectList* modalStack;
    FocusRecords* focusRecords;
    bool transitionRunning;
    NuvraEngine::Component* modeComponent;
    Kite::ToolkitPanel* hudPanel;
    HudPanel* hudScript;
    Kite::ToolkitPanel* gameScreenPanel;
    PanelList* hiddenPanels;
    NuvraEngine::Coroutine* hudFade;
    NuvraEngine::Coroutine* screenFade;
    bool screenColorChanged;
    NuvraEngine::Coroutine* overlayAFade;
    bool overlayAColorChanged;
    NuvraEngine::Coroutine* backdropFade;
    int32_t wideFrameRequests;
    bool wideFrameOverride;
    bool wideFrameActive;
    bool hudWideFrameApplied;
    bool screenOpen;
    bool menuOpen;
    bool gainEffectRequested;
    bool upgradePickupTaken;
    bool slotLevelRaised;
    bool busy;
    bool worldHintShown;
    System::String* worldHintText;
    NuvraEngine::Vector3 worldHintPoint;
    // Counts the shows, so a delayed hide of an earlier hint leaves a
    // newer one alone.
    int32_t worldHintShows;
    bool sequenceRunning;
    bool interactionBlocked;
    bool musicFlag;
    bool panelFlag;
    NuvraEngine::GameObject* savedSelection;
    // Scene references: the one-line message display and the sliding curtain
    // (the HUD drawer the services' drawer calls move).
    MessageBox* messageBox;
    SlidingPanel* slidingPanel;
    // Run time: the notice queues and their reset event, the pending timed
    // hide of the message box and the pause request that waits.
    NoticeList* acquiredNotices;
    NoticeList* removedNotices;
    UiNoticesResetEvent* noticesReset;
    NuvraEngine::Coroutine* messageHide;
    bool pauseRequestPending;
    bool menuMusicActive;

    // The coroutine bodies (public so the class table can name them).
    Nuvra::Vorpex::ManagedEnumerator ShowPanelRoutine(System::String* name);
    Nuvra::Vorpex::ManagedEnumerator HidePanelRoutine(System::String* name);
    Nuvra::Vorpex::ManagedEnumerator DestroyPanelRoutine(System::String* name);
    Nuvra::Vorpex::ManagedEnumerator HideAllPanelsRoutine();
    Nuvra::Vorpex::ManagedEnumerator RestoreHiddenPanelsRoutine();
    Nuvra::Vorpex::ManagedEnumerator OpenPanelExclusiveRoutine(System::String* name, bool hideOthers);
    Nuvra::Vorpex::ManagedEnumerator CreatePanelAfterHidingAllRoutine(System::String* name);
    Nuvra::Vorpex::ManagedEnumerator CreatePanelDelayedRoutine(System::String* name, float delay);
    Nuvra::Vorpex::ManagedEnumerator HideFixedPanelRoutine();
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine(Kite::ToolkitRect* overlay, bool fadeIn, float rate, int32_t which);
    Nuvra::Vorpex::ManagedEnumerator TransitionGuardRoutine(float guard);
    Nuvra::Vorpex::ManagedEnumerator ShowHudRoutine(bool instant);
    Nuvra::Vorpex::ManagedEnumerator HudFadeRoutine(float target);
    Nuvra::Vorpex::ManagedEnumerator DelayedHudHideRoutine();
    Nuvra::Vorpex::ManagedEnumerator RefreshHudRoutine();
    Nuvra::Vorpex::ManagedEnumerator WideFrameStartupRoutine();
    Nuvra::Vorpex::ManagedEnumerator DestroySpecialCompanionRoutine();
    Nuvra::Vorpex::ManagedEnumerator ShowModeOverlayRoutine();
    Nuvra::Vorpex::ManagedEnumerator HideModeOverlayRoutine();
    Nuvra::Vorpex::ManagedEnumerator HideMessageRoutine(float delay);
    Nuvra::Vorpex::ManagedEnumerator PauseWhenIdleRoutine(PauseController* pauseController);

    static inline UiManager* Instance = nullptr;

private:
    // Which overlay a fade drives (its handle, colour flag and log name).
    enum Overlay : int32_t
    {
        kScreen = 0,
        kOverlayA = 1,
        kBackdrop = 2,
    };
    NuvraEngine::Coroutine* StartOverlayFade(int32_t which, bool fadeIn, float rate, bool logged, bool timed,
                                             bool instant);
    NuvraEngine::Coroutine*& FadeHandle(int32_t which);
    Kite::ToolkitRect* OverlayOf(int32_t which);
    void SetOverlayColour(int32_t which, float r, float g, float b, float a);
    float HudAlpha();
    void SetHudAlpha(float alpha);
    void MoveHudFrames(float value, float duration);
};
} // namespace Game
