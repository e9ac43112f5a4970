/*
 * Renders audio into a scratch WAV file and reads the samples back, so that tests can compare what
 * was mixed with what was played. Start has to come before Create, Play and Mix, since it makes
 * the system they use and picks the output path. Test signals go from Sine or Ramp through MakeWav
 * and WriteFile to a file that Create can open. The file hooks send the system's reads through
 * FileAccessor and add to counters reached by one file-wide pointer, which TearDown clears.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Nuvra::AudioKit::Test
{
namespace
{
// Borrowed, and null when nothing is to be counted. All hooked systems share it, so installing
// hooks again moves the counting of earlier ones to the new counters.
HookCounters* s_Counters = nullptr;

// State behind one open handle, allocated by HookOpen and freed by HookClose.
struct HookFile
{
    FileAccessor m_Accessor;
    // Follows the accessor's offset through reads and seeks, so HookRead can tell how far into the
    // file it got.
    uint64_t m_Position = 0;
};

Result HookOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    HookFile* file = new HookFile();
    // On failure the handle and size are left unset and nothing is counted, so m_Opens and
    // m_Closes agree once every opened file is closed.
    if (!file->m_Accessor.Open(name, kFileOpenRead, 0))
    {
        delete file;
        return kResultFileNotFound;
    }
    *fileSize = static_cast<unsigned int>(file->m_Accessor.GetLength());
    *handle = file;
    if (s_Counters)
        ++s_Counters->m_Opens;
    return kResultOK;
}
Result HookClose(void* handle, void*)
{
    if (!handle)
        return kResultBadFile;
    HookFile* file = static_cast<HookFile*>(handle);
    file->m_Accessor.Close();
    delete file;
    if (s_Counters)
        ++s_Counters->m_Closes;
    return kResultOK;
}
// A short read still delivers its bytes and count, and reports the end of the file through the
// result. With 100 bytes and reads of 64, the first returns 64 and OK, the second 36 and EOF.
Result HookRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    HookFile* file = static_cast<HookFile*>(handle);
    uint64_t got = 0;
    if (!file->m_Accessor.Read(size, buffer, got))
        return kResultBadFile;
    *bytesRead = static_cast<unsigned int>(got);
    file->m_Position += got;
    if (s_Counters)
    {
        s_Counters->m_BytesRead += got;
        // The furthest byte never moves back, and a seek alone does not raise it. Reading 100
        // bytes, seeking to 40 and reading 20 more gives 120 bytes read but a furthest byte of
        // 100.
        if (file->m_Position > s_Counters->m_FurthestByte)
            s_Counters->m_FurthestByte = file->m_Position;
    }
    return got < size ? kResultFileEOF : kResultOK;
}
Result HookSeek(void* handle, unsigned int position, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    HookFile* file = static_cast<HookFile*>(handle);
    if (!file->m_Accessor.Seek(position, kFileSeekBegin))
        return kResultBadFile;
    file->m_Position = position;
    return kResultOK;
}

// Low byte first, as WAV files require whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

void InstallEngineFileHooks(System* system, HookCounters* counters)
{
    // Set before the hooks are registered, so the first open is already counted.
    s_Counters = counters;
    ASSERT_EQ(kResultOK, system->setFileSystem(&HookOpen, &HookClose, &HookRead, &HookSeek, -1));
}

// Suite, test and process id all go into the name, so tests running in parallel processes do not
// overwrite each other's files. It must be called while a test runs, as there is no current test
// info otherwise.
std::string KitTest::ScratchPath(const std::string& name) const
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised names carry '/', which a file name may not.
    std::string suffix = std::string(info->test_suite_name()) + "-" + info->name() + "-" + name;
    std::replace(suffix.begin(), suffix.end(), '/', '_');
    return std::filesystem::temp_directory_path().string() + "/nuvra-audiokit-" + std::to_string(getpid()) + "-" +
           suffix;
}

void KitTest::Start(int maxChannels, int realChannels)
{
    // Stored first, so TearDown removes the file even if an assertion below ends this method
    // early. Such an assertion returns only from here; the calling test goes on unless it checks
    // for the failure.
    m_WavPath = ScratchPath("out.wav");
    ASSERT_EQ(kResultOK, System_Create(&m_System));
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeWavWriter));
    ASSERT_EQ(kResultOK, m_System->setWavWriterPath(m_WavPath.c_str()));
    ASSERT_EQ(kResultOK, m_System->setDSPBufferSize(kBlock, 4));
    // Float output is what ReadWavFloat expects to find in the file.
    ASSERT_EQ(kResultOK, m_System->setSoftwareFormat(kRate, kSoundFormatPCMFloat, 0, 8, 0));
    ASSERT_EQ(kResultOK, m_System->setSoftwareChannels(realChannels));
    ASSERT_EQ(kResultOK, m_System->init(maxChannels, kInitNormal, nullptr));
}

// Also works when Start was never called or stopped halfway, since both members are checked. The
// system is released before the file it writes is removed.
void KitTest::TearDown()
{
    if (m_System)
        m_System->release();
    m_System = nullptr;
    s_Counters = nullptr;
    if (!m_WavPath.empty())
        std::remove(m_WavPath.c_str());
}

// The result starts at the first block ever mixed, not at the new ones. After Mix(4), a test that
// wants only the audio of a following Mix(2) has to skip the first 4 x 256 = 1024 frames.
MixedAudio KitTest::Mix(unsigned int blocks)
{
    EXPECT_EQ(kResultOK, m_System->update());
    EXPECT_EQ(kResultOK, m_System->mixBlocks(blocks));
    EXPECT_EQ(kResultOK, m_System->update());
    return ReadWavFloat(m_WavPath);
}

// A failure is recorded but does not stop the test, and the caller gets null if no sound was made.
Sound* KitTest::Create(const std::string& path, uint32_t mode, CreateSoundExInfo* exInfo)
{
    Sound* sound = nullptr;
    EXPECT_EQ(kResultOK, m_System->createSound(path.c_str(), mode, exInfo, &sound)) << path;
    return sound;
}

Channel* KitTest::Play(Sound* sound, ChannelGroup* group, bool paused)
{
    Channel* channel = nullptr;
    // Always started paused, so the channel is in its group before any of it can be mixed; the
    // requested pause state is applied last.
    EXPECT_EQ(kResultOK, m_System->playSound(kChannelFree, sound, true, &channel));
    if (!channel)
        return nullptr;
    if (group)
    {
        EXPECT_EQ(kResultOK, channel->setChannelGroup(group));
    }
    EXPECT_EQ(kResultOK, channel->setPaused(paused));
    return channel;
}

// Every channel carries the same wave, starting at zero. At 12000 Hz and a rate of 48000, frame 1
// is a quarter period in and holds the full amplitude.
std::vector<float> Sine(double frequency, int rate, uint32_t frames, float amplitude, int channels)
{
    std::vector<float> samples(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = amplitude * float(std::sin(2.0 * M_PI * frequency * i / rate));
    return samples;
}

// Counting from 1 keeps frame 0 distinct from silence. With a step of 0.001, frame 999 reaches
// 1.0, and MakeWav flattens later frames in the integer formats.
std::vector<float> Ramp(uint32_t frames, float step, int channels)
{
    std::vector<float> samples(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = float(i + 1) * step;
    return samples;
}

std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits)
{
    const int bytes = bits / 8;
    std::vector<uint8_t> data;
    for (float sample : samples)
    {
        // Limits only the integer formats, where a larger value would wrap; the float branch
        // stores the sample as it is.
        const double clamped = std::max(-1.0, std::min(1.0, double(sample)));
        // 8-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
        // 255.
        if (bits == 8)
            data.push_back(uint8_t(std::lround(clamped * 127.0) + 128));
        else if (bits == 16)
            Put16(data, uint16_t(int16_t(std::lround(clamped * 32767.0))));
        else if (bits == 24)
        {
            // The low three bytes of the two's complement value: -1.0 gives -8388607, written as
            // 01 00 80.
            const int32_t value = int32_t(std::lround(clamped * 8388607.0));
            for (int i = 0; i < 3; ++i)
                data.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        }
        else
        {
            uint32_t word;
            std::memcpy(&word, &sample, 4);
            Put32(data, word);
        }
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // Counts what follows this field apart from the samples: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header.
    Put32(out, uint32_t(36 + data.size()));
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    Put32(out, 16);
    // Format tag 3 is IEEE float, 1 is integer PCM.
    Put16(out, bits == 32 ? 3 : 1);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 48000 gives 192000 and 4.
    Put32(out, uint32_t(rate * channels * bytes));
    Put16(out, uint16_t(channels * bytes));
    Put16(out, uint16_t(bits));
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one check covers opening as well
    // as writing.
    ASSERT_TRUE(file.good()) << path;
}

// Expects the fixed 44-byte header layout that MakeWav also writes, with the samples right behind
// it, and does not search for chunks.
MixedAudio ReadWavFloat(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    MixedAudio audio;
    if (bytes.size() < 44)
    {
        ADD_FAILURE() << "no WAV header in " << path;
        // Still default, with zero channels, so Frames() answers 0 rather than dividing by zero.
        return audio;
    }
    EXPECT_EQ(0, std::memcmp(bytes.data(), "RIFF", 4));
    EXPECT_EQ(3, bytes[20] | bytes[21] << 8) << "float samples";
    audio.m_Channels = bytes[22] | bytes[23] << 8;
    const uint32_t dataBytes = uint32_t(bytes[40]) | uint32_t(bytes[41]) << 8 | uint32_t(bytes[42]) << 16 |
                               uint32_t(bytes[43]) << 24;
    EXPECT_LE(size_t(dataBytes) + 44, bytes.size());
    audio.m_Samples.resize(dataBytes / 4);
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!audio.m_Samples.empty())
        std::memcpy(audio.m_Samples.data(), bytes.data() + 44, audio.m_Samples.size() * 4);
    return audio;
}
} // namespace Nuvra::AudioKit::Test
