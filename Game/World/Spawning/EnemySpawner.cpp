#include "Game/World/Spawning/EnemySpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::EnemySpawner, "Game", "EnemySpawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
