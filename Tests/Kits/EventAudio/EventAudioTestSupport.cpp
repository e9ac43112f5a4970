/*
 * Builds the fixture on which the event kit's tests run: an event system over the low-level one,
 * whose mix ends up in a WAV file. A test writes a bank to a scratch file, loads it, creates
 * instances by event path and pumps blocks, then compares samples of the file. Scratch files are
 * collected as they are written and removed in TearDown, after the event system has let go of its
 * banks.
 */
#include "Tests/Kits/EventAudio/EventAudioTestSupport.h"

#include <cmath>
#include <cstdio>

namespace Nuvra::EventAudio::Test
{
ID MakeID(uint32_t n)
{
    ID id;
    id.data1 = n;
    // Keeps the ID from being all zero even for n = 0, since the bank reader refuses a zero ID.
    id.data4[7] = 0x5A;
    return id;
}

std::vector<int16_t> Level(uint32_t frames, float value)
{
    // 0.5 becomes 16384. The value must stay below 1, as 1.0 would give 32768, one more than
    // int16_t holds.
    return std::vector<int16_t>(frames, int16_t(std::lround(value * 32768.0f)));
}

std::vector<int16_t> Counting(uint32_t frames)
{
    std::vector<int16_t> samples(frames);
    // Counting starts at 1 so that the first frame differs from silence; beyond 32767 frames the
    // values no longer fit.
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = int16_t(i + 1);
    return samples;
}

float CountingValue(uint32_t frame)
{
    return float(frame + 1) / 32768.0f;
}

void EventAudioTest::SetUp()
{
    Start();
    // Banks come through the engine's file system, as the player's do.
    AudioKit::Test::InstallEngineFileHooks(m_System, nullptr);
    ASSERT_EQ(AudioKit::kResultOK, System_Create(&m_Events));
    ASSERT_EQ(AudioKit::kResultOK, m_Events->initialize(m_System, 64));
}

void EventAudioTest::TearDown()
{
    // May still be null when SetUp stopped at a failed assertion. The event system is released
    // before the base class tears down the system below it.
    if (m_Events)
        m_Events->release();
    m_Events = nullptr;
    for (const std::string& file : m_Files)
        std::remove(file.c_str());
    KitTest::TearDown();
}

std::string EventAudioTest::WriteBank(const BankWriter& writer, const std::string& name)
{
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    const std::string path = ScratchPath(name);
    AudioKit::Test::WriteFile(path, bytes);
    m_Files.push_back(path);
    return path;
}

Bank* EventAudioTest::Load(const BankWriter& writer, const std::string& name, Result expected)
{
    Bank* bank = nullptr;
    EXPECT_EQ(expected, m_Events->loadBankFile(WriteBank(writer, name).c_str(), &bank)) << name;
    return bank;
}

EventInstance EventAudioTest::Create(const char* path)
{
    EventDescription* description = nullptr;
    EventInstance instance;
    EXPECT_EQ(AudioKit::kResultOK, m_Events->getEvent(path, &description)) << path;
    if (description)
    {
        EXPECT_EQ(AudioKit::kResultOK, description->createInstance(&instance));
    }
    return instance;
}

MixedAudio EventAudioTest::Pump(unsigned int blocks)
{
    // The first update hands pending starts and stops to the mixer, and the second takes in what
    // the mixed blocks finished, so states read afterwards are current.
    EXPECT_EQ(AudioKit::kResultOK, m_Events->update());
    EXPECT_EQ(AudioKit::kResultOK, m_System->mixBlocks(blocks));
    EXPECT_EQ(AudioKit::kResultOK, m_Events->update());
    // Reads the whole file again, so frame indices count from the start of the test and not from
    // this call.
    return AudioKit::Test::ReadWavFloat(m_WavPath);
}
} // namespace Nuvra::EventAudio::Test
