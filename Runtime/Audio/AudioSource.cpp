// AudioSource: its data and file format, playback control and parameters.
// Routing and the per-update 3D work are in AudioSourceRouting.cpp.

#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterDSPs.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// Turns the stored settings of an audio source into live playback on kit channels. Play puts the
// clip, or failing that a script filter of the game object, on the main channel, while PlayOneShot
// adds a list entry with its own channel. The setters store a value and push it to the channels
// through ForEachWrapper, and ApplyParameters runs the setters again so that a new channel picks
// up the stored state. Groups must be set up before a channel is routed, and channels are stopped
// before the groups are released. Loading ends in the same fields, with older layouts converted on
// the way in.
const char* const kSourcePath = "Runtime/Audio/AudioSource";
#define NUVRA_SOURCE_CHECK(call) NUVRA_AUDIO_CALL_CHECK(kSourcePath, call)

constexpr float kMaxPitch = 3.0f;
constexpr float kMaxDopplerLevel = 5.0f;
// Added to the minimum distance when the maximum is too small, which keeps the maximum above zero
// for the divisions by it.
constexpr float kMinDistanceGap = 0.000001f;
constexpr float kMaxReverbZoneMix = 1.1f;
// The meta flag the stored tree carries on "m_PlayOnAwake".
constexpr uint32_t kPlayOnAwakeMetaFlags = 0x800;

// Replaces all keys of the curve with this one, so the curve becomes a constant.
void SetSingleKey(AnimationCurve& curve, float time, float value)
{
    const Keyframe key(time, value);
    curve.Assign(&key, &key + 1);
}

// A curve without keys gets its default; one key has its value clamped.
void CheckSingleKeyCurve(AnimationCurve& curve, float defaultValue, float maxValue)
{
    // Curves with two or more keys pass through unchanged, values outside the range included. With
    // a maximum of 1, a lone key of 1.4 becomes 1 and keeps its time.
    if (curve.GetKeyCount() == 0)
        SetSingleKey(curve, 0.0f, defaultValue);
    else if (curve.GetKeyCount() == 1)
    {
        Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, maxValue);
        curve.Assign(&key, &key + 1);
    }
}

void HandleDidAddComponent(Object& receiver, int32_t, const MessageData&)
{
    // A component added to the game object may be a filter, so the chain is applied again. The
    // cast holds because InitializeClass registers this handler for the AudioSource class.
    static_cast<AudioSource&>(receiver).ApplyFilters();
}

AudioKit::Vector ToKit(const Vector3f& v)
{
    return AudioKit::Vector{v.x, v.y, v.z};
}
} // namespace

AudioSource::AudioSource(MemLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode),
      m_PanLevelCustomCurve(kMemDynamicArray),
      m_ReverbZoneMixCustomCurve(kMemDynamicArray),
      m_SpreadCustomCurve(kMemDynamicArray),
      m_RolloffCustomCurve(kMemDynamicArray)
{
    // These keys differ from what an emptied curve gets: CheckConsistency fills an empty spatial
    // blend curve with 0, while a constructed source starts at 1. The roll-off curve stays without
    // keys here until CheckConsistency gives it its default line.
    SetSingleKey(m_PanLevelCustomCurve, 0.0f, 1.0f);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 0.0f, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f, 0.0f);
}

AudioSource::~AudioSource()
{
    // Wrappers that outlive the source (their kit channel ends later) must
    // not call back into it.
    if (SoundChannelInstance* main = m_Channel.Get())
        main->m_Source = nullptr;
    m_Channel.Release();
    while (!m_OneShots.IsEmpty())
    {
        OneShotEntry* entry = m_OneShots.First()->m_Owner;
        if (SoundChannelInstance* wrapper = entry->m_Channel.Get())
            wrapper->m_Source = nullptr;
        // The node leaves the list before its entry is freed, because the loop reads First() again
        // on each round.
        entry->m_Node.Unlink();
        NUVRA_DELETE(entry, kMemAudio);
    }
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->RemoveSource(this);
}

void AudioSource::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::AudioSource, kOnDidAddComponent, &HandleDidAddComponent, kMessageParameterNone);
}

// Calls the function with each wrapper that still exists and with true for the main channel, false
// for a one-shot. Handles whose wrapper is gone are skipped. The function must not unlink the
// current one-shot, since the walk reads its m_Next afterwards.
template <class F> void AudioSource::ForEachWrapper(F&& function)
{
    if (SoundChannelInstance* main = m_Channel.Get())
        function(*main, true);
    for (IntrusiveListNode<OneShotEntry>* node = m_OneShots.First(); node != m_OneShots.End(); node = node->m_Next)
        if (SoundChannelInstance* wrapper = node->m_Owner->m_Channel.Get())
            function(*wrapper, false);
}

std::vector<SoundChannel> AudioSource::GetOneShotChannels() const
{
    std::vector<SoundChannel> channels;
    // The list is a ring closed by its end node, so End()->m_Next is the first entry. PlayOneShot
    // appends at the back, which gives oldest first.
    for (const IntrusiveListNode<OneShotEntry>* node = m_OneShots.End()->m_Next; node != m_OneShots.End();
         node = node->m_Next)
        channels.push_back(node->m_Owner->m_Channel);
    return channels;
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip;
}

// --- life cycle ---

void AudioSource::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Outside the manager the kit resources have been released, so loaded values just stay in the
    // fields. Play applies them when a channel starts.
    if (IsAddedToManager())
    {
        ApplyParameters();
        constexpr int kPositionModes = 0xd;
        if ((mode & kPositionModes) && GetGameObjectPtr())
            m_LastPosition = GetGameObject().GetTransform().GetPosition();
    }
    Super::AwakeAfterLoad(mode);
}

void AudioSource::AddToManager()
{
    // Play refuses a source that is not added to the manager, so automatic playback belongs here
    // and not in the load step. Outside play mode nothing starts.
    if (m_PlayOnAwake && IsPlayModeActive())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    ReleaseKitResources();
}

void AudioSource::CheckConsistency()
{
    // Brings loaded or edited values into the ranges the rest of the class relies on. Some setters
    // store values without these limits, so a value can change at the next check.
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, kMaxPriority);
    m_Pitch = std::clamp(m_Pitch, -kMaxPitch, kMaxPitch);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, kMaxDopplerLevel);
    if (m_MinDistance < 0.0f)
        m_MinDistance = 0.0f;
    // With minimum 0 and maximum 0 the maximum becomes 0.000001, so 1 / m_MaxDistance stays
    // finite.
    if (m_MaxDistance < m_MinDistance + kMinDistanceGap)
        m_MaxDistance = m_MinDistance + kMinDistanceGap;

    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        // The default falls from full volume at the source to silence at normalised distance 1,
        // which stands for m_MaxDistance.
        const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
        m_RolloffCustomCurve.Assign(keys, keys + 2);
    }
    else if (m_RolloffCustomCurve.GetKeyCount() == 1)
        CheckSingleKeyCurve(m_RolloffCustomCurve, 1.0f, 1.0f);
    CheckSingleKeyCurve(m_PanLevelCustomCurve, 0.0f, 1.0f);
    CheckSingleKeyCurve(m_SpreadCustomCurve, 0.0f, 1.0f);
    CheckSingleKeyCurve(m_ReverbZoneMixCustomCurve, 1.0f, kMaxReverbZoneMix);

    // A clip that was 2D before sources had a spatial blend stays 2D.
    if (m_NeedsLegacy3DUpgrade)
    {
        AudioClip* clip = m_AudioClip;
        // A blend curve with several keys already varies with distance and is left alone. Without
        // a clip there is no old 2D flag to go by, so nothing is converted.
        if (clip && m_PanLevelCustomCurve.GetKeyCount() == 1 && !clip->GetLegacy3D())
        {
            SetSingleKey(m_PanLevelCustomCurve, m_PanLevelCustomCurve.GetKey(0).time, 0.0f);
            if (m_ReverbZoneMixCustomCurve.GetKeyCount() > 0)
            {
                // The keys are edited in a copy because Assign replaces the whole curve. The first
                // value drops to 0 and the later keys go back as they were.
                dynamic_array<Keyframe> keys(kMemTempAlloc);
                keys.assign(m_ReverbZoneMixCustomCurve.GetKeys().begin(), m_ReverbZoneMixCustomCurve.GetKeys().end());
                keys[0].value = 0.0f;
                m_ReverbZoneMixCustomCurve.Assign(keys.begin(), keys.end());
            }
        }
    }
}

void AudioSource::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = m_Mute = m_Spatialize = false;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    // The curves are emptied so that CheckConsistency below fills in their defaults: the falling
    // line for roll-off, 0 for blend and spread, 1 for reverb-zone mix. Without that call they
    // would stay empty.
    for (AnimationCurve* curve : {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve,
                                  &m_ReverbZoneMixCustomCurve})
        curve->Assign(nullptr, nullptr);
    CheckConsistency();
}

// --- playback ---

void AudioSource::Play(double time)
{
    // Resumes a paused main channel, or else stops it and starts a new one. The new channel gets
    // its group, filters and parameters first, and the manager then receives the start time.
    // One-shots keep playing in both cases.
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager || manager->IsAudioDisabled())
        return;
    if (!IsAddedToManager())
    {
        NUVRA_LOG_AT("Can not play a disabled audio source", kLogModeWarning, GetInstanceID());
        return;
    }
    // Comes before any channel work, because the channels below are routed into m_dryGroup.
    SetupGroups();
    AudioClip* clip = m_AudioClip;
    // Loading is requested just from the unloaded state; a load already under way or finished is
    // not asked for again.
    if (clip && clip->GetLoadState() == SoundHandle::kUnloaded)
        clip->LoadAudioData();

    if (SoundChannelInstance* main = m_Channel.Get())
    {
        main->setChannelGroup(m_dryGroup);
        if (main->m_PausedByOwner)
        {
            // Paused: it continues where it stood, whatever the time says.
            ApplyParameters();
            m_Paused = false;
            UpdatePauseState();
            return;
        }
        // Ends the old play while the one-shots go on. This also clears a pending scheduled start,
        // so the earlier time cannot carry over to the new channel.
        Stop(false);
    }

    if (clip)
    {
        m_Channel = clip->PlayOnChannel(true, 0);
        SoundChannelInstance* main = m_Channel.Get();
        if (!main)
            return;
        // The back pointer ties the wrapper to this source. Stop, RemoveChannel and the destructor
        // clear it again when they let go of the main channel.
        main->m_Source = this;
    }
    else if (!PlayFirstFilter(*manager))
        return;

    SoundChannelInstance* main = m_Channel.Get();
    if (!main)
        return;
    main->setChannelGroup(m_dryGroup);
    ApplyFilters();
    ApplyParameters();
    m_Paused = false;
    main->SetPositionPCM(0);
    manager->ScheduleSource(this, time);
}

bool AudioSource::PlayFirstFilter(AudioManager& manager)
{
    // Without a clip the first script filter of the game object plays as
    // the source's channel.
    std::vector<DSP*> filters;
    GetFilterDSPs(filters, true);
    if (filters.empty())
        return false;
    DSP* dsp = filters.front();
    void* userData = nullptr;
    dsp->getUserData(&userData);
    // The DSP's user data leads back to the script filter that owns it. The filter is needed to
    // see whether a listener already uses it and to record this source as its player.
    auto* filter = static_cast<AudioCustomFilter*>(userData);
    if (!filter)
        return false;
    if (filter->m_Listener)
    {
        NUVRA_LOG_AT("GameObject has both an AudioSource and an AudioListener attached. While built-in filters like "
                     "lowpass are instantiated separately, the custom script DSP filter components may only be used "
                     "by either the AudioSource or AudioListener at a time. In this case it was attached to the "
                     "AudioListener first, so it remains connected to this.",
                     kLogModeWarning, GetInstanceID());
        return false;
    }
    filter->m_PlayingSource = this;
    m_PlayingDSP = dsp;
    // The DSP is taken out of the chain it sits in before it is played as a sound of its own.
    // m_PlayingDSP remembers it so that Stop can detach it and clear the filter's m_PlayingSource.
    NUVRA_SOURCE_CHECK(m_PlayingDSP->remove());
    System* system = manager.GetFMODSystem();
    Channel* channel = nullptr;
    const int result = system ? system->playDSP(kChannelFree, dsp, true, &channel) : kResultInvalidHandle;
    // Running out of channels is reported as a warning, other failures as an error with the kit's
    // text. In both cases no main channel is made and Play returns.
    if (result == kResultChannelAlloc)
    {
        NUVRA_LOG_AT("Ran out of virtual channels. Sound will not be played.", kLogModeWarning, GetInstanceID());
        return false;
    }
    if (result != kResultOK)
    {
        NUVRA_LOG_AT(FormatString("Sound could not be played. FMOD Error: %s", ErrorText(result)).c_str(),
                     kLogModeError, GetInstanceID());
        return false;
    }
    constexpr uint32_t kFilterChannelMode = 0x52;
    NUVRA_SOURCE_CHECK(channel->setMode(kFilterChannelMode));
    // The channel runs at the mixer's output rate, so the filter delivers one sample per mixed
    // sample. At 48000 Hz output the channel frequency is 48000.
    int rate = 0;
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    NUVRA_SOURCE_CHECK(channel->setFrequency(static_cast<float>(rate)));
    // There is no clip behind this channel, so the wrapper is made with an empty sound handle and
    // bound to the kit channel by hand.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    SoundChannelInstance* main = m_Channel.Get();
    main->SetFMODChannel(channel);
    main->m_Source = this;
    return true;
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager || manager->IsAudioDisabled())
        return;
    if (!IsAddedToManager())
    {
        NUVRA_LOG_AT("Can not play a disabled audio source", kLogModeWarning, GetInstanceID());
        return;
    }
    SetupGroups();
    if (clip.GetLoadState() == SoundHandle::kUnloaded)
        clip.LoadAudioData();

    // Each call gets its own entry, so the same clip can overlap itself. The entry belongs to
    // m_OneShots once pushed; before that, a failed play frees it right here.
    OneShotEntry* entry = NUVRA_NEW(OneShotEntry, kMemAudio)();
    entry->m_Node.m_Owner = entry;
    entry->m_Channel = clip.PlayOnChannel(true, 0);
    SoundChannelInstance* wrapper = entry->m_Channel.Get();
    if (!wrapper)
    {
        NUVRA_DELETE(entry, kMemAudio);
        return;
    }
    wrapper->m_PlayFlags |= SoundChannelInstance::kPlayFlagOneShot;
    // The scale is kept on the wrapper apart from the source volume, so a later SetVolume changes
    // m_SourceVolume without losing it.
    wrapper->m_OneShotVolumeScale = volumeScale;
    wrapper->UpdateVolume();
    wrapper->SetLoop(false);
    wrapper->m_Source = this;
    ApplyFilters();
    if (m_dryGroup)
        wrapper->setChannelGroup(m_dryGroup);
    const AudioKit::Vector position = ToKit(GetGameObject().GetTransform().GetPosition());
    wrapper->set3DAttributes(&position, nullptr);
    // The entry must be in the list before ApplyParameters, which reaches one-shots through that
    // list. Otherwise the new channel would miss the source's pitch, priority and mute.
    m_OneShots.PushBack(entry->m_Node);
    // A copy of the handle, because a RemoveChannel for this play frees the entry that holds the
    // original.
    const SoundChannel handle = entry->m_Channel;
    ApplyParameters();
    UpdateChannel3D(handle);
    manager->AddActiveSource(this);
    // m_Paused starts out true, so it is cleared before the pause state is pushed; otherwise the
    // one-shot would be held. The push covers the main channel too, and a pause of the whole
    // manager still holds them all.
    m_Paused = false;
    UpdatePauseState();
}

void AudioSource::Stop(bool stopOneShots)
{
    // Cleared even when no main channel exists, so that a later unpause has no start time to move.
    m_HasScheduledStart = false;
    if (!m_Channel.IsNull())
    {
        if (SoundChannelInstance* main = m_Channel.Get())
        {
            main->Stop();
            main->m_Source = nullptr;
        }
        m_Channel.Release();
    }
    if (stopOneShots)
    {
        // Stopping edits the list being walked, so the handles are taken
        // first, each once.
        std::vector<SoundChannel> stopList;
        for (IntrusiveListNode<OneShotEntry>* node = m_OneShots.First(); node != m_OneShots.End();
             node = node->m_Next)
            if (std::find(stopList.begin(), stopList.end(), node->m_Owner->m_Channel) == stopList.end())
                stopList.push_back(node->m_Owner->m_Channel);
        for (const SoundChannel& channel : stopList)
            if (SoundChannelInstance* wrapper = channel.Get())
            {
                wrapper->Stop();
                // The kit reports the end on a later update; the stopped play
                // is no longer this source's.
                if (wrapper->m_Source == this)
                {
                    wrapper->m_Source = nullptr;
                    RemoveChannel(channel);
                }
            }
    }
    // Set when a script filter was playing in place of a clip. The filter's m_PlayingSource is
    // cleared as well, so it no longer names a source that has stopped.
    if (m_PlayingDSP)
    {
        NUVRA_SOURCE_CHECK(m_PlayingDSP->remove());
        void* filter = nullptr;
        NUVRA_SOURCE_CHECK(m_PlayingDSP->getUserData((void**)&filter));
        if (filter)
            static_cast<AudioCustomFilter*>(filter)->m_PlayingSource = nullptr;
        m_PlayingDSP = nullptr;
    }
    // The filters serve the one-shots as well as the main channel, so they stay while an entry
    // remains. Once the list is empty they are detached without creating new ones, and the manager
    // drops the source.
    if (m_OneShots.IsEmpty())
    {
        std::vector<DSP*> filters;
        GetFilterDSPs(filters, false);
        for (DSP* dsp : filters)
            NUVRA_SOURCE_CHECK(dsp->remove());
        if (AudioManager* manager = AudioManager::GetRunning())
            manager->RemoveSource(this);
    }
}

void AudioSource::RemoveChannel(const SoundChannel& channel)
{
    // Lets go of the handle without stopping the kit channel. For the main channel the scheduled
    // start goes too, both here and in the manager.
    if (channel == m_Channel)
    {
        if (SoundChannelInstance* main = m_Channel.Get())
            main->m_Source = nullptr;
        m_Channel.Release();
        m_HasScheduledStart = false;
        if (AudioManager* manager = AudioManager::GetRunning())
            manager->UnscheduleSource(this);
        return;
    }
    for (IntrusiveListNode<OneShotEntry>* node = m_OneShots.First(); node != m_OneShots.End();)
    {
        // Read before the entry is deleted, since the node lives inside it.
        IntrusiveListNode<OneShotEntry>* next = node->m_Next;
        OneShotEntry* entry = node->m_Owner;
        if (entry->m_Channel == channel)
        {
            node->Unlink();
            NUVRA_DELETE(entry, kMemAudio);
        }
        node = next;
    }
}

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (!manager)
        return;
    const bool paused = manager->IsAudioPaused(false);
    // Zero means no pause is being timed. The clock is taken on the first call that finds the
    // manager paused, and repeated calls during the same pause keep that first value.
    if (paused && m_PauseStartDSPClock == 0)
        m_PauseStartDSPClock = manager->GetDSPClock();
    else if (!paused && m_PauseStartDSPClock != 0)
    {
        // A scheduled start keeps its distance from the moment of unpausing.
        if (m_HasScheduledStart)
            ShiftScheduledTimes(manager->GetDSPClock() - m_PauseStartDSPClock);
        m_PauseStartDSPClock = 0;
    }
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) {
        // Either pause is enough to hold a channel: that of the manager or that of the source
        // itself.
        wrapper.m_PausedByOwner = paused || m_Paused;
        wrapper.UpdatePauseState();
    });
    UpdateSpatializerActive(false);
}

void AudioSource::ShiftScheduledTimes(uint64_t deltaTicks)
{
    SoundChannelInstance* main = m_Channel.Get();
    if (!main || !m_HasScheduledStart)
        return;
    unsigned int high = 0, low = 0;
    main->getDelay(kDelayTypeDSPClockStart, &high, &low);
    // The kit keeps the tick as two 32-bit halves. They are joined before adding so that a carry
    // reaches the upper half: high 1, low 0xFFFFFFFF plus 1 tick gives high 2, low 0.
    const uint64_t start = ((uint64_t(high) << 32) | low) + deltaTicks;
    main->setDelay(kDelayTypeDSPClockStart, static_cast<unsigned int>(start >> 32),
                   static_cast<unsigned int>(start & 0xFFFFFFFFu));
}

void AudioSource::SetScheduledStart(uint64_t dspTick)
{
    if (SoundChannelInstance* main = m_Channel.Get())
        main->setDelay(kDelayTypeDSPClockStart, static_cast<unsigned int>(dspTick >> 32),
                       static_cast<unsigned int>(dspTick & 0xFFFFFFFFu));
    m_HasScheduledStart = true;
}

void AudioSource::ReleaseKitResources()
{
    // Channels are stopped first, since they are routed through the groups released below.
    Stop(true);
    // The script filters of the game object let go of their DSPs; the next
    // play makes them again, bypassed.
    if (GameObject* gameObject = GetGameObjectPtr())
        CleanupScriptFilters(*gameObject);
    // The block belongs to the spatializer DSP, so the pointer is dropped before the DSP is
    // released. SetVolume tests this pointer and would otherwise read freed memory.
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP)
        m_SpatializerDSP->release();
    m_SpatializerDSP = nullptr;
    if (m_dryGroup)
        NUVRA_SOURCE_CHECK(m_dryGroup->release());
    m_dryGroup = nullptr;
    if (m_wetGroup)
        NUVRA_SOURCE_CHECK(m_wetGroup->release());
    m_wetGroup = nullptr;
}

// --- parameters ---

void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int32_t id = clip ? clip->GetInstanceID() : 0;
    // Setting the clip that is already set does not interrupt playback. A different clip, or null
    // as id 0, stops the main channel and the one-shots, even those playing other clips.
    if (id == m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_AudioClip.SetInstanceID(id);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    float factor = 1.0f;
    // With a spatializer, the distance attenuation is blended into the volume here: blend 0
    // ignores it, blend 1 applies it in full. Attenuation 0.25 at blend 0.5 gives (0.25 - 1) * 0.5
    // + 1 = 0.625, so a volume of 0.8 is sent as 0.5, while m_Volume stays 0.8.
    if (m_SpatializerData)
        factor = (GetAttenuation() - 1.0f) * m_SpatializerData->m_SpatialBlend + 1.0f;
    const float sourceVolume = m_Volume * factor;
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) {
        wrapper.m_SourceVolume = sourceVolume;
        wrapper.UpdateVolume();
    });
}

void AudioSource::SetPitch(float pitch)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &pitch, sizeof(bits));
    // An exponent of all ones marks both infinities and NaNs. Such a value is refused before it
    // reaches m_Pitch, and the old pitch stays.
    if ((bits & 0x7F800000u) == 0x7F800000u)
    {
        NUVRA_LOG_AT(std::isinf(pitch) ? "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"
                                       : "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!",
                     kLogModeWarning, GetInstanceID());
        return;
    }
    if (AudioClip* clip = m_AudioClip; clip && pitch < 0.0f)
    {
        if (clip->GetCompressionFormat() != 0 && clip->GetLoadType() != SampleClip::kDecompressOnLoad)
        {
            NUVRA_LOG_AT("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only "
                         "supported for AudioClips which are stored in an uncompressed format or will be "
                         "decompressed at load time.",
                         kLogModeWarning, GetInstanceID());
            return;
        }
    }
    if (IsMovieClip())
        pitch = std::clamp(pitch, 0.0f, kMaxPitch);
    // Stored without the limit of 3 in either direction, which CheckConsistency applies at its
    // next run.
    m_Pitch = pitch;
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) {
        wrapper.m_Pitch = pitch;
        wrapper.UpdatePitch();
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, kMaxPriority);
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) { wrapper.setPriority(m_Priority); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    // One-shots never loop.
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool isMain) { wrapper.SetLoop(isMain && loop); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) { wrapper.setMute(mute); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, kMaxDopplerLevel);
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) { wrapper.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    // Above the maximum it is stored as given until the next consistency
    // check; the wrappers never send an inverted range to the kit.
    m_MinDistance = std::max(distance, 0.0f);
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) { wrapper.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    // A maximum below the minimum is raised to it: with minimum 10, a request for 5 stores 10.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachWrapper([&](SoundChannelInstance& wrapper, bool) { wrapper.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Spatialize = spatialize;
    // Compares the wish with the DSP that exists, not with the old flag. ApplyParameters can thus
    // pass the stored value again and the groups are rebuilt just when the two disagree.
    if (spatialize != (m_SpatializerDSP != nullptr))
        SetupGroups();
}

void AudioSource::ApplyParameters()
{
    // Passes each stored value back through its setter, which brings newly made channels in line
    // with the source. The minimum distance goes before the maximum, because SetMaxDistance raises
    // the maximum to the stored minimum.
    AssignGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    // SetPan2D stores its value unchecked and pushes nothing, so the range is enforced here, ahead
    // of the 3D update.
    m_Pan2D = std::clamp(m_Pan2D, -1.0f, 1.0f);
    UpdateChannels3D();
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    SetSpatialize(m_Spatialize);
}

// --- old data ---

void AudioSource::ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume)
{
    // Old gain at distance t: volume / (1 + factor * (t - 1)), or the plain volume where the
    // denominator is not positive. With factor 1 and volume 1, distance 2 gives 0.5, while 0.1
    // gives 10 and is cut to maxVolume. The minimum is applied last and wins if the two limits
    // cross.
    auto v = [&](float t) {
        const float denominator = (t - 1.0f) * rolloffFactor + 1.0f;
        float g = denominator > 0.0f ? m_Volume * (1.0f / denominator) : m_Volume;
        g = std::min(g, maxVolume);
        return std::max(g, minVolume);
    };
    m_RolloffCustomCurve.RemoveKeys(0, m_RolloffCustomCurve.GetKeyCount());
    m_RolloffCustomCurve.AddKey(Keyframe(0.0f, v(0.0f)));
    // Keys double in distance, which packs them where the curve bends most. For a maximum of 500
    // they run 0.1, 0.2, 0.4 up to 409.6, and the end key follows at 500.
    for (float t = 0.1f; m_MaxDistance > t; t *= 2.0f)
    {
        // The slopes are measured on each side over a tenth of the key's distance. Taking the
        // sides apart keeps the corner where the gain meets one of its limits.
        const float step = t / 10.0f;
        Keyframe key(t, v(t));
        key.inSlope = (v(t) - v(t - step)) / step;
        key.outSlope = (v(t + step) - v(t)) / step;
        m_RolloffCustomCurve.AddKey(key);
    }
    m_RolloffCustomCurve.AddKey(Keyframe(m_MaxDistance, v(m_MaxDistance)));
    // The times were distances.
    m_RolloffCustomCurve.ScaleTime(1.0f / m_MaxDistance);
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order and names of the fields below are the stored format. A change to them needs a new
    // version and a branch that still reads the old data.
    transfer.SetVersion(kCurrentVersion);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Set before the version-1 branch returns, so that data is covered too. CheckConsistency
        // acts on the flag later, when the clip can be asked for its old 3D setting.
        if (!transfer.IsVersion(kCurrentVersion))
            m_NeedsLegacy3DUpgrade = true;
        if (transfer.IsVersion(1))
        {
            // The first layout had three floats in place of the roll-off
            // curve. Data that lacks one of them reads as no attenuation.
            float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 1.0f;
            transfer.Transfer(m_AudioClip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(m_Loop, "Loop");
            // Runs after m_Volume is read, because the volume is baked into the curve. This layout
            // holds no maximum distance, so the member's present value sets the curve's length.
            ConvertLegacyRolloff(rolloffFactor, minVolume, maxVolume);
            m_RolloffMode = kRolloffCustom;
            return;
        }
    }
    transfer.TransferWithTypeName(m_OutputAudioMixerGroup, "OutputAudioMixerGroup", "PPtr<AudioMixerGroup>");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlags);
    // Pads after the single-byte flags so that the next field starts on an aligned offset; leaving
    // one out would shift the fields after it.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.TransferWithTypeName(m_RolloffCustomCurve, "rolloffCustomCurve", "AnimationCurve");
    transfer.TransferWithTypeName(m_PanLevelCustomCurve, "panLevelCustomCurve", "AnimationCurve");
    transfer.TransferWithTypeName(m_SpreadCustomCurve, "spreadCustomCurve", "AnimationCurve");
    transfer.TransferWithTypeName(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve", "AnimationCurve");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Version 2 kept the distance curves in distance units.
        if (transfer.IsVersion(2) && m_MaxDistance > 0.0f)
        {
            // Needs both m_MaxDistance and the curves, so it comes after all of them are read.
            // With a maximum of 500, a key at distance 250 moves to 0.5. The reverb-zone mix curve
            // is not rescaled.
            const float scale = 1.0f / m_MaxDistance;
            m_RolloffCustomCurve.ScaleTime(scale);
            m_PanLevelCustomCurve.ScaleTime(scale);
            m_SpreadCustomCurve.ScaleTime(scale);
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AudioSource)
} // namespace Nuvra
