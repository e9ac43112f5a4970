#pragma once
// BossPanel: the component of the boss panel. A spawn group whose encounter
// brought a boss sets its flag once the boss has had a second on screen;
// the flag shows or hides the panel's title.
//
//   if (BossPanel* panel = BossPanel::Open())
//       panel->set_BossShown(bossCount > 0);

#include "ScriptingAPI/Component.h"

namespace Game
{
class BossPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BossPanel, NuvraEngine::ScriptBehaviour)
public:
    // The boss panel's component, the panel opened when it is not (null
    // when the panel has none).
    static BossPanel* Open();
    bool get_BossShown() { return bossShown; }
    void set_BossShown(bool value);

    NuvraEngine::Component* title;
    bool bossShown;
};
} // namespace Game
