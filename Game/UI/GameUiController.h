#pragma once
// The in-run name of the tutorial controller: the HUD, the enemies and the
// pausing popups reach the one controller under either name.

#include "Game/UI/Tutorial/TutorialController.h"

namespace Game
{
using GameUiController = TutorialController;
}
