// The managed runtime for the game's library classes that need no engine
// start-up (documents, records): engine, scripting and player classes,
// the managed API with its bindings and the game's classes.

#include "Game/GameClasses.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
class GameLibraryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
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
    void TearDown() override { Nuvra::Testing::StopTestScriptingRuntime(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GameLibraryEnvironment);
} // namespace
} // namespace Game::Testing
