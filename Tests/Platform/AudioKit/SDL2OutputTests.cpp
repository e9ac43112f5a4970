// The SDL2 output under SDL's dummy audio driver: the mixer runs on SDL's
// audio thread while this thread keeps changing parameters, groups, units
// and plays. And without a device the system falls back to no sound.

#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Nuvra::AudioKit::Test
{
namespace
{
// SDL picks its driver when its audio part starts; each test starts it
// afresh with the driver it names.
void UseAudioDriver(const char* driver)
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", driver, 1);
}

struct MixerThreadWatch
{
    std::thread::id m_HostThread;
    std::atomic<int> m_Calls{0};
    std::atomic<int> m_OnHostThread{0};
};

Result WatchThread(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    MixerThreadWatch& watch = *static_cast<MixerThreadWatch*>(userData);
    watch.m_Calls.fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() == watch.m_HostThread)
        watch.m_OnHostThread.fetch_add(1, std::memory_order_relaxed);
    std::memcpy(out, in, sizeof(float) * length * size_t(inChannels));
    return kResultOK;
}

uint64_t Clock(System* system)
{
    unsigned int high = 0, low = 0;
    system->getDSPClock(&high, &low);
    return uint64_t(high) << 32 | low;
}

class AudioKitSDL2Threaded : public KitTest
{
protected:
    void TearDown() override
    {
        KitTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(AudioKitSDL2Threaded, MixesOnSDLsThreadWhileTheHostChangesEverything)
{
    UseAudioDriver("dummy");
    ASSERT_EQ(kResultOK, System_Create(&m_System));
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeSDL2));
    ASSERT_EQ(kResultOK, m_System->setDSPBufferSize(kBlock, 4));
    ASSERT_EQ(kResultOK, m_System->init(32, kInitNormal, nullptr));
    OutputType output = kOutputTypeNoSound;
    ASSERT_EQ(kResultOK, m_System->getOutput(&output));
    ASSERT_EQ(kOutputTypeSDL2, output);

    const std::string path = ScratchPath("sine.wav");
    WriteFile(path, MakeWav(Sine(440.0, kRate, kRate / 2, 0.5f), 1, kRate, 16));
    Sound* sample = Create(path, kModeCreateSample | kModeLoopNormal | kMode3D);
    Sound* stream = Create(path, kModeCreateStream | kModeLoopNormal);
    MixerThreadWatch watch;
    watch.m_HostThread = std::this_thread::get_id();
    DSPDescription description;
    description.read = &WatchThread;
    description.userData = &watch;
    DSP* unit = nullptr;
    ASSERT_EQ(kResultOK, m_System->createDSP(&description, &unit));
    ChannelGroup* master = nullptr;
    ASSERT_EQ(kResultOK, m_System->getMasterChannelGroup(&master));
    ASSERT_EQ(kResultOK, master->addDSP(unit, nullptr));

    // Keep changing things until the device has pulled a good number of
    // blocks; each round touches every kind of change the mixer reads.
    const uint64_t target = Clock(m_System) + 40 * uint64_t(kBlock);
    Channel* channels[4] = {};
    int round = 0;
    for (; Clock(m_System) < target && round < 2000000; ++round)
    {
        Channel*& channel = channels[round % 4];
        if (channel)
            channel->stop();
        // Stopped channels free their slots once the device has mixed past
        // the stop and an update has reported their end.
        const Result played = m_System->playSound(kChannelFree, round % 2 ? sample : stream, true, &channel);
        if (played == kResultChannelAlloc)
        {
            channel = nullptr;
            ASSERT_EQ(kResultOK, m_System->update());
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(kResultOK, played);
        channel->setVolume(float(round % 10) / 10.0f);
        channel->setPan(float(round % 3) - 1.0f);
        channel->setFrequency(float(kRate) * (0.5f + float(round % 4) * 0.25f));
        const Vector position{float(round % 7), 0, 2};
        channel->set3DAttributes(&position, nullptr);
        channel->setDelay(kDelayTypeDSPClockStart, 0, unsigned(Clock(m_System) + 100));
        ChannelGroup* group = nullptr;
        ASSERT_EQ(kResultOK, m_System->createChannelGroup("churn", &group));
        group->setPitch(1.5f);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        if (round % 5 == 0)
            unit->setBypass(round % 10 == 0);
        if (round % 50 == 0)
        {
            unit->remove();
            master->addDSP(unit, nullptr);
        }
        group->release(); // the channel moves to the master
        if (round % 25 == 0)
        {
            // A sound released while it plays: freed only once the device
            // has dropped its channel.
            Sound* brief = Create(path, kModeCreateStream);
            Channel* briefChannel = nullptr;
            if (m_System->playSound(kChannelFree, brief, false, &briefChannel) == kResultOK)
                briefChannel->setVolume(0.5f);
            brief->release();
        }
        ASSERT_EQ(kResultOK, m_System->update());
        std::this_thread::yield();
    }
    EXPECT_GE(Clock(m_System), target) << "the device mixed on its own after " << round << " rounds";
    EXPECT_GT(watch.m_Calls.load(), 0);
    EXPECT_EQ(0, watch.m_OnHostThread.load()) << "units run on the mixer thread";
    ASSERT_EQ(kResultOK, m_System->close());
    const int callsAfterClose = watch.m_Calls.load();
    std::this_thread::yield();
    EXPECT_EQ(callsAfterClose, watch.m_Calls.load()) << "nothing mixes after close";
}

TEST_F(AudioKitSDL2Threaded, SuspendHoldsTheDeviceClockAndRampsReachTheMixerThread)
{
    UseAudioDriver("dummy");
    ASSERT_EQ(kResultOK, System_Create(&m_System));
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeSDL2));
    ASSERT_EQ(kResultOK, m_System->setDSPBufferSize(kBlock, 4));
    ASSERT_EQ(kResultOK, m_System->init(8, kInitNormal, nullptr));
    const std::string path = ScratchPath("level.wav");
    WriteFile(path, MakeWav(std::vector<float>(kRate / 4, 0.5f), 1, kRate, 16));
    Channel* channel = Play(Create(path, kModeCreateSample | kModeLoopNormal));
    ASSERT_NE(nullptr, channel);
    // Ramps pushed while the device mixes: the queue carries them over.
    for (int i = 0; i < 200; ++i)
    {
        const uint64_t now = Clock(m_System);
        ASSERT_EQ(kResultOK, channel->setFadeRamp(unsigned(now >> 32), unsigned(now), kBlock, 1.0f, (i % 2) ? 1.0f : 0.5f));
        m_System->update();
    }

    ASSERT_EQ(kResultOK, m_System->mixerSuspend());
    const uint64_t held = Clock(m_System);
    for (int i = 0; i < 1000; ++i)
    {
        m_System->update();
        std::this_thread::yield();
    }
    EXPECT_EQ(held, Clock(m_System)) << "no block mixed while suspended";

    ASSERT_EQ(kResultOK, m_System->mixerResume());
    int round = 0;
    for (; Clock(m_System) == held && round < 2000000; ++round)
        std::this_thread::yield();
    EXPECT_GT(Clock(m_System), held) << "the device mixes again after resume";
}

TEST_F(AudioKitSDL2Threaded, WithoutADeviceTheSystemFallsBackToNoSound)
{
    UseAudioDriver("no-such-driver");
    ASSERT_EQ(kResultOK, System_Create(&m_System));
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeSDL2));
    EXPECT_EQ(kResultOutputInit, m_System->init(32, kInitNormal, nullptr));
    int drivers = -1;
    ASSERT_EQ(kResultOK, m_System->getNumDrivers(&drivers));
    EXPECT_EQ(0, drivers);
    // What the audio manager does then: no sound, which always starts.
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeNoSound));
    ASSERT_EQ(kResultOK, m_System->init(32, kInitNormal, nullptr));
    OutputType output = kOutputTypeSDL2;
    ASSERT_EQ(kResultOK, m_System->getOutput(&output));
    EXPECT_EQ(kOutputTypeNoSound, output);
    ASSERT_EQ(kResultOK, m_System->close());
    // Auto-detect does the same by itself.
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeAutoDetect));
    ASSERT_EQ(kResultOK, m_System->init(32, kInitNormal, nullptr));
    ASSERT_EQ(kResultOK, m_System->getOutput(&output));
    EXPECT_EQ(kOutputTypeNoSound, output);
}
} // namespace
} // namespace Nuvra::AudioKit::Test
