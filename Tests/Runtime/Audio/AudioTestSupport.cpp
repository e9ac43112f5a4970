/*
 * Builds and tears down the world the audio tests run in. Class registration happens once through
 * a global gtest environment; each test then points the command line at a scratch WAV file,
 * installs a manual clock and can start a manager. The scene fixture adds a settable time source,
 * the message table and game objects on top, and lists instance IDs and file names as tests create
 * things so that teardown can remove them. Set-up replaces process-wide state, so the saved clock,
 * arguments and time source must be put back afterwards.
 */
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include "Tests/Runtime/Audio/AudioClipFixture.h"

#include "Platform/AudioKit/SoundContainer.h"
#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/RegisterAudioClasses.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"

#include <cmath>

#include <cstdio>
#include <unistd.h>

namespace Nuvra
{
using namespace AudioKit;

int g_ConfigurationCalls = 0;

namespace
{
void CountConfigurationChange()
{
    ++g_ConfigurationCalls;
}

// The binary registers what it links, as the player does at start-up.
class AudioTestEnvironment : public ::testing::Environment
{
public:
    // gtest runs this once before the first test, so fixtures can produce objects by class ID
    // without registering the classes themselves.
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterAudioClasses();
        RegisterPhysicsClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AudioTestEnvironment);
} // namespace

// Matches a substring, so a fragment of a message is enough; an empty log answers false.
bool HasLogMessage(const LogCapture& log, const std::string& text)
{
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message.find(text) != std::string::npos)
            return true;
    return false;
}

void AudioManagerTest::SetUp()
{
    // Saved before SetupCommandLine replaces them, because TearDown needs the earlier values.
    m_SavedCount = GetCommandLineArgumentCount();
    m_SavedArguments = GetCommandLineArgumentVector();
    m_SavedClock = SetPlayerClock(&m_Clock);
    // The process ID keeps test binaries running side by side apart. Tests within one process
    // reuse the path, which is why TearDown removes the file.
    m_WavPath = "/tmp/nuvra-audio-manager-" + std::to_string(getpid()) + ".wav";
    // Holds a pointer into m_WavPath, so that string must not change while these arguments are
    // installed.
    m_Arguments = {"player", "-audiowav", m_WavPath.c_str()};
    SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    g_ConfigurationCalls = 0;
    GetGlobalCallbacks().m_AudioConfigurationChanged.Register(&CountConfigurationChange);
}

void AudioManagerTest::TearDown()
{
    // The manager goes first, while its clock and command line are still installed and before its
    // output file is removed.
    m_Manager.reset();
    GetGlobalCallbacks().m_AudioConfigurationChanged.Unregister(&CountConfigurationChange);
    SetupCommandLine(m_SavedCount, m_SavedArguments);
    SetPlayerClock(m_SavedClock);
    std::remove(m_WavPath.c_str());
}

AudioManager& AudioManagerTest::Start(const AudioSettings& settings)
{
    // A separate reset, because the next statement produces the new manager before it would
    // release the old one, and the two would exist together.
    m_Manager.reset();
    m_Manager.reset(
        static_cast<AudioManager*>(ProduceObject(ClassIDs::AudioManager, 0, kMemBaseObject, kCreateObjectDefault)));
    // The settings have to be in place before AwakeAfterLoad, which starts the manager with them.
    m_Manager->GetSettings() = settings;
    m_Manager->AwakeAfterLoad();
    return *m_Manager;
}

void AudioManagerTest::ManagerDeleter::operator()(AudioManager* manager) const
{
    DestroySingleObject(manager);
}

SpeakerMode AudioManagerTest::KitSpeakerMode(AudioManager& manager)
{
    // EXPECT does not end the function: a failed query marks the test failed, and the caller still
    // gets a defined value.
    SpeakerMode mode = kSpeakerModeRaw;
    EXPECT_EQ(kResultOK, manager.GetFMODSystem()->getSpeakerMode(&mode));
    return mode;
}

int AudioManagerTest::KitRate(AudioManager& manager)
{
    int rate = 0;
    EXPECT_EQ(kResultOK, manager.GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
    return rate;
}

unsigned int AudioManagerTest::KitBlock(AudioManager& manager)
{
    unsigned int length = 0;
    int buffers = 0;
    EXPECT_EQ(kResultOK, manager.GetFMODSystem()->getDSPBufferSize(&length, &buffers));
    return length;
}
} // namespace Nuvra

namespace Nuvra
{
// The base set-up comes first because Start depends on the command line and clock it installs. A
// failed ASSERT at the end skips the test body, but TearDown still runs.
void AudioSceneTest::SetUp()
{
    AudioManagerTest::SetUp();
    m_SavedTime = SetTimeManagerInterface(&m_Time);
    GameObject::InitializeClass();
    CreateMessageHandler();
    AudioListener::InitializeClass();
    AudioSource::InitializeClass();
    BuildMessageTable();
    Start();
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
}

void AudioSceneTest::TearDown()
{
    // Scene objects are destroyed while the manager is alive, and the GameObject class is cleaned
    // up only after both are gone.
    DestroyRecordedObjects(m_Objects);
    AudioManagerTest::TearDown();
    for (const std::string& file : m_Files)
        std::remove(file.c_str());
    GameObject::CleanupClass();
    SetTimeManagerInterface(m_SavedTime);
}

// Only an object without a parent is recorded for teardown; a child's cleanup rests on its
// parent's. A component that can't be added fails the test without stopping the loop.
GameObject& AudioSceneTest::Make(const char* name, std::initializer_list<const char*> components, Transform* parent)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject->GetTransform().SetParent(parent);
    else
        m_Objects.push_back(gameObject->GetInstanceID());
    for (const char* component : components)
    {
        EngineString error;
        EXPECT_NE(gameObject->AddComponentByName(component, &error), nullptr) << error.c_str();
    }
    return *gameObject;
}

SampleClip::Description AudioSceneTest::Describe(int channels, uint32_t frames)
{
    return DescribePCM16Clip(channels, frames);
}

AudioClip& AudioSceneTest::MakeClip(const SampleClip::Description& described, uint32_t frames, float level)
{
    AudioClip& clip = ProduceConstantClip(described, frames, level, m_Files);
    m_Objects.push_back(clip.GetInstanceID());
    return clip;
}

void AudioSceneTest::Frame()
{
    RunAudioFrame(*m_Manager);
}

AudioKit::Test::MixedAudio AudioSceneTest::Mix(unsigned int blocks)
{
    return MixAndRead(*m_Manager, m_WavPath, blocks);
}
} // namespace Nuvra
