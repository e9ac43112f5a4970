// Instances: life cycle, stop modes, pause and the timeline, release while
// paused, the sustain point.

#include "Tests/Kits/EventAudio/EventAudioTestSupport.h"

namespace Nuvra::EventAudio::Test
{
namespace
{
// Ends inside the fourth block of 256 frames, so the tests see a sound finish in the middle of a
// block.
constexpr uint32_t kShotFrames = 1000;
constexpr float kFadeOutMs = 20.0f; // 960 frames at kRate
constexpr uint32_t kFadeFrames = 960;

// Loads one bank with three events: a one-shot of constant level, a loop whose samples count
// upwards, and the same loop with a sustain point. A counted sample tells which source frame was
// playing, so position and gain can both be checked from the output.
class InstanceTest : public EventAudioTest
{
protected:
    void SetUp() override
    {
        EventAudioTest::SetUp();
        BankWriter writer;
        writer.SetID(MakeID(1));
        const std::vector<int16_t> level = Level(kShotFrames, 0.5f);
        // Far longer than any test here plays the loop, so it never wraps and each value names one
        // source frame.
        const std::vector<int16_t> counting = Counting(20000);
        const uint32_t shot = writer.AddSoundPCM16(level.data(), kShotFrames, 1, kRate);
        const uint32_t count = writer.AddSoundPCM16(counting.data(), 20000, 1, kRate);
        // One record is reused for all three events, and settings carry over: the sustain event
        // keeps the loop's sound, looping and fade-out time. Reordering these blocks would change
        // the events.
        BankWriter::Event event;
        event.m_Path = "event:/shot";
        event.m_ID = MakeID(10);
        event.m_FirstSound = shot;
        writer.AddEvent(event);
        event.m_Path = "event:/loop";
        event.m_ID = MakeID(11);
        event.m_FirstSound = count;
        event.m_Loop = true;
        event.m_FadeOutMs = kFadeOutMs;
        writer.AddEvent(event);
        event.m_Path = "event:/sustain";
        event.m_ID = MakeID(12);
        event.m_SustainMs = 10.0f; // 480 frames
        writer.AddEvent(event);
        m_Bank = Load(writer, "instances.bank");
    }
    PlaybackState State(const EventInstance& instance)
    {
        PlaybackState state = kPlaybackStatePlaying;
        EXPECT_EQ(AudioKit::kResultOK, instance.getPlaybackState(&state));
        return state;
    }
    int Timeline(const EventInstance& instance)
    {
        // No real position is negative, so a call that leaves the output alone shows up in the
        // comparison.
        int position = -1;
        EXPECT_EQ(AudioKit::kResultOK, instance.getTimelinePosition(&position));
        return position;
    }
    Bank* m_Bank = nullptr;
};

TEST_F(InstanceTest, OneShotReleasedAtOncePlaysToItsEndAndIsFreed)
{
    EventInstance shot = Create("event:/shot");
    EXPECT_EQ(kPlaybackStateStopped, State(shot));
    ASSERT_EQ(AudioKit::kResultOK, shot.start());
    // The start is only requested here; the state moves on once Pump updates the system.
    EXPECT_EQ(kPlaybackStateStarting, State(shot));
    // Releasing before the first update is the tightest order: the instance has not sounded yet
    // and must still play in full.
    ASSERT_EQ(AudioKit::kResultOK, shot.release());
    EXPECT_TRUE(shot.isValid()) << "a released instance lives until it has played";

    // Eight blocks are 2048 frames, well past the sound's 1000, so the instance ends and is freed
    // within this one call.
    const MixedAudio mixed = Pump(8);
    ASSERT_EQ(size_t(8 * kBlock), mixed.Frames());
    for (uint32_t frame : {0u, 500u, kShotFrames - 1})
    {
        EXPECT_FLOAT_EQ(0.5f, mixed.At(frame, 0)) << frame;
        EXPECT_FLOAT_EQ(0.5f, mixed.At(frame, 1)) << frame;
    }
    EXPECT_EQ(0.0f, mixed.At(kShotFrames, 0));
    EXPECT_FALSE(shot.isValid());
    EXPECT_EQ(AudioKit::kResultInvalidHandle, shot.start());

    // The freed slot serves the next instance; the old handle stays dead.
    EventInstance next = Create("event:/shot");
    EXPECT_TRUE(next.isValid());
    EXPECT_FALSE(shot.isValid());
    EXPECT_EQ(AudioKit::kResultInvalidHandle, shot.stop(kStopImmediate));
    EXPECT_EQ(kPlaybackStateStopped, State(next));
}

TEST_F(InstanceTest, HandlesOfAnotherOrReleasedSystemDoNotValidate)
{
    // A second event system over the same mixer, with the same bank.
    System* other = nullptr;
    ASSERT_EQ(AudioKit::kResultOK, System_Create(&other));
    ASSERT_EQ(AudioKit::kResultOK, other->initialize(m_System, 4));
    Bank* bank = nullptr;
    // The last file recorded is the bank that SetUp wrote, so both systems hold the same events.
    ASSERT_EQ(AudioKit::kResultOK, other->loadBankFile(m_Files.back().c_str(), &bank));
    EventDescription* description = nullptr;
    ASSERT_EQ(AudioKit::kResultOK, other->getEvent("event:/loop", &description));
    // Each handle is the first instance of its own system, so slot and generation agree and only
    // the system tells them apart.
    EventInstance foreign;
    ASSERT_EQ(AudioKit::kResultOK, description->createInstance(&foreign));
    EventInstance local = Create("event:/loop");
    ASSERT_TRUE(foreign.isValid());
    ASSERT_TRUE(local.isValid());
    // Started but never updated, so the request is still pending when its system is released.
    ASSERT_EQ(AudioKit::kResultOK, foreign.start());
    ASSERT_EQ(AudioKit::kResultOK, other->release());
    // Same slot and generation as the local instance, but its system is gone.
    EXPECT_FALSE(foreign.isValid());
    EXPECT_EQ(AudioKit::kResultInvalidHandle, foreign.stop(kStopImmediate));
    EXPECT_TRUE(local.isValid());
    // The local instance was never started, so any sound in this block would have come from the
    // foreign one.
    const MixedAudio mixed = Pump(1);
    EXPECT_EQ(0.0f, mixed.At(0, 0)) << "the released system's instance never reached the mixer";
}

TEST_F(InstanceTest, StopWithFadeRampsDownOverTheFadeOutTime)
{
    EventInstance loop = Create("event:/loop");
    ASSERT_EQ(AudioKit::kResultOK, loop.start());
    Pump(2);
    EXPECT_EQ(kPlaybackStatePlaying, State(loop));

    ASSERT_EQ(AudioKit::kResultOK, loop.stop(kStopAllowFadeOut));
    // The stop takes effect at the next block, output frame 512. Two blocks cover 512 fade frames,
    // so the instance is still on its way down.
    const MixedAudio mixed = Pump(2); // 512 of the 960 fade frames
    EXPECT_EQ(kPlaybackStateStopping, State(loop));
    const uint32_t stopAt = 2 * kBlock;
    // The gain falls linearly from 1 at the stop's block.
    for (uint32_t k : {0u, 100u, 480u, 511u})
    {
        // Both the source sample and the gain move: at k = 480 source frame 992 is heard at 1 -
        // 480 / 960 = 0.5.
        const float expected = CountingValue(stopAt + k) * (1.0f - float(k) / float(kFadeFrames));
        EXPECT_NEAR(expected, mixed.At(stopAt + k, 0), 1e-6f) << k;
    }

    const MixedAudio after = Pump(4);
    EXPECT_EQ(kPlaybackStateStopped, State(loop));
    // 900 frames into the fade 60 of 960 remain, a gain of 0.0625. The second channel is read here
    // to show that it fades as well.
    EXPECT_NEAR(CountingValue(stopAt + 900) * (60.0f / kFadeFrames), after.At(stopAt + 900, 1), 1e-6f);
    for (uint32_t frame = stopAt + kFadeFrames; frame < after.Frames(); ++frame)
        ASSERT_EQ(0.0f, after.At(frame, 0)) << frame;
}

TEST_F(InstanceTest, StopImmediateSilencesTheNextBlock)
{
    EventInstance loop = Create("event:/loop");
    ASSERT_EQ(AudioKit::kResultOK, loop.start());
    Pump(1);
    ASSERT_EQ(AudioKit::kResultOK, loop.stop(kStopImmediate));
    const MixedAudio mixed = Pump(1);
    EXPECT_EQ(kPlaybackStateStopped, State(loop));
    // Compared exactly: the last frame before the stop must have its full gain, without an early
    // ramp.
    EXPECT_EQ(CountingValue(kBlock - 1), mixed.At(kBlock - 1, 0));
    for (uint32_t frame = kBlock; frame < 2 * kBlock; ++frame)
        ASSERT_EQ(0.0f, mixed.At(frame, 0)) << frame;
    // The instance was stopped but not released, so its handle is still valid and the error
    // concerns the mode.
    EXPECT_EQ(AudioKit::kResultInvalidParam, loop.stop(StopMode(2)));
}

TEST_F(InstanceTest, PauseKeepsTheTimelineAndResumeContinuesFromIt)
{
    EventInstance loop = Create("event:/loop");
    ASSERT_EQ(AudioKit::kResultOK, loop.start());
    Pump(3);
    // Timeline in milliseconds of the frames played: 768 frames = 16 ms.
    EXPECT_EQ(int(3 * kBlock * 1000 / kRate), Timeline(loop));

    ASSERT_EQ(AudioKit::kResultOK, loop.setPaused(true));
    bool paused = false;
    EXPECT_EQ(AudioKit::kResultOK, loop.getPaused(&paused));
    EXPECT_TRUE(paused);
    MixedAudio mixed = Pump(4);
    // Four more blocks were mixed, yet the timeline still reads 16 ms.
    EXPECT_EQ(int(3 * kBlock * 1000 / kRate), Timeline(loop));
    for (uint32_t frame = 3 * kBlock; frame < 7 * kBlock; ++frame)
        ASSERT_EQ(0.0f, mixed.At(frame, 0)) << frame;

    ASSERT_EQ(AudioKit::kResultOK, loop.setPaused(false));
    mixed = Pump(1);
    // Output frame 1792 carries source frame 768: the four silent blocks used up none of the
    // sound.
    EXPECT_EQ(CountingValue(3 * kBlock), mixed.At(7 * kBlock, 0)) << "resumes with the frame after the pause";
    // 1024 frames are 21.33 ms; the division drops the fraction, so 21 is expected.
    EXPECT_EQ(int(4 * kBlock * 1000 / kRate), Timeline(loop));
}

// Guards the instance that was released while paused and so never finished
// nor was freed.
TEST_F(InstanceTest, PausedReleasedInstancesAreFreedWhenStoppedOrWithTheirBank)
{
    EventInstance stopped = Create("event:/loop");
    EventInstance playing = Create("event:/loop");
    ASSERT_EQ(AudioKit::kResultOK, stopped.start());
    ASSERT_EQ(AudioKit::kResultOK, playing.start());
    Pump(1);
    // Goes through pointers so that the test's own handles are used, the same ones checked for
    // validity below.
    for (EventInstance* instance : {&stopped, &playing})
    {
        ASSERT_EQ(AudioKit::kResultOK, instance->setPaused(true));
        ASSERT_EQ(AudioKit::kResultOK, instance->release());
    }
    ASSERT_EQ(AudioKit::kResultOK, stopped.stop(kStopAllowFadeOut)); // paused: nothing to fade
    Pump(1);
    EXPECT_FALSE(stopped.isValid());
    EXPECT_TRUE(playing.isValid()) << "paused and playing, it has not finished";

    BufferUsage usage;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getBufferUsage(&usage));
    EXPECT_EQ(1, usage.studioHandle.currentUsage);
    // The remaining instance is paused and would never reach an end by itself; unloading its bank
    // has to free it.
    ASSERT_EQ(AudioKit::kResultOK, m_Events->unloadBank(m_Bank));
    EXPECT_FALSE(playing.isValid());
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getBufferUsage(&usage));
    EXPECT_EQ(0, usage.studioHandle.currentUsage);
    // The peak keeps the two instances that once existed together, though none is left; the
    // capacity is the 64 given to initialize in SetUp.
    EXPECT_EQ(2, usage.studioHandle.peakUsage);
    EXPECT_EQ(64, usage.studioHandle.capacity);
}

TEST_F(InstanceTest, SustainPointHoldsTheTimelineUntilStopFadesOut)
{
    EventInstance held = Create("event:/sustain");
    ASSERT_EQ(AudioKit::kResultOK, held.start());
    // Four blocks are 1024 frames, but the timeline stops at the sustain point after 480, which is
    // 10 ms.
    MixedAudio mixed = Pump(4);
    EXPECT_EQ(kPlaybackStateSustaining, State(held));
    EXPECT_EQ(10, Timeline(held));
    EXPECT_EQ(CountingValue(479), mixed.At(479, 0));
    EXPECT_EQ(0.0f, mixed.At(480, 0)) << "held at the sustain point";

    ASSERT_EQ(AudioKit::kResultOK, held.stop(kStopAllowFadeOut));
    mixed = Pump(1);
    EXPECT_EQ(kPlaybackStateStopping, State(held));
    // The fade begins with gain 1, so its first frame equals source frame 480 exactly: nothing was
    // skipped or repeated during the hold.
    EXPECT_EQ(CountingValue(480), mixed.At(4 * kBlock, 0)) << "the timeline runs on from the sustain point";
    // Five blocks since the stop make 1280 frames, more than the 960 of the fade.
    Pump(4);
    EXPECT_EQ(kPlaybackStateStopped, State(held));
}
} // namespace
} // namespace Nuvra::EventAudio::Test
