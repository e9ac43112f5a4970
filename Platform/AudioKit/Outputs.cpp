// The pumped outputs: no sound, and the WAV writer, which stores every
// mixed block as 32-bit float samples so that tests read back exactly what
// the mixer made.

#include "Platform/AudioKit/KitInternal.h"

#include <cstdio>
#include <cstring>

namespace Nuvra::AudioKit
{
namespace
{
// Two outputs that run no thread of their own: one drops every block, the other appends it to a
// WAV file. The create functions hand back an Output that DestroyOutput must release. For the
// writer, Start has to come before the first Write, because it lays down the header and leaves the
// file position at the first data byte. Each Write then appends samples and rewrites the header
// from the running byte count, and Stop does so once more before closing.
class NoSoundOutput final : public Output
{
public:
    Result Start() override { return kResultOK; }
    void Stop() override {}
    void Write(const float*, unsigned int) override {}
    bool IsThreaded() const override { return false; }
};

constexpr uint16_t kWavFormatFloat = 3;
constexpr unsigned int kWavHeaderSize = 44;

void Put16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}
void Put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

class WavWriterOutput final : public Output
{
public:
    WavWriterOutput(std::FILE* file, int channels, int rate)
        : m_File(file)
        , m_Channels(channels)
        , m_Rate(rate)
    {
    }
    ~WavWriterOutput() override { Stop(); }

    Result Start() override { return WriteHeader() ? kResultOK : kResultOutputInit; }

    void Stop() override
    {
        // A null file marks the writer as stopped, so the destructor's call after an explicit Stop
        // does nothing, and a later Write returns early.
        if (!m_File)
            return;
        WriteHeader();
        std::fclose(m_File);
        m_File = nullptr;
    }

    void Write(const float* frames, unsigned int count) override
    {
        if (!m_File)
            return;
        const size_t samples = size_t(count) * m_Channels;
        // Little-endian on every machine this runs on; written as bytes to
        // say so.
        uint8_t bytes[4096];
        size_t done = 0;
        while (done < samples)
        {
            // At most 1024 samples fit the buffer: 1500 samples go out as 1024, then 476.
            const size_t chunk = std::min(samples - done, sizeof(bytes) / 4);
            for (size_t i = 0; i < chunk; ++i)
            {
                uint32_t bits;
                // Copies the bit pattern rather than converting the value: 1.0f becomes
                // 0x3F800000, stored as 00 00 80 3F.
                std::memcpy(&bits, &frames[done + i], 4);
                Put32(bytes + 4 * i, bits);
            }
            // Counts what fwrite accepted, not what was asked, since the header's sizes come from
            // this total.
            m_DataBytes += std::fwrite(bytes, 1, chunk * 4, m_File);
            done += chunk;
        }
        std::fflush(m_File);
        // The header follows the data, so a file read while the writer runs
        // is already whole.
        WriteHeader();
    }

    bool IsThreaded() const override { return false; }

private:
    bool WriteHeader()
    {
        uint8_t header[kWavHeaderSize];
        // The sizes are 32-bit fields, so the count is capped low enough that adding 36 below
        // cannot wrap.
        const uint32_t dataBytes = m_DataBytes > 0xFFFFFFFFull - kWavHeaderSize ? 0xFFFFFFFFu - kWavHeaderSize
                                                                                  : uint32_t(m_DataBytes);
        std::memcpy(header, "RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
        Put32(header + 4, 36 + dataBytes);
        std::memcpy(header + 8, "WAVEfmt ", 8);
        Put32(header + 16, 16);
        Put16(header + 20, kWavFormatFloat);
        Put16(header + 22, uint16_t(m_Channels));
        Put32(header + 24, uint32_t(m_Rate));
        Put32(header + 28, uint32_t(m_Rate) * uint32_t(m_Channels) * 4);
        Put16(header + 32, uint16_t(m_Channels * 4));
        Put16(header + 34, 32);
        std::memcpy(header + 36, "data", 4);
        Put32(header + 40, dataBytes);
        const long end = std::ftell(m_File);
        const bool written = std::fseek(m_File, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof(header), m_File) == sizeof(header);
        // Returns to the end for the next append. On the first call the end is 0, so the position
        // becomes 44, just past the header.
        std::fseek(m_File, end > long(kWavHeaderSize) ? end : long(kWavHeaderSize), SEEK_SET);
        std::fflush(m_File);
        return written;
    }

    std::FILE* m_File;
    int m_Channels;
    int m_Rate;
    uint64_t m_DataBytes = 0;
};
} // namespace

Output* CreateNoSoundOutput()
{
    return KitNew<NoSoundOutput>(kMemoryTypeNormal);
}

Output* CreateWavWriterOutput(SystemImpl& system, const char* path, Result* result)
{
    *result = kResultOK;
    if (!path)
    {
        *result = kResultInvalidParam;
        return nullptr;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
    {
        *result = kResultOutputInit;
        return nullptr;
    }
    Output* output = KitNew<WavWriterOutput>(kMemoryTypeNormal, file, system.m_OutputChannels, system.m_SampleRate);
    if (!output)
    {
        // No writer exists to own the file here, so it is closed by hand.
        std::fclose(file);
        *result = kResultMemory;
    }
    return output;
}

void DestroyOutput(Output* output)
{
    // Takes the same memory type as the KitNew calls above; destroying a WAV writer also stops it.
    KitDelete(output, kMemoryTypeNormal);
}
} // namespace Nuvra::AudioKit
