// Seeds of the sound-reader fuzz target, written with our own writers: WAV
// files of every sample format, Ogg Vorbis, and a container holding PCM and
// Vorbis sub-sounds with loop points.

#include "Tools/Fuzz/SoundSeeds.h"

#include "Platform/AudioKit/SoundContainer.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <cstdio>
#include <fstream>

namespace Nuvra::Fuzz
{
namespace
{
// 600 frames at 22050 Hz last about 27 ms, which keeps each seed small.
constexpr int kSeedRate = 22050;
constexpr uint32_t kSeedFrames = 600;
} // namespace

// The folder must already exist, since opening an ofstream creates no directories. An existing
// file of that name is replaced.
bool WriteSeedFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file.good())
        std::fprintf(stderr, "nuvra_fuzz_seeds: could not write %s\n", path.c_str());
    return file.good();
}

int WriteSoundSeeds(const std::filesystem::path& folder)
{
    using namespace Nuvra::AudioKit;
    int written = 0;
    for (int channels : {1, 2})
    {
        const std::vector<float> sine = Test::Sine(440.0, kSeedRate, kSeedFrames, 0.5f, channels);
        // WriteSeedFile's bool adds 1 or 0, so a failed write lowers the count and the remaining
        // seeds are still tried.
        for (int bits : {8, 16, 24, 32})
            written += WriteSeedFile(folder / ("wav-" + std::to_string(bits) + "-" + std::to_string(channels)),
                                     Test::MakeWav(sine, channels, kSeedRate, bits));
        std::vector<uint8_t> ogg;
        // An encode that fails writes no seed and isn't counted.
        if (EncodeOggVorbis(sine.data(), kSeedFrames, channels, kSeedRate, 0.1f, ogg))
            written += WriteSeedFile(folder / ("ogg-" + std::to_string(channels)), ogg);
    }
    const std::vector<float> sine = Test::Sine(300.0, kSeedRate, kSeedFrames, 0.5f);
    std::vector<int16_t> pcm(sine.size());
    // The 0.5 amplitude peaks at 0.5 * 32767 = 16383.5, which the cast cuts to 16383, well inside
    // int16 range.
    for (size_t i = 0; i < sine.size(); ++i)
        pcm[i] = int16_t(sine[i] * 32767.0f);
    SoundContainerWriter writer;
    // The loop points 100 and 499 lie inside the 600 frames, leaving sound before and after the
    // loop.
    writer.AddPCM16(pcm.data(), kSeedFrames, 1, kSeedRate, 100, 499);
    writer.AddVorbis(sine.data(), kSeedFrames, 1, kSeedRate, 0.1f);
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    written += WriteSeedFile(folder / "container", bytes);
    return written;
}
} // namespace Nuvra::Fuzz
