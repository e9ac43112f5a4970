/*
 * Holds the start options and hands the requested game mode to the flow controller. The setters
 * only record; the text is checked when ApplyStartGameMode runs, so bad text leaves the
 * controller's mode untouched.
 */
#include "Game/Orchestration/Flow/StartGameMode.h"

#include "Game/Orchestration/Flow/GameFlowController.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
// Written once by the program's main before the engine starts, read on the
// main thread afterwards.
std::string s_GameModeText;
bool s_HasGameMode = false;
// Shared by the warning and the success message, so one of them appears once, while the mode is
// set again on every valid call.
bool s_Logged = false;
bool s_FirstVisit = false;
constexpr int kHighestMode = 2;
} // namespace

void SetStartGameModeText(const char* text)
{
    // Null becomes empty text but still counts as given, so applying it warns.
    s_GameModeText = text != nullptr ? text : "";
    s_HasGameMode = true;
}

void SetFirstVisitSwitch() { s_FirstVisit = true; }

bool IsFirstVisitSwitched() { return s_FirstVisit; }

bool IsStartGameMode(int mode)
{
    // The size test guards the index; mode 1 matches only the text "1".
    return s_HasGameMode && s_GameModeText.size() == 1 && s_GameModeText[0] == '0' + mode;
}

void ApplyStartGameMode(GameFlowController* flow)
{
    if (!s_HasGameMode || !NuvraEngine::Obj<GameFlowController>(flow))
        return;
    // Only one digit of the known modes: no sign, no spaces, no other text.
    const bool valid = s_GameModeText.size() == 1 && s_GameModeText[0] >= '0' && s_GameModeText[0] <= '0' + kHighestMode;
    char line[120];
    if (!valid)
    {
        if (!s_Logged)
        {
            // The precision cuts long text to 20 characters, which keeps the whole message within
            // the buffer.
            std::snprintf(line, sizeof line, "Game mode '%.20s' is not 0, 1 or 2; the run keeps its mode",
                          s_GameModeText.c_str());
            NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line));
        }
        s_Logged = true;
        return;
    }
    const int mode = s_GameModeText[0] - '0';
    flow->set_GameMode(mode);
    if (!s_Logged)
    {
        std::snprintf(line, sizeof line, "Game mode: %d", mode);
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    }
    s_Logged = true;
}
} // namespace Game
