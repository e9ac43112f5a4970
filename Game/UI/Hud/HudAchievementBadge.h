#pragma once
// HudAchievementBadge: the HUD's two-part badge that shows while the
// achievement manager's badge flag is set, in game mode 0 only. It finds
// its two parts among its children when it starts and follows the flag
// every frame from then on.
//
//   badge object
//     ├ part A (any component)
//     └ part B (any component)

#include "ScriptingAPI/Component.h"

namespace Game
{
class AchievementManager;

class HudAchievementBadge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudAchievementBadge, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    // Found at Start, in this order.
    NuvraEngine::Component* elementA;
    NuvraEngine::Component* elementB;
    AchievementManager* manager;
    bool shown;

private:
    void SetShown(bool value);
};
} // namespace Game
