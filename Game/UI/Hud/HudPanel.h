#pragma once
// HudPanel: the in-game HUD's script, kept by the UI manager in its HUD
// slot. Most of the HUD is references other game code switches (the
// element record, reached by number); the panel itself owns the two
// ability slots and their feedback, the placement of its parts around the
// touch controls by scheme and input mode, the upgrade panel's delayed
// reveal, the level tint, the two drawers, the room prompt set with its
// character icons and the timed gauge's sounds.
//
//   HudPanel* hud = UiManager::get_Instance()->get_HudPanel();
//   hud->ShowFirstAbilityFeedback(false);   // refused: red, then fades
//   hud->SetDrawerShown(true);
//   hud->elements->GetElement(7)->SetActive(true);
//
// Touch mode is the debug overlay's visibility without an active game
// controller; everything else is gamepad mode.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace Kite
{
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class AbilitySlotWidget;
class AspectFrame;
class HudControlLayout;
class HudElements;
class HudLevelTints;
class HudPromptSet;
class HudUpgradePanel;
class HoldProgressBar;
class UpgradeModelDisplay;

class HudPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudPanel, NuvraEngine::ScriptBehaviour)
public:
    using Elements = HudElements;
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using WidgetList = System::Collections::Generic::List<Kite::ToolkitWidget*>;

    // Local heights of parts C and D by touch scheme.
    static constexpr float kSchemeZeroHeight = 75.0f;
    static constexpr float kSchemeOneHeight = -120.0f;
    // Key code of the top row's 5, which lays the HUD out again.
    static constexpr int32_t kRelayoutKey = 53;

    void ManagedConstructor() override;
    // The slot table's calls on the HUD (a selected leveled upgrade, an
    // ended override) reach this panel from now on (called at class
    // registration).
    static void InstallServices();
    void Start();
    void Update();
    void OnDestroy();

    // --- Ability slots and feedback ----------------------------------------------
    // Pressed shows slot 1 or 0 (and its touch hint); released clears both.
    // Nothing once the application quits, nor a press in game mode 1.
    void SetAbilityPressed(bool pressed, int32_t slot);
    void ShowFirstAbilityFeedback(bool accepted);
    void ShowSecondAbilityFeedback(bool accepted);
    void ShowLeveledUpgrade(System::String* upgradeId, int32_t level);

    // --- Layout, sections and tint --------------------------------------------------
    void ApplyControlLayout();
    void ApplyLevelTint();
    void RefreshSections(bool playView);
    void RefreshCharacterSections();
    void RefreshUpgradeMarkers();
    void SetSectionHidden(bool hidden);
    void ApplySectionHidden(bool hidden);

    // --- Drawers and badge ----------------------------------------------------------
    void SetDrawerShown(bool shown);
    void SetBadgeDrawerShown(bool shown);
    void SetBadgeActive(bool active);
    void SetUpgradeBadgeActive(bool active);
    // Tween-finished handlers the prefab wires.
    void OnDrawerTweenFinished();
    void OnBadgeTweenFinished();
    // The quit button's handler.
    void OnQuitPressed();

    // --- Prompt set and timed gauge --------------------------------------------------
    void HidePromptSet();
    void SetPromptButtonShown(bool shown);
    void SetPromptSuppressed(bool suppressed);
    void HidePromptIcons();
    void SetPromptIconActive(int32_t kind, bool active);
    void BindPromptSet();
    void SpawnCharacterIcons();
    void ShowTimedGauge();
    void HideTimedGauge();
    static void PlayHudLoopSound();

    // --- Effects -------------------------------------------------------------------
    void SpawnGainEffect();
    void SpawnModifierEffect();

    // The upgrade model table (none when the HUD holds no models).
    UpgradeModelDisplay* UpgradeModelTable() { return upgradeModels; }

    int32_t get_LevelIndex() { return levelIndex; }
    void set_LevelIndex(int32_t value) { levelIndex = value; }
    bool get_SectionHidden() { return sectionHidden; }
    void set_SectionHidden(bool value) { sectionHidden = value; }

    // Touch mode (see above); the scheme of the saved touch layout (0
    // without one).
    static bool IsTouchMode();
    static int32_t TouchScheme();

    // The coroutine bodies (public so the class table can name them).
    Nuvra::Vorpex::ManagedEnumerator FadeOutWidget(Kite::ToolkitWidget* widget, bool gated, int32_t ability);
    Nuvra::Vorpex::ManagedEnumerator RevealUpgradePanel();
    Nuvra::Vorpex::ManagedEnumerator ApplySectionMode(bool playView);

    // Serialized, in this order.
    HudElements* elements;
    HudControlLayout* controlLayout;
    ObjectList* playViewObjects;
    WidgetList* tintedWidgets;
    HudPromptSet* promptSet;
    HudUpgradePanel* upgradePanel;
    HudLevelTints* levelTints;
    AbilitySlotWidget* slotOne;
    AbilitySlotWidget* slotZero;
    AspectFrame* wideFrameA;
    AspectFrame* wideFrameB;
    NuvraEngine::Component* slotOneHint;
    NuvraEngine::Component* slotZeroHint;
    NuvraEngine::Component* drawer;
    Kite::KiteTweener* drawerTween;
    NuvraEngine::Color readyTint;
    NuvraEngine::Color refusedTint;
    // The models of the upgrades by key; the station's display and carousel
    // show them from here.
    UpgradeModelDisplay* upgradeModels;
    // The two-button hold's bar, ticked while both hold buttons are held.
    HoldProgressBar* holdBar;

    // --- The two-button hold ------------------------------------------------------
    // The hint of hold slot 0 or 1 (the ability slots' hints); other slots
    // do nothing.
    void SetSlotHintVisible(int32_t slot, bool visible);
    bool IsSlotHintVisible(int32_t slot);

    // Run time.
    bool lastControllerActive;
    bool drawerClosing;
    bool badgeDrawerClosing;
    NuvraEngine::GameObject* modifierEffect;
    int32_t levelIndex;
    bool sectionHidden;

private:
    void ShowAbilityFeedback(bool accepted, int32_t ability);
    // The timed gauge and its two sounds, once a frame.
    void UpdateTimedGauge();
    // The hold bar: ticked and shown while both flags are set, reset and
    // hidden while one is.
    void UpdateHoldBar();
};
} // namespace Game
