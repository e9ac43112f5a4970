#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void HitShieldUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    cooldown = 1.0f;
    // Never shielded yet: the first guarded hit after acquiring it shows the effect.
    lastShield = -1e30f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HitShieldUpgrade, "Game", "HitShieldUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(shieldEffect, kFieldPublic)
    VORPEX_FIELD(cooldown, kFieldPublic)
    VORPEX_FIELD(lastShield, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_LastShield)
    VORPEX_METHOD(set_LastShield)
VORPEX_END_CLASS()
