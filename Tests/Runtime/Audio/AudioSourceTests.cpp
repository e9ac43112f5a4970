// The source's playback control, parameters and stored data.

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
class AudioSourceTest : public AudioSceneTest
{
protected:
    // A source without a clip still serves the one-shot tests, since PlayOneShot is given its
    // clip.
    AudioSource& MakeSource(AudioClip* clip = nullptr)
    {
        GameObject& go = Make("Source", {});
        go.AddComponentByName("AudioSource", nullptr);
        auto& source = Get<AudioSource>(go);
        if (clip)
            source.SetAudioClip(clip);
        return source;
    }
    // The first frame at which any sample is not silent, or -1.
    static long FirstSound(const AudioKit::Test::MixedAudio& audio, size_t from = 0)
    {
        // The result counts from the start of the capture even when from is given, so it compares
        // directly with frame counts and the DSP clock.
        for (size_t i = from; i < audio.Frames(); ++i)
            for (int c = 0; c < audio.m_Channels; ++c)
                if (audio.At(i, c) != 0.0f)
                    return static_cast<long>(i);
        return -1;
    }
};

TEST_F(AudioSourceTest, PlayRefusesADisabledSourceAndIsSilentWithoutAudio)
{
    AudioClip& clip = MakeClip(Describe(1, 4800), 4800);
    AudioSource& source = MakeSource(&clip);
    source.Stop(true);
    source.SetEnabled(false);
    // Opened after the source is disabled, so the log holds what the two play calls say.
    LogCapture log;
    source.Play();
    source.PlayOneShot(clip, 1.0f);
    int warnings = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        warnings += entry.m_Message == "Can not play a disabled audio source" && entry.m_InstanceID == source.GetInstanceID();
    EXPECT_EQ(2, warnings);
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_TRUE(source.GetOneShotChannels().empty());

    // With audio disabled nothing plays and nothing is said.
    DestroyObjectChecked(&source.GetGameObject(), true);
    AudioSettings settings;
    settings.m_DisableAudio = true;
    Start(settings);
    AudioClip& silent = MakeClip(Describe(1, 4800), 4800);
    AudioSource& quiet = MakeSource(&silent);
    // Drops the two warnings from above and whatever the restart logged, so the check for an empty
    // log covers just the two plays.
    log.Clear();
    quiet.Play();
    quiet.PlayOneShot(silent, 1.0f);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(quiet.GetMainChannel().IsNull());
    EXPECT_TRUE(quiet.GetOneShotChannels().empty());
}

TEST_F(AudioSourceTest, PlayIsHeardAfterTheNextUpdateAndAOneShotAtOnce)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000, 0.5f);
    AudioSource& source = MakeSource(&clip);
    source.Play(0.0);
    // The channel exists as soon as Play returns, but the source is only scheduled: the two blocks
    // mixed before the next Frame must stay silent.
    ASSERT_FALSE(source.GetMainChannel().IsNull());
    EXPECT_TRUE(m_Manager->IsScheduledSource(&source));
    AudioKit::Test::MixedAudio before = Mix(2);
    EXPECT_EQ(-1, FirstSound(before));
    Frame();
    EXPECT_TRUE(m_Manager->IsActiveSource(&source));
    AudioKit::Test::MixedAudio after = Mix(2);
    // Mix returns the whole capture, so after begins with the silent frames of before. The first
    // sound falls on the first frame mixed after the update, with nothing lost.
    EXPECT_EQ(static_cast<long>(before.Frames()), FirstSound(after));

    AudioSource& other = MakeSource();
    other.PlayOneShot(clip, 1.0f);
    const size_t mixed = after.Frames();
    AudioKit::Test::MixedAudio both = Mix(1);
    // The one-shot adds to the main channel in the very next block.
    EXPECT_GT(std::fabs(both.At(mixed, 0)), std::fabs(after.At(mixed - 1, 0)) * 1.5f);
}

TEST_F(AudioSourceTest, DelayedPlayStartsOnTheSampleTheClockGives)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000, 0.5f);
    AudioSource& source = MakeSource(&clip);
    // Moves the clock away from 0, so a start counted from the current clock can be told from one
    // counted from clock 0.
    Mix(3);
    const uint64_t clock = m_Manager->GetDSPClock();
    // A negative argument is a delay from now: 0.01 seconds at 48000 Hz are 480 frames. The clock
    // read above still holds at the Frame because nothing is mixed in between.
    source.Play(-0.01); // 480 frames after the clock of the next update
    Frame();
    // The 64-bit start clock comes back as two 32-bit halves. The high half starts at 1, so a call
    // that wrote nothing would fail the check for 0.
    unsigned int high = 1, low = 0;
    source.GetMainChannel()->getDelay(kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(0u, high);
    EXPECT_EQ(clock + 480, low);
    EXPECT_TRUE(source.HasScheduledStart());
    AudioKit::Test::MixedAudio audio = Mix(4);
    EXPECT_EQ(static_cast<long>(clock + 480), FirstSound(audio));

    // A pause before the start moves the start by the ticks spent paused.
    source.Play(-0.01);
    Frame();
    const uint64_t start = m_Manager->GetDSPClock() + 480;
    m_Manager->SetPause(true);
    // The DSP clock runs on during a pause. Without moving the start by these three blocks, the
    // delay would be used up while nothing can be heard.
    Mix(3);
    m_Manager->SetPause(false);
    source.GetMainChannel()->getDelay(kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(start + 3u * Block(), low);
    source.Stop(true);

    // An absolute time counts from clock 0 plus the ticks spent paused.
    m_Manager->SetPause(true);
    Mix(2);
    m_Manager->SetPause(false);
    const uint64_t paused = m_Manager->GetPausedDSPTicks();
    // Paused ticks add up over separate pauses: three blocks from the one above and two from this
    // one.
    EXPECT_EQ(5u * Block(), paused);
    // A positive argument is an absolute time: 0.5 seconds at 48000 Hz are frame 24000, however
    // far the clock has already run. The five paused blocks are added to that.
    source.Play(0.5);
    Frame();
    source.GetMainChannel()->getDelay(kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(24000u + paused, low);
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingChannelResumesAPausedOneAndKeepsOneShots)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource(&clip);
    source.Play();
    Frame();
    // Keeps a handle to the first channel, so the Play below can be seen to replace it and not
    // just rewind it.
    SoundChannel first = source.GetMainChannel();
    source.PlayOneShot(clip, 1.0f);
    SoundChannel shot = source.GetOneShotChannels().at(0);

    source.Play();
    EXPECT_FALSE(source.GetMainChannel() == first);
    ASSERT_EQ(1u, source.GetOneShotChannels().size());
    EXPECT_TRUE(source.GetOneShotChannels()[0] == shot);
    EXPECT_TRUE(shot);

    // Paused by the listener: Play continues the same channel.
    Frame();
    SoundChannel current = source.GetMainChannel();
    m_Manager->SetPause(true);
    EXPECT_TRUE(current->m_PausedByOwner);
    // A channel under the manager's pause is kept, unlike the playing one above, which was
    // replaced. Ending the pause then clears its flag.
    source.Play();
    EXPECT_TRUE(source.GetMainChannel() == current);
    m_Manager->SetPause(false);
    EXPECT_FALSE(current->m_PausedByOwner);
}

TEST_F(AudioSourceTest, OneShotsNeverLoopAndChangingTheClipStopsEverything)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioClip& other = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource(&clip);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(clip, 1.0f);
    Frame();
    uint32_t mode = 0;
    source.GetMainChannel()->GetFMODChannel()->getMode(&mode);
    EXPECT_TRUE(mode & kModeLoopNormal);
    source.GetOneShotChannels().at(0)->GetFMODChannel()->getMode(&mode);
    // The one-shot uses the same clip on the same looping source, so the loop setting must be held
    // back for its channel alone. A looping one-shot would never end by itself.
    EXPECT_TRUE(mode & kModeLoopOff);

    // Setting the clip the source already has is no change and must not interrupt anything.
    source.SetAudioClip(&clip);
    EXPECT_FALSE(source.GetMainChannel().IsNull());
    EXPECT_EQ(1u, source.GetOneShotChannels().size());
    // A different clip stops the one-shots along with the main channel, although they were started
    // with a clip of their own, and takes the source off the active list.
    source.SetAudioClip(&other);
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_TRUE(source.GetOneShotChannels().empty());
    EXPECT_EQ(&other, source.GetAudioClip());
    EXPECT_FALSE(m_Manager->IsActiveSource(&source));
}

TEST_F(AudioSourceTest, TheSourceStaysActiveAfterItsLastOneShotUntilTheNextStop)
{
    AudioClip& shortClip = MakeClip(Describe(1, 256), 256);
    AudioSource& source = MakeSource();
    source.PlayOneShot(shortClip, 1.0f);
    EXPECT_TRUE(m_Manager->IsActiveSource(&source));
    // Mixing plays the clip to its end and the kit's update lets that end be noticed. The limit of
    // 10 rounds turns a one-shot that never ends into a failed check and not an endless loop.
    for (int i = 0; i < 10 && !source.GetOneShotChannels().empty(); ++i)
    {
        Mix(2);
        m_Manager->GetFMODSystem()->update();
    }
    EXPECT_TRUE(source.GetOneShotChannels().empty());
    // The end of the last one-shot empties the list but leaves the source registered as active.
    // Code that reads the active list must expect sources without a channel; Stop is what removes
    // them here.
    EXPECT_TRUE(m_Manager->IsActiveSource(&source));
    source.Stop(true);
    EXPECT_FALSE(m_Manager->IsActiveSource(&source));
}

TEST_F(AudioSourceTest, SettersStoreAdjustedValuesAndReachTheChannels)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource(&clip);
    source.Play();
    Frame();
    Channel* kit = source.GetMainChannel()->GetFMODChannel();
    ASSERT_NE(nullptr, kit);

    // Priorities are clamped to 0..256, so 300 is stored as 256 and -5 as 0. The kit is asked as
    // well, to show that the clamped value is the one passed on.
    source.SetPriority(300);
    EXPECT_EQ(256, source.GetPriority());
    source.SetPriority(-5);
    EXPECT_EQ(0, source.GetPriority());
    int priority = -1;
    kit->getPriority(&priority);
    EXPECT_EQ(0, priority);
    source.SetDopplerLevel(9.0f);
    EXPECT_EQ(5.0f, source.GetDopplerLevel());
    source.SetVolume(2.0f);
    EXPECT_EQ(1.0f, source.GetVolume());
    source.SetMinDistance(-2.0f);
    EXPECT_EQ(0.0f, source.GetMinDistance());
    // The maximum cannot be set below the current minimum: with a minimum of 4, a maximum of 3 is
    // stored as 4. The reverse is not enforced by SetMinDistance, as the next steps show.
    source.SetMinDistance(4.0f);
    source.SetMaxDistance(3.0f);
    EXPECT_EQ(4.0f, source.GetMaxDistance());
    source.SetMaxDistance(20.0f);
    // A minimum above the maximum is stored until the next consistency
    // check, but never reaches the kit inverted.
    source.SetMinDistance(30.0f);
    EXPECT_EQ(30.0f, source.GetMinDistance());
    EXPECT_EQ(20.0f, source.GetMaxDistance());
    float minimum = 0, maximum = 0;
    // The source holds 30 and 20, but the kit is given the larger of the two as its maximum, hence
    // 30 and 30.
    kit->get3DMinMaxDistance(&minimum, &maximum);
    EXPECT_EQ(30.0f, minimum);
    EXPECT_EQ(30.0f, maximum);
    // The check settles the stored pair in favour of the minimum: the maximum rises from 20 to
    // about 30.
    source.CheckConsistency();
    EXPECT_FLOAT_EQ(30.000001f, source.GetMaxDistance());
    source.SetMute(true);
    bool mute = false;
    kit->getMute(&mute);
    EXPECT_TRUE(mute);
}

TEST_F(AudioSourceTest, PitchRefusesValuesThatAreNotNumbersAndNegativesOnCompressedClips)
{
    SampleClip::Description compressed = Describe(1, 48000);
    compressed.m_CompressionFormat = 1;
    // The clip stays compressed in memory and is not decompressed at load, which is the condition
    // for refusing a negative pitch.
    compressed.m_LoadType = SampleClip::kCompressedInMemory;
    AudioClip& clip = MakeClip(compressed, 48000);
    AudioSource& source = MakeSource(&clip);
    source.SetPitch(1.5f);
    struct Case
    {
        float pitch;
        const char* warning;
    };
    // Negative infinity is expected to give the infinity warning and not the one for negative
    // values, so the test for infinity has to come first.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {-std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
        {-1.0f, "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for "
                "AudioClips which are stored in an uncompressed format or will be decompressed at load time."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        source.SetPitch(c.pitch);
        // A refused value leaves the 1.5 from before in place. Exactly one message may appear, so
        // a value must not pass through two of the checks.
        EXPECT_EQ(1.5f, source.GetPitch());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(c.warning, log.Entries()[0].m_Message);
        EXPECT_EQ(source.GetInstanceID(), log.Entries()[0].m_InstanceID);
    }
    // Decompressed at load, a negative pitch is taken.
    AudioClip& plain = MakeClip(Describe(1, 48000), 48000);
    // The same source now takes the same -1, so the refusal depends on the clip it holds at the
    // time of the call.
    source.SetAudioClip(&plain);
    source.SetPitch(-1.0f);
    EXPECT_EQ(-1.0f, source.GetPitch());
}

TEST_F(AudioSourceTest, ConsistencyGivesEveryCurveAKey)
{
    // Produced directly and neither reset nor checked, so the source still shows the bare state
    // its constructor leaves.
    auto* source = static_cast<AudioSource*>(ProduceObject(ClassIDs::AudioSource, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(source->GetInstanceID());
    // Constructed: spatial blend 1, no roll-off key.
    EXPECT_EQ(0, source->GetRolloffCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source->GetSpatialBlendCurve().GetKey(0).value);
    source->CheckConsistency();
    // The check fills the empty roll-off with a fall from 1 at time 0 to 0 at time 1. Curve time
    // is distance divided by the maximum distance, so the sound reaches zero at the maximum.
    ASSERT_EQ(2, source->GetRolloffCurve().GetKeyCount());
    EXPECT_EQ(0.0f, source->GetRolloffCurve().GetKey(0).time);
    EXPECT_EQ(1.0f, source->GetRolloffCurve().GetKey(0).value);
    EXPECT_EQ(1.0f, source->GetRolloffCurve().GetKey(1).time);
    EXPECT_EQ(0.0f, source->GetRolloffCurve().GetKey(1).value);
    // Reset: spatial blend 0, spread 0, reverb zone mix 1.
    source->ResetToDefaults();
    EXPECT_EQ(0.0f, source->GetSpatialBlendCurve().GetKey(0).value);
    EXPECT_EQ(0.0f, source->GetSpreadCurve().GetKey(0).value);
    EXPECT_EQ(1.0f, source->GetReverbZoneMixCurve().GetKey(0).value);
}

// Old layouts, as earlier versions stored them.
struct SourceVersion2
{
    static constexpr const char* kTypeName = "AudioSource";
    float m_MaxDistance = 10.0f;
    AnimationCurve m_Rolloff;
    AnimationCurve m_Reverb;
    template <class T> void Transfer(T& transfer)
    {
        // The stored version tells the reader which conversion applies. The field names are those
        // of the current layout, as listed in StoresItsFieldsInOrder, so the values can be matched
        // by name.
        transfer.SetVersion(2);
        transfer.Transfer(m_MaxDistance, "MaxDistance");
        transfer.TransferWithTypeName(m_Rolloff, "rolloffCustomCurve", "AnimationCurve");
        transfer.TransferWithTypeName(m_Reverb, "reverbZoneMixCustomCurve", "AnimationCurve");
    }
};
// Stores just the two curves that the step from version 3 may flatten for a 2D clip.
struct SourceVersion3
{
    AnimationCurve m_Pan;
    AnimationCurve m_Reverb;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(3);
        transfer.TransferWithTypeName(m_Pan, "panLevelCustomCurve", "AnimationCurve");
        transfer.TransferWithTypeName(m_Reverb, "reverbZoneMixCustomCurve", "AnimationCurve");
    }
};
// Stores a volume and none of the roll-off floats, so the read has to fall back on their defaults.
struct SourceVersion1
{
    float m_Volume = 1.0f;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Volume, "m_Volume");
    }
};

TEST_F(AudioSourceTest, OldDataIsReadIntoTheCurrentLayout)
{
    // Each version is read into a newly produced source, so one read cannot leave values or a
    // pending upgrade behind for the next.
    auto make = [&] {
        auto* source = static_cast<AudioSource*>(ProduceObject(ClassIDs::AudioSource, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(source->GetInstanceID());
        return source;
    };
    {
        SCOPED_TRACE("version 2: curve times were distances");
        SourceVersion2 old;
        Keyframe key(5.0f, 0.5f);
        key.inSlope = key.outSlope = 0.2f;
        old.m_Rolloff.Assign(&key, &key + 1);
        old.m_Reverb.Assign(&key, &key + 1);
        StoredData stored = StorePlain(old, "AudioSource");
        AudioSource* source = make();
        EXPECT_TRUE(ReadGuided(stored, *source, "AudioSource"));
        ASSERT_EQ(1, source->GetRolloffCurve().GetKeyCount());
        // Times are divided by the maximum distance of 10, so 5 becomes 0.5, and slopes are
        // multiplied by it, so 0.2 becomes 2. Scaling one without the other would change the
        // curve's shape.
        EXPECT_FLOAT_EQ(0.5f, source->GetRolloffCurve().GetKey(0).time);
        EXPECT_FLOAT_EQ(2.0f, source->GetRolloffCurve().GetKey(0).inSlope);
        EXPECT_FLOAT_EQ(2.0f, source->GetRolloffCurve().GetKey(0).outSlope);
        EXPECT_EQ(5.0f, source->GetReverbZoneMixCurve().GetKey(0).time); // never rescaled
        // Reading does not finish the upgrade. Whether the sound was 3D is recorded in the clip,
        // so the source keeps this flag until a later check.
        EXPECT_TRUE(source->NeedsLegacy3DUpgrade());
    }
    {
        SCOPED_TRACE("version 3: a 2D clip stays 2D");
        SourceVersion3 old;
        const Keyframe pan(0.0f, 0.7f), reverb(0.0f, 0.9f);
        old.m_Pan.Assign(&pan, &pan + 1);
        old.m_Reverb.Assign(&reverb, &reverb + 1);
        StoredData stored = StorePlain(old, "AudioSource");
        AudioSource* source = make();
        EXPECT_TRUE(ReadGuided(stored, *source, "AudioSource"));
        // The clip has to be assigned before the check, which takes the decision from it. As the
        // clip is not 3D, the stored blend of 0.7 and reverb mix of 0.9 both become 0.
        source->SetAudioClip(&MakeClip(Describe(1, 100), 100)); // m_Legacy3D false
        source->CheckConsistency();
        EXPECT_EQ(0.0f, source->GetSpatialBlendCurve().GetKey(0).value);
        EXPECT_EQ(0.0f, source->GetReverbZoneMixCurve().GetKey(0).value);
    }
    {
        SCOPED_TRACE("version 1: three floats become the roll-off curve");
        SourceVersion1 old;
        StoredData stored = StorePlain(old, "AudioSource");
        AudioSource* source = make();
        EXPECT_TRUE(ReadGuided(stored, *source, "AudioSource"));
        EXPECT_EQ(AudioSource::kRolloffCustom, source->GetRolloffMode());
        const AnimationCurve& curve = source->GetRolloffCurve();
        ASSERT_GT(curve.GetKeyCount(), 2);
        // Missing floats read as no floor, a ceiling of 1 and factor 1.
        EXPECT_EQ(1.0f, curve.GetKey(0).value);
        EXPECT_FLOAT_EQ(1.0f, curve.GetKey(curve.GetKeyCount() - 1).time);
        // Time 1 is the maximum distance. The value there is what the logarithmic formula gives
        // for a minimum of 1 at distance 500: 1 / (1 + 499).
        EXPECT_FLOAT_EQ(1.0f / 500.0f, curve.GetKey(curve.GetKeyCount() - 1).value);
    }
}

TEST_F(AudioSourceTest, StoresItsFieldsInOrder)
{
    AudioSource& source = MakeSource();
    const TypeTree tree = GenerateTree(source, "AudioSource");
    std::vector<std::string> fields;
    // The tree is a flat list in which each node carries its depth. Depth 0 is the source itself
    // and gives the version, depth 1 its fields; deeper nodes are the insides of curves and
    // references and are left out.
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (node.GetNode().m_Depth == 0)
            fields.push_back("version " + std::to_string(node.GetNode().m_Version));
        else if (node.GetNode().m_Depth == 1)
            fields.push_back(std::string(node.GetTypeName()) + " " + node.GetFieldName());
    }
    // Name, type and position are all compared, so a field that is added, renamed or moved fails
    // here. Such a change alters the stored layout, and data already written has to remain
    // readable.
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "version 4", "PPtr<GameObject> m_GameObject", "UInt8 m_Enabled",
                          "PPtr<AudioMixerGroup> OutputAudioMixerGroup", "PPtr<AudioClip> m_audioClip",
                          "bool m_PlayOnAwake", "float m_Volume", "float m_Pitch", "bool Loop", "bool Mute",
                          "bool Spatialize", "int Priority", "float DopplerLevel", "float MinDistance",
                          "float MaxDistance", "float Pan2D", "int rolloffMode", "bool BypassEffects",
                          "bool BypassListenerEffects", "bool BypassReverbZones", "AnimationCurve rolloffCustomCurve",
                          "AnimationCurve panLevelCustomCurve", "AnimationCurve spreadCustomCurve",
                          "AnimationCurve reverbZoneMixCustomCurve"}));
}
} // namespace
} // namespace Nuvra
