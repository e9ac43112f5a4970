// 3D through the roll-off callback and the listener, and the choice of
// real and virtual voices by priority with the channel callbacks.

#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <map>

namespace Nuvra::AudioKit::Test
{
namespace
{
class SpatialTest : public KitTest
{
protected:
    Sound* Constant(uint32_t mode, uint32_t frames = kBlock * 16)
    {
        const std::string path = ScratchPath("ones.wav");
        WriteFile(path, MakeWav(std::vector<float>(frames, 0.5f), 1, kRate, 32));
        return Create(path, mode);
    }
};

float s_RolloffAnswer = 1.0f;
float s_LastDistance = -1.0f;
Channel* s_LastRolloffChannel = nullptr;
float AnswerRolloff(Channel* channel, float distance)
{
    s_LastRolloffChannel = channel;
    s_LastDistance = distance;
    return s_RolloffAnswer;
}

TEST_F(SpatialTest, RolloffCallbackScalesTheChannelAndPanFollowsTheListener)
{
    Start();
    ASSERT_EQ(kResultOK, m_System->set3DRolloffCallback(&AnswerRolloff));
    s_RolloffAnswer = 0.25f;
    // Listener at the origin facing +z with +y up: +x is to its right.
    const Vector origin, forward{0, 0, 1}, up{0, 1, 0};
    ASSERT_EQ(kResultOK, m_System->set3DListenerAttributes(0, &origin, nullptr, &forward, &up));
    Channel* channel = Play(Constant(kModeCreateSample | kMode3D), nullptr, true);
    const Vector right{3, 0, 4};
    ASSERT_EQ(kResultOK, channel->set3DAttributes(&right, nullptr));
    channel->setPaused(false);
    MixedAudio out = Mix(1);
    EXPECT_EQ(channel, s_LastRolloffChannel) << "asked in update, for that channel";
    EXPECT_FLOAT_EQ(5.0f, s_LastDistance);
    // Pan = the direction's share on the right axis: 3/5.
    const float pan = 0.6f;
    EXPECT_FLOAT_EQ(0.5f * 0.25f * (1.0f - pan), out.At(10, 0));
    EXPECT_FLOAT_EQ(0.5f * 0.25f, out.At(10, 1));
    EXPECT_GT(out.At(10, 1), out.At(10, 0)) << "a source to the right is louder on the right";

    // Pan level 0 ignores the position; the attenuation stays.
    ASSERT_EQ(kResultOK, channel->set3DPanLevel(0.0f));
    out = Mix(1);
    EXPECT_FLOAT_EQ(0.5f * 0.25f, out.At(kBlock + 10, 0));
    EXPECT_FLOAT_EQ(0.5f * 0.25f, out.At(kBlock + 10, 1));

    // A 2D channel is not asked about at all.
    s_LastRolloffChannel = nullptr;
    ASSERT_EQ(kResultOK, channel->setMode(kMode2D));
    out = Mix(1);
    EXPECT_EQ(nullptr, s_LastRolloffChannel);
    EXPECT_FLOAT_EQ(0.5f, out.At(2 * kBlock + 10, 0));
}

TEST_F(SpatialTest, DopplerRaisesThePitchOfAnApproachingSource)
{
    Start();
    const std::string path = ScratchPath("ramp.wav");
    const std::vector<float> ramp = Ramp(kBlock * 8, 1.0f / 4096.0f);
    WriteFile(path, MakeWav(ramp, 1, kRate, 32));
    ASSERT_EQ(kResultOK, m_System->set3DSettings(1.0f, 1.0f, 1.0f));
    Channel* channel = Play(Create(path, kModeCreateSample | kMode3D), nullptr, true);
    // 68 m/s towards a listener at the origin: (340) / (340 - 68) = 1.25.
    const Vector position{0, 0, 10}, velocity{0, 0, -68};
    ASSERT_EQ(kResultOK, channel->set3DAttributes(&position, &velocity));
    ASSERT_EQ(kResultOK, channel->set3DMinMaxDistance(10.0f, 100.0f)); // no attenuation at 10 m
    channel->setPaused(false);
    const MixedAudio out = Mix(1);
    EXPECT_FLOAT_EQ(ramp[0], out.At(0, 0));
    EXPECT_FLOAT_EQ(ramp[5], out.At(4, 0)) << "four output frames cover five sound frames";
}

// Channel callbacks, counted per channel and type.
std::map<std::pair<Channel*, int>, int> s_Callbacks;
Result CountCallback(Channel* channel, int type, void*, void*)
{
    ++s_Callbacks[{channel, type}];
    return kResultOK;
}

TEST_F(SpatialTest, LowestPriorityVoiceIsVirtualUntilAnotherEnds)
{
    Start(/*maxChannels*/ 3, /*realChannels*/ 2);
    s_Callbacks.clear();
    Sound* longSound = Constant(kModeCreateSample, kBlock * 16);
    const std::string shortPath = ScratchPath("short.wav");
    WriteFile(shortPath, MakeWav(std::vector<float>(kBlock * 2, 0.5f), 1, kRate, 32));
    Sound* shortSound = Create(shortPath, kModeCreateSample);

    Channel* important = Play(longSound, nullptr, true);
    Channel* ending = Play(shortSound, nullptr, true);
    Channel* minor = Play(longSound, nullptr, true);
    important->setPriority(0);
    ending->setPriority(10);
    minor->setPriority(200);
    for (Channel* channel : {important, ending, minor})
    {
        channel->setCallback(&CountCallback);
        channel->setPaused(false);
    }
    Channel* refused = nullptr;
    EXPECT_EQ(kResultChannelAlloc, m_System->playSound(kChannelFree, longSound, false, &refused));
    EXPECT_EQ(nullptr, refused);

    MixedAudio out = Mix(1);
    bool isVirtual = false;
    ASSERT_EQ(kResultOK, minor->isVirtual(&isVirtual));
    EXPECT_TRUE(isVirtual);
    ASSERT_EQ(kResultOK, important->isVirtual(&isVirtual));
    EXPECT_FALSE(isVirtual);
    EXPECT_FLOAT_EQ(1.0f, out.At(5, 0)) << "two real voices of 0.5";
    unsigned int position = 0;
    ASSERT_EQ(kResultOK, minor->getPosition(&position, kTimeUnitPCM));
    EXPECT_EQ(kBlock, position) << "a virtual voice keeps its place in time";
    EXPECT_EQ(1, (s_Callbacks[{minor, kChannelCallbackVirtualVoice}]));

    // The short sound ends in the second block; from the third on the
    // minor voice is real.
    out = Mix(2);
    EXPECT_EQ(1, (s_Callbacks[{ending, kChannelCallbackEnd}]));
    bool playing = true;
    EXPECT_EQ(kResultInvalidHandle, ending->isPlaying(&playing));
    out = Mix(1);
    ASSERT_EQ(kResultOK, minor->isVirtual(&isVirtual));
    EXPECT_FALSE(isVirtual);
    EXPECT_EQ(2, (s_Callbacks[{minor, kChannelCallbackVirtualVoice}]));
    EXPECT_FLOAT_EQ(1.0f, out.At(3 * kBlock + 5, 0));
    Mix(2);
    EXPECT_EQ(1, (s_Callbacks[{ending, kChannelCallbackEnd}])) << "once per channel";

    // A stopped channel ends through the same callback, from update.
    ASSERT_EQ(kResultOK, important->stop());
    EXPECT_EQ(0, (s_Callbacks[{important, kChannelCallbackEnd}]));
    ASSERT_EQ(kResultOK, m_System->update());
    EXPECT_EQ(1, (s_Callbacks[{important, kChannelCallbackEnd}]));
}

double ManualClock(void* seconds)
{
    return *static_cast<double*>(seconds);
}

TEST_F(SpatialTest, UpdateMixesTheBlocksDueByTheInjectedClock)
{
    Start();
    double now = 10.0;
    ASSERT_EQ(kResultOK, m_System->setClock(&ManualClock, &now));
    ASSERT_EQ(kResultOK, m_System->update()); // the first update starts the count
    now += 3.0 * kBlock / kRate;
    ASSERT_EQ(kResultOK, m_System->update());
    unsigned int low = 0;
    m_System->getDSPClock(nullptr, &low);
    EXPECT_EQ(3 * kBlock, low);
    now += 0.5 * kBlock / kRate; // half a block is not due yet
    ASSERT_EQ(kResultOK, m_System->update());
    m_System->getDSPClock(nullptr, &low);
    EXPECT_EQ(3 * kBlock, low);
    EXPECT_EQ(size_t(3 * kBlock), ReadWavFloat(m_WavPath).Frames());
}
} // namespace
} // namespace Nuvra::AudioKit::Test
