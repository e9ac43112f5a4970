/*
 * Prepares the scripting runtime and the per-test audio world for the binding tests. A global
 * environment registers classes, installs the bindings and opens the script images once, and
 * closes them after the last test. Each test then layers a scratch WAV output, a still clock, a
 * published audio module and a started manager over the script frame fixture. Helpers create clips
 * and sources in that world, and the recorded instance IDs and file names drive the cleanup.
 */
#include "Tests/Runtime/Audio/Bindings/AudioBindingsTestSupport.h"

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Audio/RegisterAudioClasses.h"
#include "Runtime/Core/Utilities/CommandLine.h"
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
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Audio/AudioClipFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace Nuvra
{
// The script frame fixture's two needs of its test binary.
namespace ScriptingTests
{
void OpenDefaultScriptAssemblies()
{
    const char* names[] = {NuvraEngine::kEngineImageName, kTestImage};
    OpenScriptAssemblies(names, 2);
}

// Releasing the classes first makes the next call look them up again instead of reusing earlier
// results. The two captures stay alive until return, so they cover both steps.
void RefreshEngineClassCache()
{
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}
} // namespace ScriptingTests

namespace AudioBindingTests
{
namespace
{
class AudioBindingsTestEnvironment : public ::testing::Environment
{
public:
    // The order matters: native classes are registered first, then the managed API and the
    // bindings, all before the runtime starts. The images must be open before the engine class
    // cache and the class tables are built from them.
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterAudioClasses();
        RegisterPhysicsClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallAudioBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        ScriptingTests::OpenDefaultScriptAssemblies();
        ScriptingTests::RefreshEngineClassCache();
        BuildScriptingClassTables();
    }

    // The images belong to the running runtime, so they are closed before it is cleaned up.
    void TearDown() override
    {
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AudioBindingsTestEnvironment);
} // namespace

// Compares the whole message, not a fragment. An instanceID of -1 accepts entries of any object,
// while 0 is an ordinary filter that matches only entries carrying ID 0.
int CountLog(const LogCapture& log, const std::string& text, int32_t instanceID)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message == text && (instanceID == -1 || entry.m_InstanceID == instanceID);
    return count;
}

void AudioBindingsTest::SetUp()
{
    ScriptFrameTest::SetUp();
    m_SavedCount = GetCommandLineArgumentCount();
    m_SavedArguments = GetCommandLineArgumentVector();
    m_SavedClock = SetPlayerClock(&m_AudioClock);
    m_WavPath = "/tmp/nuvra-audio-bindings-" + std::to_string(getpid()) + ".wav";
    m_Arguments = {"player", "-audiowav", m_WavPath.c_str()};
    SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    // The fixture owns this module: TearDown deletes it and clears the published pointer. It is
    // published before StartAudio so that it is there when the manager awakes.
    SetAudioModule(new AudioModule());
    StartAudio();
    ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
}

void AudioBindingsTest::TearDown()
{
    // Recorded objects go first, then the script frame with its game object, and the manager after
    // them, so sources and clips never outlive the manager they played through.
    DestroyRecordedObjects(m_Objects);
    ScriptFrameTest::TearDown();
    if (m_Manager != nullptr)
        DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    // The cast gives delete the concrete type that SetUp allocated.
    delete static_cast<AudioModule*>(GetAudioModule());
    SetAudioModule(nullptr);
    SetupCommandLine(m_SavedCount, m_SavedArguments);
    SetPlayerClock(m_SavedClock);
    std::remove(m_WavPath.c_str());
    for (const std::string& file : m_Files)
        std::remove(file.c_str());
}

// Destroys the running manager before producing the next, so the two never overlap. A reference
// returned by an earlier call is invalid after a restart.
AudioManager& AudioBindingsTest::StartAudio(const AudioSettings& settings)
{
    if (m_Manager != nullptr)
        DestroySingleObject(m_Manager);
    m_Manager =
        static_cast<AudioManager*>(ProduceObject(ClassIDs::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
    m_Manager->GetSettings() = settings;
    m_Manager->AwakeAfterLoad();
    return *m_Manager;
}

// The frame count goes in twice, once for the description and once for the stored data, and the
// two must agree. At 48000 Hz, 4800 frames last 0.1 seconds.
AudioClip& AudioBindingsTest::MakeClip(uint32_t frames, float level)
{
    AudioClip& clip = ProduceConstantClip(DescribePCM16Clip(1, frames), frames, level, m_Files);
    m_Objects.push_back(clip.GetInstanceID());
    return clip;
}

AudioClip& AudioBindingsTest::MakeRuntimeClip()
{
    auto* clip = static_cast<AudioClip*>(ProduceObject(ClassIDs::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(clip->GetInstanceID());
    GetOrCreateScriptingWrapper(clip);
    return *clip;
}

// Without a game object the source lands on the fixture's own. It isn't added to m_Objects, since
// a component goes away with its game object.
AudioSource& AudioBindingsTest::AddSource(AudioClip* clip, GameObject* gameObject)
{
    GameObject& target = gameObject != nullptr ? *gameObject : *m_GameObject;
    EngineString error;
    auto* source = static_cast<AudioSource*>(target.AddComponentByName("AudioSource", &error));
    EXPECT_NE(source, nullptr) << error.c_str();
    if (clip != nullptr)
        source->SetAudioClip(clip);
    return *source;
}

void AudioBindingsTest::AudioFrame()
{
    RunAudioFrame(*m_Manager);
}

AudioKit::Test::MixedAudio AudioBindingsTest::Mix(unsigned int blocks)
{
    return MixAndRead(*m_Manager, m_WavPath, blocks);
}

unsigned int AudioBindingsTest::Block() const
{
    // Starts at 0, so a query that writes nothing yields 0; the result code is not checked here.
    unsigned int length = 0;
    int buffers = 0;
    m_Manager->GetFMODSystem()->getDSPBufferSize(&length, &buffers);
    return length;
}
} // namespace AudioBindingTests
} // namespace Nuvra
