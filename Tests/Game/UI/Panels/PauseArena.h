#pragma once
// What the pause and popup scenarios share: the game's main scene with a
// flow state of a chosen kind, a HUD panel in the UI manager's HUD slot, an
// indicators object the UI services hand out, the recording sound fake, and
// one line of the pause's visible state.

#include "Tests/Game/Core/CoreArena.h"

#include <string>

namespace Game
{
class PauseController;
}

namespace Game::Testing
{
// The main scene's flow state becomes one of that kind, with the HUD and
// the indicators in place; a few frames run.
void EnterPlay(GameArena& arena, int kind);
// The main scene's pause controller.
PauseController* ScenePause();
// "paused 1 time 0.50 panel 1 hud 1.00 locked 1 indicators 0 backdrop 1.00 cursor 0"
std::string PauseState();
// The sounds played by role and the tracked sounds' pauses, since the last
// call, as " [sound ui_pause] [pause all sounds]".
std::string SoundsSince();
// How many times the pause sound played so far.
int PauseSounds();
} // namespace Game::Testing
