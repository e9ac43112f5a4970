#pragma once
// Shared by the kit's tests: a system pumped through the WAV writer into a
// scratch file and read back, sound files made by our own writers, and
// file hooks over the engine's file system that count what they read.

#include "Platform/AudioKit/AudioKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::AudioKit::Test
{
constexpr int kRate = 48000;
constexpr unsigned int kBlock = 256;

struct MixedAudio
{
    int m_Channels = 0;
    std::vector<float> m_Samples; // interleaved
    float At(size_t frame, int channel) const { return m_Samples[frame * m_Channels + channel]; }
    size_t Frames() const { return m_Channels ? m_Samples.size() / m_Channels : 0; }
};

class KitTest : public ::testing::Test
{
protected:
    void TearDown() override;
    // A stereo system at kRate with blocks of kBlock frames, pumped into a
    // WAV file; fails the test when it does not start.
    void Start(int maxChannels = 32, int realChannels = 32);
    // Mixes `blocks` more blocks and answers everything written so far.
    MixedAudio Mix(unsigned int blocks);
    Sound* Create(const std::string& path, uint32_t mode, CreateSoundExInfo* exInfo = nullptr);
    Channel* Play(Sound* sound, ChannelGroup* group = nullptr, bool paused = false);
    std::string ScratchPath(const std::string& name) const;

    System* m_System = nullptr;
    std::string m_WavPath;
};

// Interleaved samples of a sine of the given frequency and amplitude.
std::vector<float> Sine(double frequency, int rate, uint32_t frames, float amplitude, int channels = 1);
// Frame i holds i + 1 in every channel, scaled: easy to spot where a frame
// went.
std::vector<float> Ramp(uint32_t frames, float step, int channels = 1);
// A WAV file of the samples: bits 8, 16 or 24 (integer PCM) or 32 (float).
std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
MixedAudio ReadWavFloat(const std::string& path);

// File hooks over the engine's file system; they count the bytes read and
// remember the furthest byte any read reached.
struct HookCounters
{
    uint64_t m_BytesRead = 0;
    uint64_t m_FurthestByte = 0;
    int m_Opens = 0;
    int m_Closes = 0;
};
void InstallEngineFileHooks(System* system, HookCounters* counters);
} // namespace Nuvra::AudioKit::Test
