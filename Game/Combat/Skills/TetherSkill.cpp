#include "Game/Combat/Skills/TetherSkill.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void TetherSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    multiTetherLevel = 2;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TetherSkill, "Game", "TetherSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(multiTetherLevel, kFieldPublic)
VORPEX_END_CLASS()
