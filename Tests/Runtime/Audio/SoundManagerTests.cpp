/*
 * Drives the sound manager with real WAV files written to an audio root and checks which opens
 * share an instance, how refused opens end and when sounds are destroyed. A fixture builds one
 * good file and one garbage file for each test and removes them afterwards. Sounds are reached
 * through handles: releasing the last one only moves the sound to the disposed list, and a later
 * Update destroys it. Non-blocking opens also need updates before they settle, so those tests pump
 * frames first. The final tests cover the user data record attached to each opened sound and the
 * rule that calls must come from the main thread.
 */
#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// A 16-bit mono WAV file of `frames` frames at 48000 Hz; unwritten lengths
// stand 0xFFFFFFFF, as a streaming recorder leaves them.
void WriteWav(const std::string& path, uint32_t frames, bool unwrittenLengths = false)
{
    // Two bytes per mono 16-bit frame: 4800 frames give 9600 data bytes, and the RIFF length
    // becomes 36 + 9600 = 9636.
    const uint32_t dataBytes = frames * 2;
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF", 4);
    u32(unwrittenLengths ? 0xFFFFFFFFu : 36 + dataBytes);
    file.write("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, 48000 frames a second, 96000 bytes a
    // second (48000 * 2), 2 bytes a frame, 16 bits a sample. The rate and frame size must stay
    // consistent with dataBytes, since the tests derive the length in milliseconds from them.
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(96000);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(unwrittenLengths ? 0xFFFFFFFFu : dataBytes);
    // The samples are written even when the header lengths are not, so such a file holds real data
    // that its header misstates.
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(i * 7));
}

class SoundManagerTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        // The base set-up and Start must come before the lookup, because the sound manager is
        // taken from the started audio manager. If the assertion fails, GoogleTest skips the test
        // body, so no test runs with a null m_Sounds.
        AudioManagerTest::SetUp();
        Start();
        ASSERT_NE(nullptr, m_Manager->GetSoundManager());
        m_Sounds = m_Manager->GetSoundManager();
        const std::string folder = GetAudioFileRoots().back();
        // The process id in the name keeps test processes running at the same time from
        // overwriting or deleting each other's files.
        m_Resource.m_Source = (folder + "/nuvra-sound-" + std::to_string(getpid()) + ".wav").c_str();
        WriteWav(m_Resource.m_Source.c_str(), 4800);
        m_Garbage = folder + "/nuvra-garbage-" + std::to_string(getpid()) + ".wav";
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test opens the file.
        std::ofstream(m_Garbage, std::ios::binary) << "this is not a sound file at all, not even close";
    }
    void TearDown() override
    {
        std::remove(m_Resource.m_Source.c_str());
        std::remove(m_Garbage.c_str());
        AudioManagerTest::TearDown();
    }
    // Frames until non-blocking opens settle.
    void UpdateUntilSettled()
    {
        // At most 200 rounds with a sleep of at least 1 ms each. An open that never settles ends
        // the loop and shows up in the caller's expectations instead of hanging the run.
        for (int i = 0; i < 200 && m_Sounds->GetLoadingCount() != 0; ++i)
        {
            m_Sounds->Update();
            m_Manager->GetFMODSystem()->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    SoundManager* m_Sounds = nullptr;
    StreamedResource m_Resource;
    std::string m_Garbage;
};

TEST_F(SoundManagerTest, OnlyShareableLoadedInstancesAreShared)
{
    // An instance opened without the flag is never handed out again.
    SoundHandle unshared = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, 0, nullptr, false);
    ASSERT_FALSE(unshared.IsNull());
    EXPECT_EQ(SoundHandle::kLoaded, unshared.GetLoadState());
    // 4800 frames at 48000 a second are 0.1 s, hence 100 ms.
    EXPECT_EQ(100.0f, unshared.GetLengthMS());
    SoundHandle first = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, kSoundShareable, nullptr, false);
    EXPECT_NE(unshared.GetInstance(), first.GetInstance());
    SoundHandle shared = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, kSoundShareable, nullptr, false);
    EXPECT_EQ(first.GetInstance(), shared.GetInstance());
    // With the last argument true the caller gets an instance of its own, even though a loaded
    // shareable one exists.
    EXPECT_NE(first.GetInstance(), m_Sounds->GetHandle(m_Resource, -1, kModeDefault, kSoundShareable, nullptr, true).GetInstance());
    // Another mode or sub-sound is another sound.
    EXPECT_NE(first.GetInstance(),
              m_Sounds->GetHandle(m_Resource, -1, kModeCreateStream, kSoundShareable, nullptr, false).GetInstance());

    // A non-blocking open is shared only once it has loaded.
    StreamedResource other = m_Resource;
    // Sub-sound 0 and the non-blocking mode differ from every open above, so none of those
    // instances can satisfy this request.
    SoundHandle loading = m_Sounds->GetHandle(other, 0, kModeNonBlocking, kSoundShareable, nullptr, false);
    EXPECT_EQ(SoundHandle::kLoadingContainer, loading.GetLoadState());
    SoundHandle early = m_Sounds->GetHandle(other, 0, kModeNonBlocking, kSoundShareable, nullptr, false);
    EXPECT_NE(loading.GetInstance(), early.GetInstance());
    UpdateUntilSettled();
    EXPECT_EQ(SoundHandle::kLoaded, loading.GetLoadState());
    EXPECT_EQ(100.0f, loading.GetLengthMS());
    SoundHandle late = m_Sounds->GetHandle(other, 0, kModeNonBlocking, kSoundShareable, nullptr, false);
    // By now both non-blocking instances may have loaded, and the test does not fix which of the
    // two is handed out.
    EXPECT_TRUE(late.GetInstance() == loading.GetInstance() || late.GetInstance() == early.GetInstance());
}

TEST_F(SoundManagerTest, RefusedOpensGiveNullOrFailedHandles)
{
    LogCapture log;
    StreamedResource missing;
    missing.m_Source = (GetAudioFileRoots().back() + "/no-such-sound.wav").c_str();
    // A blocking open of a missing file fails at once, so the handle is null on return and needs
    // no update.
    SoundHandle refused = m_Sounds->GetHandle(missing, -1, kModeDefault, 0, nullptr, false);
    EXPECT_TRUE(refused.IsNull());
    EXPECT_EQ(SoundHandle::kUnloaded, refused.GetLoadState());
    EXPECT_TRUE(HasLogMessage(log, "Error: Cannot create FMOD::Sound instance for resource " + std::string(missing.m_Source.c_str()) +
                                       ", (" + ErrorText(kResultFileNotFound) + ")"));

    StreamedResource garbage;
    garbage.m_Source = m_Garbage.c_str();
    log.Clear();
    // Two outcomes are accepted: an instance that fails during later updates, or a refusal right
    // away with a logged error.
    SoundHandle failing = m_Sounds->GetHandle(garbage, -1, kModeNonBlocking, 0, nullptr, false);
    if (!failing.IsNull())
    {
        // The kit reports the error while opening: the update marks the
        // instance failed, disposes and destroys it, and the handle reads
        // null from then on.
        EXPECT_EQ(SoundHandle::kLoadingContainer, failing.GetLoadState());
        UpdateUntilSettled();
        EXPECT_TRUE(failing.IsNull());
        EXPECT_EQ(0u, m_Sounds->GetDisposedCount());
        EXPECT_EQ(0u, m_Sounds->GetLoadedCount());
    }
    else
        EXPECT_TRUE(HasLogMessage(log, "Error: Cannot create FMOD::Sound instance for resource " + m_Garbage));
}

TEST_F(SoundManagerTest, AWavWithUnwrittenLengthsOpensWithAWarning)
{
    StreamedResource recorded;
    const std::string path = GetAudioFileRoots().back() + "/nuvra-recorded-" + std::to_string(getpid()) + ".wav";
    recorded.m_Source = path.c_str();
    WriteWav(path, 4800, true);
    LogCapture log;
    SoundHandle handle = m_Sounds->GetHandle(recorded, -1, kModeDefault, 0, nullptr, false);
    EXPECT_FALSE(handle.IsNull());
    EXPECT_TRUE(HasLogMessage(log, "The sound data of " + path +
                                       " is shorter than its header says: only the frames present are played."));
    log.Clear();
    // The control case: a file with correct lengths must log nothing. The log is cleared first so
    // that the warning above does not count.
    SoundHandle whole = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, 0, nullptr, false);
    EXPECT_FALSE(whole.IsNull());
    EXPECT_TRUE(log.Entries().empty());
    std::remove(path.c_str());
}

TEST_F(SoundManagerTest, LastHandleDisposesALoadedSoundAndDisposeClearsHandles)
{
    SoundHandle first = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, 0, nullptr, false);
    // Copying adds a reference, not an instance, so the loaded count stays at 1.
    SoundHandle copy = first;
    ASSERT_EQ(1u, m_Sounds->GetLoadedCount());
    first.Release();
    EXPECT_EQ(0u, m_Sounds->GetDisposedCount()); // the copy still refers to it
    copy = SoundHandle();
    EXPECT_EQ(1u, m_Sounds->GetDisposedCount());
    // Disposal is deferred: the sound waits in the disposed list until this update destroys it.
    m_Sounds->Update();
    EXPECT_EQ(0u, m_Sounds->GetDisposedCount());
    EXPECT_EQ(0u, m_Sounds->GetLoadedCount());

    // Unloading while the open is still in flight waits for it to finish.
    SoundHandle kept = m_Sounds->GetHandle(m_Resource, -1, kModeNonBlocking, 0, nullptr, false);
    SoundHandle loaded = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, 0, nullptr, false);
    ASSERT_FALSE(kept.IsNull());
    auto* clip = static_cast<AudioClip*>(ProduceObject(ClassIDs::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    SampleClip::Description description;
    // The clip holds no handle of its own here; it shares only its resource with the two open
    // sounds, and unloading it has to reach both.
    description.m_Resource = m_Resource;
    clip->SetDescription(description);
    m_Sounds->RegisterModifiedClip(clip);
    // No Update follows, so the zero counts below show that the call itself finished the pending
    // open and destroyed both sounds.
    m_Sounds->UnloadClip(clip);
    EXPECT_FALSE(m_Sounds->IsModified(clip));
    DestroySingleObject(clip);
    EXPECT_TRUE(kept.IsNull());
    EXPECT_TRUE(loaded.IsNull());
    EXPECT_EQ(SoundHandle::kUnloaded, kept.GetLoadState());
    EXPECT_EQ(0u, m_Sounds->GetDisposedCount());
    EXPECT_EQ(0u, m_Sounds->GetLoadingCount());
    EXPECT_EQ(0u, m_Sounds->GetLoadedCount());
}

TEST_F(SoundManagerTest, UserDataTagsAreTheChecksumsOfTheTypeTexts)
{
    const char instanceText[] =
        "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
    const char channelText[] =
        "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";
    // The length excludes the terminating zero. The tags depend on the exact text, so changing a
    // single character in either string changes the checksum.
    EXPECT_EQ(Crc32(instanceText, std::strlen(instanceText)), SoundInstanceUserDataTag());
    EXPECT_EQ(Crc32(channelText, std::strlen(channelText)), SoundChannelUserDataTag());
    SoundHandle handle = m_Sounds->GetHandle(m_Resource, -1, kModeDefault, 0, nullptr, false);
    ASSERT_FALSE(handle.IsNull());
    void* userData = nullptr;
    ASSERT_EQ(kResultOK, handle.GetInstance()->m_Sound->getUserData(&userData));
    // The sound's user data leads back to its instance: the tag tells which type the owner pointer
    // refers to.
    const SoundUserDataGeneric* record = static_cast<const SoundUserDataGeneric*>(userData);
    EXPECT_EQ(SoundInstanceUserDataTag(), record->m_TypeTag);
    EXPECT_EQ(handle.GetInstance(), record->m_Owner);
}

// The child's console output goes to standard error, where the death test
// looks for the message.
int PrintToStandardError(int, const char* format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
    return 1;
}

TEST_F(SoundManagerTest, CallsFromAnotherThreadStopTheProgram)
{
    // In this style GoogleTest runs the test again in a fresh child process, which suits a
    // statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The print handler is installed inside the statement, so it takes effect in the child and
    // leaves the parent's console output alone.
    EXPECT_DEATH(
        {
            SetConsolePrintHandler(&PrintToStandardError);
            std::thread worker([&] { m_Sounds->GetHandle(m_Resource, -1, kModeDefault, 0, nullptr, false); });
            worker.join();
        },
        "may only be called from main thread!");
}
} // namespace
} // namespace Nuvra
