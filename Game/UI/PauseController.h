#pragma once
// The pause controller and the cursor controller as the camera rig reaches
// them: whether pausing is allowed, whether the game is paused, and the
// cursor's mode. The UI panels grow these classes; until then they answer
// through the UI service.

#include "Game/UI/Manager/UiServices.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class PauseController
{
public:
    static void set_AllowPause(bool allow) { GetUiServices().SetAllowPause(allow); }
    static bool get_IsPaused() { return GetUiServices().IsPaused(); }
    void TogglePause() { GetUiServices().TogglePause(); }
};

class CursorController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CursorController, NuvraEngine::ScriptBehaviour)
public:
    void SetCursorMode(int32_t mode) { GetUiServices().SetCursorMode(mode); }
    void set_ShowSystemCursor(bool show) { GetUiServices().SetShowSystemCursor(show); }
};
} // namespace Game
