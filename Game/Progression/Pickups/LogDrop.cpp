/*
 * Collecting writes one fixed line to the engine log and then finishes the drop, touching no
 * resource, stat or sound.
 */
#include "Game/Progression/Pickups/LogDrop.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void LogDrop::OnCollect()
{
    // kLine is a plain C string, so each collection wraps it in a new managed string for the log.
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(kLine));
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LogDrop, "Game", "LogDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
