// Buses and VCAs across banks, 3D against the listener, the mixer's
// suspend and resume on the output clock, usage figures.

#include "Tests/Kits/EventAudio/EventAudioTestSupport.h"

namespace Nuvra::EventAudio::Test
{
namespace
{
// Checks how levels, positions, output time and usage figures come out of the mix, using two
// generated banks tied together by these IDs. The sounds bank sends its events to buses that the
// master bank defines, and the fixture loads both before each test. A test then queues calls on
// instances, pumps blocks or moves a hand-driven clock, and inspects what was recorded. Frame
// indices count from the start of the recording, so the second pumped block begins at kBlock.
const ID kMusicBus = MakeID(100), kEffectsBus = MakeID(101), kMasterBus = MakeID(102);
const ID kMusicVCA = MakeID(200);

// The empty parent ID makes "bus:/" the root, with the other two buses under it. The VCA holds
// just the music bus, so the effects bus can serve as the unscaled control in the fader test.
BankWriter MasterBank()
{
    BankWriter writer;
    writer.SetID(MakeID(4));
    writer.SetMaster(true);
    writer.AddBus({"bus:/", kMasterBus, ID(), 1.0f});
    writer.AddBus({"bus:/music", kMusicBus, kMasterBus, 1.0f});
    writer.AddBus({"bus:/effects", kEffectsBus, kMasterBus, 1.0f});
    writer.AddVCA({"vca:/music", kMusicVCA, {kMusicBus}});
    return writer;
}

BankWriter SoundsBank()
{
    BankWriter writer;
    writer.SetID(MakeID(5));
    // A constant level lets a single frame show the gain applied to it, while the counting samples
    // let a frame tell its own place in the sound.
    const std::vector<int16_t> level = Level(2048, 0.25f);
    const std::vector<int16_t> counting = Counting(20000);
    const uint32_t tone = writer.AddSoundPCM16(level.data(), 2048, 1, kRate);
    const uint32_t count = writer.AddSoundPCM16(counting.data(), 20000, 1, kRate);
    // One record serves all four AddEvent calls, so a field keeps its last value until it is set
    // again: all four events loop, and the emitter and the counter both stay on the effects bus.
    BankWriter::Event event;
    event.m_Loop = true;
    event.m_FirstSound = tone;
    event.m_Path = "event:/music";
    event.m_ID = MakeID(50);
    event.m_Bus = kMusicBus;
    writer.AddEvent(event);
    event.m_Path = "event:/effect";
    event.m_ID = MakeID(51);
    event.m_Bus = kEffectsBus;
    writer.AddEvent(event);
    event.m_Path = "event:/emitter";
    event.m_ID = MakeID(52);
    event.m_Is3D = true;
    event.m_MinDistance = 1.0f;
    event.m_MaxDistance = 10.0f;
    writer.AddEvent(event);
    event.m_Path = "event:/counter";
    event.m_ID = MakeID(53);
    // Has to be cleared after the emitter: the suspend test compares raw sample values, which
    // distance or panning would change.
    event.m_Is3D = false;
    event.m_FirstSound = count;
    writer.AddEvent(event);
    return writer;
}

class MixingTest : public EventAudioTest
{
protected:
    void SetUp() override
    {
        EventAudioTest::SetUp();
        // The sounds first: their bus references resolve once the master
        // bank arrives.
        Load(SoundsBank(), "sounds.bank");
        Load(MasterBank(), "master.bank");
    }
};

TEST_F(MixingTest, VCAScalesOnlyItsBusesAndGetVCAByIDFindsOnlyKnownIDs)
{
    EventInstance music = Create("event:/music");
    EventInstance effect = Create("event:/effect");
    ASSERT_EQ(AudioKit::kResultOK, music.start());
    ASSERT_EQ(AudioKit::kResultOK, effect.start());
    MixedAudio mixed = Pump(1);
    // Both loops at unity gain: 0.25 from the music plus 0.25 from the effect.
    EXPECT_FLOAT_EQ(0.5f, mixed.At(0, 0));

    VCA* vca = nullptr;
    ID id;
    // 200 is c8 in hexadecimal, so this text must parse to the same ID as kMusicVCA.
    ASSERT_EQ(AudioKit::kResultOK, ParseID("{000000c8-0000-0000-0000-00000000005a}", &id));
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getVCAByID(&id, &vca));
    ASSERT_EQ(AudioKit::kResultOK, vca->setFaderLevel(0.5f));
    float level = 0.0f;
    ASSERT_EQ(AudioKit::kResultOK, vca->getFaderLevel(&level));
    EXPECT_EQ(0.5f, level);
    mixed = Pump(1);
    // Music at half plus the untouched effect, 0.125 + 0.25 = 0.375. The frame is the first of the
    // second block, so the new level must hold from there without a ramp.
    EXPECT_FLOAT_EQ(0.25f * 0.5f + 0.25f, mixed.At(kBlock, 0));

    // Only the music bus follows: stopping the effect leaves music at half.
    ASSERT_EQ(AudioKit::kResultOK, effect.stop(kStopImmediate));
    mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.125f, mixed.At(2 * kBlock, 1));

    const ID unknown = MakeID(999);
    // Starts out non-null, so the null check below proves that a failed lookup clears the pointer.
    VCA* none = vca;
    EXPECT_EQ(AudioKit::kResultEventNotFound, m_Events->getVCAByID(&unknown, &none));
    EXPECT_EQ(nullptr, none);
    Bus* bus = nullptr;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getBus("bus:/music", &bus));
    AudioKit::ChannelGroup* group = nullptr;
    ASSERT_EQ(AudioKit::kResultOK, bus->getChannelGroup(&group));
    AudioKit::ChannelGroup* parent = nullptr;
    ASSERT_EQ(AudioKit::kResultOK, group->getParentGroup(&parent));
    char name[16] = {};
    ASSERT_EQ(AudioKit::kResultOK, parent->getName(name, sizeof(name)));
    EXPECT_STREQ("bus:/", name) << "linked under its parent bus from the other bank";
}

TEST_F(MixingTest, ThreeDimensionalEventsFollowTheListener)
{
    Attributes3D listener; // at the origin, facing +z with +y up: +x is right
    ASSERT_EQ(AudioKit::kResultOK, m_Events->setListenerAttributes(&listener));
    EventInstance far = Create("event:/emitter");
    EventInstance right = Create("event:/emitter");
    Attributes3D at;
    // 20 units away, twice the emitter's maximum distance of 10.
    at.position = {20.0f, 0.0f, 0.0f};
    ASSERT_EQ(AudioKit::kResultOK, far.set3DAttributes(&at));
    ASSERT_EQ(AudioKit::kResultOK, far.start());
    MixedAudio mixed = Pump(1);
    for (uint32_t frame = 0; frame < kBlock; ++frame)
        ASSERT_EQ(0.0f, mixed.At(frame, 0) + mixed.At(frame, 1)) << "beyond the maximum distance";
    ASSERT_EQ(AudioKit::kResultOK, far.stop(kStopImmediate));

    // 2 units to the right lies between the minimum of 1 and the maximum of 10, so the sound is
    // audible. The position is set before the start so that the first block is already placed.
    at.position = {2.0f, 0.0f, 0.0f};
    ASSERT_EQ(AudioKit::kResultOK, right.set3DAttributes(&at));
    ASSERT_EQ(AudioKit::kResultOK, right.start());
    mixed = Pump(1);
    const float left = mixed.At(kBlock + 10, 0), rightSide = mixed.At(kBlock + 10, 1);
    EXPECT_GT(rightSide, 0.0f);
    EXPECT_GT(rightSide, left);
}

// Reads the caller's own variable through the opaque pointer, so assigning to that variable moves
// the clock.
double ManualSeconds(void* seconds) { return *static_cast<double*>(seconds); }

// The clock advances 3 blocks, then 50 while suspended, then 2 after the resume. The file must
// hold 3 + 2 = 5 blocks, not 55: suspended time is dropped, not caught up later.
TEST_F(MixingTest, SuspendStopsTheOutputClockAndResumeLosesNoBlock)
{
    double now = 0.0;
    const double blockSeconds = double(kBlock) / kRate;
    ASSERT_EQ(AudioKit::kResultOK, m_System->setClock(&ManualSeconds, &now));
    EventInstance counter = Create("event:/counter");
    ASSERT_EQ(AudioKit::kResultOK, counter.start());
    ASSERT_EQ(AudioKit::kResultOK, m_Events->update()); // the clock's origin
    now = 3 * blockSeconds;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->update());
    EXPECT_EQ(size_t(3 * kBlock), AudioKit::Test::ReadWavFloat(m_WavPath).Frames());

    ASSERT_EQ(AudioKit::kResultOK, m_System->mixerSuspend());
    now += 50 * blockSeconds;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->update());
    EXPECT_EQ(size_t(3 * kBlock), AudioKit::Test::ReadWavFloat(m_WavPath).Frames()) << "the clock stood still";

    ASSERT_EQ(AudioKit::kResultOK, m_System->mixerResume());
    now += 2 * blockSeconds;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->update());
    const MixedAudio mixed = AudioKit::Test::ReadWavFloat(m_WavPath);
    ASSERT_EQ(size_t(5 * kBlock), mixed.Frames());
    // The frame total alone could hide a skipped block made up for by a repeated one, so each
    // frame is matched with its counting value.
    for (uint32_t frame = 0; frame < 5 * kBlock; ++frame)
        ASSERT_EQ(CountingValue(frame), mixed.At(frame, 0)) << "frame " << frame << " lost or repeated";
    int position = 0;
    ASSERT_EQ(AudioKit::kResultOK, counter.getTimelinePosition(&position));
    EXPECT_EQ(int(5 * kBlock * 1000 / kRate), position);
}

// Moves time on by a millisecond per call, so measured durations depend on how many readings are
// taken and not on the speed of the machine.
double SteppingSeconds(void* seconds)
{
    double& now = *static_cast<double*>(seconds);
    now += 0.001;
    return now;
}

TEST_F(MixingTest, UsageFiguresCountQueuedCommandsAndMeasuredTime)
{
    double timer = 0.0;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->setUsageTimer(&SteppingSeconds, &timer));
    EventInstance music = Create("event:/music");
    ASSERT_EQ(AudioKit::kResultOK, music.start());
    ASSERT_EQ(AudioKit::kResultOK, music.setPaused(false));
    // Nothing has been pumped yet, so the start and the setPaused call are both still queued, and
    // the one instance accounts for the single handle.
    BufferUsage buffers;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getBufferUsage(&buffers));
    EXPECT_EQ(2, buffers.studioCommandQueue.currentUsage);
    EXPECT_EQ(2, buffers.studioCommandQueue.peakUsage);
    EXPECT_EQ(0, buffers.studioCommandQueue.stallCount);
    EXPECT_EQ(1, buffers.studioHandle.currentUsage);

    CPUUsage cpu;
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getCPUUsage(&cpu)); // opens the window
    Pump(1);
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getBufferUsage(&buffers));
    EXPECT_EQ(0, buffers.studioCommandQueue.currentUsage);
    ASSERT_EQ(AudioKit::kResultOK, m_Events->getCPUUsage(&cpu));
    // Each timer reading is a millisecond: the window holds the readings
    // of both updates, and the event layer's share is a fixed part of it.
    EXPECT_GT(cpu.studioUsage, 0.0f);
    EXPECT_LT(cpu.studioUsage + cpu.updateUsage + cpu.dspUsage, 100.0f);
    EXPECT_EQ(0.0f, cpu.streamUsage);
    EXPECT_EQ(0.0f, cpu.geometryUsage);
}
} // namespace
} // namespace Nuvra::EventAudio::Test
