/*
 * Sets up what the integration tests share: a process-wide environment that registers engine
 * classes and starts the scripting runtime, and a per-test fixture on top of it. The fixture
 * points the command line at a WAV file, creates an audio manager, and builds banks from a JSON
 * description into a folder the event runtime reads. Tests then create instances through the
 * managed RuntimeManager, mix blocks and measure the audio written. Command line, clock, audio
 * module and bank folder are global state, so TearDown puts them back or clears them after
 * stopping the event system.
 */
#include "Tests/Kits/EventAudio/Integration/IntegrationTestSupport.h"

#include "Kits/EventAudio/Integration/IntegrationRuntime.h"
#include "Kits/EventAudio/Integration/RegisterEventAudioIntegrationClasses.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Audio/RegisterAudioClasses.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Audio/AudioClipFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ScriptingTestRuntime.h"
#include "Tools/BankBuilder/BankDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace Nuvra
{
// The script frame fixture's two needs of its test binary.
namespace ScriptingTests
{
void OpenDefaultScriptAssemblies()
{
    const char* names[] = {NuvraEngine::kEngineImageName, kTestImage, NuvraEngine::kGameScriptImageName};
    // The count must match the array above.
    OpenScriptAssemblies(names, 3);
}

void RefreshEngineClassCache()
{
    // The two captures swallow log and console output until the function returns.
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    // The old cache is dropped first, so that the classes are looked up again in the assemblies
    // open now.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}
} // namespace ScriptingTests

namespace EventAudioIntegrationTests
{
namespace
{
class IntegrationTestEnvironment : public ::testing::Environment
{
public:
    // The order matters: all native classes are registered before registration is finished, script
    // classes and bindings are in place before the runtime starts, and the class cache and tables
    // are filled only once the assemblies are open.
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterAudioClasses();
        RegisterPhysicsClasses();
        Testing::FinishTestClassRegistration();
        // Banks are read through the engine's file system, as the player reads them.
        if (GetFileSystem() == nullptr)
            CreateFileSystem();

        NuvraEngine::RegisterScriptingApiClasses();
        RegisterEventAudioIntegrationClasses();
        InstallAudioBindings();
        // The path names no real folder; the assemblies are opened by name in the next step.
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        ScriptingTests::OpenDefaultScriptAssemblies();
        ScriptingTests::RefreshEngineClassCache();
        BuildScriptingClassTables();
    }

    void TearDown() override
    {
        // The assemblies are closed while the scripting runtime that holds them still exists.
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new IntegrationTestEnvironment);
} // namespace

// These two IDs repeat those of the VCAs in the description below and have to change together with
// them.
const char* const kMusicVCA = "{00000000-0000-4000-8000-0000000000c1}";
const char* const kSfxVCA = "{00000000-0000-4000-8000-0000000000c2}";

// The master bank holds buses and VCAs, and the events of the second bank refer to those buses by
// ID. Tone ends after 0.1 seconds, whereas Loop and Spot run on. Loop's parameter drives its
// volume along a straight line from 0 to 1, so a value of 0.5 halves it, and Spot is the one event
// placed in 3D.
const char* const kTestDescription = R"({"banks": [
  {"name": "Master", "id": "{00000000-0000-4000-8000-000000000001}", "master": true,
   "buses": [
     {"path": "bus:/Music", "id": "{00000000-0000-4000-8000-0000000000b1}"},
     {"path": "bus:/SFX", "id": "{00000000-0000-4000-8000-0000000000b2}"}],
   "vcas": [
     {"path": "vca:/Music", "id": "{00000000-0000-4000-8000-0000000000c1}",
      "members": ["{00000000-0000-4000-8000-0000000000b1}"]},
     {"path": "vca:/SFX", "id": "{00000000-0000-4000-8000-0000000000c2}",
      "members": ["{00000000-0000-4000-8000-0000000000b2}"]}]},
  {"name": "Effects", "id": "{00000000-0000-4000-8000-000000000002}",
   "events": [
     {"path": "event:/Test/Tone", "id": "{00000000-0000-4000-8000-0000000000e1}",
      "bus": "{00000000-0000-4000-8000-0000000000b2}",
      "sounds": [{"kind": "tone", "frequency": 1000, "seconds": 0.1, "level": 0.5}]},
     {"path": "event:/Test/Loop", "id": "{00000000-0000-4000-8000-0000000000e2}",
      "bus": "{00000000-0000-4000-8000-0000000000b1}", "loop": true,
      "sounds": [{"kind": "noise", "seconds": 0.5, "level": 0.5}],
      "parameters": [{"name": "Level", "minimum": 0, "maximum": 1, "default": 1,
                      "target": "volume", "curve": [[0, 0], [1, 1]]}]},
     {"path": "event:/Test/Spot", "id": "{00000000-0000-4000-8000-0000000000e3}",
      "bus": "{00000000-0000-4000-8000-0000000000b2}", "loop": true, "is3D": true,
      "minDistance": 1, "maxDistance": 50,
      "sounds": [{"kind": "tone", "frequency": 500, "seconds": 0.5, "level": 0.5}]}]}]})";

int CountLogContaining(const LogCapture& log, const std::string& text)
{
    int count = 0;
    // The comparison adds 1 or 0, so an entry counts once even if the text occurs in it several
    // times.
    for (const LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message.find(text) != std::string::npos;
    return count;
}

// Sums the squares over frames from `from` up to but not including `to`, without dividing by their
// number: two frames at 0.5 give 0.5. Compare only ranges of equal length.
double Energy(const AudioKit::Test::MixedAudio& audio, int channel, size_t from, size_t to)
{
    double sum = 0.0;
    // The range is cut at the end of the audio, so one that starts past it gives 0.
    for (size_t frame = from; frame < std::min(to, audio.Frames()); ++frame)
        sum += double(audio.At(frame, channel)) * audio.At(frame, channel);
    return sum;
}

void EventAudioIntegrationTest::SetUp()
{
    ScriptFrameTest::SetUp();
    // Saved before they are replaced, for TearDown to restore.
    m_SavedCount = GetCommandLineArgumentCount();
    m_SavedArguments = GetCommandLineArgumentVector();
    m_SavedClock = SetPlayerClock(&m_AudioClock);
    const std::string stem = "/tmp/nuvra-eventaudio-integration-" + std::to_string(getpid());
    m_WavPath = stem + ".wav";
    // The kit reads files only below the Data folder (its file hooks confine it there).
    m_BankFolder = std::string(GetDataPath().c_str()) + "/EventAudioTest-" + std::to_string(getpid());
    // Keeps a pointer into m_WavPath, so that string must not change while this command line is in
    // use.
    m_Arguments = {"player", "-audiowav", m_WavPath.c_str()};
    SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    // The command line with the WAV path and the audio module are both in place before the manager
    // wakes and starts its sound system.
    SetAudioModule(new AudioModule());
    m_Manager =
        static_cast<AudioManager*>(ProduceObject(ClassIDs::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
    m_Manager->AwakeAfterLoad();
    ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
    EventAudio::SetGameEventBankFolder(m_BankFolder.c_str());
    // An empty text means success, so a failure prints the builder's own message.
    ASSERT_EQ(BuildBanks(kTestDescription), "");
}

void EventAudioIntegrationTest::TearDown()
{
    // The game's system goes before the engine's audio it sits on.
    StopManager();
    // Clears the folder override, so a later test does not look in the folder removed below.
    EventAudio::SetGameEventBankFolder(nullptr);
    ScriptFrameTest::TearDown();
    // Null if SetUp stopped before creating it. The manager goes before the audio module, the
    // reverse of their creation.
    if (m_Manager != nullptr)
        DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    delete static_cast<AudioModule*>(GetAudioModule());
    SetAudioModule(nullptr);
    SetupCommandLine(m_SavedCount, m_SavedArguments);
    SetPlayerClock(m_SavedClock);
    std::remove(m_WavPath.c_str());
    // With an error code given, a folder that is missing or cannot be removed does not throw.
    std::error_code code;
    std::filesystem::remove_all(m_BankFolder, code);
    // The Data folder itself stays: the suite's cases run side by side, and
    // removing it while empty raced another case making its own folder in it.
}

std::string EventAudioIntegrationTest::BuildBanks(const std::string& description)
{
    std::error_code code;
    // Emptied first, so a test that builds another description finds no banks left from the
    // previous one.
    std::filesystem::remove_all(m_BankFolder, code);
    std::vector<std::string> files;
    std::string error;
    BankTools::BuildBanks(description, m_BankFolder, files, error);
    // Empty when the build succeeded; the error text takes the place of the builder's own true or
    // false.
    return error;
}

::EventAudio::EventInstance* EventAudioIntegrationTest::Create(const char* path)
{
    return ::EventAudio::RuntimeManager::CreateInstance(Vorpex::NewString(path));
}

AudioKit::Test::MixedAudio EventAudioIntegrationTest::Mix(unsigned int blocks)
{
    return MixAndRead(*m_Manager, m_WavPath, blocks);
}

unsigned int EventAudioIntegrationTest::Block() const
{
    unsigned int length = 0;
    // The call fills in both values; only the block length is of use here.
    int buffers = 0;
    m_Manager->GetFMODSystem()->getDSPBufferSize(&length, &buffers);
    return length;
}

void EventAudioIntegrationTest::StopManager()
{
    ::EventAudio::RuntimeManager* manager = ::EventAudio::RuntimeManager::s_Instance;
    // The conversion is the engine's own test for a live object, which is false for null and for
    // an object already destroyed. DestroyImmediate acts at once, so the manager is gone before
    // the runtime stops.
    if (NuvraEngine::Object::op_Implicit(manager))
        NuvraEngine::Object::DestroyImmediate(manager->get_gameObject());
    // Runs even without a manager, since a test may have started the runtime by other means.
    EventAudio::GetGameEventRuntime().Stop();
}
} // namespace EventAudioIntegrationTests
} // namespace Nuvra
