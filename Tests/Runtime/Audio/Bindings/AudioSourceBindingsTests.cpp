// The internal calls of AudioClip and AudioSource and the two engine-called
// methods of AudioClip and AudioSettings, driven through the managed API
// over a running audio manager.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Audio/Bindings/AudioBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace Nuvra::AudioBindingTests
{
namespace
{
using ManagedSource = NuvraEngine::AudioSource;
using ManagedClip = NuvraEngine::AudioClip;
using NuvraEngine::AudioSettings;

// What the managed handlers below heard.
std::vector<std::string> g_Heard;
// While null, OnConfiguration only records what it heard; when set, each call triggers another
// notification on this manager.
AudioManager* g_Retrigger = nullptr;

// Managed class whose static methods serve as delegate targets. Having no instance, they report
// through the globals above.
class AudioListeners : public System::Object
{
    VORPEX_CLASS(AudioListeners, System::Object)
    static void OnConfiguration(bool deviceWasChanged)
    {
        // Turns the flag into text: true is heard as "device", false as "configuration".
        g_Heard.push_back(deviceWasChanged ? "device" : "configuration");
        // A handler that changes the configuration again, every time.
        if (g_Retrigger != nullptr)
        {
            // The change is raised first so that the following notification has something to
            // report. That notification runs inside this handler, so the calls nest rather than
            // queue.
            AudioManagerTestAccess::RaiseConfigurationChanged(*g_Retrigger);
            g_Retrigger->NotifyConfigurationChanged();
        }
    }
    // Records only the array's length and leaves the samples untouched; three samples are heard as
    // "read 3".
    static void OnRead(System::ArrayOf<float>* data) { g_Heard.push_back("read " + std::to_string(data->GetLength())); }
};
// Places the class in the test image, which the environment opens. NewHandler finds its target by
// name with one parameter, so a new handler must be listed here as well.
VORPEX_BEGIN_CLASS(AudioListeners, "Tests", "AudioListeners", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnConfiguration)
    VORPEX_METHOD(OnRead)
VORPEX_END_CLASS()

template <class Delegate> Delegate* NewHandler(const char* method)
{
    return NewStaticCallback<Delegate>(AudioListeners::VorpexClass(), method);
}

// Runs the managed call; the name of the exception it raised, or "".
template <class Call> std::string Raised(Call&& call)
{
    // Only managed exceptions are turned into a name; a C++ exception of another type passes
    // through and fails the test. The name comes without its namespace, as in
    // "NullReferenceException".
    try
    {
        call();
    }
    catch (const Vorpex::ManagedException& exception)
    {
        return ScriptingClassName(ScriptingObjectClass(exception.GetException()));
    }
    return "";
}

class AudioSourceBindingsTest : public AudioBindingsTest
{
protected:
    // The handler is static and would carry over into the next test. It is dropped before the base
    // teardown, so nothing that happens there can reach these handlers.
    void TearDown() override
    {
        AudioSettings::s_ConfigurationChangedHandler = nullptr;
        g_Heard.clear();
        g_Retrigger = nullptr;
        AudioBindingsTest::TearDown();
    }
};

// Needs only the global environment, so it uses no fixture. The counts are pinned: adding an
// internal call to either class means changing the number here too.
TEST(AudioBindingsCompleteness, EveryCallOfTheAudioClassesIsRegistered)
{
    const std::map<std::string, std::vector<std::string>> listed = ScriptingTests::ReadListedInternalCallNames();
    for (const auto& [className, count] :
         std::map<std::string, size_t>{{"NuvraEngine.AudioClip", 1}, {"NuvraEngine.AudioSource", 11}})
    {
        const auto found = listed.find(className);
        // Ends the test before a missing class leads to dereferencing the end iterator.
        ASSERT_NE(found, listed.end()) << className;
        EXPECT_EQ(found->second.size(), count) << className;
        for (const std::string& name : found->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
    }
}

// Case doesn't matter: "wav" and "WAV" are both accepted. "ogg", an unknown extension, empty text
// and null all answer false.
TEST(AudioModuleFormats, OnlyKnownDownloadTypesOtherThanOggVorbisCouldPlay)
{
    AudioModule module;
    for (const auto& [extension, supported] : std::vector<std::pair<const char*, bool>>{
             {"wav", true}, {"WAV", true}, {"mp3", true}, {"xm", true}, {"ogg", false}, {"bin", false}, {"", false}})
        EXPECT_EQ(module.IsStreamableFormat(extension), supported) << extension;
    EXPECT_FALSE(module.IsStreamableFormat(nullptr));
}

TEST_F(AudioSourceBindingsTest, PlayStartsAtOnceOrAfterTheDelayInSamplesAtTheStandardRate)
{
    // 96000 frames last two seconds at 48000 Hz, longer than the one-second delay used below.
    AudioClip& clip = MakeClip(96000, 0.5f);
    AudioSource& source = AddSource(&clip);
    ManagedSource* managed = Wrap<ManagedSource>(source);
    // Stays valid for the whole test: the player clock is held still and nothing is mixed, so the
    // DSP clock doesn't advance between here and the second update.
    const uint64_t clock = m_Manager->GetDSPClock();
    LogCapture log;
    managed->Play();
    AudioFrame();
    // Start at 1 so that the zero expected in low shows that getDelay wrote it.
    unsigned int high = 1, low = 1;
    source.GetMainChannel()->getDelay(AudioKit::kDelayTypeDSPClockStart, &high, &low);
    EXPECT_TRUE(log.Entries().empty());
    // No start delay: it sounds from the next block.
    EXPECT_EQ(0u, low);

    // The delay counts samples at 44100 Hz, so 44100 is one second, which becomes 48000 samples at
    // the output rate.
    managed->Play(44100);
    AudioFrame();
    EXPECT_EQ(1, CountLog(log,
                          "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                          source.GetInstanceID()));
    source.GetMainChannel()->getDelay(AudioKit::kDelayTypeDSPClockStart, &high, &low);
    // One second at the output's rate (48000) after the clock of the update.
    EXPECT_EQ(0u, high);
    EXPECT_EQ(clock + 48000u, low);
}

TEST_F(AudioSourceBindingsTest, NonFinitePitchesAreRefusedWithTheirWarning)
{
    AudioSource& source = AddSource();
    ManagedSource* managed = Wrap<ManagedSource>(source);
    // A value other than the default 1 shows that a refused pitch leaves the old one in place
    // rather than resetting it.
    managed->set_pitch(1.5f);
    const struct
    {
        float m_Value;
        const char* m_Warning;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value from script ignored!"},
        {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
        {-std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, because both infinities log the same text and would
        // otherwise add up to 2.
        LogCapture log;
        managed->set_pitch(c.m_Value);
        EXPECT_EQ(1, CountLog(log, c.m_Warning, source.GetInstanceID())) << c.m_Value;
        EXPECT_EQ(managed->get_pitch(), 1.5f) << c.m_Value;
    }
}

TEST_F(AudioSourceBindingsTest, ClipsAndOneShotsThroughTheApi)
{
    AudioClip& clip = MakeClip(4800, 0.5f);
    AudioSource& source = AddSource();
    ManagedSource* managed = Wrap<ManagedSource>(source);
    auto* managedClip = Wrap<ManagedClip>(clip);
    EXPECT_EQ(managed->get_clip(), nullptr);
    managed->set_clip(managedClip);
    // Compares pointers: the getter must hand back the same wrapper, not a second one for the same
    // clip.
    EXPECT_EQ(managed->get_clip(), managedClip);
    EXPECT_EQ(source.GetAudioClip(), &clip);
    EXPECT_FLOAT_EQ(managedClip->get_length(), 0.1f);

    // The short form plays at volume scale 1.
    managed->PlayOneShot(managedClip);
    const std::vector<SoundChannel> shots = source.GetOneShotChannels();
    // Stops the test before shots[0] is read from an empty list.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->m_OneShotVolumeScale, 1.0f);

    managed->set_volume(0.25f);
    managed->set_loop(true);
    managed->set_playOnAwake(false);
    managed->set_priority(400);
    EXPECT_EQ(managed->get_volume(), 0.25f);
    EXPECT_TRUE(source.GetLoop());
    EXPECT_FALSE(source.GetPlayOnAwake());
    // Priorities are limited to 256, so the 400 set above comes back as 256.
    EXPECT_EQ(source.GetPriority(), 256);

    // A null clip clears the source's.
    managed->set_clip(nullptr);
    EXPECT_EQ(source.GetAudioClip(), nullptr);
}

// The native objects are destroyed while their managed wrappers live on, which is how a script
// meets them. From then on only the wrappers may be used.
TEST_F(AudioSourceBindingsTest, DestroyedSourcesRaiseExceptPlayOneShotWithoutAClip)
{
    AudioClip& clip = MakeClip(4800, 0.5f);
    AudioSource& source = AddSource(&clip);
    ManagedSource* managed = Wrap<ManagedSource>(source);
    auto* managedClip = Wrap<ManagedClip>(clip);
    DestroyObjectChecked(&source, false);

    // A null clip returns before the source is looked up, so nothing is raised; with a real clip
    // the same call reaches the missing source.
    EXPECT_EQ(Raised([&] { managed->PlayOneShot(nullptr, 1.0f); }), "");
    EXPECT_EQ(Raised([&] { managed->PlayOneShot(managedClip, 1.0f); }), "NullReferenceException");
    EXPECT_EQ(Raised([&] { managed->Play(); }), "NullReferenceException");
    EXPECT_EQ(Raised([&] { managed->get_clip(); }), "NullReferenceException");
    // The warning of a refused pitch names nothing once the source is gone.
    LogCapture log;
    // The value is refused before the source is needed, so there is a warning but no exception. It
    // carries instance ID 0, which CountLog treats as a filter, unlike its -1 default.
    EXPECT_EQ(Raised([&] { managed->set_pitch(std::numeric_limits<float>::infinity()); }), "");
    EXPECT_EQ(1, CountLog(log, "Attempt to set pitch to infinite value from script ignored!", 0));

    // The clip's ID stays in m_Objects. Teardown works from IDs, not pointers, so it can meet an
    // object that is already gone.
    DestroySingleObject(&clip);
    EXPECT_EQ(Raised([&] { managedClip->get_length(); }), "NullReferenceException");
}

TEST_F(AudioSourceBindingsTest, TheReaderInvokerLeavesTheArrayAloneWithoutAReader)
{
    AudioClip& clip = MakeClip(4800, 0.5f);
    auto* managed = Wrap<ManagedClip>(clip);
    auto* data = Vorpex::NewArray<float>(3);
    (*data)[0] = 7.0f;
    (*data)[1] = 8.0f;
    (*data)[2] = 9.0f;
    // Distinct values in the array would reveal any clearing or overwriting when no reader is set.
    managed->InvokePCMReaderCallback_Internal(data);
    EXPECT_EQ((std::vector<float>{(*data)[0], (*data)[1], (*data)[2]}), (std::vector<float>{7.0f, 8.0f, 9.0f}));
    // Has no callback either; the call passes simply by returning without an exception.
    managed->InvokePCMSetPositionCallback_Internal(12);

    // The same array now goes through a real delegate, whose entry proves that it was called
    // exactly once.
    managed->m_ReaderCallback = NewHandler<ManagedClip::PCMReaderCallback>("OnRead");
    managed->InvokePCMReaderCallback_Internal(data);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"read 3"}));
}

TEST_F(AudioSourceBindingsTest, ConfigurationChangesReachSubscribersAtMostTwoLevelsDeep)
{
    // No subscriber: nothing is called and nothing is said.
    LogCapture log;
    AudioSettings::InvokeOnAudioConfigurationChanged(true);
    // Raised through the test access because no real device changes here. The flag is raised again
    // before each notification in this test.
    AudioManagerTestAccess::RaiseConfigurationChanged(*m_Manager);
    m_Manager->NotifyConfigurationChanged();
    EXPECT_TRUE(log.Entries().empty());

    AudioSettings::add_OnAudioConfigurationChanged(
        NewHandler<AudioSettings::AudioConfigurationChangeHandler>("OnConfiguration"));
    AudioManagerTestAccess::RaiseConfigurationChanged(*m_Manager);
    m_Manager->NotifyConfigurationChanged();
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"configuration"}));

    // A handler that keeps changing the configuration is followed twice,
    // then stopped with the error.
    g_Heard.clear();
    // From here the handler notifies again from within itself. The first notification calls it,
    // its own notification calls it a second time, and the third attempt is stopped with the
    // error: two entries heard, one message logged.
    g_Retrigger = m_Manager;
    AudioManagerTestAccess::RaiseConfigurationChanged(*m_Manager);
    m_Manager->NotifyConfigurationChanged();
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"configuration", "configuration"}));
    EXPECT_EQ(1, CountLog(log, "It appears that OnAudioConfigurationChanged is being called recursively and therefore "
                               "the calls have been aborted after two recursions. Use the deviceWasChanged argument "
                               "to only call AudioSettings.SetConfiguration in response to device changes."));
}
} // namespace
} // namespace Nuvra::AudioBindingTests
