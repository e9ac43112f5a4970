#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Utilities/CommandLine.h"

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
} // namespace

bool HasLogMessage(const LogCapture& log, const std::string& text)
{
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message.find(text) != std::string::npos)
            return true;
    return false;
}

void AudioManagerTest::SetUp()
{
    m_SavedCount = GetCommandLineArgumentCount();
    m_SavedArguments = GetCommandLineArgumentVector();
    m_WavPath = "/tmp/nuvra-audio-manager-" + std::to_string(getpid()) + ".wav";
    m_Arguments = {"player", "-audiowav", m_WavPath.c_str()};
    SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    g_ConfigurationCalls = 0;
    GetGlobalCallbacks().m_AudioConfigurationChanged.Register(&CountConfigurationChange);
}

void AudioManagerTest::TearDown()
{
    m_Manager.reset();
    GetGlobalCallbacks().m_AudioConfigurationChanged.Unregister(&CountConfigurationChange);
    SetupCommandLine(m_SavedCount, m_SavedArguments);
    std::remove(m_WavPath.c_str());
}

AudioManager& AudioManagerTest::Start(const AudioSettings& settings)
{
    m_Manager = std::make_unique<AudioManager>();
    m_Manager->GetSettings() = settings;
    m_Manager->AwakeAfterLoad();
    return *m_Manager;
}

SpeakerMode AudioManagerTest::KitSpeakerMode(AudioManager& manager)
{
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
