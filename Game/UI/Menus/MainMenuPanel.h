#pragma once
// MainMenuPanel: the main menu in front of the character stage. It opens
// and closes its options sub-panel with a play-tween, keeps the stage's
// character buttons shown exactly while the options are closed (gamepad)
// or always (touch), and turns a character choice into the character
// screen, the first-visit flow or, under the direct-start switch and in
// flow mode 2, a run at once.
//
//   menu->OpenCharacter(2);        // the stage's choice of character 2
//   MainMenuPanel::ShowSaveResetNotice();

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KitePlayTween;
class KiteTweener;
class ToolkitKeyNavigation;
class ToolkitPanel;
class ToolkitRect;
} // namespace Kite

namespace Game
{
class CharacterStage;

class MainMenuPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MainMenuPanel, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void OnEnable();
    void Update();

    void OnOptionsTweenFinished();
    void OnPanelTweenFinished();
    void SelectNavigationA() { SelectNavigation(0); }
    void SelectNavigationB() { SelectNavigation(1); }
    void SelectNavigationC() { SelectNavigation(2); }
    void SelectNavigationD() { SelectNavigation(3); }

    void SetMenuShown(bool shown);
    void OpenCharacter(int32_t character);
    void ToggleOptions();
    void PlayPanelTween(bool forward);
    void ShowMenu();
    // The options' credits item: the menu steps aside for the credits panel,
    // whose back button shows it again.
    void OpenCredits();
    // The options' records item: the menu steps aside (its panel inactive)
    // until the records' back button activates it again.
    void OpenRecords();
    static void ShowSaveResetNotice();

    bool get_Busy() { return busy; }
    void set_Busy(bool value) { busy = value; }

    // Serialized, in this order.
    NuvraEngine::GameObject* menuRoot;
    Kite::KitePlayTween* optionsPlayTween;
    NuvraEngine::GameObject* optionsObject;
    Kite::ToolkitKeyNavigation* navigationA;
    Kite::ToolkitKeyNavigation* navigationB;
    Kite::ToolkitKeyNavigation* navigationC;
    Kite::ToolkitKeyNavigation* navigationD;
    bool optionsOpen;
    bool menuHidden;
    Kite::KiteTweener* panelTween;
    Kite::KiteTweener* leaveTween;
    bool started;
    bool buttonsVisible;
    bool notReady;
    Kite::ToolkitPanel* stagePanel;
    CharacterStage* stage;
    NuvraEngine::GameObject* menuExtras;
    Kite::ToolkitRect* fadeRect;
    bool choosing;
    bool leaving;
    bool busy;

private:
    void SelectNavigation(int32_t index);
    Nuvra::Vorpex::ManagedEnumerator ShowAfterTwoFrames();
    Nuvra::Vorpex::ManagedEnumerator RevealAfterOneFrame();
    Nuvra::Vorpex::ManagedEnumerator OpenCharacterRoutine(int32_t character);
};

// The first visit's guided flow as the main menu starts it; the guided
// intro fills it in place.
class FirstVisitFlow
{
public:
    static void Start();
};
} // namespace Game
