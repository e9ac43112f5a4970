#pragma once
// PlacedObjectScript: the script of an object the player places through
// PlacedObjectUpgrade. It is linked to its upgrade (whose settings it
// reads), knows its age, and on its own destruction tells the upgrade to
// forget it before its object goes.
//
//   script->Link(upgrade);
//   if (script->get_Age() > upgrade->minimumAge) script->DestroySelf();

#include "ScriptingAPI/Component.h"

namespace Game
{
class PlacedObjectUpgrade;

class PlacedObjectScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlacedObjectScript, NuvraEngine::ScriptBehaviour)
public:
    // The age counts from the link, in game time.
    void Link(PlacedObjectUpgrade* owner);
    float get_Age();
    PlacedObjectUpgrade* get_Upgrade() { return upgrade; }
    void DestroySelf();

    PlacedObjectUpgrade* upgrade;
    float placedAt;
};
} // namespace Game
