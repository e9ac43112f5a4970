#pragma once
// Shared by the audio tests: a manager whose kit writes to a scratch WAV
// file (the player's "-audiowav" option) and mixes only when a test pumps
// it, and a counter on the audio-configuration callbacks.

#include "Runtime/Audio/AudioManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
class AudioManagerTestAccess
{
public:
    static void RaiseConfigurationChanged(AudioManager& manager) { manager.m_ConfigurationChanged = true; }
    static void SetDeviceGuid(AudioManager& manager, const AudioKit::Guid& guid) { manager.m_CurrentDeviceGUID = guid; }
};

// Calls of the audio-configuration callbacks since the last reset.
extern int g_ConfigurationCalls;

bool HasLogMessage(const LogCapture& log, const std::string& text);

class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    AudioManager& Start(const AudioSettings& settings = AudioSettings());
    static AudioKit::SpeakerMode KitSpeakerMode(AudioManager& manager);
    static int KitRate(AudioManager& manager);
    static unsigned int KitBlock(AudioManager& manager);

    std::unique_ptr<AudioManager> m_Manager;
    std::string m_WavPath;
    std::vector<const char*> m_Arguments;
    const char* const* m_SavedArguments = nullptr;
    int m_SavedCount = 0;
};
} // namespace Nuvra
