#pragma once
// Classes of later UI work that the pause flow and the pausing popups call,
// with only the members they call. Their bodies are neutral (nothing to lay
// out, clear or show) until their own classes fill them in place. The
// tutorial controller and its step base are included for their callers.

#include "Game/UI/GameUiController.h"
#include "Game/UI/Tutorial/TutorialStep.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
// The options panel, which stands for the pause menu in the tutorial modes.
class OptionsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OptionsPanel, NuvraEngine::ScriptBehaviour)
public:
    void UseAltModeLayout() {}
};

} // namespace Game
