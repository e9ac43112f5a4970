// The script RPC tests' start-up: the engine's, the player's and the
// network layer's classes, the managed runtime with the engine API and the
// test scripts' image open.

#include "Runtime/Network/Bindings/NetworkBindings.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Network/Scripts/NetworkScriptTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace ScriptingTests
{
// Needs a started scripting runtime, so SetUp calls it only after
// StartScriptingRuntimeForDataFolder.
void OpenDefaultScriptAssemblies()
{
    const char* names[] = {NuvraEngine::kEngineImageName, NetworkScriptTests::kTestImage};
    // The 2 is the length of names; the array decays to a pointer, so the count must change along
    // with the list.
    OpenScriptAssemblies(names, 2);
}

// Releasing first makes the following get look the classes up afresh, so this belongs after the
// images are open.
void RefreshEngineClassCache()
{
    // Both captures live until the function returns and so cover the release as well as the
    // lookup.
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}
} // namespace ScriptingTests

namespace NetworkScriptTests
{
namespace
{
// As a global environment, it has its SetUp run by gtest once before the first test and its
// TearDown once after the last.
class NetworkScriptTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterNetworkClasses();
        // The handler is shared by the process, so one that already exists is kept.
        if (!HaveMessageHandler())
            CreateMessageHandler();
        // Works on the classes registered above, so a new Register call has to go before this
        // line.
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        InitializeManagerTableClassIDs();

        NuvraEngine::RegisterScriptingApiClasses();
        RegisterTestScripts();
        NetworkRecordsScriptTests::RegisterRecordsTestScripts();
        InstallNetworkBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        ScriptingTests::OpenDefaultScriptAssemblies();
        ScriptingTests::RefreshEngineClassCache();
        BuildScriptingClassTables();
    }

    // Closes the images before the runtime they were opened in goes away, the reverse of the order
    // in SetUp.
    void TearDown() override
    {
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new NetworkScriptTestEnvironment);
} // namespace
} // namespace NetworkScriptTests
} // namespace Nuvra
