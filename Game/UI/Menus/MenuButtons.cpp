/*
 * Carries the player into and out of the settings screen and passes web addresses to the system's
 * browser. PanelSwitchButton works in one of two directions, chosen by its serialized opening
 * flag. Entering from the main menu marks the settings panel through SettingsSwitchPanel::Switch,
 * while entering from a run leaves it unmarked. Leaving reads that mark, then the game mode, to
 * choose what takes over. The mark lives on the settings panel itself, so it must be read before
 * the panel is destroyed.
 */
#include "Game/UI/Menus/MenuButtons.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/PauseNames.h"
#include "Game/UI/Toolkit/UICameraRecords.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cctype>
#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The HUD's answer to the settings screen closing over a run outside game mode 0.
constexpr const char* kSettingsClosedMessage = "OnSettingsClosed";

// prefix is lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::char_traits<char>::length(prefix);
    // Keeps text[i] in range below when the text is shorter than the prefix.
    if (text.size() < length)
        return false;
    // The cast matters: std::tolower is undefined for negative values, which the bytes of
    // non-ASCII UTF-8 can be where char is signed.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The component is looked up on the panel's own object, not on its children.
SettingsSwitchPanel* SettingsOf(Kite::ToolkitPanel* panel)
{
    GameObject* object = Obj<Kite::ToolkitPanel>(panel)->get_gameObject();
    return Obj<SettingsSwitchPanel>(object->GetComponent<SettingsSwitchPanel>()).operator->();
}

MainMenuPanel* MainMenu()
{
    Kite::ToolkitPanel* panel = GetOrCreatePanel(FlowNames::kMainMenuPanel);
    return Obj<MainMenuPanel>(Obj<Kite::ToolkitPanel>(panel)->get_gameObject()->GetComponent<MainMenuPanel>()).operator->();
}

UiManager* Manager()
{
    return Obj<UiManager>(UiManager::get_Instance()).operator->();
}
} // namespace

// --- UrlButton --------------------------------------------------------------------------

bool UrlButton::IsWebAddress(const std::string& address)
{
    for (const char* scheme : {"http://", "https://"})
        if (StartsWithNoCase(address, scheme) && address.size() > std::char_traits<char>::length(scheme))
            return true;
    return false;
}

void UrlButton::OnClick()
{
    // Plays before the check, so a refused address still gives the click its sound.
    PlaySound(MenuNames::kSelectSound);
    // The address is content: only a web page goes to the system's browser,
    // never a file, a mail client or another program's scheme.
    const std::string text = Utf8(address);
    if (!IsWebAddress(text))
    {
        NuvraEngine::Debug::LogWarning(
            NewString(("UrlButton: \"" + text + "\" is not an http or https address; nothing opens").c_str()));
        return;
    }
    NuvraEngine::Debug::Log(NewString(("UrlButton: opening " + text).c_str()));
    // Hands over the managed string itself; the UTF-8 copy serves only the check and the log.
    NuvraEngine::Application::OpenURL(address);
}

// --- SettingsSwitchPanel ----------------------------------------------------------------

void SettingsSwitchPanel::OpenOptions()
{
    PlaySound(MenuNames::kSelectSound);
    GetOrCreatePanel(MenuNames::kOptionsPanel);
}

void SettingsSwitchPanel::Switch()
{
    // This is the mark Leave reads to go back to the main menu.
    switched = true;
    // The list is tested in the loop condition, so a missing list means no passes, and empty
    // entries are skipped. Down then leads to firstObject, the object shown below.
    for (int32_t i = 0; navigationTargets != nullptr && i < navigationTargets->GetCount(); ++i)
        if (Kite::ToolkitKeyNavigation* navigation = (*navigationTargets)[i]; Obj<Kite::ToolkitKeyNavigation>(navigation))
            navigation->onDown = firstObject;
    SetActive(firstObject, true);
    SetActive(secondObject, false);
}

// --- PanelSwitchButton ------------------------------------------------------------------

void PanelSwitchButton::OnClick()
{
    if (opening)
        Leave();
    else
        Enter();
}

void PanelSwitchButton::Leave()
{
    // Not while a text field takes the keys.
    if (Kite::ToolkitTextInput::current != nullptr)
        return;
    PlaySound(MenuNames::kBackSound);
    SettingsSwitchPanel* settings = SettingsOf(GetOrCreatePanel(MenuNames::kSettingsPanel));
    // The mark is tested first, so the game mode counts only for a screen opened from a run.
    // Unmarked in mode 2, the HUD is told; unmarked in mode 0, the pause panel comes up.
    if (settings->get_Switched())
    {
        Manager()->FadeMenuBackdrop(false, false);
        MainMenu()->SetMenuShown(true);
    }
    else if (Obj<GameFlowController>(GameFlowController::get_Instance())->get_GameMode() != 0)
    {
        HudPanel* hud = Obj<HudPanel>(Manager()->get_HudPanel()).operator->();
        Obj<GameObject>(Required(hud->elements)->sectionObjects1)
            ->SendMessage(NewString(kSettingsClosedMessage), BoxBool(true),
                          NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
    else
    {
        GetOrCreatePanel(PauseNames::kPausePanel);
    }
    // Comes last, once the successor is in place; settings must not be used after it.
    DestroyPanel(MenuNames::kSettingsPanel);
}

void PanelSwitchButton::Enter()
{
    PlaySound(MenuNames::kSelectSound);
    SettingsSwitchPanel* settings = SettingsOf(GetOrCreatePanel(MenuNames::kSettingsPanel));
    // Done ahead of the early return, so both ways in set the flag: true from a run, false from
    // the main menu.
    if (DebugOverlay::IsVisible())
        if (MenuFlagButton* button = settings->get_gameObject()->GetComponentInChildren<MenuFlagButton>(true);
            Obj<MenuFlagButton>(button))
            button->set_Flag(!returnsToMenu);
    // From a run the screen stays unswitched, which later sends Leave to the HUD or the pause
    // panel.
    if (!returnsToMenu)
    {
        DestroyPanel(PauseNames::kPausePanel);
        return;
    }
    // Leave undoes the backdrop fade and the hidden menu; a change to one side needs its match in
    // the other.
    Manager()->FadeMenuBackdrop(true, false);
    settings->Switch();
    MainMenu()->SetMenuShown(false);
}
} // namespace Game

// In these registrations switched and flag are marked as not serialized, being set at run time,
// while opening and returnsToMenu are public fields that fix a button's role.
VORPEX_BEGIN_CLASS(Game::UrlButton, "Game", "UrlButton", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(address, kFieldPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SettingsSwitchPanel, "Game", "SettingsSwitchPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(firstObject, kFieldPublic)
    VORPEX_FIELD(secondObject, kFieldPublic)
    VORPEX_FIELD(navigationTargets, kFieldPublic)
    VORPEX_FIELD(switched, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Switch)
    VORPEX_METHOD(OpenOptions)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MenuFlagButton, "Game", "MenuFlagButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(flag, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PanelSwitchButton, "Game", "PanelSwitchButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(opening, kFieldPublic)
    VORPEX_FIELD(returnsToMenu, kFieldPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
