/*
 * Puts the main scene into play for a pause or popup scenario and turns the pause's visible
 * effects into text a test can compare. EnterPlay has to run first: it hooks in the services and
 * the sound recorder, builds the HUD panel and the indicators object, and sets the flow state.
 * PauseState then reads the live scene through those objects. SoundsSince reads on through two
 * call lists from two shared positions, which EnterPlay moves past the start-up sounds, while
 * PauseSounds counts over the recorder's whole list and moves neither position.
 */
#include "Tests/Game/UI/Panels/PauseArena.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/PauseController.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

// The UI services of the pause's neighbours that the game does not have
// yet: the target indicators' object.
struct IndicatorServices : UiServices
{
    GameObject* GetIndicatorsObject() override { return m_Indicators; }
    // Null until EnterPlay fills it, and PauseState uses it without a check.
    GameObject* m_Indicators = nullptr;
};

// Handed over by address in EnterPlay, so they live as long as the program rather than as long as
// one call.
IndicatorServices s_Services;
FakePresentation s_Sounds;
size_t s_SoundsSeen = 0;
size_t s_FlowSeen = 0;
} // namespace

void EnterPlay(GameArena& arena, int kind)
{
    arena.StepFrames(2);
    SetUiServices(&s_Services);
    SetPresentationServices(&s_Sounds);
    // Calls from the scene's start are dropped here; those the new state causes are skipped
    // further down by s_FlowSeen.
    FlowCalls().clear();
    s_Services.m_Indicators = GameObject::New(NewString("Indicators"));
    UiManager* ui = UiManager::get_Instance();
    GameObject* hud = GameObject::New(NewString("Panel_Hud"));
    hud->get_transform()->set_parent(ui->panelRoot->get_transform());
    ui->hudPanel = hud->AddComponent<Kite::ToolkitPanel>();
    // The state's class stays StartupState; just its kind is overwritten, before SetState makes it
    // the current one.
    GameState* state = Nuvra::Vorpex::New<StartupState>();
    state->kind = kind;
    GameFlowController::get_Instance()->SetState(state);
    arena.StepFrames(2);
    // Taken after the last two frames, so the first SoundsSince reports nothing from the set-up.
    // With the two frames at the top, a scenario's own steps start at frame 4.
    s_SoundsSeen = s_Sounds.m_Calls.size();
    s_FlowSeen = FlowCalls().size();
}

// The controller sits on the same object as the entity registry, so no search by name is needed.
PauseController* ScenePause()
{
    return EntityRegistry::get_Instance()->get_gameObject()->GetComponent<PauseController>();
}

std::string PauseState()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* panel = ui->FindPanel(NewString("PauseMenu"));
    const bool panelShown = Object::op_Implicit(panel) && panel->get_gameObject()->get_activeInHierarchy();
    // A missing player prints as locked 0 instead of failing; the camera, the HUD panel and the
    // indicators have to exist.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    CursorController* cursor = EntityRegistry::get_Instance()->get_GameCamera()->cursorController;
    char line[200];
    std::snprintf(line, sizeof(line), "paused %d time %.2f panel %d hud %.2f locked %d indicators %d backdrop %.2f cursor %d",
                  PauseController::get_IsPaused(), NuvraEngine::Time::get_timeScale(), panelShown,
                  ui->hudPanel->get_Alpha(), Object::op_Implicit(player) && player->get_ControlsLocked(),
                  s_Services.m_Indicators->get_activeSelf(), ui->backdropOverlay->get_Alpha(),
                  cursor->get_CursorMode());
    return line;
}

// Each call is reported once. The played sounds come first and the flow's calls after them, so the
// text does not show how the two lists interleaved.
std::string SoundsSince()
{
    std::string sounds;
    for (; s_SoundsSeen < s_Sounds.m_Calls.size(); ++s_SoundsSeen)
        sounds += " [" + s_Sounds.m_Calls[s_SoundsSeen] + "]";
    // The tracked sounds' pauses go to the flow's list, "<frame> <call>".
    for (; s_FlowSeen < FlowCalls().size(); ++s_FlowSeen)
    {
        // Cuts the frame number off. An entry without a space stays whole, because npos + 1 wraps
        // to 0.
        const std::string& call = FlowCalls()[s_FlowSeen];
        sounds += " [" + call.substr(call.find(' ') + 1) + "]";
    }
    return sounds;
}

// Matches the whole call text, so a resume sound does not count.
int PauseSounds()
{
    int count = 0;
    for (const std::string& call : s_Sounds.m_Calls)
        count += call == "sound ui_pause";
    return count;
}
} // namespace Game::Testing
