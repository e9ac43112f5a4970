/*
 * Registers the engine, scripting, player, managed API and game classes in one fixed sequence,
 * installs the player bindings, and only then starts the scripting runtime with its two images.
 * Stopping passes straight to the test runtime's own stop; nothing here undoes the registrations.
 */
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include "Game/GameClasses.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ScriptingTestRuntime.h"

namespace Game::Testing
{
void StartGameLibraryRuntime()
{
    Nuvra::RegisterEngineClasses();
    Nuvra::RegisterScriptingClasses();
    Nuvra::RegisterPlayerClasses();
    Nuvra::Testing::FinishTestClassRegistration();
    NuvraEngine::RegisterScriptingApiClasses();
    RegisterGameClasses();
    Nuvra::InstallPlayerBindings();
    Nuvra::Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName});
}

void StopGameLibraryRuntime()
{
    Nuvra::Testing::StopTestScriptingRuntime();
}
} // namespace Game::Testing
