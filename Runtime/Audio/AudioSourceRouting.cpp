// AudioSource: routing through its dry and wet groups to the listener's
// output groups, the filters of its game object, the spatializer plugin,
// and the per-update 3D work with the distance attenuation the kit asks for.
//
//   channel -> "ASrcDryGroup" -> "ASrcWetGroup" (filters) -> "FX_UseVol"
//                            \-> output group directly with BypassEffects
//   (output "NoFX_UseVol" with BypassListenerEffects)

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/AudioFilterDSPs.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
using namespace AudioKit;

// This compares the total size only. Adding or widening a field stops the build, but swapping two
// fields of equal size still passes, so the field order has to be kept by hand.
static_assert(sizeof(SpatializerData) == kAudioSpatializerDataSize, "the plugin reads the block at fixed offsets");

namespace
{
const char* const kSourcePath = "Runtime/Audio/AudioSource";
#define NUVRA_SOURCE_CHECK(call) NUVRA_AUDIO_CALL_CHECK(kSourcePath, call)

// Below this a logarithmic distance counts as this.
constexpr float kMinRolloffDistance = 0.000001f;
// Top of the mix range, a little over unity so that a zone can be boosted: 1.1 becomes a room
// level of (1.1 - 1) * 10000 = 1000, which is +10 dB.
constexpr float kMaxReverbZoneMix = 1.1f;
constexpr int kRoomLevelSilent = -10000;

AudioKit::Vector ToKit(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}

// Gives 0 when there is no running manager or no listener. Distance curves are then read at their
// start, and a linear rolloff with a non-negative minimum distance comes out at full level.
float DistanceToFirstListener(const Vector3f& position)
{
    AudioManager* manager = AudioManager::GetRunning();
    const AudioListener* listener = manager ? manager->GetFirstListener() : nullptr;
    return listener ? Magnitude(position - listener->GetPosition()) : 0.0f;
}
} // namespace

// Can be called again at any time: existing groups are kept, and the spatializer is created or
// released to match m_Spatialize. Without a running manager and its system nothing is created, and
// the methods that need the groups return early on the null pointers.
void AudioSource::SetupGroups()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager || !manager->GetFMODSystem())
        return;
    if (!m_dryGroup)
        NUVRA_SOURCE_CHECK(GetAudioManager().GetFMODSystem()->createChannelGroup("ASrcDryGroup", &m_dryGroup));
    if (!m_wetGroup)
        NUVRA_SOURCE_CHECK(GetAudioManager().GetFMODSystem()->createChannelGroup("ASrcWetGroup", &m_wetGroup));

    if (!m_Spatialize)
    {
        // The data pointer goes together with the DSP, because the per-channel updates write into
        // the block whenever this pointer is set.
        m_SpatializerData = nullptr;
        if (m_SpatializerDSP)
            m_SpatializerDSP->release();
        m_SpatializerDSP = nullptr;
    }
    else if (!m_SpatializerDSP && manager->HasSpatializerPlugin())
    {
        AudioPluginDSP* definition = manager->GetSpatializerDefinition();
        if (!definition)
            NUVRA_LOG_AT("Audio source failed to initialize audio spatializer. An audio spatializer is specified in "
                         "the audio project settings, but the associated plugin was not found or initialized "
                         "properly. Please make sure that the selected spatializer is compatible with the target.",
                         kLogModeWarning, GetInstanceID());
        else
        {
            // Starts null, so m_SpatializerData stays null if CreateDSP hands back no block. That
            // is why later code tests the DSP and the block separately.
            void* data = nullptr;
            DSP* dsp = definition->CreateDSP(manager->GetFMODSystem(), this, nullptr, &data);
            if (dsp)
            {
                m_SpatializerDSP = dsp;
                m_SpatializerData = static_cast<SpatializerData*>(data);
                // The spatializer sits on the dry group, ahead of the filters on the wet group, so
                // it is still heard when BypassEffects takes the wet group out of the path.
                m_dryGroup->addDSP(dsp, nullptr);
            }
            else
                NUVRA_LOG_AT("Audio source failed to initialize audio spatializer. Please check that the project "
                             "audio settings and make sure that the selected spatializer is compatible with the "
                             "target.",
                             kLogModeWarning, GetInstanceID());
        }
    }
    AssignGroups();
    // Comes after the spatializer step so that channels already playing get the settings for the
    // current mode, and a newly created block is filled at once.
    UpdateChannels3D();
}

// Builds the group tree from the two bypass flags. Each current parent is queried first and a
// group is moved only if it differs, so calling this with unchanged flags leaves the connections
// alone.
void AudioSource::AssignGroups()
{
    if (!m_dryGroup || !m_wetGroup)
        return;
    AudioManager& manager = GetAudioManager();
    ChannelGroup* newParentGroup = m_BypassListenerEffects ? manager.GetChannelGroup_NoFX_UseVolume()
                                                           : manager.GetChannelGroup_FX_UseVolume();
    ChannelGroup* parentGroup = nullptr;
    if (m_BypassEffects)
    {
        NUVRA_SOURCE_CHECK(m_dryGroup->getParentGroup(&parentGroup));
        if (parentGroup != newParentGroup)
            NUVRA_SOURCE_CHECK(newParentGroup->addGroup(m_dryGroup));
    }
    else
    {
        NUVRA_SOURCE_CHECK(m_dryGroup->getParentGroup(&parentGroup));
        if (parentGroup != m_wetGroup)
            NUVRA_SOURCE_CHECK(m_wetGroup->addGroup(m_dryGroup));
    }
    // The wet group is kept under the chosen output even while the dry group bypasses it. Turning
    // BypassEffects off then only has to move the dry group back.
    NUVRA_SOURCE_CHECK(m_wetGroup->getParentGroup(&parentGroup));
    if (parentGroup != newParentGroup)
        NUVRA_SOURCE_CHECK(newParentGroup->addGroup(m_wetGroup));
    UpdateSpatializerActive(false);
}

// Appends nothing and returns false without a game object. With create set, filters that have no
// DSP yet may be given one.
bool AudioSource::GetFilterDSPs(std::vector<DSP*>& out, bool create)
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? Nuvra::GetFilterDSPs(*gameObject, create, out) : false;
}

void AudioSource::ApplyFilters()
{
    if (!m_wetGroup)
        return;
    std::vector<DSP*> filters;
    GetFilterDSPs(filters, true);
    // A unit is in one chain at a time: adding it here takes it out of any
    // other, the listener's included.
    for (DSP* dsp : filters)
    {
        // The DSP the source is itself playing is left where it is; removing it here would cut it
        // out of its playing chain.
        if (dsp == m_PlayingDSP)
            continue;
        NUVRA_SOURCE_CHECK(dsp->remove());
        NUVRA_SOURCE_CHECK(m_wetGroup->addDSP(dsp, 0));
    }
}

// With effect virtualization on, the spatializer runs only while at least one channel is audible.
// With it off, a plain call changes nothing, and a forced call switches the DSP on, which undoes a
// deactivation made while the setting was on.
void AudioSource::UpdateSpatializerActive(bool force)
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager)
        return;
    const bool virtualize = manager->GetSettings().m_VirtualizeEffects;
    if (!force && !virtualize)
        return;
    const bool active = virtualize ? !IsVirtual() : true;
    if (m_SpatializerDSP)
        NUVRA_SOURCE_CHECK(m_SpatializerDSP->setActive (active));
}

bool AudioSource::IsVirtual()
{
    // No channel counts as virtual; a source is virtual only when all of its
    // channels are.
    bool result = true;
    if (SoundChannelInstance* main = m_Channel.Get())
        main->isVirtual(&result);
    // One-shots can only turn the result to false. With a virtual main channel, one virtual
    // one-shot and one audible one-shot, the source is not virtual and its spatializer stays
    // active.
    for (IntrusiveListNode<OneShotEntry>* node = m_OneShots.First(); node != m_OneShots.End(); node = node->m_Next)
        if (SoundChannelInstance* wrapper = node->m_Owner->m_Channel.Get())
        {
            bool isVirtual = true;
            wrapper->isVirtual(&isVirtual);
            result = result && isVirtual;
        }
    return result;
}

void AudioSource::Update()
{
    if (!IsAddedToManager())
        return;
    // Zero means not decided yet. The mode is asked for on the first update and then kept, and
    // FixedUpdate shares the field, so only one of the two loops moves the channels and measures
    // the velocity.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateNormal)
        UpdateChannels3D();
}

void AudioSource::FixedUpdate()
{
    if (!IsAddedToManager())
        return;
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFixed)
        UpdateChannels3D();
}

// Must run before the caller overwrites m_LastPosition, or the measured velocity would be zero.
// Moving 0.5 units in a step of 0.02 s gives 0.5 * 50 = 25 units per second.
Vector3f AudioSource::GetVelocityFor(const Vector3f& position)
{
    // A body moved by physics knows its own velocity; everything else is
    // measured from the last update.
    if (IPhysics* physics = GetPhysicsModule())
        if (Component* body = GetGameObject().QueryComponentExactClass(ClassIDs::Rigidbody))
            return physics->GetRigidbodyVelocity(*body);
    return (position - m_LastPosition) * GetTimeManagerInterface().GetInverseDeltaTime();
}

// Updates the one-shots and then the main channel. The position is read at the first live channel;
// if there is none, neither the transform nor m_LastPosition is touched.
void AudioSource::UpdateChannels3D()
{
    if (!GetGameObjectPtr())
        return;
    // Position and velocity are taken once, so every channel of the pass
    // gets the same ones.
    bool any = false;
    Vector3f position, velocity;
    auto visit = [&](const SoundChannel& channel) {
        SoundChannelInstance* wrapper = channel.Get();
        if (!wrapper)
            return;
        if (!any)
        {
            position = GetGameObject().GetTransform().GetPosition();
            velocity = GetVelocityFor(position);
            any = true;
        }
        UpdateChannel3DAt(*wrapper, position, velocity);
    };
    for (IntrusiveListNode<OneShotEntry>* node = m_OneShots.First(); node != m_OneShots.End();)
    {
        // The successor is read before the visit, so the walk goes on even if the visited entry
        // leaves the list meanwhile.
        IntrusiveListNode<OneShotEntry>* next = node->m_Next;
        visit(node->m_Owner->m_Channel);
        node = next;
    }
    visit(m_Channel);
    if (any)
        m_LastPosition = position;
}

// Single-channel form of UpdateChannels3D. It also stores the position, so the next measured
// velocity counts from here.
void AudioSource::UpdateChannel3D(const SoundChannel& channel)
{
    SoundChannelInstance* wrapper = channel.Get();
    if (!wrapper || !GetGameObjectPtr())
        return;
    const Vector3f position = GetGameObject().GetTransform().GetPosition();
    UpdateChannel3DAt(*wrapper, position, GetVelocityFor(position));
    m_LastPosition = position;
}

void AudioSource::UpdateChannel3DAt(SoundChannelInstance& wrapper, const Vector3f& position, const Vector3f& velocity)
{
    bool playing = false;
    // Only the validity of the handle matters. The playing flag is not looked at, so a valid
    // channel that is not playing is still updated.
    if (wrapper.isPlaying(&playing) == kResultInvalidHandle)
        return;
    const AudioKit::Vector pos = ToKit(position);
    const AudioKit::Vector vel = ToKit(velocity);
    wrapper.set3DAttributes(&pos, &vel);
    // Taken once so that the blend, spread and reverb curves are all read at the same distance.
    const float distance = DistanceToFirstListener(position);
    ApplySpatialBlendSpreadAndPanTo(wrapper, distance);
    ApplyReverbZoneMixTo(wrapper, distance);
    ApplySpatializerMatrices();
    SetVolume(m_Volume);
}

// Curves are keyed on distance as a fraction of m_MaxDistance: 25 units with a maximum of 100
// reads the curve at 0.25. A single key is a constant, and its value is also what a maximum of
// zero falls back to, which avoids the division.
float AudioSource::CurveValueAtDistance(AnimationCurve& curve, float distance, float defaultValue)
{
    // A curve without keys (a source not yet checked for consistency) reads
    // as its default rather than as a key that is not there.
    if (curve.GetKeyCount() == 0)
        return defaultValue;
    if (m_MaxDistance > 0.0f && curve.GetKeyCount() != 1)
        return EvaluateAnimationCurve(curve, distance / m_MaxDistance);
    return curve.GetKey(0).value;
}

void AudioSource::ApplySpatialBlendSpreadAndPan(const SoundChannel& handle, float distance)
{
    if (SoundChannelInstance* channel = handle.Get())
        ApplySpatialBlendSpreadAndPanTo(*channel, distance);
}

// Works out the source's values first, then sends them either to the channel or, with a
// spatializer, to the plugin's block while the channel gets fixed settings. Spread is a fraction
// of a full circle: 0.5 becomes 180 degrees.
void AudioSource::ApplySpatialBlendSpreadAndPanTo(SoundChannelInstance& wrapper, float distance)
{
    SoundChannelInstance* channel = &wrapper;
    const float spatialBlendLevel = std::clamp(CurveValueAtDistance(m_PanLevelCustomCurve, distance, 0.0f), 0.0f, 1.0f);
    const float spreadValue = CurveValueAtDistance(m_SpreadCustomCurve, distance, 0.0f);
    const float spread = spreadValue < 0.0f ? 0.0f : spreadValue > 1.0f ? 1.0f : spreadValue;
    const float stereoPan = std::clamp(m_Pan2D, -1.0f, 1.0f);
    if (m_SpatializerDSP)
    {
        // The plugin renders the 3D image itself.
        NUVRA_SOURCE_CHECK(channel->set3DPanLevel (1.0f));
        NUVRA_SOURCE_CHECK(channel->set3DSpread (180.0f));
        NUVRA_SOURCE_CHECK(channel->setPan (0.0f));
    }
    else
    {
        NUVRA_SOURCE_CHECK(channel->set3DPanLevel (spatialBlendLevel));
        NUVRA_SOURCE_CHECK(channel->set3DSpread (spread * 360.0f));
        NUVRA_SOURCE_CHECK(channel->setPan (stereoPan));
    }
    // Tested apart from the DSP, since the DSP can exist without a block.
    if (m_SpatializerData)
    {
        m_SpatializerData->m_SpatialBlend = spatialBlendLevel;
        m_SpatializerData->m_Spread = spread * 360.0f;
        m_SpatializerData->m_StereoPan = stereoPan;
    }
}

void AudioSource::ApplyReverbZoneMix(const SoundChannel& handle, float distance)
{
    if (SoundChannelInstance* channel = handle.Get())
        ApplyReverbZoneMixTo(*channel, distance);
}

void AudioSource::ApplyReverbZoneMixTo(SoundChannelInstance& wrapper, float distance)
{
    SoundChannelInstance* channel = &wrapper;
    float mix = 0.0f;
    if (!m_BypassReverbZones)
    {
        mix = CurveValueAtDistance(m_ReverbZoneMixCustomCurve, distance, 1.0f);
        mix = mix < 0.0f ? 0.0f : mix > kMaxReverbZoneMix ? kMaxReverbZoneMix : mix;
    }
    // The properties are read, changed and written back, so that only the room level differs and
    // the channel's other reverb settings survive.
    ReverbChannelProperties props;
    NUVRA_SOURCE_CHECK(channel->getReverbProperties (&props));
    // Room level in hundredths of a decibel: above 1 a boost, at 0 silence.
    float level;
    // The two branches meet at a mix of 1, where both give 0. A mix of 0.5 gives 2000 *
    // log10(0.5), about -602, or -6 dB. Zero needs its own branch because its logarithm is not
    // finite.
    if (mix > 1.0f)
        level = (mix - 1.0f) * 10000.0f;
    else if (mix > 0.0f)
        level = 2000.0f * std::log10(mix);
    else
        level = static_cast<float>(kRoomLevelSilent);
    props.room = static_cast<int>(level);
    NUVRA_SOURCE_CHECK(channel->setReverbProperties(&props));
    // The plugin gets the linear mix, not the room level.
    if (m_SpatializerData)
        m_SpatializerData->m_ReverbZoneMix = mix;
}

// The block belongs to the source, not to a channel, so a pass over several channels writes the
// same matrices again.
void AudioSource::ApplySpatializerMatrices()
{
    if (!m_SpatializerDSP || !m_SpatializerData)
        return;
    Matrix4x4f localToWorld;
    GetGameObject().GetTransform().GetLocalToWorldMatrixCached(localToWorld);
    std::memcpy(m_SpatializerData->m_SourceMatrix, localToWorld.m_Data, sizeof(localToWorld.m_Data));
    AudioManager* manager = AudioManager::GetRunning();
    const AudioListener* listener = manager ? manager->GetFirstListener() : nullptr;
    // Without a listener the slot takes the source's own matrix, so none from an earlier listener
    // stays in the block.
    std::memcpy(m_SpatializerData->m_ListenerMatrix,
                listener ? listener->GetWorldToLocalMatrix().m_Data : localToWorld.m_Data,
                sizeof(localToWorld.m_Data));
}

// Each mode may leave the range 0 to 1; the clamp at the end brings it back. Unknown modes and a
// custom curve without keys give full level.
float AudioSource::GetRolloffAttenuation(float distance)
{
    AudioManager* manager = AudioManager::GetRunning();
    const float scale = manager ? manager->GetSettings().m_RolloffScale : 1.0f;
    const float minDistance = m_MinDistance;
    const float maxDistance = m_MaxDistance;
    float attenuation = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        float d = distance;
        // The scale stretches only the part beyond the minimum distance. With minimum 1, scale 2
        // and distance 5, d is 1 + 2 * 4 = 9 and the level 1/9; at scale 1 it would be 1/5. Inside
        // the minimum the ratio exceeds 1 and is clamped to full level.
        if (scale != 1.0f && d > minDistance)
            d = minDistance + scale * (d - minDistance);
        if (d < kMinRolloffDistance)
            d = kMinRolloffDistance;
        attenuation = minDistance / d;
        break;
    }
    case kRolloffLinear:
        // An empty or inverted range would divide by zero or flip the slope, so it counts as full
        // level. With 10 and 110, a distance of 60 gives 50 / 100 = 0.5, and beyond 110 the
        // negative result is clamped to silence.
        if (maxDistance - minDistance <= 0.0f)
            attenuation = 1.0f;
        else
            attenuation = (maxDistance - distance) / (maxDistance - minDistance);
        break;
    case kRolloffCustom:
        if (maxDistance > 0.0f && m_RolloffCustomCurve.GetKeyCount() > 0)
            attenuation = EvaluateAnimationCurve(m_RolloffCustomCurve, distance / maxDistance);
        break;
    default:
        break;
    }
    return std::clamp(attenuation, 0.0f, 1.0f);
}

// The rolloff result is the starting value that a plugin may replace through its callback. It
// stands if there is no callback, no plugin state, or the callback returns anything but 0.
float AudioSource::GetAttenuation()
{
    const float distance = GetGameObjectPtr() ? DistanceToFirstListener(GetGameObject().GetTransform().GetPosition())
                                              : 0.0f;
    const float attenuation = GetRolloffAttenuation(distance);
    if (m_SpatializerDSP && m_SpatializerData && m_SpatializerData->m_DistanceAttenuationCallback)
    {
        void* state = nullptr;
        if (m_SpatializerDSP->getUserData(&state) == kResultOK && state)
        {
            // Preset, so a callback that reports success without writing a value leaves the
            // rolloff result in force.
            float out = attenuation;
            if (m_SpatializerData->m_DistanceAttenuationCallback(state, distance, attenuation, &out) == 0)
                return out;
        }
    }
    return attenuation;
}

// Called by the kit for a channel, so the source has to be found from the channel's user data.
// Whenever that fails the answer is 1, meaning no attenuation, rather than silence.
float AudioSource::RolloffCallback(Channel* channel, float)
{
    // The kit's distance is not used: the attenuation comes from the
    // engine's own positions.
    void* userData = nullptr;
    if (channel->getUserData(&userData) != kResultOK || !userData)
        return 1.0f;
    const auto* record = static_cast<const SoundUserDataGeneric*>(userData);
    // The tag has to match before the cast below, because user data is an untyped pointer and the
    // owner is a SoundChannelInstance only for records with this tag.
    if (record->m_TypeTag != SoundChannelUserDataTag() || !record->m_Owner)
        return 1.0f;
    const auto* wrapper = static_cast<const SoundChannelInstance*>(record->m_Owner);
    AudioSource* source = wrapper->m_Source;
    // With a spatializer the kit gets full level, so it adds no distance falloff of its own ahead
    // of the plugin.
    if (!source || source->m_SpatializerDSP)
        return 1.0f;
    return source->GetAttenuation();
}
} // namespace Nuvra
