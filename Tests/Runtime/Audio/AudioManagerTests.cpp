/*
 * Covers the audio manager from settings to shutdown of a failed start: the kit system it builds,
 * the changes that restart it, pausing and scheduling, notifications, error reports and stored
 * settings. Tests start a manager through the fixture's Start, change its settings in place and
 * apply them with AwakeAfterLoad. Blocks are mixed by hand, so the clock moves only by known
 * amounts. Restarts are seen through g_ConfigurationCalls, which is zeroed right before the step
 * being measured, and sources are replaced by fakes that count calls.
 */
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// Stands in for a source and records what the manager tells it. Start ticks are kept in a list, so
// a missing or repeated call shows as well as a wrong value.
struct FakeSource : AudioSourceHooks
{
    void SetScheduledStart(uint64_t tick) override { m_Starts.push_back(tick); }
    void UpdatePauseState() override { ++m_PauseUpdates; }
    void UpdateSpatializerActive() override { ++m_SpatializerUpdates; }
    std::vector<uint64_t> m_Starts;
    int m_PauseUpdates = 0;
    int m_SpatializerUpdates = 0;
};

TEST(AudioSettingsTest, CheckConsistencyClampsEachField)
{
    AudioSettings settings;
    settings.m_Volume = 3.0f;
    settings.m_RolloffScale = -1.0f;
    settings.m_DopplerFactor = 11.0f;
    settings.m_DefaultSpeakerMode = 0;
    settings.m_SampleRate = 200000;
    settings.m_DSPBufferSize = -4;
    settings.m_VirtualVoiceCount = 0;
    settings.m_RealVoiceCount = 1000;
    // Each field is pulled to the nearest end of its range: a volume of 3 becomes 1, a rolloff of
    // -1 becomes 0, a sample rate of 200000 becomes 96000.
    settings.CheckConsistency();
    EXPECT_EQ(1.0f, settings.m_Volume);
    EXPECT_EQ(0.0f, settings.m_RolloffScale);
    EXPECT_EQ(10.0f, settings.m_DopplerFactor);
    EXPECT_EQ(1, settings.m_DefaultSpeakerMode);
    EXPECT_EQ(96000, settings.m_SampleRate);
    EXPECT_EQ(0, settings.m_DSPBufferSize);
    EXPECT_EQ(1, settings.m_VirtualVoiceCount);
    EXPECT_EQ(255, settings.m_RealVoiceCount);

    // One call can test only one end of a range. The speaker mode was raised from 0 to 1 above;
    // here 9 is lowered to 7.
    settings.m_DefaultSpeakerMode = 9;
    settings.CheckConsistency();
    EXPECT_EQ(7, settings.m_DefaultSpeakerMode);
}

TEST_F(AudioManagerTest, DisabledAudioCreatesNoSystemAndAnswersNeutrally)
{
    AudioSettings settings;
    settings.m_DisableAudio = true;
    settings.m_Volume = 0.25f;
    AudioManager& manager = Start(settings);
    EXPECT_EQ(nullptr, manager.GetFMODSystem());
    EXPECT_TRUE(manager.IsAudioDisabled());
    // Asking again does not override the setting that disables audio.
    EXPECT_FALSE(manager.InitFMOD());
    // Updating and pausing must cope with there being no system at all.
    manager.Update();
    manager.SetPause(true);
    EXPECT_EQ(0u, manager.GetDSPClock());
    EXPECT_EQ(0, manager.GetNumOutputDrivers());
    EXPECT_FALSE(manager.SetOutputDevice(nullptr));
    EXPECT_EQ(nullptr, manager.GetChannelGroup_FX_UseVolume());
    EXPECT_EQ(0.25f, manager.GetSettings().m_Volume);
}

TEST_F(AudioManagerTest, StartBuildsTheGroupTreeAndTheMasterDSPCountsFrames)
{
    AudioSettings settings;
    settings.m_Volume = 0.5f;
    settings.m_DSPBufferSize = 256;
    AudioManager& manager = Start(settings);
    ASSERT_NE(nullptr, manager.GetFMODSystem());

    struct Expected
    {
        ChannelGroup* group;
        const char* name;
        ChannelGroup* parent;
        float volume;
    };
    // Two branches hang below the master group, one with effects and one without. In each, the
    // group that ignores the volume is the parent of the one that uses it, so the 0.5 from the
    // settings appears only on the inner groups.
    const Expected expected[] = {
        {manager.GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", manager.GetMasterChannelGroup(), 1.0f},
        {manager.GetChannelGroup_FX_UseVolume(), "FX_UseVol", manager.GetChannelGroup_FX_IgnoreVolume(), 0.5f},
        {manager.GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", manager.GetMasterChannelGroup(), 1.0f},
        {manager.GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", manager.GetChannelGroup_NoFX_IgnoreVolume(), 0.5f},
    };
    for (const Expected& row : expected)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(nullptr, row.group);
        char name[32] = {};
        EXPECT_EQ(kResultOK, row.group->getName(name, sizeof(name)));
        EXPECT_STREQ(row.name, name);
        ChannelGroup* parent = nullptr;
        EXPECT_EQ(kResultOK, row.group->getParentGroup(&parent));
        EXPECT_EQ(row.parent, parent);
        float volume = 0;
        EXPECT_EQ(kResultOK, row.group->getVolume(&volume));
        EXPECT_EQ(row.volume, volume);
    }

    ASSERT_NE(nullptr, manager.GetMasterDSP());
    char dspName[32] = {};
    EXPECT_EQ(kResultOK, manager.GetMasterDSP()->getInfo(dspName, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("MasterDSP", dspName);

    // The shared clock is not assumed to start at zero, so only its growth is checked: three
    // blocks of 256 frames add 768. The manager's own clock is compared with 768 directly.
    const uint64_t before = GetAudioEffectSharedState().m_DSPClock;
    ASSERT_EQ(kResultOK, manager.GetFMODSystem()->mixBlocks(3));
    EXPECT_EQ(before + 3 * 256, GetAudioEffectSharedState().m_DSPClock);
    EXPECT_EQ(3u * 256, manager.GetDSPClock());
    EXPECT_EQ(256u, GetAudioEffectSharedState().m_DSPBufferLength);
}

TEST_F(AudioManagerTest, SpeakerModeFollowsTheDriverExceptForModeSeven)
{
    // The kit's drivers report stereo.
    const struct
    {
        int requested;
        // Mode 6 drops to the stereo of the driver, 7 becomes matrix stereo instead, and 1 stays
        // mono.
        SpeakerMode onKit;
    } cases[] = {{6, kSpeakerModeStereo}, {7, kSpeakerModeMatrixStereo}, {1, kSpeakerModeMono}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.requested);
        AudioSettings settings;
        settings.m_DefaultSpeakerMode = row.requested;
        AudioManager& manager = Start(settings);
        ASSERT_NE(nullptr, manager.GetFMODSystem());
        EXPECT_EQ(row.onKit, KitSpeakerMode(manager));
        // The active configuration keeps the mode that was asked for, not the one the kit ended up
        // with.
        EXPECT_EQ(row.requested, manager.GetActiveConfiguration().m_SpeakerMode);
        // Ends this manager before the next round starts another.
        m_Manager.reset();
    }
}

TEST_F(AudioManagerTest, RefusedSampleRateFallsBackAndDefaultBufferSurvivesAReset)
{
    AudioSettings settings;
    settings.m_SampleRate = 100; // below what the kit mixes at: it answers 37
    AudioManager& manager = Start(settings);
    ASSERT_NE(nullptr, manager.GetFMODSystem());
    // The refused 100 is replaced by 48000 and the start still succeeds.
    EXPECT_EQ(48000, KitRate(manager));
    // No buffer size was set, so this is the default block length. It must be the same after the
    // restart below, which changes only the rate.
    const unsigned int defaultBlock = KitBlock(manager);

    manager.GetSettings().m_SampleRate = 22050;
    manager.AwakeAfterLoad();
    ASSERT_NE(nullptr, manager.GetFMODSystem());
    EXPECT_EQ(22050, KitRate(manager));
    EXPECT_EQ(defaultBlock, KitBlock(manager));
}

TEST_F(AudioManagerTest, OnlyConfigurationChangesRestartTheKit)
{
    AudioManager& manager = Start();
    ASSERT_NE(nullptr, manager.GetFMODSystem());
    FakeSource source;
    manager.AddActiveSource(&source);
    // Zeroed here so that notifications from the start itself are not counted.
    g_ConfigurationCalls = 0;

    // Virtualizing effects needs no new system: the active sources are told once and the value is
    // taken over in place.
    manager.GetSettings().m_VirtualizeEffects = false;
    manager.AwakeAfterLoad();
    EXPECT_EQ(0, g_ConfigurationCalls);
    EXPECT_EQ(1, source.m_SpatializerUpdates);
    EXPECT_FALSE(manager.GetActiveConfiguration().m_VirtualizeEffects);

    const std::vector<void (*)(AudioSettings&)> changes = {
        [](AudioSettings& s) { s.m_SampleRate = 44100; },
        [](AudioSettings& s) { s.m_DSPBufferSize = 512; },
        [](AudioSettings& s) { s.m_DefaultSpeakerMode = 1; },
        [](AudioSettings& s) { s.m_VirtualVoiceCount = 100; },
        [](AudioSettings& s) { s.m_RealVoiceCount = 16; },
    };
    // The settings are not restored between rounds, so each round differs from the active
    // configuration in one field, and the changes add up. That is why rate, block length and
    // speaker mode can all be checked after the loop.
    for (size_t i = 0; i < changes.size(); ++i)
    {
        SCOPED_TRACE(i);
        g_ConfigurationCalls = 0;
        changes[i](manager.GetSettings());
        manager.AwakeAfterLoad();
        // One notification per change: none is missed and none is sent twice.
        EXPECT_EQ(1, g_ConfigurationCalls);
        EXPECT_NE(nullptr, manager.GetFMODSystem());
    }
    EXPECT_EQ(44100, KitRate(manager));
    EXPECT_EQ(512u, KitBlock(manager));
    EXPECT_EQ(kSpeakerModeMono, KitSpeakerMode(manager));
}

TEST_F(AudioManagerTest, PausedTicksShiftScheduledStarts)
{
    AudioSettings settings;
    // With blocks of 1000 frames the clock is easy to follow: 1000 at the pause, 3000 at the
    // resume.
    settings.m_DSPBufferSize = 1000;
    AudioManager& manager = Start(settings);
    ASSERT_NE(nullptr, manager.GetFMODSystem());
    FakeSource active;
    manager.AddActiveSource(&active);

    ASSERT_EQ(kResultOK, manager.GetFMODSystem()->mixBlocks(1));
    manager.SetApplicationPause(true);
    EXPECT_TRUE(manager.IsAudioPaused(true));
    manager.SetApplicationPause(true); // unchanged: nothing happens
    EXPECT_EQ(1, active.m_PauseUpdates);
    ASSERT_EQ(kResultOK, manager.GetFMODSystem()->mixBlocks(2));
    manager.SetApplicationPause(false);
    // The clock ran from 1000 to 3000 during the pause, and the difference is kept for sources
    // scheduled later.
    EXPECT_EQ(2000u, manager.GetPausedDSPTicks());
    // One update for the pause and one for the resume; the repeated call added none.
    EXPECT_EQ(2, active.m_PauseUpdates);

    manager.SetPause(true);
    // With true, only the application's pause counts; with false, the one made through SetPause is
    // covered too.
    EXPECT_FALSE(manager.IsAudioPaused(true));
    EXPECT_TRUE(manager.IsAudioPaused(false));
    manager.SetPause(false);
    EXPECT_EQ(2000u, manager.GetPausedDSPTicks()); // no clock moved in between

    const int rate = KitRate(manager);
    FakeSource absolute, delayed, unset;
    // The sign selects the meaning: a positive time is absolute, a negative one is a delay from
    // now, and zero sets no start.
    manager.ScheduleSource(&absolute, 1.5);
    manager.ScheduleSource(&delayed, -0.5);
    manager.ScheduleSource(&unset, 0.0);
    manager.Update();
    ASSERT_EQ(1u, absolute.m_Starts.size());
    // Absolute times leave pauses out, so the 2000 paused ticks are added. At a rate of 48000 this
    // gives 72000 + 2000 = 74000.
    EXPECT_EQ(uint64_t(1.5 * rate) + 2000, absolute.m_Starts[0]);
    ASSERT_EQ(1u, delayed.m_Starts.size());
    // A delay counts from the current clock of 3000, which already contains the paused ticks. At a
    // rate of 48000 this gives 24000 + 3000 = 27000.
    EXPECT_EQ(uint64_t(0.5 * rate) + 3000, delayed.m_Starts[0]);
    EXPECT_TRUE(unset.m_Starts.empty());
    EXPECT_EQ(1, unset.m_PauseUpdates); // moved to the active list all the same
    // A second update must not schedule the same source again.
    manager.Update();
    EXPECT_EQ(1u, absolute.m_Starts.size());
}

// The callback takes no arguments, so the manager and the depth counters are passed to it through
// these globals.
AudioManager* s_Recursing = nullptr;
int s_Depth = 0;
int s_MaxDepth = 0;
// Raises another change and notifies from within the notification, so it would never end if the
// manager did not set a limit. The depth is counted on the way in and out, and the largest value
// is kept for the test.
void RecurseConfigurationChange()
{
    ++s_Depth;
    s_MaxDepth = std::max(s_MaxDepth, s_Depth);
    AudioManagerTestAccess::RaiseConfigurationChanged(*s_Recursing);
    s_Recursing->NotifyConfigurationChanged();
    --s_Depth;
}

TEST_F(AudioManagerTest, RecursiveConfigurationNotificationsStopAfterTwo)
{
    AudioManager& manager = Start();
    s_Recursing = &manager;
    s_Depth = s_MaxDepth = 0;
    GetGlobalCallbacks().m_AudioConfigurationChanged.Register(&RecurseConfigurationChange);
    LogCapture log;
    AudioManagerTestAccess::RaiseConfigurationChanged(manager);
    manager.NotifyConfigurationChanged();
    // Removed before the fresh notification below, which would otherwise recurse again.
    GetGlobalCallbacks().m_AudioConfigurationChanged.Unregister(&RecurseConfigurationChange);
    // The outer notification runs the callback at depth 1 and the nested one at depth 2. The third
    // attempt is stopped with the message and never enters the callback.
    EXPECT_EQ(2, s_MaxDepth);
    EXPECT_TRUE(HasLogMessage(log, "It appears that OnAudioConfigurationChanged is being called recursively and therefore "
                                "the calls have been aborted after two recursions. Use the deviceWasChanged argument "
                                "to only call AudioSettings.SetConfiguration in response to device changes."));

    // The depth came back: a fresh notification reaches the callbacks again.
    g_ConfigurationCalls = 0;
    AudioManagerTestAccess::RaiseConfigurationChanged(manager);
    manager.NotifyConfigurationChanged();
    EXPECT_EQ(1, g_ConfigurationCalls);
}

TEST_F(AudioManagerTest, ReportedFailureIsTheMessageFollowedByTheKitText)
{
    AudioManager& manager = Start();
    LogCapture log;
    // A good result returns true and logs nothing, so calls can be wrapped in this directly.
    EXPECT_TRUE(manager.ReportFMODResult(kResultOK, "FMOD failed to initialize ... "));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(manager.ReportFMODResult(kResultFileNotFound, "FMOD failed to initialize ... "));
    ASSERT_EQ(1u, log.Entries().size());
    // The message is used as it stands, with the kit's text appended, so any separator has to be
    // part of the message.
    EXPECT_EQ(std::string("FMOD failed to initialize ... ") + ErrorText(kResultFileNotFound), log.Entries()[0].m_Message);
    EXPECT_EQ(kResultFileNotFound, manager.GetLastFMODError());
    EXPECT_EQ(ErrorText(kResultFileNotFound), manager.GetLastFMODErrorText());
}

TEST_F(AudioManagerTest, DeviceListChangeWithAFailingSwitchResetsOnTheNextUpdate)
{
    AudioManager& manager = Start();
    ASSERT_NE(nullptr, manager.GetFMODSystem());
    Guid missing;
    // An identifier that no output driver has, so switching to this device fails.
    missing.data1 = 0xdeadbeef;
    AudioManagerTestAccess::SetDeviceGuid(manager, missing);
    LogCapture log;
    EXPECT_EQ(kResultOK, AudioManager::SystemCallback(manager.GetFMODSystem(), kSystemCallbackDeviceListChanged,
                                                      nullptr, nullptr));
    EXPECT_TRUE(HasLogMessage(log, "Default audio device was changed, but the audio system failed to initialize it (No "
                                "errors.). Attempting to reset sound system."));
    // The callback only asks for the reset. The system is torn down and rebuilt in the next
    // Update, outside the callback.
    EXPECT_TRUE(manager.IsResetRequested());

    g_ConfigurationCalls = 0;
    manager.Update();
    EXPECT_FALSE(manager.IsResetRequested());
    EXPECT_EQ(1, g_ConfigurationCalls);
    EXPECT_NE(nullptr, manager.GetFMODSystem());

    int dummy = 1;
    // For this event type the answer depends on the last pointer: non-null is rejected, null is
    // accepted.
    EXPECT_EQ(kResultInvalidParam, AudioManager::SystemCallback(manager.GetFMODSystem(), 7, nullptr, &dummy));
    EXPECT_EQ(kResultOK, AudioManager::SystemCallback(manager.GetFMODSystem(), 7, nullptr, nullptr));
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
TEST_F(AudioManagerTest, FailedStartUpIsReportedAndDisablesAudio)
{
    AudioSettings settings;
    settings.m_DSPBufferSize = 16; // below what the kit mixes in: refused with 37
    LogCapture log;
    AudioManager& manager = Start(settings);
    EXPECT_EQ(nullptr, manager.GetFMODSystem());
    // The settings did not disable audio; the failed start did.
    EXPECT_TRUE(manager.IsAudioDisabled());
    EXPECT_EQ(nullptr, manager.GetSoundManager());
    // The log names the step that failed, followed by the kit's text for its result.
    EXPECT_TRUE(HasLogMessage(log, std::string("FMOD failed to set DSP Buffer size ... ") +
                                       AudioKit::ErrorText(AudioKit::kResultInvalidParam)));
    // Later requests are ignored.
    manager.GetSettings().m_DSPBufferSize = 256;
    // The other tests start with a block of 256, so only the earlier failure keeps audio off here.
    manager.AwakeAfterLoad();
    EXPECT_EQ(nullptr, manager.GetFMODSystem());
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
TEST_F(AudioManagerTest, StoresItsSettingsInOrderAndReadsThemBackWithAudioDisabled)
{
    AudioSettings settings;
    settings.m_Volume = 0.5f;
    settings.m_SampleRate = 22050;
    settings.m_SpatializerPlugin = "Space";
    settings.m_DisableAudio = true;
    AudioManager& manager = Start(settings);
    EXPECT_EQ(nullptr, manager.GetFMODSystem());

    const TypeTree tree = GenerateTree(manager, "AudioManager");
    std::vector<std::string> fields;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 1 holds the direct fields of the manager. The root above them and the parts of
        // nested values, such as the contents of the string, are skipped.
        if (node.GetNode().m_Depth != 1)
            continue;
        fields.push_back(std::string(node.GetTypeName()) + " " + node.GetFieldName());
        // Alignment flags are the layout's own; the volume alone carries 2048.
        EXPECT_EQ(fields.size() == 1 ? 2048u : 0u,
                  node.GetNode().m_MetaFlags & ~uint32_t(kMetaAlignBytes | kMetaAnyChildAligned))
            << node.GetFieldName();
    }
    // These are the stored names in their stored order. Three of them, such as Rolloff Scale, are
    // spelled differently from the members they belong to, so renaming a member must leave them as
    // they are.
    EXPECT_EQ(fields, (std::vector<std::string>{"float m_Volume", "float Rolloff Scale", "float Doppler Factor",
                                                "int Default Speaker Mode", "int m_SampleRate", "int m_DSPBufferSize",
                                                "int m_VirtualVoiceCount", "int m_RealVoiceCount",
                                                "string m_SpatializerPlugin", "bool m_DisableAudio",
                                                "bool m_VirtualizeEffects"}));

    StoredData stored = StorePlain(manager, "AudioManager");
    // This object is made directly rather than through Start, so the test owns it and has to
    // destroy it at the end.
    auto* copy = static_cast<AudioManager*>(ProduceObject(ClassIDs::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_TRUE(ReadGuided(stored, *copy, "AudioManager"));
    EXPECT_EQ(0.5f, copy->GetSettings().m_Volume);
    EXPECT_EQ(22050, copy->GetSettings().m_SampleRate);
    EXPECT_EQ("Space", copy->GetSettings().m_SpatializerPlugin);
    EXPECT_TRUE(copy->GetSettings().m_DisableAudio);
    DestroySingleObject(copy);
}
} // namespace
} // namespace Nuvra
