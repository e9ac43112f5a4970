/*
 * Gives a new upgrade its default BossChance and registers the class with its four public fields.
 */
#include "Game/Progression/Upgrades/Shot/StunOnHitUpgrade.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void StunOnHitUpgrade::ManagedConstructor()
{
    PassiveUpgradeEffect::ManagedConstructor();
    // Set after the base constructor, so the base cannot overwrite it; the other fields get no
    // value here.
    BossChance = 0.02f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StunOnHitUpgrade, "Game", "StunOnHitUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(NormalChance, kFieldPublic)
    VORPEX_FIELD(BossChance, kFieldPublic)
    VORPEX_FIELD(StunPrefab, kFieldPublic)
    VORPEX_FIELD(StunDuration, kFieldPublic)
VORPEX_END_CLASS()
