// The source's routing, distance curves, attenuation and 3D update.

#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
class AudioSourceRoutingTest : public AudioSceneTest
{
protected:
    // The position is set before the component is added, so the source is in place from its first
    // moment and its creation does not count as a movement.
    AudioSource& MakeSource(const Vector3f& position = Vector3f())
    {
        GameObject& go = Make("Source", {});
        go.GetTransform().SetPosition(position);
        go.AddComponentByName("AudioSource", nullptr);
        return Get<AudioSource>(go);
    }
    AudioListener& MakeListener(const Vector3f& position = Vector3f())
    {
        GameObject& go = Make("Ears", {});
        go.GetTransform().SetPosition(position);
        go.AddComponentByName("AudioListener", nullptr);
        return Get<AudioListener>(go);
    }
    // Replaces the whole curve by one key, which makes it a constant: the tests then read the same
    // value at whatever distance. Assign takes a half-open range, hence the end at &key + 1.
    static void SetKey(AnimationCurve& curve, float value)
    {
        const Keyframe key(0.0f, value);
        curve.Assign(&key, &key + 1);
    }
};

TEST_F(AudioSourceRoutingTest, RolloffAttenuationByMode)
{
    AudioSource& source = MakeSource();
    struct Case
    {
        const char* name;
        int mode;
        float scale, minimum, maximum, distance, expected;
    };
    // The logarithmic values fit minimum / (minimum + scale * (distance - minimum)), held at 1
    // inside the minimum: scale 2, minimum 1 and distance 3 give 1 / (1 + 2 * 2) = 0.2. The linear
    // middle is (11 - 6) / (11 - 1) = 0.5. Equal distances would make that divisor 0 and must read
    // as no attenuation, and so must a custom curve with a maximum of 0, where distance / maximum
    // has no value.
    const Case cases[] = {
        {"logarithmic, scaled", AudioSource::kRolloffLogarithmic, 2.0f, 1.0f, 500.0f, 3.0f, 0.2f},
        {"logarithmic", AudioSource::kRolloffLogarithmic, 1.0f, 1.0f, 500.0f, 3.0f, 1.0f / 3.0f},
        {"logarithmic, inside the minimum", AudioSource::kRolloffLogarithmic, 1.0f, 1.0f, 500.0f, 0.5f, 1.0f},
        {"logarithmic, no listener", AudioSource::kRolloffLogarithmic, 1.0f, 1.0f, 500.0f, 0.0f, 1.0f},
        {"logarithmic, minimum 0", AudioSource::kRolloffLogarithmic, 1.0f, 0.0f, 500.0f, 7.0f, 0.0f},
        {"linear, middle", AudioSource::kRolloffLinear, 1.0f, 1.0f, 11.0f, 6.0f, 0.5f},
        {"linear, beyond", AudioSource::kRolloffLinear, 1.0f, 1.0f, 11.0f, 20.0f, 0.0f},
        {"linear, equal distances", AudioSource::kRolloffLinear, 1.0f, 4.0f, 4.0f, 9.0f, 1.0f},
        {"custom, maximum 0", AudioSource::kRolloffCustom, 1.0f, 0.0f, 0.0f, 9.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Manager->GetSettings().m_RolloffScale = c.scale;
        // The minimum drops to 0 first because SetMaxDistance raises its argument to the current
        // minimum. Without this the last case would store a maximum of 4, the minimum left by the
        // case before it, and not 0.
        source.SetMinDistance(0.0f);
        source.SetMaxDistance(c.maximum);
        source.SetMinDistance(c.minimum);
        source.SetRolloffMode(c.mode);
        EXPECT_FLOAT_EQ(c.expected, source.GetRolloffAttenuation(c.distance));
    }
    // A constructed source has no roll-off key until its consistency check:
    // the custom curve then reads as no attenuation, not as a missing key.
    auto* bare = static_cast<AudioSource*>(ProduceObject(ClassIDs::AudioSource, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(bare->GetInstanceID());
    ASSERT_EQ(0, bare->GetRolloffCurve().GetKeyCount());
    bare->SetRolloffMode(AudioSource::kRolloffCustom);
    EXPECT_EQ(1.0f, bare->GetRolloffAttenuation(250.0f));
}

TEST_F(AudioSourceRoutingTest, DistanceCurvesSetSpreadBlendAndReverbLevel)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource();
    // A one-shot gives the source a kit channel at once, with no clip assigned and no Frame
    // needed, so the curve results can be read back from the kit.
    source.PlayOneShot(clip, 1.0f);
    SoundChannel channel = source.GetOneShotChannels().at(0);
    Channel* kit = channel->GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    struct Case
    {
        float spread, reverb;
        bool bypassReverb;
        float degrees;
        int room;
    };
    // Spread is a share of 360 degrees and is clamped to 0..1: 0.5 gives 180, 1.5 stops at 360 and
    // -1 at 0. The reverb mix becomes a level in hundredths of a decibel: 2000 * log10(0.5) is
    // -602, 0 gives the floor of -10000, and 1.1 gives 1000. In the last case the bypass forces
    // the floor although the curve says 1.
    const Case cases[] = {
        {0.5f, 1.1f, false, 180.0f, 1000},
        {1.5f, 0.5f, false, 360.0f, -602},
        {-1.0f, 0.0f, false, 0.0f, -10000},
        {0.25f, 1.0f, true, 90.0f, -10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.room);
        SetKey(source.GetSpreadCurve(), c.spread);
        SetKey(source.GetReverbZoneMixCurve(), c.reverb);
        source.SetBypassReverbZones(c.bypassReverb);
        source.UpdateChannels3D();
        float degrees = -1;
        kit->get3DSpread(&degrees);
        EXPECT_FLOAT_EQ(c.degrees, degrees);
        ReverbChannelProperties props;
        kit->getReverbProperties(&props);
        EXPECT_EQ(c.room, props.room);
    }
    // The spatial blend curve is read at distance / MaxDistance.
    const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    source.GetSpatialBlendCurve().Assign(keys, keys + 2);
    source.SetMaxDistance(10.0f);
    // The source is at the origin and the listener 5 units away, so the curve is read at 5 / 10 =
    // 0.5, midway between the keys of 1 and 0.
    MakeListener(Vector3f(0, 0, 5));
    source.UpdateChannels3D();
    float blend = -1;
    kit->get3DPanLevel(&blend);
    EXPECT_FLOAT_EQ(0.5f, blend);
}

TEST_F(AudioSourceRoutingTest, GroupsRouteToTheListenerOutputsOrPastTheEffects)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    source.Play();
    ChannelGroup* dry = source.GetDryGroup();
    ChannelGroup* wet = source.GetWetGroup();
    ASSERT_TRUE(dry && wet);
    char name[32] = {};
    dry->getName(name, sizeof(name));
    EXPECT_STREQ("ASrcDryGroup", name);
    wet->getName(name, sizeof(name));
    EXPECT_STREQ("ASrcWetGroup", name);
    // The chain runs from the channel into the dry group, from there into the wet group and on
    // into the manager's FX group. The sound passes the source's own filters on the wet group
    // before it reaches the listener's.
    ChannelGroup* parent = nullptr;
    dry->getParentGroup(&parent);
    EXPECT_EQ(wet, parent);
    wet->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), parent);
    // Play only schedules the source. Frame runs the update that starts it, and the channel's
    // group is read after that.
    Frame();
    ChannelGroup* channelGroup = nullptr;
    source.GetMainChannel()->GetFMODChannel()->getChannelGroup(&channelGroup);
    EXPECT_EQ(dry, channelGroup);

    // BypassEffects: the dry group skips the wet group's filters.
    source.SetBypassEffects(true);
    // The second bypass acts one level higher: it moves the source's output from the manager's FX
    // group to the NoFX group. With both set, dry and wet end up side by side under the same
    // parent.
    source.SetBypassListenerEffects(true);
    source.AssignGroups();
    dry->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_NoFX_UseVolume(), parent);
    wet->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_NoFX_UseVolume(), parent);

    // Disabling releases the groups; the next play makes them again.
    source.SetEnabled(false);
    // The local dry and wet pointers are stale from here on, so the source is asked again.
    EXPECT_EQ(nullptr, source.GetDryGroup());
    EXPECT_TRUE(source.GetMainChannel().IsNull());
}

TEST_F(AudioSourceRoutingTest, AttenuationReachesTheOutput)
{
    // Linear from 0 to 10: at 5 units a one-shot plays at half the level.
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000, 0.5f);
    MakeListener();
    // This source sits on the listener, at distance 0, where the linear roll-off gives 1. Its
    // level is the reference that the far source is measured against.
    AudioSource& nearSource = MakeSource();
    nearSource.SetRolloffMode(AudioSource::kRolloffLinear);
    nearSource.SetMinDistance(0.0f);
    nearSource.SetMaxDistance(10.0f);
    nearSource.PlayOneShot(clip, 1.0f);
    m_Manager->GetFMODSystem()->update();
    const AudioKit::Test::MixedAudio alone = Mix(1);
    // Mix returns the whole capture so far, so the last frame belongs to the newest block. Adding
    // the magnitudes of both channels gives one level for the comparison.
    const float nearLevel = std::fabs(alone.At(alone.Frames() - 1, 0)) + std::fabs(alone.At(alone.Frames() - 1, 1));
    ASSERT_GT(nearLevel, 0.0f);
    // The reference source must be silent before the far one starts, or the second measurement
    // would contain both. The update and the extra block let the stop take effect.
    nearSource.Stop(true);
    m_Manager->GetFMODSystem()->update();
    Mix(1);

    AudioSource& farSource = MakeSource(Vector3f(0, 0, 5));
    farSource.SetRolloffMode(AudioSource::kRolloffLinear);
    farSource.SetMinDistance(0.0f);
    farSource.SetMaxDistance(10.0f);
    farSource.GetSpatialBlendCurve().Assign(nullptr, nullptr);
    const Keyframe flat(0.0f, 0.0f);
    farSource.GetSpatialBlendCurve().Assign(&flat, &flat + 1); // keep it centred, only the distance counts
    nearSource.GetSpatialBlendCurve().Assign(&flat, &flat + 1);
    farSource.PlayOneShot(clip, 1.0f);
    m_Manager->GetFMODSystem()->update();
    // The distance passed in is 0, which would give 1 on this roll-off. The answer of (10 - 5) /
    // 10 = 0.5 shows that the callback works from the source's own distance to the listener.
    EXPECT_FLOAT_EQ(0.5f, AudioSource::RolloffCallback(farSource.GetOneShotChannels().at(0)->GetFMODChannel(), 0.0f));
    const AudioKit::Test::MixedAudio both = Mix(1);
    const float farLevel = std::fabs(both.At(both.Frames() - 1, 0)) + std::fabs(both.At(both.Frames() - 1, 1));
    EXPECT_NEAR(0.5f, farLevel / nearLevel, 0.01f);

    // A channel that belongs to no source is not attenuated by the callback.
    SoundChannel loose = clip.PlayOnChannel(true, 0);
    EXPECT_EQ(1.0f, AudioSource::RolloffCallback(loose->GetFMODChannel(), 3.0f));
}

TEST_F(AudioSourceRoutingTest, OnePassGivesEveryChannelTheSameVelocity)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    source.Play();
    // Starts the main channel and leaves the origin as the last known position, the base for the
    // velocity below.
    Frame();
    source.PlayOneShot(clip, 1.0f);
    source.GetGameObject().GetTransform().SetPosition(Vector3f(1, 0, 0));
    Frame(); // inverse delta time 10
    Vector position, mainVelocity, shotVelocity;
    source.GetMainChannel()->GetFMODChannel()->get3DAttributes(&position, &mainVelocity);
    source.GetOneShotChannels().at(0)->GetFMODChannel()->get3DAttributes(&position, &shotVelocity);
    // A move of 1 unit times the inverse delta time of 10 gives 10. Were the last position
    // overwritten between the two channels, the second one would see no movement and get 0.
    EXPECT_FLOAT_EQ(10.0f, mainVelocity.x);
    EXPECT_FLOAT_EQ(10.0f, shotVelocity.x);
    EXPECT_EQ(1.0f, position.x);
}

// A physics module that reports one velocity for every body.
class FixedVelocityPhysics : public IPhysics
{
public:
    // The velocity lies on z while the test moves the body along x only, so a 7 there cannot come
    // from a position difference.
    Vector3f GetRigidbodyVelocity(Component&) override { return Vector3f(0, 0, 7); }
};

TEST_F(AudioSourceRoutingTest, ABodyUpdatesInTheFixedStepWithThePhysicsVelocity)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    GameObject& go = Make("Body", {"Rigidbody"});
    go.AddComponentByName("AudioSource", nullptr);
    auto& source = Get<AudioSource>(go);
    source.SetAudioClip(&clip);
    source.Play();
    Frame();
    // Nothing in the test sets this mode; the source takes it because its game object has a
    // Rigidbody.
    EXPECT_EQ(AudioManager::kVelocityUpdateFixed, source.GetVelocityUpdateMode());
    Channel* kit = source.GetMainChannel()->GetFMODChannel();
    go.GetTransform().SetPosition(Vector3f(2, 0, 0));
    Frame();
    Vector position, velocity;
    kit->get3DAttributes(&position, &velocity);
    EXPECT_EQ(0.0f, position.x); // not per frame
    // Without a physics module the position difference stands in.
    m_Manager->FixedUpdate();
    kit->get3DAttributes(&position, &velocity);
    EXPECT_EQ(2.0f, position.x);
    // The 2 units moved since the last update times an inverse step of 10 give 20.
    EXPECT_FLOAT_EQ(20.0f, velocity.x);
    FixedVelocityPhysics physics;
    SetPhysicsModule(&physics);
    m_Manager->FixedUpdate();
    // The module is a local object, so it is taken out again straight after the one step that
    // needs it and before the checks; the global pointer must not outlive it.
    SetPhysicsModule(nullptr);
    kit->get3DAttributes(&position, &velocity);
    EXPECT_EQ(7.0f, velocity.z);
}

TEST_F(AudioSourceRoutingTest, AMissingSpatializerWarnsOnEveryPlayAndPlaysPlain3D)
{
    AudioSettings settings;
    settings.m_SpatializerPlugin = "NoSuchSpatializer";
    // The spatializer is named in the settings, so the manager is started with them before the
    // source is made.
    Start(settings);
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    SetKey(source.GetSpatialBlendCurve(), 0.3f);
    source.SetSpatialize(true);
    const char* warning = "Audio source failed to initialize audio spatializer. An audio spatializer is specified in "
                          "the audio project settings, but the associated plugin was not found or initialized "
                          "properly. Please make sure that the selected spatializer is compatible with the target.";
    // Two rounds, because the warning must come with each Play and not just the first. Each round
    // has its own LogCapture, so the first message cannot satisfy the second check.
    for (int play = 0; play < 2; ++play)
    {
        LogCapture log;
        source.Play();
        EXPECT_TRUE(HasLogMessage(log, warning));
    }
    Frame();
    // Its own blend, not the full 3D a spatializer would ask for.
    EXPECT_EQ(nullptr, source.GetSpatializerDSP());
    float blend = -1;
    source.GetMainChannel()->GetFMODChannel()->get3DPanLevel(&blend);
    EXPECT_FLOAT_EQ(0.3f, blend);
}
// A spatializer plugin whose distance attenuation is a quarter.
int QuarterAttenuation(void*, float, float, float* out)
{
    *out = 0.25f;
    return 0;
}
// Create is where the plugin hands over its attenuation function, by storing it in the spatializer
// data on the state. Returning 0 reports success.
int CreateSpatializer(AudioEffectState* state)
{
    static_cast<SpatializerData*>(state->spatializerData)->m_DistanceAttenuationCallback = &QuarterAttenuation;
    return 0;
}
// frames counts per channel, so the interleaved buffer holds frames * inChannels floats. The
// samples stay as they are, which leaves the attenuation callback as the plugin's one influence on
// the level.
int PassThrough(AudioEffectState*, float* in, float* out, unsigned int frames, int inChannels, int)
{
    std::copy(in, in + frames * static_cast<unsigned int>(inChannels), out);
    return 0;
}

TEST_F(AudioSourceRoutingTest, ASpatializerRendersTheImageAndAttenuatesThroughTheVolume)
{
    AudioSettings settings;
    settings.m_SpatializerPlugin = "TestSpatializer";
    Start(settings);
    // Starts zeroed, so callbacks not set below are null and the name keeps its terminator:
    // strncpy is given one byte less than the field holds.
    AudioEffectDefinition definition = {};
    definition.structSize = sizeof(AudioEffectDefinition);
    definition.paramStructSize = sizeof(AudioEffectParameterDefinition);
    definition.flags = kAudioEffectSpatializer;
    std::strncpy(definition.name, "TestSpatializer", sizeof(definition.name) - 1);
    definition.create = &CreateSpatializer;
    definition.process = &PassThrough;
    // The definition must be known before SetSpatialize is called, since the spatializer DSP is
    // expected right after that call. Its name has to equal the one in the settings.
    ASSERT_EQ(1, m_Manager->RefreshEffectDefinitions({{&definition}}));

    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource(Vector3f(3, 0, 0));
    source.SetAudioClip(&clip);
    SetKey(source.GetSpatialBlendCurve(), 1.0f);
    source.SetVolume(0.8f);
    source.SetSpatialize(true);
    ASSERT_NE(nullptr, source.GetSpatializerDSP());
    source.Play();
    Frame();
    Channel* kit = source.GetMainChannel()->GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    // Each variable starts at a value other than the expected one, so a getter that wrote nothing
    // would fail its check.
    float level = 0, spread = 0, pan = 1, volume = 0;
    kit->get3DPanLevel(&level);
    kit->get3DSpread(&spread);
    kit->getPan(&pan);
    kit->getVolume(&volume);
    EXPECT_EQ(1.0f, level);
    EXPECT_EQ(180.0f, spread);
    // The source stands 3 units to the side, yet the pan stays centred: placing the sound is the
    // plugin's part, and the kit must not pan it a second time.
    EXPECT_EQ(0.0f, pan);
    // The kit's roll-off leaves it alone; the plugin's quarter reaches the
    // volume through the blend.
    EXPECT_EQ(1.0f, AudioSource::RolloffCallback(kit, 3.0f));
    EXPECT_EQ(0.25f, source.GetAttenuation());
    // With a spatial blend of 1 the plugin's factor counts in full: 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(0.8f * 0.25f, volume);

    source.SetSpatialize(false);
    EXPECT_EQ(nullptr, source.GetSpatializerDSP());
}

TEST_F(AudioSourceRoutingTest, SourcesPlayAgainAfterTheKitRestarts)
{
    AudioClip& clip = MakeClip(Describe(1, 48000), 48000);
    AudioSource& source = MakeSource();
    source.SetAudioClip(&clip);
    source.Play();
    Frame();
    ASSERT_TRUE(source.GetMainChannel());
    m_Manager->GetSettings().m_SampleRate = 44100;
    // Applying the changed sample rate restarts the kit, which ends the channels and groups made
    // before. The source must drop its references to them, while it keeps its clip: the Play below
    // works without setting it again.
    m_Manager->AwakeAfterLoad();
    EXPECT_EQ(44100, KitRate(*m_Manager));
    EXPECT_TRUE(source.GetMainChannel().IsNull());
    EXPECT_EQ(nullptr, source.GetDryGroup());
    source.Play();
    Frame();
    ASSERT_TRUE(source.GetMainChannel());
    EXPECT_NE(nullptr, source.GetMainChannel()->GetFMODChannel());
    // A live channel alone would not prove that the clip's samples came through the restart, so
    // the last sample mixed must be audible too.
    EXPECT_GT(std::fabs(Mix(2).m_Samples.back()), 0.0f);
}
} // namespace
} // namespace Nuvra
