#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::ChargedBonusUpgrade, "Game", "ChargedBonusUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(charged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Charged)
VORPEX_END_CLASS()
