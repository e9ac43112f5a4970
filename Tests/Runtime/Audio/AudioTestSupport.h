#pragma once
// Shared by the audio tests: a manager whose kit writes to a scratch WAV
// file (the player's "-audiowav" option) and mixes only when a test pumps
// it, and a counter on the audio-configuration callbacks.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

// A value's tree and its plain stream bytes (data of one byte order, so
// layouts whose fields name their own types store too).
template <class T> StoredData StorePlain(T& value, const char* rootType)
{
    StoredData stored;
    stored.m_Tree = GenerateTree(value, rootType);
    MemoryCacheWriter provider(stored.m_Bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    value.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return stored;
}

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

    // Managers are objects: made by their factory, destroyed by the object model.
    struct ManagerDeleter
    {
        void operator()(AudioManager* manager) const;
    };
    std::unique_ptr<AudioManager, ManagerDeleter> m_Manager;
    std::string m_WavPath;
    std::vector<const char*> m_Arguments;
    const char* const* m_SavedArguments = nullptr;
    int m_SavedCount = 0;
    // The WAV writer mixes by the player clock on update: held still, so
    // only a test's own mixBlocks calls write audio.
    ManualPlayerClock m_Clock;
    PlayerClock* m_SavedClock = nullptr;
};

// A clock whose steps a test sets: sources and listeners turn position
// changes into velocities with its inverse delta time.
class ManualAudioTime : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    float GetInverseDeltaTime() const override { return m_InverseDeltaTime; }
    float m_InverseDeltaTime = 10.0f;
};

// A running audio manager with game objects and clips: the engine's and
// the audio library's classes are registered once for the binary; each
// test gets the message table, a started manager writing into its WAV
// file, and everything it made destroyed again at the end.
class AudioSceneTest : public AudioManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform and the named components.
    GameObject& Make(const char* name, std::initializer_list<const char*> components, Transform* parent = nullptr);
    template <class T> static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentExactClass(T::kClassID));
    }
    // A clip over a resource file of our container holding `frames` frames
    // of the constant `level` in every channel.
    AudioClip& MakeClip(const SampleClip::Description& description, uint32_t frames, float level = 0.5f);
    // A description of a stored 16-bit clip of that many frames at 48000 Hz
    // whose data the file gives.
    static SampleClip::Description Describe(int channels, uint32_t frames);
    // The manager's per-frame step, then the sound manager's.
    void Frame();
    // Mixes `blocks` more blocks and answers everything written so far.
    AudioKit::Test::MixedAudio Mix(unsigned int blocks);
    unsigned int Block() { return KitBlock(*m_Manager); }

    ManualAudioTime m_Time;
    TimeManagerInterface* m_SavedTime = nullptr;
    std::vector<int32_t> m_Objects;
    std::vector<std::string> m_Files;
};
} // namespace Nuvra
