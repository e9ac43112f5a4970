// The system's own answers: error texts, settings it refuses, drivers of
// the pumped outputs, and the memory types its allocations carry.

#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace Nuvra::AudioKit::Test
{
namespace
{
// The values 96 and -1 pin both edges of the table, so the lookup has to check its lower bound as
// well as its upper one. Inside the range, a code that falls through to the fallback text or
// borrows the success text fails with its number printed.
TEST(AudioKitErrorText, CoversEveryCodeUpTo95)
{
    EXPECT_STREQ("No errors.", ErrorText(0));
    EXPECT_STREQ("Unknown error.", ErrorText(96));
    EXPECT_STREQ("Unknown error.", ErrorText(-1));
    for (int code = 1; code <= 95; ++code)
    {
        ASSERT_NE(nullptr, ErrorText(code)) << code;
        EXPECT_STRNE("Unknown error.", ErrorText(code)) << code;
        EXPECT_STRNE("No errors.", ErrorText(code)) << code;
    }
}

class SystemTest : public KitTest
{
};

TEST_F(SystemTest, RefusesSettingsOutOfRangeAndAfterInit)
{
    // Created by hand because the test needs the stretch before init, where settings can still be
    // changed.
    ASSERT_EQ(kResultOK, System_Create(&m_System));
    // A rate the mixer cannot run at answers 37; the caller then keeps the
    // kit's own, which stays in place.
    EXPECT_EQ(kResultInvalidParam, m_System->setSoftwareFormat(1000, kSoundFormatPCMFloat, 0, 8, 0));
    int rate = 0;
    ASSERT_EQ(kResultOK, m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(48000, rate);
    EXPECT_EQ(kResultInvalidParam, m_System->setDSPBufferSize(16, 4));
    // A refused init must leave the system as it was: the update below still answers not ready,
    // and a later init with 8 channels succeeds.
    EXPECT_EQ(kResultInvalidParam, m_System->init(0, kInitNormal, nullptr));
    EXPECT_EQ(kResultNotReady, m_System->update()) << "nothing runs before init";
    ASSERT_EQ(kResultOK, m_System->setOutput(kOutputTypeNoSound));
    ASSERT_EQ(kResultOK, m_System->setSpeakerMode(kSpeakerModeMono));
    ASSERT_EQ(kResultOK, m_System->init(8, kInitNormal, nullptr));
    // Once init has succeeded the answer changes from invalid parameter to unsupported, and a
    // second init is turned away in the same manner.
    EXPECT_EQ(kResultUnsupported, m_System->setSoftwareFormat(44100, kSoundFormatPCMFloat, 0, 8, 0));
    EXPECT_EQ(kResultUnsupported, m_System->setDSPBufferSize(512, 4));
    EXPECT_EQ(kResultUnsupported, m_System->init(8, kInitNormal, nullptr));
    int outputs = 0;
    ASSERT_EQ(kResultOK, m_System->getSoftwareFormat(nullptr, nullptr, &outputs, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, outputs) << "mono speaker mode";
    // No sound mixes when pumped, like the WAV writer.
    ASSERT_EQ(kResultOK, m_System->mixBlocks(2));
    // Two blocks advance the clock by 2 * 1024 = 2048 frames, which also shows that neither
    // refused buffer size, 16 before init or 512 after it, took effect.
    unsigned int low = 0;
    ASSERT_EQ(kResultOK, m_System->getDSPClock(nullptr, &low));
    EXPECT_EQ(2 * 1024u, low) << "the default block is 1024 frames";
}

TEST_F(SystemTest, PumpedOutputsHaveOneDriverWithAStableIdentifier)
{
    Start();
    int count = 0;
    ASSERT_EQ(kResultOK, m_System->getNumDrivers(&count));
    EXPECT_EQ(1, count);
    char name[64] = {};
    Guid first, second;
    ASSERT_EQ(kResultOK, m_System->getDriverInfo(0, name, sizeof(name), &first));
    EXPECT_STREQ("WAV file writer", name);
    // A null name with length 0 asks for the identifier alone. Both queries must give the same
    // bytes.
    ASSERT_EQ(kResultOK, m_System->getDriverInfo(0, nullptr, 0, &second));
    EXPECT_EQ(0, std::memcmp(&first, &second, sizeof(Guid)));
    EXPECT_NE(0u, first.data1 | first.data2 | first.data3);
    EXPECT_EQ(kResultInvalidParam, m_System->getDriverInfo(1, name, sizeof(name), nullptr));
    // Starts at a value other than the expected one, so the check passes only if the call wrote
    // the mode.
    SpeakerMode mode = kSpeakerModeRaw;
    ASSERT_EQ(kResultOK, m_System->getDriverCaps(0, nullptr, nullptr, &mode));
    EXPECT_EQ(kSpeakerModeStereo, mode);
}

// Holds the largest single request per type, not a sum, so a lower bound on it proves that one
// allocation was at least that big. A type never requested reads as 0.
std::map<uint32_t, size_t> s_LargestByType;
void* TypedAlloc(unsigned int size, uint32_t type)
{
    s_LargestByType[type] = std::max<size_t>(s_LargestByType[type], size);
    return std::malloc(size);
}
void* TypedRealloc(void* pointer, unsigned int size, uint32_t type)
{
    s_LargestByType[type] = std::max<size_t>(s_LargestByType[type], size);
    return std::realloc(pointer, size);
}
void TypedFree(void* pointer, uint32_t)
{
    std::free(pointer);
}

TEST_F(SystemTest, AllocationsCarryTheirMemoryType)
{
    s_LargestByType.clear();
    // The hooks go in before Start so that the system's own allocations pass through them too.
    ASSERT_EQ(kResultOK, Memory_Initialize(&TypedAlloc, &TypedRealloc, &TypedFree));
    Start();
    const uint32_t frames = 20000;
    const std::string path = ScratchPath("sample.wav");
    WriteFile(path, MakeWav(Ramp(frames, 1.0f / 32768.0f, 2), 2, kRate, 16));
    Sound* sample = Create(path, kModeCreateSample);
    Sound* stream = Create(path, kModeCreateStream);
    Play(stream);
    Mix(1);
    // Decoded samples, per-play readers and mixing buffers each under their
    // own type, so that the host can label them.
    EXPECT_GE(s_LargestByType[kMemoryTypeSample], size_t(frames) * 2 * sizeof(float));
    // 20000 frames * 2 channels * 4 bytes = 160000 bytes. The 16-bit data in the file takes only
    // 80000, so the bound holds only if samples are expanded to float.
    EXPECT_GT(s_LargestByType[kMemoryTypeStreamDecode], 0u);
    EXPECT_GT(s_LargestByType[kMemoryTypeStreamFile], 0u);
    EXPECT_GE(s_LargestByType[kMemoryTypeDSPBuffer], size_t(kBlock) * 2 * sizeof(float));
    // Sound and system go back while the hooks are still installed, since a block must be freed by
    // the allocator that supplied it.
    sample->release();
    m_System->release();
    m_System = nullptr;
    ASSERT_EQ(kResultOK, Memory_Initialize(nullptr, nullptr, nullptr));
}
} // namespace
} // namespace Nuvra::AudioKit::Test
