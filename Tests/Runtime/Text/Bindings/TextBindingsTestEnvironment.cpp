// The text binding tests' world: the engine's, graphics' and text module's
// classes registered, the text bindings installed and the scripting runtime
// running with "NuvraEngine.dll" open.

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Brings up what the text binding tests need before the first test runs and stops the scripting
// runtime after the last one. The static pointer below hands an instance to GoogleTest during
// static initialisation, so linking this code in is enough, and GoogleTest owns and deletes the
// object. SetUp works from the native side to the script side: native classes, script API classes,
// text bindings, and last the runtime itself. TearDown undoes just the runtime, so the
// registrations stay for the rest of the process.
class TextBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        RegisterTextClasses();
        // Stands after the five native register calls and ahead of the script side, so a new
        // Register call belongs above it.
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallTextBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new TextBindingsTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
