/*
 * Sets the step counter back to zero, but only while the resetEnabled switch is set; otherwise the
 * counter keeps its value. The companion and the tween are not touched here.
 */
#include "Game/UI/Panels/RelayedPanel.h"

#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RelayedPanel::ResetStep()
{
    if (resetEnabled)
        counter = 0;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RelayedPanel, "Game", "RelayedPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(resetEnabled, kFieldPublic)
    VORPEX_FIELD(counter, kFieldPublic)
    VORPEX_FIELD(companion, kFieldPublic)
    VORPEX_FIELD(tween, kFieldPublic)
    VORPEX_METHOD(ResetStep)
VORPEX_END_CLASS()
