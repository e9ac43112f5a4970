// The audio kit's mixer and Vorbis decoding against plain references in the
// same run:
//   Mix<N>/Kit: N playing voices of 48 kHz stereo float, split over two
//     groups under the master, mixed into one 1024-frame block (the kit also
//     resamples, pans and runs the voice choice);
//   Mix<N>/PlainSum: the same voices as pre-resampled buffers, summed with
//     the same gains into one float buffer.
//   DecodeVorbis/Kit: a 4-second stereo Ogg Vorbis file opened from memory
//     and decoded whole by the kit;
//   DecodeVorbis/ov_read_float: the same file through libvorbisfile's
//     ov_read_float into one interleaved buffer.
// The engine's sources and sound manager are in EngineAudioBenchmarks.cpp,
// the event kit in EventAudioBenchmarks.cpp.

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/SoundContainer.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Nuvra
{
// EngineAudioBenchmarks.cpp: classes, message table and objects the
// engine-side benchmarks need.
void SetUpEngineAudioBenchmarks();

namespace
{
using namespace Nuvra::AudioKit;

// Both sides of the mix comparison use these values: the block length given to the kit is also the
// span the plain loop sums, so their item counts describe the same work.
constexpr int kRate = 48000;
constexpr unsigned int kBlock = 1024;
constexpr uint32_t kVoiceFrames = kRate; // one second, looped
constexpr float kGroupVolumes[2] = {0.7f, 0.4f};

// Samples are interleaved, left at 2 * i and right at 2 * i + 1. The pitch rises with the voice
// number, so no two voices share a buffer's content, and each peaks at about 0.1.
std::vector<float> VoiceSamples(int voice)
{
    std::vector<float> samples(size_t(kVoiceFrames) * 2);
    for (uint32_t i = 0; i < kVoiceFrames; ++i)
    {
        samples[2 * i] = 0.1f * float(std::sin(0.01 * (voice + 1) * i));
        samples[2 * i + 1] = 0.1f * float(std::cos(0.013 * (voice + 1) * i));
    }
    return samples;
}

// Volumes run from 0.50 to 0.99 and repeat after 50 voices: voice 63 gives 63 % 50 = 13, hence
// 0.63. Both mixers call this, which keeps their gains equal.
float VoiceVolume(int voice)
{
    return 0.5f + 0.01f * float(voice % 50);
}

template <int voices>
void MixKit(benchmark::State& state)
{
    System* system = nullptr;
    System_Create(&system);
    // Without a sound device nothing paces the output; the timed loop asks for blocks itself.
    // Output, block size and channel count are set before init so that the system starts with
    // them.
    system->setOutput(kOutputTypeNoSound);
    system->setDSPBufferSize(kBlock, 2);
    system->setSoftwareChannels(voices);
    if (system->init(voices, kInitNormal, nullptr) != kResultOK)
    {
        state.SkipWithError("the kit did not start");
        return;
    }
    ChannelGroup* groups[2] = {};
    for (int g = 0; g < 2; ++g)
    {
        system->createChannelGroup("bench", &groups[g]);
        groups[g]->setVolume(kGroupVolumes[g]);
    }
    std::vector<std::vector<float>> data(voices);
    std::vector<Sound*> sounds(voices);
    for (int v = 0; v < voices; ++v)
    {
        data[v] = VoiceSamples(v);
        // Raw samples carry no header, so the layout has to be spelled out here. The length is in
        // bytes: 48000 frames * 2 channels * 4 bytes = 384000.
        CreateSoundExInfo exInfo;
        exInfo.length = uint32_t(data[v].size() * sizeof(float));
        exInfo.numChannels = 2;
        exInfo.defaultFrequency = kRate;
        exInfo.format = kSoundFormatPCMFloat;
        system->createSound(reinterpret_cast<const char*>(data[v].data()),
                            kModeOpenMemory | kModeOpenRaw | kModeCreateSample | kModeLoopNormal, &exInfo, &sounds[v]);
        Channel* channel = nullptr;
        // The voice starts paused, gets its volume and group, and only then runs, so it is never
        // mixed with default settings. Looping matters because one second lasts just under 47
        // blocks of 1024 frames.
        system->playSound(kChannelFree, sounds[v], true, &channel);
        channel->setVolume(VoiceVolume(v));
        channel->setChannelGroup(groups[v % 2]);
        channel->setPaused(false);
    }
    for (auto _ : state)
        system->mixBlocks(1);
    // An item is one frame of one voice: 32 voices make 32 * 1024 = 32768 items per iteration.
    // MixPlainSum counts the same way.
    state.SetItemsProcessed(int64_t(state.iterations()) * voices * kBlock);
    system->release();
}

template <int voices>
void MixPlainSum(benchmark::State& state)
{
    std::vector<std::vector<float>> data(voices);
    std::vector<float> gains(voices);
    for (int v = 0; v < voices; ++v)
    {
        data[v] = VoiceSamples(v);
        // Voice and group volume are folded into one factor before timing. Voice 0 gets 0.5 * 0.7
        // = 0.35, voice 1 gets 0.51 * 0.4 = 0.204.
        gains[v] = VoiceVolume(v) * kGroupVolumes[v % 2];
    }
    std::vector<float> out(size_t(kBlock) * 2);
    size_t at = 0;
    for (auto _ : state)
    {
        // The voices are added onto the buffer, so it must start each block at zero.
        std::memset(out.data(), 0, out.size() * sizeof(float));
        for (int v = 0; v < voices; ++v)
        {
            const float* in = data[v].data() + at * 2;
            const float gain = gains[v];
            for (size_t s = 0; s < size_t(kBlock) * 2; ++s)
                out[s] += in[s] * gain;
        }
        benchmark::DoNotOptimize(out.data());
        // The position counts frames and wraps at 48000 - 1024 = 46976, so a block read from it
        // always ends inside the buffer. From 46080 the next step gives 47104 % 46976 = 128.
        at = (at + kBlock) % (kVoiceFrames - kBlock);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * voices * kBlock);
}

const std::vector<uint8_t>& OggFile()
{
    // Encoded on the first call and kept until the program ends, so both decoders read identical
    // bytes. They call this ahead of their timed loops, which keeps the encoding out of the
    // results.
    static const std::vector<uint8_t> bytes = []
    {
        const uint32_t frames = kRate * 4;
        std::vector<float> samples(size_t(frames) * 2);
        for (uint32_t i = 0; i < frames; ++i)
        {
            samples[2 * i] = 0.3f * float(std::sin(0.05 * i) + 0.2 * std::sin(0.31 * i));
            samples[2 * i + 1] = 0.3f * float(std::cos(0.07 * i));
        }
        std::vector<uint8_t> ogg;
        EncodeOggVorbis(samples.data(), frames, 2, kRate, 0.4f, ogg);
        return ogg;
    }();
    return bytes;
}

void DecodeKit(benchmark::State& state)
{
    const std::vector<uint8_t>& ogg = OggFile();
    System* system = nullptr;
    System_Create(&system);
    system->setOutput(kOutputTypeNoSound);
    system->init(4, kInitNormal, nullptr);
    for (auto _ : state)
    {
        CreateSoundExInfo exInfo;
        exInfo.length = uint32_t(ogg.size());
        Sound* sound = nullptr;
        // Opening as a sample is the decoding step, so an iteration times createSound plus the
        // release. On failure the break skips that release, as there is no sound, but still
        // reaches the system's own.
        if (system->createSound(reinterpret_cast<const char*>(ogg.data()), kModeOpenMemory | kModeCreateSample, &exInfo,
                                &sound) != kResultOK)
        {
            state.SkipWithError("the kit refused the file");
            break;
        }
        sound->release();
    }
    system->release();
}

// A byte cursor over a vector it does not own. Reading clamps and seeking checks its target, so
// m_At stays between 0 and the vector's size.
struct MemoryReader
{
    const std::vector<uint8_t>* m_Bytes;
    size_t m_At = 0;
};
size_t ReadMemory(void* buffer, size_t size, size_t count, void* source)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(source);
    const size_t bytes = std::min(size * count, reader.m_Bytes->size() - reader.m_At);
    std::memcpy(buffer, reader.m_Bytes->data() + reader.m_At, bytes);
    reader.m_At += bytes;
    // Follows fread: the result counts whole items, while the cursor moves by the bytes copied.
    // With 10 bytes left, 4 items of 4 bytes copy 10 and return 2. At the end it returns 0, which
    // libvorbisfile takes as end of data.
    return size ? bytes / size : 0;
}
int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(reader.m_At) : int64_t(reader.m_Bytes->size());
    // A target equal to the size is valid, since libvorbisfile seeks to the end and asks for the
    // position to learn the length. A refused seek leaves the cursor where it was.
    if (base + offset < 0 || base + offset > int64_t(reader.m_Bytes->size()))
        return -1;
    reader.m_At = size_t(base + offset);
    return 0;
}
long TellMemory(void* source)
{
    return long(static_cast<MemoryReader*>(source)->m_At);
}

void DecodeReference(benchmark::State& state)
{
    const std::vector<uint8_t>& ogg = OggFile();
    for (auto _ : state)
    {
        MemoryReader reader{&ogg};
        OggVorbis_File file;
        // The close callback is null because the bytes belong to OggFile; ov_clear then frees only
        // the decoder's own state.
        const ov_callbacks callbacks = {&ReadMemory, &SeekMemory, nullptr, &TellMemory};
        if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        {
            state.SkipWithError("libvorbisfile refused the file");
            break;
        }
        const int channels = ov_info(&file, -1)->channels;
        std::vector<float> out(size_t(ov_pcm_total(&file, -1)) * channels);
        size_t frames = 0;
        for (;;)
        {
            float** pcm = nullptr;
            int section = 0;
            // The decoder may return fewer than 4096 frames, and pcm points at its own per-channel
            // buffers, valid only until the next call. The samples are therefore interleaved into
            // out straight away.
            const long read = ov_read_float(&file, &pcm, 4096, &section);
            if (read <= 0)
                break;
            // The second condition keeps writes inside out, which was sized from ov_pcm_total,
            // should more frames arrive than announced.
            for (long i = 0; i < read && frames + size_t(i) < out.size() / channels; ++i)
                for (int c = 0; c < channels; ++c)
                    out[(frames + size_t(i)) * channels + c] = pcm[c][i];
            frames += size_t(read);
        }
        benchmark::DoNotOptimize(out.data());
        ov_clear(&file);
    }
}

BENCHMARK(MixKit<32>)->Name("Mix32/Kit");
BENCHMARK(MixPlainSum<32>)->Name("Mix32/PlainSum");
BENCHMARK(MixKit<64>)->Name("Mix64/Kit");
BENCHMARK(MixPlainSum<64>)->Name("Mix64/PlainSum");
BENCHMARK(MixKit<256>)->Name("Mix256/Kit");
BENCHMARK(MixPlainSum<256>)->Name("Mix256/PlainSum");
BENCHMARK(DecodeKit)->Name("DecodeVorbis/Kit")->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeReference)->Name("DecodeVorbis/ov_read_float")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::SetUpEngineAudioBenchmarks();
    // The engine set-up must come first, because the benchmarks run inside this call. The result
    // is held so that RuntimeCleanup runs before the process returns it.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"PlainSum", "ov_read_float", "PlainLoop", "KitChannels"});
    Nuvra::RuntimeCleanup();
    return result;
}
