/*
 * Sets flag to true after the base constructor has run and registers it as a public field, so that
 * stored tuning can replace the default.
 */
#include "Game/Combat/Skills/Sequence/FlaggedLeveledUpgrade.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void FlaggedLeveledUpgrade::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    flag = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FlaggedLeveledUpgrade, "Game", "FlaggedLeveledUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(flag, kFieldPublic)
VORPEX_END_CLASS()
