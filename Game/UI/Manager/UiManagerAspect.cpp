// The UI manager's screen aspect: the layout root's when it has one, else
// the screen's own.

#include "Game/UI/Manager/UiManager.h"

#include "ScriptingAPI/Platform/Screen.h"

namespace Game
{
float UiManager::get_ScreenAspect()
{
    const float aspect = GetUiServices().GetLayoutAspect();
    if (aspect > 0.0f)
        return aspect;
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    return height > 0.0f ? width / height : 1.0f;
}
} // namespace Game
