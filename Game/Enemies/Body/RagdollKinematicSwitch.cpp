#include "Game/Enemies/Body/RagdollKinematicSwitch.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::RagdollKinematicSwitch, "Game", "RagdollKinematicSwitch",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
