#pragma once
// Reading the mix a run wrote through the WAV sink: how loud a stretch of
// it is, and how long it runs.
//
//   const WavLoudness tone = Loudness(wav, 0.2, 0.8);   // seconds [0.2, 0.8)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Game::Testing
{
// The loudest sample (1 is full scale) of a WAV file's seconds [from, to),
// 32-bit float or 16-bit samples; and the file's length in seconds. Zero for
// a file it cannot read.
struct WavLoudness
{
    double m_Seconds = 0.0;
    float m_Peak = 0.0f;
};

inline WavLoudness Loudness(const std::string& path, double from, double to)
{
    WavLoudness result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return result;
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
    const auto u16 = [&bytes](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
        const uint32_t size = u32(at + 4);
        if (id == "fmt " && at + 24 <= bytes.size())
        {
            format = u16(at + 8);
            channels = u16(at + 10);
            rate = u32(at + 12);
            bits = u16(at + 22);
        }
        else if (id == "data" && rate > 0 && channels > 0 && (bits == 16 || bits == 32))
        {
            const size_t width = bits / 8;
            const size_t frames = std::min<size_t>(size, bytes.size() - at - 8) / (width * channels);
            result.m_Seconds = static_cast<double>(frames) / rate;
            for (size_t frame = static_cast<size_t>(from * rate); frame < frames && frame < to * rate; ++frame)
                for (size_t channel = 0; channel < channels; ++channel)
                {
                    const size_t sample = at + 8 + (frame * channels + channel) * width;
                    float value = 0.0f;
                    if (format == 3 && bits == 32)
                    {
                        const uint32_t raw = u32(sample);
                        std::memcpy(&value, &raw, sizeof value);
                    }
                    else if (format == 1 && bits == 16)
                        value = static_cast<float>(static_cast<int16_t>(u16(sample))) / 32768.0f;
                    result.m_Peak = std::max(result.m_Peak, std::fabs(value));
                }
        }
        at += 8 + size + (size & 1);
    }
    return result;
}

} // namespace Game::Testing
