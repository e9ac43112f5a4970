#pragma once
// Shared by the event kit's tests: a low-level system pumped into the WAV
// writer with an event system over it, banks made by the kit's writer into
// scratch files, and sounds whose samples say where they came from.

#include "Kits/EventAudio/BankWriter.h"
#include "Kits/EventAudio/EventAudio.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <string>
#include <vector>

namespace Nuvra::EventAudio::Test
{
using AudioKit::Test::kBlock;
using AudioKit::Test::kRate;
using AudioKit::Test::MixedAudio;

ID MakeID(uint32_t n);
// `frames` frames of one value (a 16-bit step, so it survives the format
// exactly), or frame i holding (i + 1) / 32768.
std::vector<int16_t> Level(uint32_t frames, float value);
std::vector<int16_t> Counting(uint32_t frames);
float CountingValue(uint32_t frame);

class EventAudioTest : public AudioKit::Test::KitTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the bank to a scratch file and loads it.
    Bank* Load(const BankWriter& writer, const std::string& name, Result expected = AudioKit::kResultOK);
    std::string WriteBank(const BankWriter& writer, const std::string& name);
    EventInstance Create(const char* path);
    // An event update, `blocks` pumped blocks and another update; answers
    // all that was written so far.
    MixedAudio Pump(unsigned int blocks);

    System* m_Events = nullptr;
    std::vector<std::string> m_Files;
};
} // namespace Nuvra::EventAudio::Test
