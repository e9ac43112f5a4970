// Sounds: the WAV, container, Vorbis, raw and user readers, what they
// refuse, sub-sounds, loop points, streams, non-blocking opens and the file
// hooks every open goes through.

#include "Platform/AudioKit/SoundContainer.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Nuvra::AudioKit::Test
{
namespace
{
// Common base of the sound tests, the parameterised suites included. KitTest supplies the system,
// scratch files and mixing, and PlayLeft covers the frequent case of one sound checked on one
// output channel.
class SoundTest : public KitTest
{
protected:
    // Plays the sound alone at full volume and answers the first `blocks`
    // blocks of the left output channel.
    std::vector<float> PlayLeft(Sound* sound, unsigned int blocks)
    {
        Play(sound);
        const MixedAudio out = Mix(blocks);
        std::vector<float> left(out.Frames());
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = out.At(i, 0);
        return left;
    }
};

// What each WAV sample format stores for a value, read back as float.
float Quantised(float value, int bits)
{
    // The writer scales by the largest positive value and the reader divides by the full power of
    // two, so full scale does not come back as 1.0: at 8 bits 1.0 is stored as 127 and read as 127
    // / 128 = 0.9921875. The +128 and -128 in the 8-bit case are the bias of unsigned WAV bytes,
    // added when stored and taken off when read. The default case covers 32 bits, which stores the
    // float itself and loses nothing.
    switch (bits)
    {
    case 8: return float(std::lround(value * 127.0) + 128 - 128) / 128.0f;
    case 16: return float(int16_t(std::lround(value * 32767.0))) / 32768.0f;
    case 24: return float(int32_t(std::lround(value * 8388607.0))) / 8388608.0f;
    default: return value;
    }
}

class WavFormatTest : public SoundTest, public ::testing::WithParamInterface<int>
{
};

// Writes one stereo file per bit depth, checks the format and length the sound reports, then plays
// it whole and compares both channels with what Quantised says survives storage.
TEST_P(WavFormatTest, DecodesEverySampleFormat)
{
    Start();
    const int bits = GetParam();
    // Stereo: left a ramp, right its negative, so a swapped channel shows.
    std::vector<float> samples = Ramp(kBlock * 2, 1.0f / 1024.0f, 2);
    // Samples are interleaved, so the odd indices are the right channel.
    for (size_t i = 1; i < samples.size(); i += 2)
        samples[i] = -samples[i];
    const std::string path = ScratchPath("format.wav");
    WriteFile(path, MakeWav(samples, 2, kRate, bits));
    Sound* sound = Create(path, kModeCreateSample);
    SoundFormat format = kSoundFormatNone;
    int channels = 0, storedBits = 0;
    ASSERT_EQ(kResultOK, sound->getFormat(nullptr, &format, &channels, &storedBits));
    EXPECT_EQ(2, channels);
    EXPECT_EQ(bits, storedBits);
    unsigned int length = 0;
    ASSERT_EQ(kResultOK, sound->getLength(&length, kTimeUnitPCM));
    EXPECT_EQ(kBlock * 2, length);
    ASSERT_EQ(kResultOK, sound->getLength(&length, kTimeUnitMS));
    // Both sides are whole milliseconds rounded down, so the expectation has to keep this order:
    // multiply first, divide last.
    EXPECT_EQ(kBlock * 2 * 1000 / kRate, length);
    Play(sound);
    const MixedAudio out = Mix(2);
    // The sound is two blocks long and two are mixed, so the comparison covers each of its frames
    // from first to last.
    for (size_t i = 0; i < out.Frames(); ++i)
    {
        ASSERT_FLOAT_EQ(Quantised(samples[2 * i], bits), out.At(i, 0)) << i;
        ASSERT_FLOAT_EQ(Quantised(samples[2 * i + 1], bits), out.At(i, 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Bits, WavFormatTest, ::testing::Values(8, 16, 24, 32));

// Header fields are outside input: each bad one is refused before anything
// is allocated from it.
struct BadHeader
{
    const char* m_Name;
    size_t m_Offset; // byte of the 44-byte header to overwrite
    // Written over the header as they stand, so multi-byte numbers are given low byte first.
    std::vector<uint8_t> m_Bytes;
    Result m_Expected;
};

// The answers fall into two groups. kResultFormat is for a file or field value the reader does not
// take, such as 0xE8 0x03, which is 1000 channels. kResultBadFile is for a header that contradicts
// itself or the file: the base file is mono 16-bit, 2 bytes per frame, so a block align of 7
// disagrees, and renaming the chunk at byte 36 leaves the file without any data chunk.
const BadHeader kBadHeaders[] = {
    {"NotRiff", 0, {'J', 'U', 'N', 'K'}, kResultFormat},
    {"NotWave", 8, {'A', 'V', 'I', ' '}, kResultFormat},
    {"NoChannels", 22, {0, 0}, kResultFormat},
    {"TooManyChannels", 22, {0xE8, 0x03}, kResultFormat},
    {"ZeroRate", 24, {0, 0, 0, 0}, kResultFormat},
    {"HugeRate", 24, {0xFF, 0xFF, 0xFF, 0x7F}, kResultFormat},
    {"OddBits", 34, {12, 0}, kResultFormat},
    {"CompressedTag", 20, {2, 0}, kResultFormat},
    {"BlockAlignDisagrees", 32, {7, 0}, kResultBadFile},
    {"ShortFormatChunk", 16, {8, 0, 0, 0}, kResultBadFile},
    {"FormatChunkPastTheEnd", 16, {0xFF, 0xFF, 0xFF, 0x7F}, kResultBadFile},
    {"NoDataChunk", 36, {'l', 'i', 's', 't'}, kResultBadFile},
};

// Memory hooks that pass through to the C heap and note the largest single request. The hooks are
// plain functions without a user pointer, hence the static state; it has no lock, so it suits
// tests in which the kit allocates on one thread.
struct AllocationWatch
{
    static inline size_t s_Largest = 0;
    static void* Alloc(unsigned int size, uint32_t)
    {
        s_Largest = std::max<size_t>(s_Largest, size);
        return std::malloc(size);
    }
    // The new total size is what counts, so a buffer grown in small steps is still noticed once it
    // gets large.
    static void* Realloc(void* pointer, unsigned int size, uint32_t)
    {
        s_Largest = std::max<size_t>(s_Largest, size);
        return std::realloc(pointer, size);
    }
    static void Free(void* pointer, uint32_t) { std::free(pointer); }
};

class BadHeaderTest : public SoundTest, public ::testing::WithParamInterface<BadHeader>
{
};

// Each bad header is opened four ways: as a sample and as a stream, each from a file and from
// memory. All four must give the same answer and no sound.
TEST_P(BadHeaderTest, IsRefusedWithoutLargeAllocations)
{
    // 64 mono 16-bit frames make 44 + 128 = 172 bytes, so any large allocation could only come
    // from the overwritten field.
    std::vector<uint8_t> wav = MakeWav(Ramp(64, 0.01f), 1, kRate, 16);
    std::memcpy(&wav[GetParam().m_Offset], GetParam().m_Bytes.data(), GetParam().m_Bytes.size());
    const std::string path = ScratchPath("bad.wav");
    WriteFile(path, wav);
    // The kit's allocations are watched from the system's creation to its
    // release (hooks are installed before any kit object exists).
    ASSERT_EQ(kResultOK, Memory_Initialize(&AllocationWatch::Alloc, &AllocationWatch::Realloc, &AllocationWatch::Free));
    Start();
    // Reset after Start, so that what the system allocates for itself while starting is not held
    // against the header.
    AllocationWatch::s_Largest = 0;
    // The checks in this loop are EXPECT, not ASSERT: a failing one must still reach the release
    // and the hook reset below, or the watch would stay installed for later tests.
    for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
    {
        // Any non-null value serves, as it is only compared. It proves that a failed createSound
        // writes null instead of leaving the pointer alone.
        Sound* sound = reinterpret_cast<Sound*>(this);
        EXPECT_EQ(GetParam().m_Expected, m_System->createSound(path.c_str(), mode, nullptr, &sound)) << mode;
        EXPECT_EQ(nullptr, sound);
        // From memory the same header must not make the reader look past
        // the bytes it was given (the address sanitizer watches).
        CreateSoundExInfo exInfo;
        exInfo.length = static_cast<unsigned int>(wav.size());
        // With kModeOpenMemory the name argument carries the data itself, and exInfo.length is the
        // only thing that tells the reader where it ends.
        EXPECT_EQ(GetParam().m_Expected,
                  m_System->createSound(reinterpret_cast<const char*>(wav.data()), mode | kModeOpenMemory, &exInfo, &sound));
    }
    // A size taken from a field such as 0x7FFFFFFF would be far above this limit, while ordinary
    // small bookkeeping stays under it.
    EXPECT_LT(AllocationWatch::s_Largest, size_t(64 * 1024)) << "nothing sized by the bad header";
    // The system goes before the hooks are changed, so that memory taken through the watch is also
    // given back through it. The pointer is cleared because the object is gone.
    m_System->release();
    m_System = nullptr;
    ASSERT_EQ(kResultOK, Memory_Initialize(nullptr, nullptr, nullptr));
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Headers, BadHeaderTest, ::testing::ValuesIn(kBadHeaders),
                         [](const ::testing::TestParamInfo<BadHeader>& info) { return info.param.m_Name; });

// Counts opens, closes and the furthest byte read while a sound embedded in a larger file is
// opened and streamed.
TEST_F(SoundTest, EveryOpenGoesThroughTheFileHooks)
{
    Start();
    HookCounters counters;
    InstallEngineFileHooks(m_System, &counters);
    Sound* sound = nullptr;
    EXPECT_EQ(kResultFileNotFound,
              m_System->createSound(ScratchPath("missing.wav").c_str(), kModeCreateSample, nullptr, &sound));
    // Only successful opens are counted; the missing file must not leave one that would later need
    // a close.
    EXPECT_EQ(0, counters.m_Opens);

    const std::vector<float> ramp = Ramp(kBlock, 1.0f / 1024.0f);
    const std::vector<uint8_t> wav = MakeWav(ramp, 1, kRate, 32);
    // The sound sits inside a larger file, found by offset and length.
    std::vector<uint8_t> file(100 + wav.size() + 50, 0xCD);
    // The bytes before the sound differ from those after it, and neither filler is zero, so
    // samples read from outside the window would not match the ramp.
    std::memset(file.data(), 0xAB, 100);
    std::memcpy(file.data() + 100, wav.data(), wav.size());
    const std::string path = ScratchPath("packed.bin");
    WriteFile(path, file);
    CreateSoundExInfo exInfo;
    // Offset and length together form the window: the sound covers bytes 100 up to, but not
    // including, 100 + wav.size().
    exInfo.fileOffset = 100;
    exInfo.length = static_cast<unsigned int>(wav.size());
    sound = Create(path, kModeCreateStream, &exInfo);
    ASSERT_NE(nullptr, sound);
    const std::vector<float> left = PlayLeft(sound, 1);
    for (size_t i = 0; i < kBlock; ++i)
        ASSERT_EQ(ramp[i], left[i]) << i;
    EXPECT_GE(counters.m_Opens, 2) << "one open to read the header, one per stream play";
    EXPECT_LE(counters.m_FurthestByte, 100 + wav.size()) << "never read past the sound's window";
    sound->release();
    m_System->update();
    // Compared only after the release and an update, when both the sound and its stream play must
    // have given up their files.
    EXPECT_EQ(counters.m_Opens, counters.m_Closes);
}

// Cuts files at different places and opens them as sample and stream, from file and from memory. A
// cut in the sound data can still be played, a cut in the headers cannot.
TEST_F(SoundTest, TruncatedFilesAnswerAnErrorAndStayInTheirBytes)
{
    Start();
    HookCounters counters;
    InstallEngineFileHooks(m_System, &counters);
    const std::vector<float> sine = Sine(440.0, kRate, kRate / 4, 0.5f);
    std::vector<uint8_t> wav = MakeWav(sine, 1, kRate, 16);
    // The header survives whole and still announces the full length, so this file opens with the
    // frames that are left.
    wav.resize(wav.size() / 2);
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(EncodeOggVorbis(sine.data(), uint32_t(sine.size()), 1, kRate, 0.4f, ogg));
    // 120 bytes end before the Vorbis headers are complete, and without them no decoder can be set
    // up.
    const std::vector<uint8_t> oggHeadersOnly(ogg.begin(), ogg.begin() + 120);
    struct Cut
    {
        const char* m_Name;
        // A reference, so the vectors in the table must outlive the loop; all of them are locals
        // declared above it.
        const std::vector<uint8_t>& m_Bytes;
        Result m_Expected;
    };
    for (const Cut& cut : {Cut{"wav", wav, kResultOK}, Cut{"ogg", oggHeadersOnly, kResultBadFile}})
    {
        const std::string path = ScratchPath(std::string("cut.") + cut.m_Name);
        WriteFile(path, cut.m_Bytes);
        // Started again for each file, since the limit it is held against is that file's own size.
        counters.m_FurthestByte = 0;
        for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
        {
            Sound* sound = nullptr;
            EXPECT_EQ(cut.m_Expected, m_System->createSound(path.c_str(), mode, nullptr, &sound)) << cut.m_Name;
            if (sound != nullptr)
                sound->release();
            sound = nullptr;
            CreateSoundExInfo exInfo;
            exInfo.length = static_cast<unsigned int>(cut.m_Bytes.size());
            EXPECT_EQ(cut.m_Expected, m_System->createSound(reinterpret_cast<const char*>(cut.m_Bytes.data()),
                                                            mode | kModeOpenMemory, &exInfo, &sound))
                << cut.m_Name;
            if (sound != nullptr)
                sound->release();
        }
        EXPECT_LE(counters.m_FurthestByte, cut.m_Bytes.size()) << cut.m_Name;
    }
    // A Vorbis file cut inside its audio plays what is whole and ends.
    const std::vector<uint8_t> oggHalf(ogg.begin(), ogg.begin() + long(ogg.size() / 2));
    const std::string path = ScratchPath("half.ogg");
    WriteFile(path, oggHalf);
    Sound* sound = nullptr;
    // Both outcomes are accepted: the half file opens with fewer frames than were encoded, or it
    // is refused as a bad file. Any other error, or the full length, fails.
    const Result half = m_System->createSound(path.c_str(), kModeCreateSample, nullptr, &sound);
    if (half == kResultOK)
    {
        unsigned int length = 0;
        ASSERT_EQ(kResultOK, sound->getLength(&length, kTimeUnitPCM));
        EXPECT_LT(length, sine.size());
    }
    else
        EXPECT_EQ(kResultBadFile, half);
}

// A data chunk that claims more than the file holds is clipped to the whole frames present, and
// getDataCut reports that this happened.
TEST_F(SoundTest, WavDataPastTheEndPlaysTheFramesPresent)
{
    Start();
    HookCounters counters;
    InstallEngineFileHooks(m_System, &counters);
    const std::vector<float> ramp = Ramp(kBlock, 1.0f / 1024.0f);
    const std::vector<uint8_t> whole = MakeWav(ramp, 1, kRate, 16);
    // A streaming recorder's unwritten lengths, and a file cut inside its data.
    std::vector<uint8_t> unwritten = whole;
    // Bytes 4 and 40 hold the RIFF size and the data size. Set to 0xFFFFFFFF they claim about 4 GB
    // although every frame is there, so the length stays kBlock and the sound still counts as cut.
    std::memset(&unwritten[4], 0xFF, 4);
    std::memset(&unwritten[40], 0xFF, 4);
    std::vector<uint8_t> cut = whole;
    // 44 bytes of header, then 2 bytes per mono frame. The odd last byte is half a sample and must
    // not be counted as a frame.
    cut.resize(44 + 2 * (kBlock / 2) + 1); // half the frames and a stray byte
    struct Case
    {
        const char* m_Name;
        const std::vector<uint8_t>& m_Bytes;
        unsigned int m_Frames;
    };
    for (const Case& c : {Case{"unwritten", unwritten, kBlock}, Case{"cut", cut, kBlock / 2}})
    {
        SCOPED_TRACE(c.m_Name);
        const std::string path = ScratchPath(std::string(c.m_Name) + ".wav");
        WriteFile(path, c.m_Bytes);
        counters.m_FurthestByte = 0;
        for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
        {
            Sound* sound = Create(path, mode);
            ASSERT_NE(nullptr, sound);
            unsigned int length = 0;
            ASSERT_EQ(kResultOK, sound->getLength(&length, kTimeUnitPCM));
            EXPECT_EQ(c.m_Frames, length);
            // Starts as the opposite of the expected answer, so a call that leaves it unwritten
            // fails the check; the whole file below does the same with true.
            bool dataCut = false;
            ASSERT_EQ(kResultOK, sound->getDataCut(&dataCut));
            EXPECT_TRUE(dataCut);
            const std::vector<float> left = PlayLeft(sound, 1);
            for (size_t i = 0; i < c.m_Frames; ++i)
                ASSERT_FLOAT_EQ(Quantised(ramp[i], 16), left[i]) << i;
            sound->release();
            m_System->update();
        }
        EXPECT_LE(counters.m_FurthestByte, c.m_Bytes.size()) << "never read past the end";
    }
    // A whole file is not cut.
    WriteFile(ScratchPath("whole.wav"), whole);
    Sound* sound = Create(ScratchPath("whole.wav"), kModeCreateSample);
    ASSERT_NE(nullptr, sound);
    bool dataCut = true;
    ASSERT_EQ(kResultOK, sound->getDataCut(&dataCut));
    EXPECT_FALSE(dataCut);
    sound->release();
}

TEST_F(SoundTest, MPEGAndTrackerFilesAreUnsupported)
{
    Start();
    const std::string path = ScratchPath("any.wav");
    // The content is a good WAV on purpose: in the loop below only the suggested type can be the
    // reason for the refusal.
    WriteFile(path, MakeWav(Ramp(16, 0.01f), 1, kRate, 16));
    for (SoundType type : {kSoundTypeMPEG, kSoundTypeTrackerIT, kSoundTypeTrackerMOD, kSoundTypeTrackerS3M,
                           kSoundTypeTrackerXM})
    {
        CreateSoundExInfo exInfo;
        exInfo.suggestedSoundType = type;
        Sound* sound = nullptr;
        EXPECT_EQ(kResultFormat, m_System->createSound(path.c_str(), kModeCreateSample, &exInfo, &sound)) << type;
    }
    // Any other content that no reader knows.
    WriteFile(path, std::vector<uint8_t>(64, 0x11));
    Sound* sound = nullptr;
    EXPECT_EQ(kResultFormat, m_System->createSound(path.c_str(), kModeCreateSample, nullptr, &sound));
}

// Builds a container of three payloads and plays the second and third, once decoded up front and
// once streamed.
TEST_F(SoundTest, SubSoundOfAContainerPlaysThatPayload)
{
    Start();
    // The two PCM payloads rise and fall with different steps, so playing the wrong one cannot
    // pass. The second is stereo: kBlock frames in kBlock * 2 interleaved values.
    std::vector<int16_t> first(kBlock), second(kBlock * 2);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = int16_t(i * 10);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = int16_t(-int(i) * 7);
    const std::vector<float> sine = Sine(500.0, 24000, 24000 / 4, 0.5f);
    SoundContainerWriter writer;
    // The order of the Add calls gives the sub-sound indices: 0 and 1 are PCM, 2 is Vorbis with
    // 24000 / 4 = 6000 frames.
    writer.AddPCM16(first.data(), kBlock, 1, kRate);
    writer.AddPCM16(second.data(), kBlock, 2, kRate);
    ASSERT_TRUE(writer.AddVorbis(sine.data(), uint32_t(sine.size()), 1, 24000, 0.6f));
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    const std::string path = ScratchPath("bank.nvsc");
    WriteFile(path, bytes);

    for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
    {
        Sound* bank = Create(path, mode);
        int count = 0;
        ASSERT_EQ(kResultOK, bank->getNumSubSounds(&count));
        ASSERT_EQ(3, count);
        Channel* refused = nullptr;
        EXPECT_EQ(kResultInvalidParam, m_System->playSound(kChannelFree, bank, false, &refused))
            << "the container itself plays through its sub-sounds";
        Sound* sub = nullptr;
        ASSERT_EQ(kResultOK, bank->getSubSound(1, &sub));
        Channel* channel = Play(sub);
        // Mix answers the whole output since the start, not just the new blocks. What is already
        // written is therefore counted first and used as the offset of this play.
        const size_t before = ReadWavFloat(m_WavPath).Frames();
        const MixedAudio out = Mix(1);
        for (size_t i = 0; i < kBlock; ++i)
        {
            // Frame i of a stereo payload is values 2i and 2i + 1: for frame 1 these are -14 and
            // -21, heard as -14 / 32768 on the left and -21 / 32768 on the right.
            ASSERT_FLOAT_EQ(second[2 * i] / 32768.0f, out.At(before + i, 0)) << mode << " frame " << i;
            ASSERT_FLOAT_EQ(second[2 * i + 1] / 32768.0f, out.At(before + i, 1)) << mode << " frame " << i;
        }
        // Stopped before the next play, or both would be summed into the same output frames.
        channel->stop();

        // The Vorbis payload decodes to the sine it was made from.
        ASSERT_EQ(kResultOK, bank->getSubSound(2, &sub));
        unsigned int length = 0;
        ASSERT_EQ(kResultOK, sub->getLength(&length, kTimeUnitPCM));
        // The length is exact even though the coding is lossy: no padding from the encoder may
        // show up as extra frames.
        EXPECT_EQ(sine.size(), length);
        channel = Play(sub);
        ASSERT_EQ(kResultOK, channel->setFrequency(float(kRate))); // one output frame per sound frame
        const size_t at = ReadWavFloat(m_WavPath).Frames();
        const MixedAudio decoded = Mix(2);
        double error = 0;
        // The first 64 frames are left out of the comparison. The sine must hold at least 2 *
        // kBlock frames, or this would index past its end.
        for (size_t i = 64; i < 2 * kBlock; ++i)
            error = std::max(error, double(std::fabs(decoded.At(at + i, 0) - sine[i])));
        // Vorbis does not give back the exact samples, so the largest error is bounded instead, at
        // a tenth of the sine's 0.5 amplitude.
        EXPECT_LT(error, 0.05) << mode;
        channel->stop();
        // Sub-sounds belong to the container and are not released on their own.
        bank->release();
        m_System->update();
    }
}

TEST_F(SoundTest, LoopPointsLoopOnTheirSamples)
{
    Start();
    const std::vector<float> ramp = Ramp(64, 1.0f / 128.0f);
    const std::string path = ScratchPath("loop.wav");
    WriteFile(path, MakeWav(ramp, 1, kRate, 32));
    for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
    {
        Sound* sound = Create(path, mode | kModeLoopNormal);
        // The end point is the last frame played, not the one after it: 10 to 19 is a loop of ten
        // frames.
        ASSERT_EQ(kResultOK, sound->setLoopPoints(10, kTimeUnitPCM, 19, kTimeUnitPCM));
        // The sound has frames 0 to 63, so 64 is the first end refused. The playback below also
        // shows that the refused call left the earlier loop points in force.
        EXPECT_EQ(kResultInvalidParam, sound->setLoopPoints(10, kTimeUnitPCM, 64, kTimeUnitPCM)) << "past the end";
        const size_t at = ReadWavFloat(m_WavPath).Frames();
        Channel* channel = Play(sound);
        const MixedAudio out = Mix(1);
        for (size_t i = 0; i < kBlock; ++i)
        {
            // Frames 0 to 19 play straight through, then 10 to 19 repeat: output frame 20 is sound
            // frame 10, frame 29 is 19 and frame 30 is 10 again.
            const size_t frame = i < 20 ? i : 10 + (i - 20) % 10;
            ASSERT_EQ(ramp[frame], out.At(at + i, 0)) << mode << " frame " << i;
        }
        channel->stop();
        sound->release();
    }
}

// User PCM: the callback writes a counter; it fails every third call.
struct UserFeed
{
    int m_Calls = 0;
    size_t m_BytesAsked = 0;
    // Starts at 1 because the test takes a zero in the output for silence.
    int16_t m_Next = 1;
};
// Finds its feed through the sound's user data, which createSound took from exInfo.userData.
Result FeedCounter(Sound* sound, void* data, unsigned int bytes)
{
    void* userData = nullptr;
    sound->getUserData(&userData);
    UserFeed& feed = *static_cast<UserFeed*>(userData);
    feed.m_BytesAsked += bytes;
    int16_t* samples = static_cast<int16_t*>(data);
    for (unsigned int i = 0; i < bytes / 2; ++i)
        samples[i] = feed.m_Next++;
    // The count goes up before the test, so calls 3, 6, 9 and so on fail. By then the samples are
    // written and the counter has moved on, so the frames after a failed call still match their
    // position in the stream.
    return ++feed.m_Calls % 3 == 0 ? kResultBadFile : kResultOK;
}

TEST_F(SoundTest, StreamPlaysWhileItDecodesAndFailedReadsAreSilent)
{
    Start();
    UserFeed feed;
    CreateSoundExInfo exInfo;
    exInfo.numChannels = 1;
    exInfo.defaultFrequency = kRate;
    exInfo.format = kSoundFormatPCM16;
    // In bytes: kRate frames a second for 60 seconds, 2 bytes for each mono 16-bit frame.
    exInfo.length = kRate * 60 * 2; // a minute of it
    exInfo.pcmReadCallback = &FeedCounter;
    exInfo.userData = &feed;
    Sound* sound = nullptr;
    // There is no name to open: with kModeOpenUser the data comes from the callback alone.
    ASSERT_EQ(kResultOK, m_System->createSound(nullptr, kModeOpenUser | kModeCreateStream, &exInfo, &sound));
    EXPECT_EQ(0, feed.m_Calls) << "nothing is read before playing";
    Play(sound);
    const MixedAudio out = Mix(8);
    // Only what the blocks needed was asked for, not the minute.
    // (the resampler reads one frame ahead).
    EXPECT_LE(feed.m_BytesAsked, (size_t(kBlock) * 8 + 1) * 2);
    // The third call is the first to fail, so with fewer calls the silence check at the end would
    // have nothing to find.
    EXPECT_GE(feed.m_Calls, 3);
    // The frames of a failed call are silence; the others carry the counter.
    size_t silent = 0;
    for (size_t i = 0; i < out.Frames(); ++i)
    {
        // Frame i carries the counter value i + 1, so frame 0 is 1 / 32768. That holds after a
        // failed call too, as its samples are used up rather than asked for again.
        const float value = out.At(i, 0);
        if (value == 0.0f)
            ++silent;
        else
            ASSERT_EQ(float(int16_t(i + 1)) / 32768.0f, value) << i;
    }
    EXPECT_GT(silent, 0u);
}

// A non-blocking create answers at once, and the open is carried out by update. Success and
// failure are then read from the open state.
TEST_F(SoundTest, NonBlockingOpenMovesThroughItsStatesToReady)
{
    Start();
    const std::string path = ScratchPath("later.wav");
    WriteFile(path, MakeWav(Ramp(kBlock, 0.001f), 1, kRate, 16));
    Sound* sound = Create(path, kModeCreateSample | kModeNonBlocking);
    // The create itself succeeds for a missing file; the error appears only in the state after the
    // update.
    Sound* missing = Create(ScratchPath("missing.wav"), kModeCreateSample | kModeNonBlocking);
    // Set to the final state first, so that reading kOpenStateLoading proves the call wrote it.
    OpenState state = kOpenStateReady;
    ASSERT_EQ(kResultOK, sound->getOpenState(&state, nullptr, nullptr, nullptr));
    EXPECT_EQ(kOpenStateLoading, state);
    Channel* channel = nullptr;
    // A sound still loading is refused with its own answer, so a caller can tell "try again" from
    // a real failure. The same call succeeds after the update.
    EXPECT_EQ(kResultNotReady, m_System->playSound(kChannelFree, sound, false, &channel));
    ASSERT_EQ(kResultOK, m_System->update());
    ASSERT_EQ(kResultOK, sound->getOpenState(&state, nullptr, nullptr, nullptr));
    EXPECT_EQ(kOpenStateReady, state);
    ASSERT_EQ(kResultOK, missing->getOpenState(&state, nullptr, nullptr, nullptr));
    EXPECT_EQ(kOpenStateError, state);
    EXPECT_EQ(kResultOK, m_System->playSound(kChannelFree, sound, false, &channel));
    missing->release();
}

TEST_F(SoundTest, RawPCMTakesItsFormatFromTheCaller)
{
    Start();
    std::vector<uint8_t> raw;
    for (int i = 0; i < int(kBlock); ++i)
    {
        // The ramp starts below zero to catch samples read as unsigned or with swapped bytes:
        // -8000 is 0xE0C0 and is stored as C0, E0.
        const int16_t value = int16_t(i * 64 - 8000);
        raw.push_back(uint8_t(value & 0xFF));
        raw.push_back(uint8_t((value >> 8) & 0xFF));
    }
    const std::string path = ScratchPath("samples.raw");
    WriteFile(path, raw);
    // Raw data has no header, so channels, rate and format must all be given here. The length is
    // left alone, and the whole file still plays.
    CreateSoundExInfo exInfo;
    exInfo.numChannels = 1;
    exInfo.defaultFrequency = kRate;
    exInfo.format = kSoundFormatPCM16;
    const std::vector<float> left = PlayLeft(Create(path, kModeCreateSample | kModeOpenRaw, &exInfo), 1);
    // Exact equality is right here, as a 16-bit value divided by 32768 fits a float without
    // rounding.
    for (int i = 0; i < int(kBlock); ++i)
        ASSERT_EQ(float(int16_t(i * 64 - 8000)) / 32768.0f, left[size_t(i)]) << i;
}
} // namespace
} // namespace Nuvra::AudioKit::Test

namespace Nuvra::AudioKit::Test
{
namespace
{
// Container tables are outside input too: one good container with two
// sub-sounds, each case overwriting one 32-bit field of it.
struct BadContainer
{
    const char* m_Name;
    // Counted from the first byte of the container; the four bytes there are replaced by m_Value.
    size_t m_Offset;
    uint32_t m_Value;
    Result m_Expected;
};

// The entry table follows the header directly. Entry 0 describes the mono sound with loop points
// and entry 1 the stereo one, so each case can pick the entry its field matters for.
constexpr size_t kEntry0 = kContainerHeaderSize;
constexpr size_t kEntry1 = kContainerHeaderSize + kContainerEntrySize;
// The values are chosen against the good container built in the test. Its sample data is only 400
// + 400 bytes, while 1000 entries of at least 32 bytes each would need 32000; a loop end of 5000
// lies far outside the 200 frames of the first sound.
const BadContainer kBadContainers[] = {
    {"WrongVersion", 4, 2, kResultFormat},
    {"NoEntries", 8, 0, kResultBadFile},
    {"MoreEntriesThanTheFileHolds", 8, 1000, kResultBadFile},
    {"HugeEntryCount", 8, 0xFFFFFFFF, kResultBadFile},
    {"UnknownPayload", kEntry1, 7, kResultFormat},
    {"NoChannels", kEntry0 + 4, 0, kResultFormat},
    {"HugeRate", kEntry0 + 8, 0x7FFFFFFF, kResultFormat},
    {"PCMLengthDisagrees", kEntry1 + 12, 0x10000000, kResultBadFile},
    {"LoopEndPastTheSound", kEntry0 + 20, 5000, kResultBadFile},
    {"PayloadPastTheEnd", kEntry1 + 24, 0x7FFFFFF0, kResultBadFile},
    {"PayloadSizePastTheEnd", kEntry1 + 28, 0x7FFFFFF0, kResultBadFile},
};

class BadContainerTest : public SoundTest, public ::testing::WithParamInterface<BadContainer>
{
};

// Opens the altered container from memory, where the reader has only exInfo.length to hold the
// table's offsets and sizes against.
TEST_P(BadContainerTest, IsRefused)
{
    Start();
    std::vector<int16_t> samples(200, 1000);
    SoundContainerWriter writer;
    // 200 mono frames looping from 10 to 99. The next call reads the same 200 values as 100 stereo
    // frames, so both use exactly the buffer's length.
    writer.AddPCM16(samples.data(), 200, 1, kRate, 10, 99);
    writer.AddPCM16(samples.data(), 100, 2, kRate);
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    const uint32_t value = GetParam().m_Value;
    std::memcpy(&bytes[GetParam().m_Offset], &value, sizeof(value));
    CreateSoundExInfo exInfo;
    exInfo.length = static_cast<unsigned int>(bytes.size());
    for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
    {
        Sound* sound = nullptr;
        EXPECT_EQ(GetParam().m_Expected, m_System->createSound(reinterpret_cast<const char*>(bytes.data()),
                                                               mode | kModeOpenMemory, &exInfo, &sound));
        // A container with one bad entry is refused as a whole, even when the other entry is good.
        EXPECT_EQ(nullptr, sound);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, BadContainerTest, ::testing::ValuesIn(kBadContainers),
                         [](const ::testing::TestParamInfo<BadContainer>& info) { return info.param.m_Name; });
} // namespace
} // namespace Nuvra::AudioKit::Test
