// Script components with OnAudioFilterRead as audio filters: the sound of a
// source through a script that halves it, the block the script is handed,
// its exceptions, the filter DSP's life beside sources and the module, and
// the mixer thread's entry into the managed runtime.

#include "Platform/Vorpex/ManagedException.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Tests/Runtime/Audio/Bindings/AudioBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Nuvra::AudioBindingTests
{
namespace
{
// What the filter scripts saw, for the test to read back.
struct FilterCalls
{
    // Only HalvingFilter writes these fields, so the test of the throwing script does not look at
    // them.
    int m_Calls = 0;
    int m_Channels = 0;
    int m_Length = 0;
    // Kept as an address to compare with other arrays. No test reads samples through it.
    const void* m_Array = nullptr;
};
// Written by whichever thread runs the script callback. The tests read it after that call has
// returned or its thread was joined, so it has no lock.
FilterCalls g_Filter;

// Halves the samples in place. Multiplying by 0.5 only lowers a float's exponent, so 0.8f gives
// exactly 0.4f and 0.6f exactly 0.3f, and the tests can compare whole blocks with plain equality.
class HalvingFilter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HalvingFilter, NuvraEngine::ScriptBehaviour)
    void OnAudioFilterRead(System::ArrayOf<float>* data, int32_t channels)
    {
        g_Filter.m_Calls++;
        g_Filter.m_Channels = channels;
        g_Filter.m_Length = data->GetLength();
        g_Filter.m_Array = data;
        for (int32_t i = 0; i < data->GetLength(); ++i)
            (*data)[i] *= 0.5f;
    }
};
VORPEX_BEGIN_CLASS(HalvingFilter, "Tests", "HalvingFilter", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnAudioFilterRead)
VORPEX_END_CLASS()

class ThrowingFilter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ThrowingFilter, NuvraEngine::ScriptBehaviour)
    void OnAudioFilterRead(System::ArrayOf<float>* data, int32_t)
    {
        (*data)[0] = 99.0f;
        // Raised after a sample was changed, so a block that still reached the output would show
        // 99 in its first sample.
        Vorpex::RaiseException(System::Exception::VorpexClass(), "filter broke");
    }
};
VORPEX_BEGIN_CLASS(ThrowingFilter, "Tests", "ThrowingFilter", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnAudioFilterRead)
VORPEX_END_CLASS()

class ScriptAudioFilterTest : public AudioBindingsTest
{
protected:
    void SetUp() override
    {
        AudioBindingsTest::SetUp();
        // The record is a global that outlives each test. Without the reset, checks for an exact
        // count, such as one call from the mixer thread, would depend on which tests ran before.
        g_Filter = FilterCalls();
    }

    // Goes from the script to its DSP and reads the filter back from the DSP's user data. The
    // result is null when the script has no DSP, so callers assert on it before use.
    static AudioCustomFilter* FilterOf(ScriptBehaviour& script)
    {
        void* dsp = script.GetExistingAudioFilterDSP();
        void* filter = nullptr;
        if (dsp != nullptr)
            static_cast<AudioKit::DSP*>(dsp)->getUserData(&filter);
        return static_cast<AudioCustomFilter*>(filter);
    }
    // Reads the flag through the filter's current DSP, which must exist. After a release, a test
    // calls GetOrCreateDSP before asking.
    static bool Bypassed(AudioCustomFilter& filter)
    {
        bool bypass = false;
        EXPECT_EQ(filter.GetDSP()->getBypass(&bypass), AudioKit::kResultOK);
        return bypass;
    }
    // One block through the filter's read callback, as the mixer calls it.
    static std::vector<float> Process(AudioCustomFilter& filter, const std::vector<float>& input, int channels,
                                      float untouched = -1.0f)
    {
        AudioKit::DSPState state;
        // The callback takes no filter argument, so the DSP instance in the state is what ties the
        // call to this filter.
        state.instance = filter.GetDSP();
        std::vector<float> in = input;
        // The output starts at a value no script result equals, so three outcomes can be told
        // apart: halved samples, input passed through, and nothing written.
        std::vector<float> out(input.size(), untouched);
        // The length goes in as frames, not floats: 10 floats on 2 channels are 5 frames. The
        // input size should be a multiple of the channel count, or the division drops the rest.
        EXPECT_EQ(AudioKit::kResultOK,
                  AudioCustomFilter::ProcessOnMixerThread(&state, in.data(), out.data(),
                                                          static_cast<unsigned int>(input.size() / channels),
                                                          channels, channels));
        return out;
    }
    // The steady level of the mixed output's left channel over the last block.
    std::vector<float> LastBlock(unsigned int blocks)
    {
        // Each call mixes new audio, so the playing source moves on between two calls.
        AudioKit::Test::MixedAudio audio = Mix(blocks);
        std::vector<float> left;
        // At least one block must be mixed. With fewer frames than a block, the unsigned
        // subtraction would wrap around.
        for (size_t i = audio.Frames() - Block(); i < audio.Frames(); ++i)
            left.push_back(audio.At(i, 0));
        return left;
    }
};

TEST_F(ScriptAudioFilterTest, ASourceIsHeardThroughItsScriptFilter)
{
    AudioSource& source = AddSource(&MakeClip(48000, 0.5f));
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    ASSERT_NE(script, nullptr);
    // Looping keeps the clip sounding through all the blocks mixed below, so the two measured
    // blocks cannot differ because the clip ran out.
    source.SetLoop(true);
    source.Play();
    AudioFrame();
    // This block is thrown away, so the one that is measured is not the first after the play.
    Mix(1);
    const std::vector<float> filtered = LastBlock(1);
    EXPECT_GT(g_Filter.m_Calls, 0);

    // Disabled, the script is bypassed: the same clip, twice as loud.
    script->SetEnabled(false);
    // Taken after the disable, so an unchanged count shows that the script was not entered at all,
    // not merely that its result was dropped.
    const int calls = g_Filter.m_Calls;
    const std::vector<float> plain = LastBlock(1);
    EXPECT_EQ(g_Filter.m_Calls, calls);
    ASSERT_EQ(filtered.size(), plain.size());
    // Needed for the loop below to mean anything: two silent blocks would also satisfy "half of
    // the other".
    ASSERT_GT(plain[0], 0.1f);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(filtered[i], plain[i] * 0.5f, 1e-5f) << "frame " << i;
}

TEST_F(ScriptAudioFilterTest, TheScriptGetsTheInputChannelsAndExactlyTheBlock)
{
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    AudioCustomFilter* filter = FilterOf(*script);
    ASSERT_NE(filter, nullptr);
    AudioScriptBufferManager& buffers = m_Manager->GetScriptBufferManager();
    // This length counts floats over all channels, not frames. That is why the stereo case uses
    // half of it as its frame count.
    const int32_t standing = buffers.GetDSPBufferLength();
    ASSERT_GT(standing, 0);

    struct Case
    {
        int m_Channels;
        int m_Frames;
        bool m_Standing;
    };
    // The stereo case fills the standing array exactly. The others need 1 * 5 = 5 and 3 * 7 = 21
    // floats, and must get an array of their own length instead of a part of the standing one.
    for (const Case& c : {Case{2, standing / 2, true}, Case{1, 5, false}, Case{3, 7, false}})
    {
        std::vector<float> input(size_t(c.m_Channels) * c.m_Frames, 0.8f);
        const std::vector<float> out = Process(*filter, input, c.m_Channels);
        EXPECT_EQ(g_Filter.m_Channels, c.m_Channels);
        EXPECT_EQ(g_Filter.m_Length, c.m_Channels * c.m_Frames);
        EXPECT_EQ(out, std::vector<float>(input.size(), 0.4f));
        // Guards the look at the shared read buffer. It is released at the end of each round,
        // before the next block is processed.
        ScopedMutexLock lock(buffers.GetDSPMutex());
        EXPECT_EQ(g_Filter.m_Array == buffers.GetDSPReadBuffer(standing), c.m_Standing) << c.m_Channels;
    }
    // A steady source of another length gets one array, kept from block to block.
    Process(*filter, std::vector<float>(10, 0.8f), 2);
    const void* first = g_Filter.m_Array;
    Process(*filter, std::vector<float>(10, 0.8f), 2);
    EXPECT_EQ(g_Filter.m_Array, first);

    // A disabled component's callback writes nothing and calls no script.
    script->SetEnabled(false);
    const int calls = g_Filter.m_Calls;
    // Both samples keep the -1 they were filled with, so the callback neither halved the input nor
    // copied it through.
    EXPECT_EQ(Process(*filter, {0.8f, 0.8f}, 2), (std::vector<float>{-1.0f, -1.0f}));
    EXPECT_EQ(g_Filter.m_Calls, calls);
}

TEST_F(ScriptAudioFilterTest, AnExceptionIsLoggedOnEveryBlockAndLeavesTheOutput)
{
    ScriptBehaviour* script = AddScript(ThrowingFilter::VorpexClass());
    AudioCustomFilter* filter = FilterOf(*script);
    ASSERT_NE(filter, nullptr);
    LogCapture log;
    // The second and third blocks show that one exception does not switch the script off: it is
    // called, and logged, again.
    for (int block = 0; block < 3; ++block)
        EXPECT_EQ(Process(*filter, {0.8f, 0.8f}, 2), (std::vector<float>{-1.0f, -1.0f}));
    int logged = 0;
    // Each matching entry adds 1. Both the script's instance ID and the text must match, so
    // unrelated log lines are not counted.
    for (const LogCapture::Entry& entry : log.Entries())
        logged += entry.m_InstanceID == script->GetInstanceID() &&
                  entry.m_Message.find("filter broke") != std::string::npos;
    EXPECT_EQ(logged, 3);
}

TEST_F(ScriptAudioFilterTest, WithAudioDisabledNoDSPIsMade)
{
    AudioSettings settings;
    settings.m_DisableAudio = true;
    // Audio is started with these settings before the script is added, so the component never sees
    // an enabled module.
    StartAudio(settings);
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    EXPECT_EQ(script->GetAudioFilterDSP(), nullptr);
    // A filter built by hand checks the refusal in the filter itself, apart from the script's own
    // getter.
    AudioCustomFilter filter(script);
    EXPECT_EQ(filter.GetOrCreateDSP(), nullptr);
    EXPECT_EQ(filter.m_Domain, nullptr);
}

// Regression: the unit made again after its source was disabled came back
// bypassed under a script that was still running, and the effect was lost.
TEST_F(ScriptAudioFilterTest, ADisabledSourceReleasesTheDSPWhichComesBackAsItsScriptIs)
{
    AudioSource& source = AddSource(&MakeClip(4800, 0.5f));
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    AudioCustomFilter* filter = FilterOf(*script);
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(Bypassed(*filter));

    // This releases the DSP but not the filter object, so the pointer taken above stays usable for
    // the rest of the test.
    source.SetEnabled(false);
    EXPECT_EQ(filter->GetDSP(), nullptr);
    ASSERT_NE(filter->GetOrCreateDSP(), nullptr);
    EXPECT_FALSE(Bypassed(*filter)) << "the script still runs";
    script->SetEnabled(false);
    EXPECT_TRUE(Bypassed(*filter));

    // Made again under a disabled script: bypassed until the script runs.
    source.SetEnabled(true);
    // Switching the source on and off again releases the DSP a second time, now with the script
    // disabled.
    source.SetEnabled(false);
    ASSERT_NE(filter->GetOrCreateDSP(), nullptr);
    EXPECT_TRUE(Bypassed(*filter));
    // No DSP is made here: enabling the script has to lift the bypass on the one that exists.
    script->SetEnabled(true);
    EXPECT_FALSE(Bypassed(*filter));
}

TEST_F(ScriptAudioFilterTest, ReleasingAFilterASourcePlaysStopsTheSourceAndItsOneShots)
{
    AudioClip& clip = MakeClip(48000, 0.5f);
    AudioSource& source = AddSource();
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    AudioCustomFilter* filter = FilterOf(*script);
    ASSERT_NE(filter, nullptr);
    // Without a clip the source plays its game object's first script filter.
    source.Play();
    EXPECT_EQ(filter->m_PlayingSource, &source);
    EXPECT_FALSE(source.GetMainChannel().IsNull());
    // The main channel plays the filter while this one plays a clip, so the source has two kinds
    // of channel to stop.
    source.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(source.GetOneShotChannels().size(), 1u);

    // The filter goes with its script, so the checks after this look at the source only.
    DestroyObjectChecked(script, false);
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_TRUE(source.GetOneShotChannels().empty());
}

TEST_F(ScriptAudioFilterTest, AListenersFilterIsNotPlayedByASourceBesideIt)
{
    m_GameObject->AddComponentByName("AudioListener", nullptr);
    AudioSource& source = AddSource();
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    AudioCustomFilter* filter = FilterOf(*script);
    ASSERT_NE(filter, nullptr);
    // The listener takes the new component's filter into its chain.
    m_GameObject->SendMessageAny(kOnDidAddComponent, MessageData());
    ASSERT_NE(filter->m_Listener, nullptr);
    LogCapture log;
    // Played after the listener took the filter. With no clip and no filter left for it, the
    // source has nothing to play and gets no main channel.
    source.Play();
    EXPECT_EQ(1, CountLog(log,
                          "GameObject has both an AudioSource and an AudioListener attached. While built-in filters "
                          "like lowpass are instantiated separately, the custom script DSP filter components may only "
                          "be used by either the AudioSource or AudioListener at a time. In this case it was attached "
                          "to the AudioListener first, so it remains connected to this.",
                          source.GetInstanceID()));
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_EQ(filter->m_PlayingSource, nullptr);
}

TEST_F(ScriptAudioFilterTest, AfterTheModuleIsGoneScriptFiltersFindNothing)
{
    delete static_cast<AudioModule*>(GetAudioModule());
    // Cleared before any script is added, so no lookup can reach the deleted module.
    SetAudioModule(nullptr);
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    EXPECT_EQ(script->GetAudioFilterDSP(), nullptr);
    // These calls have no expectations of their own. The test passes when enabling, disabling and
    // destroying get by without a module.
    script->SetEnabled(false);
    script->SetEnabled(true);
    DestroyObjectChecked(script, false);
}

TEST_F(ScriptAudioFilterTest, TheMixerThreadEntersTheRuntimeOnlyWhenItMay)
{
    ScriptBehaviour* script = AddScript(HalvingFilter::VorpexClass());
    AudioCustomFilter* filter = FilterOf(*script);
    ASSERT_NE(filter, nullptr);
    // Every call runs on a new thread, which starts out unattached to the runtime. The join comes
    // before the output is read.
    auto onMixerThread = [&](const std::vector<float>& input) {
        std::vector<float> out;
        std::thread mixer([&] { out = Process(*filter, input, 2); });
        mixer.join();
        return out;
    };

    // Attached for the call: the script runs on that thread.
    EXPECT_EQ(onMixerThread({0.8f, 0.6f}), (std::vector<float>{0.4f, 0.3f}));
    EXPECT_EQ(g_Filter.m_Calls, 1);

    // Every foreign-thread slot taken: the block passes, the skip is counted.
    uint64_t skipped = AudioCustomFilter::GetSkippedCallCount();
    {
        SlotHolders holders(kForeignThreadSlotCount);
        EXPECT_EQ(onMixerThread({0.8f, 0.6f}), (std::vector<float>{0.8f, 0.6f}));
    }
    // The counter is static and keeps its value from earlier tests, so it is compared with the
    // value read before.
    EXPECT_EQ(AudioCustomFilter::GetSkippedCallCount(), skipped + 1);
    EXPECT_EQ(g_Filter.m_Calls, 1);

    // The script classes going away: no call goes in until they are back.
    ReleaseScriptingClassCaches();
    EXPECT_EQ(onMixerThread({0.8f, 0.6f}), (std::vector<float>{0.8f, 0.6f}));
    // The classes must be back before the last block, which expects the script to run again.
    RebuildScriptingClassCaches();
    EXPECT_EQ(AudioCustomFilter::GetSkippedCallCount(), skipped + 2);
    EXPECT_EQ(onMixerThread({0.8f, 0.6f}), (std::vector<float>{0.4f, 0.3f}));
    EXPECT_EQ(g_Filter.m_Calls, 2);
}
} // namespace
} // namespace Nuvra::AudioBindingTests
