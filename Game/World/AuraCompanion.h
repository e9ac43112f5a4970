#pragma once
// AuraCompanion: the script of the companion that comes and goes with the
// cycling aura. The upgrade that spawns it hands it its own record; how the
// companion moves and fights is the companion's own business.

#include "ScriptingAPI/Component.h"

namespace Game
{
class AuraCompanionUpgrade;

class AuraCompanion : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AuraCompanion, NuvraEngine::ScriptBehaviour)
public:
    AuraCompanionUpgrade* get_Upgrade() { return upgrade; }
    void set_Upgrade(AuraCompanionUpgrade* value) { upgrade = value; }

    AuraCompanionUpgrade* upgrade;
};
} // namespace Game
