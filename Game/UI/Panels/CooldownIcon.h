#pragma once
// CooldownIcon: the screen icon of the player's current upgrade, kept over
// the point the upgrade reports, with its cooldown as a fill that empties
// as the cooldown runs (0 full, 1 and above empty).
//
//   icon->SetProgress(elapsed / cooldown);

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class CooldownIcon : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CooldownIcon, NuvraEngine::ScriptBehaviour)
public:
    void SetProgress(float value);
    void Update() { FollowTarget(); }
    void FollowTarget();

    Kite::KiteSprite* fillSprite;
};
} // namespace Game
