/*
 * Turns the component's own game object on for true and off for false, calling SetActive only when
 * the object's own active flag differs, whatever state its parents are in.
 */
#include "Game/UI/Panels/Popups/BlockerToggle.h"

#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void BlockerToggle::SwitchOff(bool on)
{
    NuvraEngine::GameObject* blocker = get_gameObject();
    if (blocker->get_activeSelf() != on)
        blocker->SetActive(on);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BlockerToggle, "Game", "BlockerToggle", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(flag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Flag)
    VORPEX_METHOD(set_Flag)
    VORPEX_METHOD(SwitchOff)
VORPEX_END_CLASS()
