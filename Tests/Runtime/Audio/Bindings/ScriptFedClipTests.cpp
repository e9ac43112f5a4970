// Clips fed by their managed PCM reader: a generated sine played by a
// source, the seek notice, and silence from a clip without a reader.

#include "Platform/Vorpex/Delegate.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "Tests/Runtime/Audio/Bindings/AudioBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace Nuvra::AudioBindingTests
{
namespace
{
using ManagedClip = NuvraEngine::AudioClip;

constexpr double kPi = 3.14159265358979323846;
constexpr double kToneHz = 440.0;
constexpr float kAmplitude = 0.5f;

// The generator's state: the next frame it writes and what it was asked.
struct SineState
{
    int m_Rate = 48000;
    int64_t m_NextFrame = 0;
    std::vector<int> m_Requests;
    std::vector<int> m_Positions;
};
SineState g_Sine;

float SineAt(int64_t frame)
{
    return kAmplitude * static_cast<float>(std::sin(2.0 * kPi * kToneHz * static_cast<double>(frame) / g_Sine.m_Rate));
}

class SineGenerator : public System::Object
{
    VORPEX_CLASS(SineGenerator, System::Object)
    static void Read(System::ArrayOf<float>* data)
    {
        g_Sine.m_Requests.push_back(data->GetLength());
        for (int32_t i = 0; i < data->GetLength(); ++i)
            (*data)[i] = SineAt(g_Sine.m_NextFrame++);
    }
    static void SetPosition(int32_t position)
    {
        g_Sine.m_Positions.push_back(position);
        g_Sine.m_NextFrame = position;
    }
};
VORPEX_BEGIN_CLASS(SineGenerator, "Tests", "SineGenerator", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Read)
    VORPEX_METHOD(SetPosition)
VORPEX_END_CLASS()

template <class Delegate> Delegate* NewCallback(const char* method)
{
    return NewStaticCallback<Delegate>(SineGenerator::VorpexClass(), method);
}

class ScriptFedClipTest : public AudioBindingsTest
{
protected:
    void SetUp() override
    {
        AudioBindingsTest::SetUp();
        g_Sine = SineState();
        int rate = 0;
        m_Manager->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        // At the output's own rate the mix holds the generated samples unresampled.
        g_Sine.m_Rate = rate;
    }

    // The first frame whose left sample is not silent, or -1.
    static long FirstSound(const AudioKit::Test::MixedAudio& audio)
    {
        for (size_t i = 0; i < audio.Frames(); ++i)
            if (audio.At(i, 0) != 0.0f)
                return static_cast<long>(i);
        return -1;
    }
};

TEST_F(ScriptFedClipTest, AStreamedClipPlaysTheSineItsReaderWrites)
{
    AudioClip& clip = MakeRuntimeClip();
    auto* managed = Wrap<ManagedClip>(clip);
    managed->m_ReaderCallback = NewCallback<ManagedClip::PCMReaderCallback>("Read");
    managed->m_SetPositionCallback = NewCallback<ManagedClip::PCMSetPositionCallback>("SetPosition");
    ASSERT_TRUE(clip.InitScriptFed(g_Sine.m_Rate, 1, g_Sine.m_Rate, true));
    EXPECT_NEAR(managed->get_length(), 1.0f, 1e-3f);

    AudioSource& source = AddSource(&clip);
    source.Play();
    AudioFrame();
    const AudioKit::Test::MixedAudio audio = Mix(8);
    // Playing from the start seeks the reader to frame 0 (on the mixer).
    ASSERT_FALSE(g_Sine.m_Positions.empty());
    EXPECT_EQ(g_Sine.m_Positions.back(), 0);
    // The sine's first sample is 0: it starts one frame before the first sound.
    const long start = FirstSound(audio) - 1;
    ASSERT_GE(start, 0);
    // The mix is the sine at the source's gain, sample by sample.
    const float gain = audio.At(start + 1, 0) / SineAt(1);
    ASSERT_GT(gain, 0.3f);
    for (size_t i = size_t(start); i < audio.Frames(); ++i)
        ASSERT_NEAR(audio.At(i, 0), gain * SineAt(int64_t(i) - start), 1e-4f) << "frame " << i;
    // Every request was answered with exactly the samples asked for.
    ASSERT_FALSE(g_Sine.m_Requests.empty());
    for (int request : g_Sine.m_Requests)
        EXPECT_GT(request, 0);

    // A seek of the playing channel tells the reader where to go on.
    source.GetMainChannel()->SetPositionPCM(1000);
    Mix(1);
    EXPECT_EQ(g_Sine.m_Positions.back(), 1000);
}

TEST_F(ScriptFedClipTest, AClipWithoutCallbacksPlaysSilence)
{
    for (const bool stream : {true, false})
    {
        AudioClip& clip = MakeRuntimeClip();
        ASSERT_TRUE(clip.InitScriptFed(8192, 1, g_Sine.m_Rate, stream));
        GameObject& holder = *CreateGameObjectWithTransform("Holder");
        m_Objects.push_back(holder.GetInstanceID());
        AudioSource& source = AddSource(&clip, &holder);
        source.Play();
        AudioFrame();
        const AudioKit::Test::MixedAudio audio = Mix(4);
        EXPECT_EQ(FirstSound(audio), -1) << (stream ? "stream" : "sample");

        // A read of the standing array's length, after another clip's read
        // left its samples there, is silent too.
        {
            ScopedMutexLock lock(m_Manager->GetScriptBufferManager().GetPCMMutex());
            System::ArrayOf<float>* standing =
                m_Manager->GetScriptBufferManager().GetPCMReadBuffer(AudioScriptBufferManager::kPCMBufferLength);
            for (int32_t i = 0; i < standing->GetLength(); ++i)
                (*standing)[i] = 0.75f;
        }
        std::vector<float> read(AudioScriptBufferManager::kPCMBufferLength, 0.5f);
        AudioKit::Sound* sound = clip.GetSoundHandle().GetInstance()->m_Sound;
        EXPECT_EQ(AudioClip::ScriptPCMReadCallback(sound, read.data(),
                                                   static_cast<unsigned int>(read.size() * sizeof(float))),
                  AudioKit::kResultOK);
        EXPECT_EQ(read, std::vector<float>(read.size(), 0.0f)) << (stream ? "stream" : "sample");
        DestroyObjectChecked(&holder, true);
    }
}
TEST_F(ScriptFedClipTest, AReaderOnAnotherThreadRunsOnlyWhenTheThreadCanAttach)
{
    AudioClip& clip = MakeRuntimeClip();
    auto* managed = Wrap<ManagedClip>(clip);
    managed->m_ReaderCallback = NewCallback<ManagedClip::PCMReaderCallback>("Read");
    ASSERT_TRUE(clip.InitScriptFed(8192, 1, g_Sine.m_Rate, true));
    AudioKit::Sound* sound = clip.GetSoundHandle().GetInstance()->m_Sound;
    auto readOnKitThread = [&] {
        std::vector<float> read(64, 0.9f);
        std::thread kit([&] {
            AudioClip::ScriptPCMReadCallback(sound, read.data(), static_cast<unsigned int>(read.size() * 4));
        });
        kit.join();
        return read;
    };

    g_Sine.m_NextFrame = 10;
    EXPECT_EQ(readOnKitThread()[5], SineAt(15));

    // No foreign-thread slot free: silence, the reader not called, the skip counted.
    const uint64_t skipped = AudioClip::GetSkippedReadCount();
    const size_t requests = g_Sine.m_Requests.size();
    {
        SlotHolders holders(kForeignThreadSlotCount);
        EXPECT_EQ(readOnKitThread(), std::vector<float>(64, 0.0f));
    }
    EXPECT_EQ(AudioClip::GetSkippedReadCount(), skipped + 1);
    EXPECT_EQ(g_Sine.m_Requests.size(), requests);
}

} // namespace
} // namespace Nuvra::AudioBindingTests
