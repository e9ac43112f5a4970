#pragma once
// CharacterSelectPanel: the character screen the main menu opens. The
// player browses the characters (wrapping) while the stage focuses the
// shown one, browses four tab pages (0 Upgrades, 1 Character, 2 Skins,
// 3 Story), sees the two run-mode panels with their progress marks, and
// starts a run with a run-mode button or goes back to the main menu.
// Progress is read and written only through the save store.
//
//   panel->PresetCharacter(2);   // right after the panel is made
//   panel->ShowTab(1);
//   panel->OnStartButton(modeOneButtonObject);

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class KiteSprite;
class KiteTweener;
} // namespace Kite

namespace Game
{
class CharacterStage;
class IndexedSlidingPanel;
class UILabel;

// One run-mode panel of the screen: its button, lock and unlock displays,
// the remaining-points text and the progress marks.
class RunModePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RunModePanel, NuvraEngine::ScriptBehaviour)
public:
    bool IsSelected() { return selected; }
    void SetSelected(bool value);
    void HideHighlight();

    // Serialized, in this order.
    Kite::KiteButton* button;
    NuvraEngine::GameObject* lockedObject;
    NuvraEngine::GameObject* unlockedObject;
    NuvraEngine::GameObject* decoration;
    UILabel* remainingText;
    System::Collections::Generic::List<Kite::KiteSprite*>* marks;
    NuvraEngine::GameObject* highlight;
    bool selected;
};

// A tab page of the screen: shows, hides and refreshes for a character.
class CharacterTabPage : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterTabPage, NuvraEngine::ScriptBehaviour)
public:
    void Show(int32_t character, bool forward);
    void Hide(bool forward);
    void Refresh(int32_t character);

    // Serialized: the page's title label, which names the page and character.
    UILabel* titleLabel;
    System::String* titleKey;
    // The character menu panels the page opens on its character and closes.
    System::ArrayOf<IndexedSlidingPanel*>* panels;
    // Set when the locked page stands for an unlocked character's skins.
    bool skinsOnly;
    bool shown;
};

class CharacterScreenWidgets : public System::Object
{
    VORPEX_CLASS(CharacterScreenWidgets, System::Object)
public:
    RunModePanel* modeOnePanel;
    RunModePanel* modeTwoPanel;
    NuvraEngine::GameObject* unlockedGroup;
    NuvraEngine::GameObject* lockedGroup;
    System::String* markOnSprite;
    System::String* markOffSprite;
};

class CharacterScreenBadges : public System::Object
{
    VORPEX_CLASS(CharacterScreenBadges, System::Object)
public:
    NuvraEngine::GameObject* storyBadge;
    NuvraEngine::GameObject* skinsBadge;
};

class CharacterSelectPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterSelectPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kTabs = 4;

    void ManagedConstructor() override;
    void Awake();
    void OnEnable();
    void Start();
    void Update();

    void NextCharacter();
    void PreviousCharacter();
    void ShowTab(int32_t newTab);
    void ShowTab0() { ShowTab(0); }
    void ShowTab1() { ShowTab(1); }
    void ShowTab2() { ShowTab(2); }
    void ShowTab3() { ShowTab(3); }
    void NextTab();
    void PreviousTab();
    void OnStartButton(NuvraEngine::GameObject* button);
    // A run-mode button's click: the pressed button's object.
    void OnStartPressed();
    void OnBackButton();
    void PlayHoverSound();
    void DisableModeInput() { modeInputDisabled = true; }
    void EnableModeInput() { modeInputDisabled = false; }
    void OnTweenFinished();
    void OnIntroFinished();

    void PresetCharacter(int32_t value);
    bool IsTabUnlocked(bool skinsTab);
    static void LaunchRun();
    // The registry's player of that character is the active one (the others inactive).
    static void ShowPlayerOf(int32_t character);
    void Refresh();
    void SelectCharacter(int32_t value);
    void RefreshTabPage(bool forward);
    void SwitchTab(int32_t newTab);
    void AnimateStageForTab(bool leavingTab, bool forward);
    void RefreshStoryBadge();
    void RefreshSkinsBadge();
    void RefreshModePanels();
    void UpdateTabPrompt();
    void SelectRunMode(int32_t mode);
    void PollRunModeAction();
    // The mode a run-mode button's name stands for, -1 for any other name.
    static int32_t RunModeOfButton(System::String* name);

    // Serialized, in this order.
    int32_t initialTab;
    System::ArrayOf<CharacterTabPage*>* tabPages;
    CharacterTabPage* lockedPage;
    System::ArrayOf<Kite::KiteButton*>* tabButtons;
    CharacterScreenWidgets* widgets;
    CharacterScreenBadges* badges;
    NuvraEngine::GameObject* tabPrompt;
    NuvraEngine::GameObject* touchPromptAnchor;
    NuvraEngine::GameObject* gamepadPromptAnchor;
    Kite::KiteTweener* panelTween;
    // Run time.
    bool gamepadMode;
    bool unlocked;
    int32_t character;
    bool refreshRequested;
    int32_t tab;
    bool skinsUnlocked;
    bool preset;
    NuvraEngine::GameObject* stagePanel;
    CharacterStage* stage;
    bool busy;
    bool modeInputDisabled;
    bool leaving;
    NuvraEngine::GameObject* submitTarget;

private:
    CharacterTabPage* PageAt(int32_t index);
    Kite::KiteButton* TabButtonAt(int32_t index);
    void SetMarks(RunModePanel* panel, const char* prefix);
    void ClearItemNewFlags();
    Nuvra::Vorpex::ManagedEnumerator InputUnblockRoutine();
    Nuvra::Vorpex::ManagedEnumerator RestoreRunModeRoutine();
    Nuvra::Vorpex::ManagedEnumerator StartRunRoutine(NuvraEngine::GameObject* button);
};
} // namespace Game
