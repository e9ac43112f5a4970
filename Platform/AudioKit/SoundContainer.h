#pragma once
// Our own sound container: several sounds (sub-sounds) in one file, each a
// payload of 16-bit PCM or Ogg Vorbis with its rate, channels, length and
// loop points. The writer is for tools and tests.
//
// Layout (little-endian): "NVSC", version 1, entry count, 0; then one
// 32-byte entry per sub-sound: payload kind (1 PCM16, 2 Vorbis), channels,
// rate, frames, loop start, loop end (inclusive; both 0 for no loop), payload
// offset from the start of the container, payload size; then the payloads.
//
//   SoundContainerWriter writer;
//   writer.AddPCM16(samples, frames, 2, 48000);
//   writer.AddVorbis(floats, frames, 1, 44100, 0.4f);
//   std::vector<uint8_t> bytes;
//   writer.Finish(bytes);

#include <cstdint>
#include <vector>

namespace Nuvra::AudioKit
{
constexpr char kContainerMagic[4] = {'N', 'V', 'S', 'C'};
constexpr uint32_t kContainerVersion = 1;
constexpr uint32_t kContainerHeaderSize = 16;
constexpr uint32_t kContainerEntrySize = 32;
constexpr uint32_t kContainerMaxEntries = 4096;
enum ContainerPayload : uint32_t
{
    kContainerPayloadPCM16 = 1,
    kContainerPayloadVorbis = 2,
};

class SoundContainerWriter
{
public:
    // Interleaved samples; loopEnd inclusive, both 0 for no loop points.
    void AddPCM16(const int16_t* samples, uint32_t frames, int channels, int rate, uint32_t loopStart = 0,
                  uint32_t loopEnd = 0);
    // Encodes with libvorbisenc at the given quality (-0.1 .. 1); false when
    // the encoder refuses the format.
    bool AddVorbis(const float* samples, uint32_t frames, int channels, int rate, float quality,
                   uint32_t loopStart = 0, uint32_t loopEnd = 0);
    void Finish(std::vector<uint8_t>& out) const;

private:
    struct Entry
    {
        uint32_t m_Kind, m_Channels, m_Rate, m_Frames, m_LoopStart, m_LoopEnd;
        std::vector<uint8_t> m_Payload;
    };
    std::vector<Entry> m_Entries;
};

// A whole Ogg Vorbis file of the given interleaved float samples.
bool EncodeOggVorbis(const float* samples, uint32_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>& out);
} // namespace Nuvra::AudioKit
