// The assets binding tests' start-up: the engine's, graphics', scripting's,
// player's, assets' and text classes registered, the player's and the assets'
// bindings installed, the runtime running with "NuvraEngine.dll" open, and
// the file system that stored files are read through.

#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"
#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nuvra
{
namespace
{
class AssetsBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterAssetsClasses();
        // The built-in resources file holds the default font.
        RegisterTextClasses();
        Testing::FinishTestClassRegistration();
        m_Reading = std::make_unique<FileReadingScope>();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallPlayerBindings();
        InstallAssetsBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
        m_Reading.reset();
    }

private:
    std::unique_ptr<FileReadingScope> m_Reading;
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AssetsBindingsTestEnvironment);
} // namespace
} // namespace Nuvra
