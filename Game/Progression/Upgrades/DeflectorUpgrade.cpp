#include "Game/Progression/Upgrades/DeflectorUpgrade.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void DeflectorUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    cooldown = 1.0f;
    // Never used: the first shot after acquiring it is deflected with the effect.
    lastUse = -1e30f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeflectorUpgrade, "Game", "DeflectorUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(cooldown, kFieldPublic)
    VORPEX_FIELD(lastUse, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
VORPEX_END_CLASS()
