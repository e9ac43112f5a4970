// The mixer through the WAV writer, pumped: gains, pan, pitch, pause and
// mute, groups, DSP-clock delays.

#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

namespace Nuvra::AudioKit::Test
{
namespace
{
class MixerTest : public KitTest
{
};

TEST_F(MixerTest, SineThroughHalfVolumeGroupLandsAtHalfAmplitude)
{
    Start();
    const std::vector<float> sine = Sine(1000.0, kRate, kBlock * 4, 0.8f);
    const std::string path = ScratchPath("sine.wav");
    WriteFile(path, MakeWav(sine, 1, kRate, 32));
    Sound* sound = Create(path, kModeCreateSample);
    ChannelGroup* group = nullptr;
    ASSERT_EQ(kResultOK, m_System->createChannelGroup("half", &group));
    ASSERT_EQ(kResultOK, group->setVolume(0.5f));
    Play(sound, group);
    const MixedAudio out = Mix(4);
    ASSERT_EQ(2, out.m_Channels);
    ASSERT_EQ(size_t(kBlock) * 4, out.Frames());
    for (size_t i = 0; i < out.Frames(); ++i)
    {
        EXPECT_FLOAT_EQ(sine[i] * 0.5f, out.At(i, 0)) << i;
        EXPECT_FLOAT_EQ(sine[i] * 0.5f, out.At(i, 1)) << i;
    }
}
} // namespace
} // namespace Nuvra::AudioKit::Test

namespace Nuvra::AudioKit::Test
{
namespace
{
// One mono ramp sound on one channel with one setting changed, against the
// output each setting must give (frame i of the output, channel c).
struct ChannelCase
{
    const char* m_Name;
    void (*m_Set)(Channel*);
    float (*m_Expected)(const std::vector<float>& ramp, size_t frame, int channel);
};

const ChannelCase kChannelCases[] = {
    {"Paused", [](Channel* c) { c->setPaused(true); }, [](const std::vector<float>&, size_t, int) { return 0.0f; }},
    {"Muted", [](Channel* c) { c->setMute(true); }, [](const std::vector<float>&, size_t, int) { return 0.0f; }},
    {"Volume", [](Channel* c) { c->setVolume(0.25f); },
     [](const std::vector<float>& r, size_t i, int) { return r[i] * 0.25f; }},
    {"PanLeft", [](Channel* c) { c->setPan(-1.0f); },
     [](const std::vector<float>& r, size_t i, int ch) { return ch == 0 ? r[i] : 0.0f; }},
    {"PanHalfRight", [](Channel* c) { c->setPan(0.5f); },
     [](const std::vector<float>& r, size_t i, int ch) { return ch == 0 ? r[i] * 0.5f : r[i]; }},
    // Twice the frequency plays twice as fast: output frame i is frame 2i.
    {"DoubleFrequency", [](Channel* c) { c->setFrequency(2.0f * kRate); },
     [](const std::vector<float>& r, size_t i, int) { return 2 * i < r.size() ? r[2 * i] : 0.0f; }},
    // Half the frequency: every other output frame lies halfway between two.
    {"HalfFrequency", [](Channel* c) { c->setFrequency(0.5f * kRate); },
     [](const std::vector<float>& r, size_t i, int) {
         return i % 2 == 0 ? r[i / 2] : r[i / 2] * 0.5f + r[i / 2 + 1] * 0.5f;
     }},
};

class ChannelSettingTest : public KitTest, public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P(ChannelSettingTest, OutputFollowsTheSetting)
{
    Start();
    const std::vector<float> ramp = Ramp(kBlock * 4, 1.0f / 4096.0f);
    const std::string path = ScratchPath("ramp.wav");
    WriteFile(path, MakeWav(ramp, 1, kRate, 32));
    Channel* channel = Play(Create(path, kModeCreateSample), nullptr, true);
    GetParam().m_Set(channel);
    if (std::string(GetParam().m_Name) != "Paused")
        channel->setPaused(false);
    const MixedAudio out = Mix(2);
    for (size_t i = 0; i < out.Frames(); ++i)
        for (int c = 0; c < 2; ++c)
            ASSERT_FLOAT_EQ(GetParam().m_Expected(ramp, i, c), out.At(i, c)) << "frame " << i << " channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Settings, ChannelSettingTest, ::testing::ValuesIn(kChannelCases),
                         [](const ::testing::TestParamInfo<ChannelCase>& info) { return info.param.m_Name; });

// A constant 1.0 sound makes every start and stop visible to the sample.
std::string WriteConstant(KitTest& test, const std::string& path, uint32_t frames)
{
    WriteFile(path, MakeWav(std::vector<float>(frames, 1.0f), 1, kRate, 32));
    return path;
}

TEST_F(MixerTest, DelaysStartAndEndOnTheirDSPClockSamples)
{
    Start();
    const std::string path = WriteConstant(*this, ScratchPath("ones.wav"), kBlock * 8);
    Channel* channel = Play(Create(path, kModeCreateSample), nullptr, true);
    // Ticks inside the second and fourth blocks, off the block edges.
    const uint64_t start = kBlock + 37, end = 3 * kBlock + 5;
    ASSERT_EQ(kResultOK, channel->setDelay(kDelayTypeDSPClockStart, 0, unsigned(start)));
    ASSERT_EQ(kResultOK, channel->setDelay(kDelayTypeDSPClockEnd, 0, unsigned(end)));
    channel->setPaused(false);
    const MixedAudio out = Mix(5);
    for (size_t i = 0; i < out.Frames(); ++i)
        ASSERT_EQ(i >= start && i < end ? 1.0f : 0.0f, out.At(i, 0)) << i;

    unsigned int high = 1, low = 0;
    ASSERT_EQ(kResultOK, m_System->getDSPClock(&high, &low));
    EXPECT_EQ(0u, high);
    EXPECT_EQ(5 * kBlock, low) << "the clock counts mixed frames";
    bool playing = true;
    EXPECT_EQ(kResultInvalidHandle, channel->isPlaying(&playing)) << "the end delay ended the channel";
}

// One slot, played, stopped and played again: the first play's handle is
// refused and leaves the new play alone, volume and all.
TEST_F(MixerTest, AHandleOfAReusedSlotIsRefused)
{
    Start(1, 1);
    Sound* sound = Create(WriteConstant(*this, ScratchPath("ones.wav"), kBlock * 8), kModeCreateSample);
    Channel* first = Play(sound);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(kResultOK, first->stop());
    Mix(1);
    Channel* second = Play(sound);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    bool playing = true;
    EXPECT_EQ(kResultInvalidHandle, first->isPlaying(&playing));
    EXPECT_EQ(kResultInvalidHandle, first->setVolume(0.0f));
    EXPECT_EQ(kResultInvalidHandle, first->setPaused(true));
    EXPECT_EQ(kResultInvalidHandle, first->stop());
    const MixedAudio out = Mix(1);
    ASSERT_EQ(kResultOK, second->isPlaying(&playing));
    EXPECT_TRUE(playing);
    float volume = 0.0f;
    ASSERT_EQ(kResultOK, second->getVolume(&volume));
    EXPECT_EQ(1.0f, volume);
    EXPECT_EQ(1.0f, out.At(out.Frames() - 1, 0)) << "the new play is heard at full volume";
}

TEST_F(MixerTest, PauseDelayPausesOnItsSampleAndKeepsThePosition)
{
    Start();
    const std::vector<float> ramp = Ramp(kBlock * 4, 1.0f / 4096.0f);
    const std::string path = ScratchPath("ramp.wav");
    WriteFile(path, MakeWav(ramp, 1, kRate, 32));
    Channel* channel = Play(Create(path, kModeCreateSample), nullptr, true);
    ASSERT_EQ(kResultOK, channel->setDelay(kDelayTypeDSPClockPause, 0, 100));
    channel->setPaused(false);
    MixedAudio out = Mix(1);
    for (size_t i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(i < 100 ? ramp[i] : 0.0f, out.At(i, 0)) << i;
    bool paused = false;
    ASSERT_EQ(kResultOK, channel->getPaused(&paused));
    EXPECT_TRUE(paused);
    // Resumed, it goes on from the frame it stopped at.
    channel->setPaused(false);
    out = Mix(1);
    for (size_t i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(ramp[100 + i], out.At(kBlock + i, 0)) << i;
}

TEST_F(MixerTest, GroupsNestMuteAndScalePitch)
{
    Start();
    const std::vector<float> ramp = Ramp(kBlock * 8, 1.0f / 4096.0f);
    const std::string path = ScratchPath("ramp.wav");
    WriteFile(path, MakeWav(ramp, 1, kRate, 32));
    ChannelGroup* outer = nullptr;
    ChannelGroup* inner = nullptr;
    ASSERT_EQ(kResultOK, m_System->createChannelGroup("outer", &outer));
    ASSERT_EQ(kResultOK, m_System->createChannelGroup("inner", &inner));
    ASSERT_EQ(kResultOK, outer->addGroup(inner));
    EXPECT_EQ(kResultInvalidParam, inner->addGroup(outer)) << "no cycles";
    ChannelGroup* parent = nullptr;
    ASSERT_EQ(kResultOK, inner->getParentGroup(&parent));
    EXPECT_EQ(outer, parent);
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);
    inner->setPitch(2.0f); // the group's pitch multiplies its channels' frequency
    Play(Create(path, kModeCreateSample), inner);
    MixedAudio out = Mix(1);
    for (size_t i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(ramp[2 * i] * 0.25f, out.At(i, 1)) << i;

    outer->setMute(true);
    out = Mix(1);
    for (size_t i = kBlock; i < 2 * kBlock; ++i)
        ASSERT_EQ(0.0f, out.At(i, 1)) << i;

    // Releasing a group hands its channels to the master.
    outer->setMute(false);
    ASSERT_EQ(kResultOK, inner->release());
    out = Mix(1);
    // Two blocks at twice the pitch read 4 blocks of the sound.
    EXPECT_FLOAT_EQ(ramp[4 * kBlock], out.At(2 * kBlock, 1)) << "full volume, normal pitch, on the master";
    EXPECT_FLOAT_EQ(ramp[4 * kBlock + 1], out.At(2 * kBlock + 1, 1));
}
} // namespace
} // namespace Nuvra::AudioKit::Test
