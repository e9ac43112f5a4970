#pragma once
// The menus' buttons and the settings screen they switch: a button that
// opens a web address, a button that moves between the settings screen and
// the panel it was opened from (the main menu, or the pause menu in a run),
// the settings screen's own switch and a flag a menu button carries.
//
//   switchButton->OnClick();   // the main menu's "Sound" item
//   urlButton->OnClick();      // http and https addresses only
//
// Both answer the event camera's click message on their own object, so
// their button lists no handler of its own (it would click them twice).

#include "ScriptingAPI/Component.h"

#include <string>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class ToolkitKeyNavigation;
}

namespace Game
{
class UrlButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UrlButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();
    // A web page: "http://" or "https://" (any case) and more.
    static bool IsWebAddress(const std::string& address);

    // Serialized.
    System::String* address;
};

// The settings-style panel's switch: set once the screen stands for the
// main menu's settings (its first object shown, the run's second hidden).
class SettingsSwitchPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SettingsSwitchPanel, NuvraEngine::ScriptBehaviour)
public:
    using NavigationList = System::Collections::Generic::List<Kite::ToolkitKeyNavigation*>;

    bool get_Switched() { return switched; }
    void Switch();
    // Its sound entry: the options panel over the screen.
    void OpenOptions();

    // Serialized, in this order.
    NuvraEngine::GameObject* firstObject;
    NuvraEngine::GameObject* secondObject;
    NavigationList* navigationTargets;
    bool switched;
};

// A menu button's stored flag: set on the settings screen's button in
// touch mode to whether the screen leads back into a run.
class MenuFlagButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MenuFlagButton, NuvraEngine::ScriptBehaviour)
public:
    bool get_Flag() { return flag; }
    void set_Flag(bool value) { flag = value; }

    bool flag;
};

class PanelSwitchButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PanelSwitchButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();

    // Serialized: the button leaves the settings screen (opening the panel
    // it switches back to), or it enters it; entering from the main menu
    // returns to the menu later.
    bool opening;
    bool returnsToMenu;

private:
    void Leave();
    void Enter();
};
} // namespace Game
