/*
 * Prepares the process once for all the binding tests and takes it down again after the last one.
 * A global initialiser hands the environment to GoogleTest, which owns it and calls SetUp before
 * the first test and TearDown after the last. SetUp chooses the application root, registers the
 * native classes, then the managed API and the player's bindings, and only then starts the
 * runtime, opens the images and builds the class caches and tables. The two ScriptingTests
 * functions are steps of that start-up and can also be called by the script frame fixture. The
 * folder names live in file-level strings, which ApplicationRoot exposes to the tests.
 */
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Nuvra
{
// The script frame fixture's two needs of its test binary.
namespace ScriptingTests
{
// The count passed below has to match the number of names in the array.
void OpenDefaultScriptAssemblies()
{
    const char* names[] = {NuvraEngine::kEngineImageName, PlayerBindingTests::kTestImage};
    OpenScriptAssemblies(names, 2);
}

// Releasing first makes the following call look the classes up afresh instead of answering from
// the old cache. Both captures last until the function returns, so they cover the whole rebuild.
void RefreshEngineClassCache()
{
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}
} // namespace ScriptingTests

namespace PlayerBindingTests
{
namespace
{
std::string s_TemporaryFolder;
std::string s_ApplicationRoot;

class PlayerBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Before anything asks for the documents folder or the preferences.
        char folder[] = "/tmp/nuvra-player-bindings-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so folder has to be a writable
        // array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(folder), nullptr);
        s_TemporaryFolder = folder;
        s_ApplicationRoot = s_TemporaryFolder + "/missing/root";
        // The final 1 replaces a value inherited from the shell that started the tests.
        setenv("NUVRA_APPLICATION_ROOT", s_ApplicationRoot.c_str(), 1);

        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallPlayerBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        // The images are opened before the class cache and the tables are built from them.
        ScriptingTests::OpenDefaultScriptAssemblies();
        ScriptingTests::RefreshEngineClassCache();
        BuildScriptingClassTables();
    }

    void TearDown() override
    {
        // Takes things down in reverse: the images are closed while the runtime still exists.
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
        // Removes the whole tree, including whatever the tests created under "missing/root".
        std::filesystem::remove_all(s_TemporaryFolder);
    }
};

::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new PlayerBindingsTestEnvironment);
} // namespace

// Empty until SetUp has run, so it is of use inside tests but not in static initialisers.
const std::string& ApplicationRoot()
{
    return s_ApplicationRoot;
}
} // namespace PlayerBindingTests
} // namespace Nuvra
