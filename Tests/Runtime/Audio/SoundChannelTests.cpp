// Channel wrappers: buffered parameters, direct clamps, volume factors,
// deferred plays and the kit's end notification.

#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// The tests need wrappers in two states: over a loaded sound, with a kit channel at once, and over
// a loading sound, where the wrapper waits and buffers. Loaded and Loading provide one each.
class SoundChannelTest : public AudioSceneTest
{
protected:
    SoundManager& Sounds() { return *m_Manager->GetSoundManager(); }
    // A loaded sound of the clip's resource (blocking open).
    SoundHandle Loaded(AudioClip& clip)
    {
        return Sounds().GetHandle(clip.GetResource(), 0, kModeSoftware | kMode3D | kModeCreateSample, 0, &clip,
                                  false);
    }
    SoundHandle Loading(AudioClip& clip)
    {
        // The same request as Loaded plus the non-blocking flag, so the handle comes back while
        // the sound is still loading.
        return Sounds().GetHandle(clip.GetResource(), 0,
                                  kModeSoftware | kMode3D | kModeCreateSample | kModeNonBlocking, 0, &clip, false);
    }
    // Gives the load up to 500 rounds with a sleep of 1 ms each, so a load that never finishes
    // fails the test instead of hanging it. The failed assertion leaves only this helper, and the
    // calling test runs on.
    void UpdateUntilLoaded(const SoundHandle& handle)
    {
        for (int i = 0; i < 500 && handle.GetLoadState() != SoundHandle::kLoaded; ++i)
        {
            // The sound manager and the kit both have to be updated for a load to finish and for
            // waiting wrappers to get their channels.
            Sounds().Update();
            m_Manager->GetFMODSystem()->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(SoundHandle::kLoaded, handle.GetLoadState());
    }
};

TEST_F(SoundChannelTest, WaitingWrapperBuffersEverySetterUntilItsChannelArrives)
{
    AudioClip& clip = MakeClip(Describe(1, 4800), 4800);
    SoundHandle handle = Loading(clip);
    ASSERT_EQ(SoundHandle::kLoadingContainer, handle.GetLoadState());
    SoundChannel channel = handle.CreateChannel(true);
    ASSERT_TRUE(channel);

    // Waiting: not playing, virtual, every setter answers 0.
    bool playing = true, isVirtual = false;
    EXPECT_EQ(kResultOK, channel->isPlaying(&playing));
    EXPECT_FALSE(playing);
    EXPECT_EQ(kResultOK, channel->isVirtual(&isVirtual));
    EXPECT_TRUE(isVirtual);
    ChannelGroup* group = m_Manager->GetChannelGroup_NoFX_UseVolume();
    const Vector velocity{1, 2, 3};
    ReverbChannelProperties reverb;
    reverb.room = -602;
    // The position is left null on purpose: velocity without a position is the one setting that
    // stays behind at the end of this test.
    EXPECT_EQ(kResultOK, channel->set3DAttributes(nullptr, &velocity));
    EXPECT_EQ(kResultOK, channel->set3DDopplerLevel(2.5f));
    EXPECT_EQ(kResultOK, channel->set3DMinMaxDistance(3.0f, 9.0f));
    EXPECT_EQ(kResultOK, channel->set3DPanLevel(0.25f));
    EXPECT_EQ(kResultOK, channel->set3DSpread(90.0f));
    EXPECT_EQ(kResultOK, channel->setChannelGroup(group));
    EXPECT_EQ(kResultOK, channel->setPan(-0.5f));
    EXPECT_EQ(kResultOK, channel->setPriority(7));
    EXPECT_EQ(kResultOK, channel->setReverbProperties(&reverb));
    EXPECT_EQ(kResultOK, channel->setMute(true));
    EXPECT_EQ(kResultOK, channel->SetLoop(true));
    EXPECT_EQ(kResultOK, channel->setDelay(kDelayTypeDSPClockStart, 0, 4096));
    // The high word starts at 1, so reading 0 proves that the buffered delay was written back.
    unsigned int high = 1, low = 0;
    EXPECT_EQ(kResultOK, channel->getDelay(kDelayTypeDSPClockStart, &high, &low));
    EXPECT_EQ(0u, high);
    EXPECT_EQ(4096u, low);

    // When the load finishes, the wrapper gets its kit channel and the buffered values are sent to
    // it.
    UpdateUntilLoaded(handle);
    // Everything below is read from the kit channel itself. Asking the wrapper could return its
    // own buffer and prove nothing about what was sent.
    Channel* kit = channel->GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    float value = 0, other = 0;
    kit->get3DDopplerLevel(&value);
    EXPECT_EQ(2.5f, value);
    kit->get3DMinMaxDistance(&value, &other);
    EXPECT_EQ(3.0f, value);
    EXPECT_EQ(9.0f, other);
    kit->get3DPanLevel(&value);
    EXPECT_EQ(0.25f, value);
    kit->get3DSpread(&value);
    EXPECT_EQ(90.0f, value);
    kit->getPan(&value);
    EXPECT_EQ(-0.5f, value);
    ChannelGroup* kitGroup = nullptr;
    kit->getChannelGroup(&kitGroup);
    EXPECT_EQ(group, kitGroup);
    int priority = 0;
    kit->getPriority(&priority);
    EXPECT_EQ(7, priority);
    bool mute = false;
    kit->getMute(&mute);
    EXPECT_TRUE(mute);
    uint32_t mode = 0;
    kit->getMode(&mode);
    // The mode is a set of flags, so only the loop bit is tested.
    EXPECT_TRUE(mode & kModeLoopNormal);
    ReverbChannelProperties kitReverb;
    kit->getReverbProperties(&kitReverb);
    EXPECT_EQ(-602, kitReverb.room);
    kit->getDelay(kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(4096u, low);
    // The velocity alone waited for a position and was not sent.
    Vector position, kitVelocity;
    kit->get3DAttributes(&position, &kitVelocity);
    EXPECT_EQ(0.0f, kitVelocity.x);
    // The velocity's pending bit is still set, so the value is held back and not lost.
    EXPECT_NE(0u, channel->GetBuffer().m_Pending3D & SoundChannelInstance::ParameterBuffer::k3DVelocity);
}

TEST_F(SoundChannelTest, MinMaxDistanceIsClampedOnlyWhenSentDirectly)
{
    AudioClip& clip = MakeClip(Describe(1, 4800), 4800);
    SoundHandle loaded = Loaded(clip);
    SoundChannel playing = loaded.CreateChannel(true);
    ASSERT_TRUE(playing && playing->GetFMODChannel());
    // The wrapper raises -5 to 0 before the kit sees it, and the call still succeeds.
    EXPECT_EQ(kResultOK, playing->set3DMinMaxDistance(-5.0f, 2.0f));
    float minimum = -1, maximum = -1;
    playing->GetFMODChannel()->get3DMinMaxDistance(&minimum, &maximum);
    EXPECT_EQ(0.0f, minimum);
    EXPECT_EQ(2.0f, maximum);
    // A minimum above the maximum never reaches the kit inverted.
    EXPECT_EQ(kResultOK, playing->set3DMinMaxDistance(8.0f, 2.0f));
    playing->GetFMODChannel()->get3DMinMaxDistance(&minimum, &maximum);
    EXPECT_EQ(8.0f, minimum);
    EXPECT_EQ(8.0f, maximum);

    // Buffered values go out exactly as stored: the kit refuses -5.
    SoundHandle loading = Loading(clip);
    SoundChannel waiting = loading.CreateChannel(true);
    EXPECT_EQ(kResultOK, waiting->set3DMinMaxDistance(-5.0f, 2.0f));
    // The setter succeeds and the buffer keeps the raw -5, since clamping belongs to the direct
    // path.
    EXPECT_EQ(-5.0f, waiting->GetBuffer().minDist);
    // The capture must start before the load finishes, because the kit's refusal is logged when
    // the buffer is sent, not when the setter is called.
    LogCapture log;
    UpdateUntilLoaded(loading);
    // The message is checked in two parts, leaving out the source line number between them, so
    // edits to that file do not break the test.
    EXPECT_TRUE(HasLogMessage(log, "Runtime/Audio/sound/SoundChannel("));
    EXPECT_TRUE(HasLogMessage(log, ") : Error executing channel->set3DMinMaxDistance(minDist, maxDist) (" +
                                       std::string(ErrorText(kResultInvalidParam)) + ")"));
}

TEST_F(SoundChannelTest, OneShotVolumeKeepsItsScale)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    GameObject& go = Make("Source", {"AudioSource"});
    auto& source = Get<AudioSource>(go);
    source.SetVolume(0.8f);
    source.PlayOneShot(clip, 0.5f);
    std::vector<SoundChannel> shots = source.GetOneShotChannels();
    ASSERT_EQ(1u, shots.size());
    float volume = 0;
    shots[0]->GetFMODChannel()->getVolume(&volume);
    // The source's volume times the scale of the shot: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(0.4f, volume);
    source.SetVolume(0.5f);
    shots[0]->GetFMODChannel()->getVolume(&volume);
    // The new source volume is multiplied by the same scale, 0.5 * 0.5 = 0.25. Had the scale been
    // lost, this would read 0.5.
    EXPECT_FLOAT_EQ(0.25f, volume);
}

TEST_F(SoundChannelTest, StoppingAWaitingWrapperDetachesItAndNoChannelIsMade)
{
    AudioClip& clip = MakeClip(Describe(1, 4800), 4800);
    SoundHandle loading = Loading(clip);
    SoundChannel first = loading.CreateChannel(true);
    // Two wrappers wait on one sound, so stopping the first must neither cancel the load nor take
    // the channel from the second.
    SoundChannel second = loading.CreateChannel(true);
    first->Stop();
    EXPECT_TRUE(first->m_StoppedWhileDeferred);
    UpdateUntilLoaded(loading);
    EXPECT_EQ(nullptr, first->GetFMODChannel());
    EXPECT_NE(nullptr, second->GetFMODChannel());

    // When every waiting play was stopped, the loaded sound is disposed and
    // destroyed: its handles read null.
    const size_t loadedBefore = Sounds().GetLoadedCount();
    SoundHandle lonely = Loading(clip);
    SoundChannel stopped = lonely.CreateChannel(true);
    stopped->Stop();
    // UpdateUntilLoaded does not fit here, as it requires a loaded handle at the end, while this
    // handle is expected to turn null.
    for (int i = 0; i < 500 && !lonely.IsNull(); ++i)
    {
        Sounds().Update();
        m_Manager->GetFMODSystem()->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(lonely.IsNull());
    EXPECT_EQ(loadedBefore, Sounds().GetLoadedCount());
    // The wrapper went with its sound, so the test's own reference reads null too.
    EXPECT_FALSE(stopped);
}

TEST_F(SoundChannelTest, StoppingAWaitingMainChannelDetachesItFromItsSource)
{
    SampleClip::Description background = Describe(1, 4800);
    // Loading in the background keeps the sound unfinished when Play is called, which is what
    // makes the main channel a waiting one.
    background.m_LoadInBackground = true;
    AudioClip& clip = MakeClip(background, 4800);
    GameObject& go = Make("Source", {"AudioSource"});
    auto& source = Get<AudioSource>(go);
    source.SetAudioClip(&clip);
    source.Play();
    // The test holds its own reference, so the wrapper can still be examined after the source has
    // dropped it.
    SoundChannel waiting = source.GetMainChannel();
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(waiting->IsDeferred());
    waiting->Stop();
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_EQ(nullptr, waiting->m_Source);
    EXPECT_FALSE(m_Manager->IsScheduledSource(&source));
    // Its only play was stopped: the sound goes once it has loaded, and the
    // wrapper with it, never having had a kit channel.
    for (int i = 0; i < 500 && waiting; ++i)
    {
        ASSERT_EQ(nullptr, waiting->GetFMODChannel());
        Sounds().Update();
        m_Manager->GetFMODSystem()->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(clip.GetSoundHandle().IsNull());
}

TEST_F(SoundChannelTest, EndedChannelDestroysItsWrapperAndReleasesAStream)
{
    SampleClip::Description streaming = Describe(1, 48000);
    streaming.m_LoadType = SampleClip::kStreaming;
    streaming.m_PreloadAudioData = false;
    AudioClip& clip = MakeClip(streaming, 48000 / 20); // 50 ms of data; the stored 1 s makes it stream
    clip.LoadAudioData();
    ASSERT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    // A plain pointer, used just for the mode check. It is not touched once playback can release
    // the sound.
    SoundHandle::Instance* instance = clip.GetSoundHandle().GetInstance();
    ASSERT_TRUE(instance->m_Mode & kModeCreateStream);
    SoundChannel channel = clip.PlayOnChannel(false, 0);
    ASSERT_TRUE(channel);
    // A looping channel would never reach its end, and the loop below would run out of rounds.
    channel->SetLoop(false);
    // Play it to its end.
    for (int i = 0; i < 40 && channel; ++i)
    {
        // The test mixes the blocks itself instead of waiting for real time to pass, then updates
        // the kit.
        m_Manager->GetFMODSystem()->mixBlocks(4);
        m_Manager->GetFMODSystem()->update();
    }
    EXPECT_FALSE(channel);
    // The clip let go of its stream handle; the sound is released.
    EXPECT_TRUE(clip.GetSoundHandle().IsNull());
    // The count is read after one more update of the sound manager, so a release left to that
    // update is included.
    Sounds().Update();
    EXPECT_EQ(0u, Sounds().GetLoadedCount());
}

TEST_F(SoundChannelTest, SecondPlayOfAStreamOpensASecondSound)
{
    SampleClip::Description streaming = Describe(1, 48000);
    streaming.m_LoadType = SampleClip::kStreaming;
    streaming.m_PreloadAudioData = false;
    AudioClip& clip = MakeClip(streaming, 48000);
    clip.LoadAudioData();
    SoundHandle handle = clip.GetSoundHandle();
    SoundHandle::Instance* first = handle.GetInstance();
    // The first channel takes the sound that is already open, so it keeps the original instance.
    SoundChannel a = handle.CreateChannel(true);
    SoundChannel b = handle.CreateChannel(true);
    ASSERT_TRUE(a && b);
    // The second play moved the handle itself to a new instance. The first channel still refers to
    // the old one, and the second shares the new one with the handle.
    EXPECT_NE(first, handle.GetInstance());
    EXPECT_EQ(first, a->GetSoundHandle().GetInstance());
    EXPECT_EQ(handle.GetInstance(), b->GetSoundHandle().GetInstance());
}
} // namespace
} // namespace Nuvra
