#pragma once
// The panels the pause flow and the pausing popups call: the options panel
// (which stands for the pause menu in the tutorial modes), with the
// tutorial controller and its step base for their callers.

#include "Game/UI/GameUiController.h"
#include "Game/UI/Panels/Settings/OptionsPanel.h"
#include "Game/UI/Tutorial/TutorialStep.h"
