#pragma once
// The game mode the title's run starts in when the program is told one on
// its command line ("nuvra-game -gamemode 2"), a developer switch to reach
// the tutorial (1) and the guided runs (2). The program hands the text over
// before the engine starts; it is outside input, checked when the run
// starts, where the mode is logged once as "Game mode: N".

namespace Game
{
class GameFlowController;

void SetStartGameModeText(const char* text);
// At the title's run start: the flow's game mode set to the given one
// (nothing without one; an unreadable one is logged and left out).
void ApplyStartGameMode(GameFlowController* flow);
// Whether the command line asked for that mode (a readable one only).
bool IsStartGameMode(int mode);
// "nuvra-game -firstvisit": the title's first-visit route on, as the flow
// controller's own switch would turn it on, for a fresh save folder.
void SetFirstVisitSwitch();
bool IsFirstVisitSwitched();
} // namespace Game
