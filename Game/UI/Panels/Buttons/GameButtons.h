#pragma once
// The buttons of the main menu's options and of the mode-two panel that act
// on the whole game: quitting the application, resetting the profile, the
// achievement service's view, leaving the mode-two panel for the menus,
// opening that panel, and a log line for the developer. Each hides itself
// at start where it does not apply, and every click but the achievements
// view's passes the UI manager's transition guard first, so a second click
// during the first one's fade is dropped.
//
//   quit->askFirst = true;   // the confirm panel asks; Yes quits after a 1 s fade

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class QuitGameButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(QuitGameButton, NuvraEngine::ScriptBehaviour)
public:
    // Hidden while the developer console's mode-two switch is on.
    void Begin();
    void OnClick();
    // Every panel destroyed, the screen faded in over 1 s, the application told to quit.
    static void Quit();
    void ConfirmQuit();
    void CancelQuit();

    // Serialized, in this order.
    bool askFirst;
    NuvraEngine::GameObject* hiddenWhileAsking;
};

class ResetProgressButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResetProgressButton, NuvraEngine::ScriptBehaviour)
public:
    // Shown only in a flow state of kind 4 (the title's menus).
    void Begin();
    void OnClick();
    static void ConfirmReset();
    static void CancelReset();
};

class GameCenterAchievementsButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameCenterAchievementsButton, NuvraEngine::ScriptBehaviour)
public:
    // Without an authenticated player: the disabled look at once, the
    // button's own press handling off, the two widgets in their colours.
    void Begin();
    // The service's view, with no guard and no sound.
    void OnClick();

    // Serialized, in this order.
    Kite::KiteButton* button;
    Kite::ToolkitWidget* firstWidget;
    Kite::ToolkitWidget* secondWidget;
    NuvraEngine::Color firstColor;
    NuvraEngine::Color secondColor;
};

class ModeTwoPanelButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModeTwoPanelButton, NuvraEngine::ScriptBehaviour)
public:
    // Shown only while the developer console's mode-two switch is on.
    void Begin();
    void OnClick();
};

// Shown only once the tutorial is done; a click clears the tutorial's
// stored progress and plays it again (game mode 2 until the tutorial
// level takes over).
class TutorialReplayButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialReplayButton, NuvraEngine::ScriptBehaviour)
public:
    void Begin();
    void OnClick();
};

// A run of type startArgument through the flow's start state; with
// resetTutorial the tutorial again instead (its keys cleared first when
// clearTutorialKeys is set).
class ModeStartButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModeStartButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();

    // Serialized, in this order.
    int32_t startArgument;
    bool resetTutorial;
    bool clearTutorialKeys;
};

// The flow's mode one (the tutorial level), asked for by its flag.
class ModeOneStartButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModeOneStartButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();
};

class LogTextButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LogTextButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();
};
} // namespace Game
