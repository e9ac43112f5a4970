// Script-fed clips destroyed while the mixer thread reads them, with SDL's
// dummy audio driver mixing on SDL's own thread. The suite's name ends in
// "Threaded", so the thread-sanitizer run takes it too.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace Nuvra
{
namespace
{
uint64_t DSPClock(AudioManager& manager)
{
    unsigned int high = 0, low = 0;
    manager.GetFMODSystem()->getDSPClock(&high, &low);
    return uint64_t(high) << 32 | low;
}

class ScriptFedClipThreaded : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioSceneTest::SetUp();
        // Without "-audiowav" the manager opens the sound device, which
        // mixes on its own thread.
        SetupCommandLine(static_cast<int>(m_PlayerOnly.size()), m_PlayerOnly.data());
        Start();
        ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
        m_ScriptsWere = AreAudioScriptsAvailable();
    }
    void TearDown() override
    {
        SetAudioScriptsAvailable(m_ScriptsWere);
        AudioSceneTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
    // Waits (yielding) until the device has mixed `blocks` more blocks, or
    // a generous number of rounds went by.
    bool WaitForBlocks(unsigned int blocks)
    {
        const uint64_t target = DSPClock(*m_Manager) + uint64_t(blocks) * Block();
        for (int round = 0; round < 20000000 && DSPClock(*m_Manager) < target; ++round)
        {
            Frame();
            std::this_thread::yield();
        }
        return DSPClock(*m_Manager) >= target;
    }

    std::vector<const char*> m_PlayerOnly{"player"};
    bool m_ScriptsWere = false;
};

// Regression: the reader callback resolved its clip from the sound with no
// guard, so a clip destroyed while the mixer read it was read after its free.
TEST_F(ScriptFedClipThreaded, ClipsDestroyedWhileTheMixerReadsThemAreNeverReadAgain)
{
    AudioKit::OutputType output = AudioKit::kOutputTypeNoSound;
    ASSERT_EQ(AudioKit::kResultOK, m_Manager->GetFMODSystem()->getOutput(&output));
    ASSERT_EQ(AudioKit::kOutputTypeSDL2, output) << "the dummy device mixes on SDL's thread";
    GameObject& holder = Make("Source", {"AudioSource"});
    AudioSource& source = Get<AudioSource>(holder);
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(round);
        auto* clip =
            static_cast<AudioClip*>(ProduceObject(ClassIDs::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
        const int32_t clipID = clip->GetInstanceID();
        // Ten seconds of one channel: it plays on through every round.
        ASSERT_TRUE(clip->InitScriptFed(480000, 1, 48000, true));
        // No managed reader runs here: each read the mixer makes of the clip
        // is a skipped read, which shows that it reached the clip.
        SetAudioScriptsAvailable(false);
        source.SetAudioClip(clip);
        source.Play();
        const uint64_t before = AudioClip::GetSkippedReadCount();
        for (int wait = 0; wait < 50 && AudioClip::GetSkippedReadCount() == before; ++wait)
            WaitForBlocks(1);
        ASSERT_GT(AudioClip::GetSkippedReadCount(), before) << "the mixer reads the clip";

        // Destroyed while the channel plays on: later reads find no clip.
        DestroyObjectChecked(clip, false);
        ASSERT_EQ(FindInObjectIDMap(clipID), nullptr);
        const uint64_t atDestroy = AudioClip::GetSkippedReadCount();
        ASSERT_TRUE(WaitForBlocks(4));
        EXPECT_EQ(AudioClip::GetSkippedReadCount(), atDestroy);
    }
}
} // namespace
} // namespace Nuvra
