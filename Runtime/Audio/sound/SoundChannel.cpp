/*
 * Wraps a kit channel in an instance that can exist before the kit channel does. SoundChannel is a
 * counted handle to shared data pointing at the instance. Setters store their value and either
 * send it at once or mark it pending; SetFMODChannel attaches the kit channel and sends what was
 * marked, while volume, pitch and pause are worked out from the instance's fields. When the kit
 * reports the end, FMODChannelCallback deletes the instance, and handles that remain see a null
 * target. Nearly all entry points assert the audio main thread.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
const char* const kSourcePath = "Runtime/Audio/sound/SoundChannel";
#define NUVRA_CHANNEL_CHECK(call) NUVRA_AUDIO_CALL_CHECK(kSourcePath, call)
} // namespace

// --- SoundChannel ---

SoundChannel::SoundChannel(SoundChannelInstance::SharedData* shared) : m_Shared(shared)
{
    if (m_Shared)
        m_Shared->AddRef();
}

SoundChannel::SoundChannel(const SoundChannel& other) : SoundChannel(other.m_Shared)
{
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    // Covers self-assignment as well as two handles that already share one channel; neither needs
    // the counts touched.
    if (m_Shared == other.m_Shared)
        return *this;
    // The new reference is taken, and m_Shared switched over, before the old one is dropped, so
    // this handle does not point at released data while ReleaseShared runs.
    if (other.m_Shared)
        other.m_Shared->AddRef();
    SoundChannelInstance::SharedData* old = m_Shared;
    m_Shared = other.m_Shared;
    if (old)
        old->ReleaseShared();
    return *this;
}

SoundChannel::~SoundChannel()
{
    Release();
}

void SoundChannel::Release()
{
    // Dropping a handle does not stop the sound: the instance keeps its own reference to the
    // shared data until its destructor.
    if (m_Shared)
        m_Shared->ReleaseShared();
    m_Shared = nullptr;
}

SoundChannel SoundChannel::Create(const SoundHandle& handle, bool paused)
{
    AssertAudioMainThread("static SoundChannel SoundChannel::Create(SoundHandle, bool)");
    // The returned handle does not own the instance. Once a kit channel is attached, the instance
    // lives until the end callback deletes it, whether or not a handle is still held.
    SoundChannelInstance* instance = NUVRA_NEW(SoundChannelInstance, kMemAudio)(handle, paused);
    return instance->GetHandle();
}

// --- SoundChannelInstance ---

SoundChannelInstance::SoundChannelInstance(const SoundHandle& handle, bool paused)
    : m_PausedByOwner(paused), m_SoundHandle(handle)
{
    // The tag lets FMODChannelCallback tell its own user data from another kind. The kit will hold
    // a pointer to this member, so the instance must stay at one address while attached.
    m_UserData.m_TypeTag = SoundChannelUserDataTag();
    m_UserData.m_Owner = this;
    m_UserData.m_TypeDescription = SoundChannelUserDataDescription();
    m_InstanceNode.m_Owner = m_DeferredNode.m_Owner = m_ManagerNode.m_Owner = this;
    // This first reference belongs to the instance and is given back in the destructor.
    m_Shared = NUVRA_NEW(SharedData, kMemAudio)(this);
    // Without a sound manager the channel still works as an object, but it joins no list and its
    // position retries are not counted.
    m_Manager = GetSoundManager();
    if (m_Manager)
        m_Manager->m_Channels.PushBack(m_ManagerNode);
}

// Keeps the manager's m_PositionRetries equal to the number of its channels waiting to retry a
// position. Acting just on a change matters: two calls with true add 1, and one call with false
// takes it away again.
void SoundChannelInstance::MarkPositionRetry(bool retry)
{
    if (retry == m_PositionRetry)
        return;
    m_PositionRetry = retry;
    if (m_Manager)
        m_Manager->m_PositionRetries += retry ? 1 : -1;
}

SoundChannelInstance::~SoundChannelInstance()
{
    // m_Source is cleared before RemoveChannel so that calls coming back into this instance no
    // longer reach the source. This must happen while m_Shared is still alive, because GetHandle
    // builds its handle from it.
    if (m_Source)
    {
        AudioSource* source = m_Source;
        m_Source = nullptr;
        source->RemoveChannel(GetHandle());
    }
    // Takes this channel out of the retry count; otherwise the manager would go on counting a
    // channel that no longer exists.
    MarkPositionRetry(false);
    m_InstanceNode.Unlink();
    m_DeferredNode.Unlink();
    m_ManagerNode.Unlink();
    // Outstanding handles share this data, so the target is cleared first to let them see that the
    // channel is gone. After ReleaseShared the data may no longer exist.
    m_Shared->m_Target = nullptr;
    m_Shared->ReleaseShared();
    m_Shared = nullptr;
    m_SoundHandle.Release();
}

SoundChannel SoundChannelInstance::GetHandle()
{
    return SoundChannel(m_Shared);
}

void SoundChannelInstance::SetFMODChannel(Channel* channel)
{
    AssertAudioMainThread("void SoundChannelInstance::SetFMODChannel(FMOD::Channel*)");
    // Passing null just detaches: values marked in the buffer stay there for a later kit channel.
    m_FMODChannel = channel;
    if (!channel)
        return;
    Channel* fmodchannel = channel;
    // User data goes in before the callback, so a callback that arrives straight away can already
    // find its instance.
    NUVRA_CHANNEL_CHECK(fmodchannel->setUserData(&m_UserData));
    NUVRA_CHANNEL_CHECK(fmodchannel->setCallback(FMODChannelCallback));
    // The base frequency has to be read before the buffered parameters are applied, since
    // UpdatePitch multiplies by it.
    NUVRA_CHANNEL_CHECK(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    AssertAudioMainThread("void SoundChannelInstance::ApplyBufferedParameters()");
    if (!m_FMODChannel)
        return;
    m_Buffer.Apply(m_FMODChannel);
    // Apply has just sent a waiting position and cleared its bit, so no retry is left to count.
    MarkPositionRetry(false);
    // Volume, pitch and pause have no pending bits and are recomputed each time. Pause comes after
    // the rest so that a kit channel created paused is not let go before its settings are in
    // place.
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
    if (m_Source)
        m_Source->UpdateSpatializerActive(false);
}

void SoundChannelInstance::ParameterBuffer::Apply(Channel* channel)
{
    // This one bit gates both pending words: a bit set in m_Pending3D without it would not be
    // sent. It is cleared up front, and the other bits are cleared as their values go out.
    if (!(m_PendingParams & kParamAnyPending))
        return;
    m_PendingParams &= static_cast<uint16_t>(~kParamAnyPending);
    const uint32_t FMOD_TIMEUNIT_PCM = kTimeUnitPCM;
    if (m_PendingParams & kParamMute)
    {
        NUVRA_CHANNEL_CHECK(channel->setMute(mute));
        m_PendingParams &= static_cast<uint16_t>(~kParamMute);
    }
    if (m_PendingParams & kParamLoop)
    {
        channel->setMode(loop ? kModeLoopNormal : kModeLoopOff);
        m_PendingParams &= static_cast<uint16_t>(~kParamLoop);
    }
    if (m_PendingParams & kParamPositionPCM)
    {
        NUVRA_CHANNEL_CHECK(channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM));
        m_PendingParams &= static_cast<uint16_t>(~kParamPositionPCM);
    }
    // The channel group has its bit in the 3D word although it is no 3D setting, so it must be
    // tested and cleared there.
    if (m_Pending3D & k3DGroup)
    {
        NUVRA_CHANNEL_CHECK(channel->setChannelGroup(group));
        m_Pending3D &= static_cast<uint16_t>(~k3DGroup);
    }
    if (m_PendingParams & kParamPriority)
    {
        NUVRA_CHANNEL_CHECK(channel->setPriority(priority));
        m_PendingParams &= static_cast<uint16_t>(~kParamPriority);
    }
    if (m_PendingParams & kParamReverb)
    {
        NUVRA_CHANNEL_CHECK(channel->setReverbProperties(&reverbproperties));
        m_PendingParams &= static_cast<uint16_t>(~kParamReverb);
    }
    // A delay goes out when its high word is pending; type 0 never does.
    const int FMOD_DELAYTYPE_DSPCLOCK_START = kDelayTypeDSPClockStart;
    const int FMOD_DELAYTYPE_DSPCLOCK_END = kDelayTypeDSPClockEnd;
    const int FMOD_DELAYTYPE_DSPCLOCK_PAUSE = kDelayTypeDSPClockPause;
    if (m_PendingParams & (1u << FMOD_DELAYTYPE_DSPCLOCK_START))
    {
        NUVRA_CHANNEL_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], delaylo[FMOD_DELAYTYPE_DSPCLOCK_START]));
        // Bits 1 and 5 are the pair setDelay marks for type 1, at 1 and 4 + 1. Both halves went
        // out in one call, so both bits are cleared.
        m_PendingParams &= static_cast<uint16_t>(~((1u << 1) | (1u << 5)));
    }
    if (m_PendingParams & (1u << FMOD_DELAYTYPE_DSPCLOCK_END))
    {
        NUVRA_CHANNEL_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], delaylo[FMOD_DELAYTYPE_DSPCLOCK_END]));
        m_PendingParams &= static_cast<uint16_t>(~((1u << 2) | (1u << 6)));
    }
    if (m_PendingParams & (1u << FMOD_DELAYTYPE_DSPCLOCK_PAUSE))
    {
        NUVRA_CHANNEL_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE]));
        m_PendingParams &= static_cast<uint16_t>(~((1u << 3) | (1u << 7)));
    }
    if (m_PendingParams & kParamPan)
    {
        NUVRA_CHANNEL_CHECK(channel->setPan(pan));
        m_PendingParams &= static_cast<uint16_t>(~kParamPan);
    }
    // A velocity goes out only together with a position.
    if (m_Pending3D & k3DPosition)
    {
        // The velocity sent is whatever the buffer holds, even if just a position was set since
        // the last send.
        NUVRA_CHANNEL_CHECK(channel->set3DAttributes(&pos, &vel));
        m_Pending3D &= static_cast<uint16_t>(~(k3DPosition | k3DVelocity));
    }
    if (m_Pending3D & k3DDopplerLevel)
    {
        NUVRA_CHANNEL_CHECK(channel->set3DDopplerLevel(dopplerlevel));
        m_Pending3D &= static_cast<uint16_t>(~k3DDopplerLevel);
    }
    // Testing the minimum's bit is enough, because set3DMinMaxDistance marks both distances
    // together.
    if (m_Pending3D & k3DMinDistance)
    {
        NUVRA_CHANNEL_CHECK(channel->set3DMinMaxDistance(minDist, maxDist));
        m_Pending3D &= static_cast<uint16_t>(~(k3DMinDistance | k3DMaxDistance));
    }
    if (m_Pending3D & k3DPanLevel)
    {
        NUVRA_CHANNEL_CHECK(channel->set3DPanLevel(panlevel));
        m_Pending3D &= static_cast<uint16_t>(~k3DPanLevel);
    }
    if (m_Pending3D & k3DSpread)
    {
        NUVRA_CHANNEL_CHECK(channel->set3DSpread(spread));
        m_Pending3D &= static_cast<uint16_t>(~k3DSpread);
    }
}

// --- setters ---

int SoundChannelInstance::set3DAttributes(const Vector* position, const Vector* velocity)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR*, const FMOD_VECTOR*)");
    // A null pointer means that part is not being set, so the stored value stays.
    if (position)
        m_Buffer.pos = *position;
    if (velocity)
        m_Buffer.vel = *velocity;
    if (!m_FMODChannel)
    {
        m_Buffer.Mark3D(static_cast<uint16_t>((position ? ParameterBuffer::k3DPosition : 0) |
                                              (velocity ? ParameterBuffer::k3DVelocity : 0)));
        return kResultOK;
    }
    // The bits are cleared before the direct call so an older buffered value cannot be sent later
    // over this newer one.
    m_Buffer.m_Pending3D &= static_cast<uint16_t>(~(ParameterBuffer::k3DPosition | ParameterBuffer::k3DVelocity));
    // The failure log counts back two lines to name this call, so keep the call, the test and the
    // log together.
    const int result = m_FMODChannel->set3DAttributes(position, velocity);
    if (result != kResultOK)
        LogAudioCallFailure(kSourcePath, __LINE__ - 2, "m_FMODChannel->set3DAttributes(pos, vel)", result);
    return result;
}

// Final step of most setters, which store the value in the buffer first. Without a kit channel it
// marks the bits and reports success; with one it clears them and sends now. Despite its name,
// mask is a switch: 0 picks m_Pending3D, anything else m_PendingParams. It returns from the setter
// itself, so code placed after it would not run, and call is evaluated just when a kit channel
// exists.
#define NUVRA_CHANNEL_SETTER(bits, mask, call, text)                                                                \
    do                                                                                                              \
    {                                                                                                               \
        if (!m_FMODChannel)                                                                                         \
        {                                                                                                           \
            if (mask == 0)                                                                                          \
                m_Buffer.Mark3D(bits);                                                                              \
            else                                                                                                    \
                m_Buffer.MarkParams(bits);                                                                          \
            return kResultOK;                                                                                       \
        }                                                                                                           \
        if (mask == 0)                                                                                              \
            m_Buffer.m_Pending3D &= static_cast<uint16_t>(~(bits));                                                 \
        else                                                                                                        \
            m_Buffer.m_PendingParams &= static_cast<uint16_t>(~(bits));                                             \
        const int result_ = (call);                                                                                 \
        if (result_ != kResultOK)                                                                                   \
            LogAudioCallFailure(kSourcePath, __LINE__, text, result_);                                              \
        return result_;                                                                                             \
    } while (0)

int SoundChannelInstance::set3DDopplerLevel(float level)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float)");
    m_Buffer.dopplerlevel = level;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::k3DDopplerLevel, 0, m_FMODChannel->set3DDopplerLevel(level),
                         "m_FMODChannel->set3DDopplerLevel(level)");
}

int SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float, float)");
    m_Buffer.minDist = minDistance;
    m_Buffer.maxDist = maxDistance;
    // Sent directly, the range is never inverted: a negative minimum is 0 and
    // the maximum at least the minimum. Buffered values go out as stored.
    const float sentMin = minDistance > 0.0f ? minDistance : 0.0f;
    // A request of (5, 3) is sent as (5, 5), and (-2, -1) as (0, 0). A NaN minimum fails the
    // comparison above and becomes 0.
    const float sentMax = std::max(sentMin, maxDistance);
    NUVRA_CHANNEL_SETTER(ParameterBuffer::k3DMinDistance | ParameterBuffer::k3DMaxDistance, 0,
                         m_FMODChannel->set3DMinMaxDistance(sentMin, sentMax),
                         "m_FMODChannel->set3DMinMaxDistance(min, max)");
}

int SoundChannelInstance::set3DPanLevel(float level)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DPanLevel(float)");
    // The buffer keeps the level as given while the direct call sends it clamped: 1.5 is stored as
    // 1.5 and sent as 1.
    m_Buffer.panlevel = level;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::k3DPanLevel, 0, m_FMODChannel->set3DPanLevel(std::clamp(level, 0.0f, 1.0f)),
                         "m_FMODChannel->set3DPanLevel(level)");
}

int SoundChannelInstance::set3DSpread(float angle)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::set3DSpread(float)");
    m_Buffer.spread = angle;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::k3DSpread, 0, m_FMODChannel->set3DSpread(std::clamp(angle, 0.0f, 360.0f)),
                         "m_FMODChannel->set3DSpread(angle)");
}

int SoundChannelInstance::setChannelGroup(ChannelGroup* group)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup*)");
    // A raw pointer is kept and may be sent much later, so the group has to stay alive until the
    // buffer is applied.
    m_Buffer.group = group;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::k3DGroup, 0, m_FMODChannel->setChannelGroup(group),
                         "m_FMODChannel->setChannelGroup(group)");
}

int SoundChannelInstance::setDelay(int delayType, unsigned int high, unsigned int low)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE, unsigned int, unsigned int)");
    // The type indexes the two delay arrays, so it is checked before anything is stored.
    if (delayType < 0 || delayType >= kDelayTypeCount)
        return kResultInvalidParam;
    m_Buffer.delayhi[delayType] = high;
    m_Buffer.delaylo[delayType] = low;
    // The high word takes bit delayType and the low word bit 4 + delayType: type 2 marks 0x04 |
    // 0x40 = 0x44. Apply looks at the high word's bit to decide whether to send.
    NUVRA_CHANNEL_SETTER(static_cast<uint16_t>((1u << delayType) | (1u << (4 + delayType))), 1,
                         m_FMODChannel->setDelay(delayType, high, low), "m_FMODChannel->setDelay(delaytype, hi, lo)");
}

int SoundChannelInstance::setMute(bool mute)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::setMute(bool)");
    m_Buffer.mute = mute;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::kParamMute, 1, m_FMODChannel->setMute(mute), "m_FMODChannel->setMute(mute)");
}

int SoundChannelInstance::setPan(float pan)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::setPan(float)");
    m_Buffer.pan = pan;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::kParamPan, 1, m_FMODChannel->setPan(pan), "m_FMODChannel->setPan(pan)");
}

int SoundChannelInstance::setPriority(int priority)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::setPriority(int)");
    m_Buffer.priority = priority;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::kParamPriority, 1, m_FMODChannel->setPriority(priority),
                         "m_FMODChannel->setPriority(priority)");
}

int SoundChannelInstance::setReverbProperties(const ReverbChannelProperties* properties)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES*)");
    // A null leaves the stored properties alone, yet the call still goes on: it marks them pending
    // without a kit channel, and passes the null to the kit with one.
    if (properties)
        m_Buffer.reverbproperties = *properties;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::kParamReverb, 1, m_FMODChannel->setReverbProperties(properties),
                         "m_FMODChannel->setReverbProperties(prop)");
}

int SoundChannelInstance::SetLoop(bool loop)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::SetLoop(bool)");
    m_Buffer.loop = loop;
    NUVRA_CHANNEL_SETTER(ParameterBuffer::kParamLoop, 1, m_FMODChannel->setMode(loop ? kModeLoopNormal : kModeLoopOff),
                         "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)");
}

#undef NUVRA_CHANNEL_SETTER

// Does not use the setter macro because "not ready" is no failure here: the position stays pending
// and Update tries again. Other errors are logged, and the caller gets kResultOK in either case.
int SoundChannelInstance::SetPositionPCM(unsigned int position)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int)");
    m_Buffer.position_pcm = position;
    if (!m_FMODChannel)
    {
        m_Buffer.MarkParams(ParameterBuffer::kParamPositionPCM);
        return kResultOK;
    }
    // Cleared before the attempt and marked again below if the kit is not ready, so a bit left
    // from an earlier position does not outlive a successful call.
    m_Buffer.m_PendingParams &= static_cast<uint16_t>(~ParameterBuffer::kParamPositionPCM);
    const int result = m_FMODChannel->setPosition(position, kTimeUnitPCM);
    // A stream that is not ready yet gets the position on a later frame.
    MarkPositionRetry(result == kResultNotReady);
    if (result == kResultNotReady)
        m_Buffer.MarkParams(ParameterBuffer::kParamPositionPCM);
    else if (result != kResultOK)
        LogAudioCallFailure(kSourcePath, __LINE__ - 5, "result", result);
    return kResultOK;
}

// --- queries ---

int SoundChannelInstance::getDelay(int delayType, unsigned int* high, unsigned int* low) const
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE, unsigned int*, unsigned int*)");
    if (delayType < 0 || delayType >= kDelayTypeCount)
        return kResultInvalidParam;
    // Answers from the buffer, not from the kit. setDelay stores both halves with or without a kit
    // channel, so this is the delay last asked for. Either pointer may be null.
    if (high)
        *high = m_Buffer.delayhi[delayType];
    if (low)
        *low = m_Buffer.delaylo[delayType];
    return kResultOK;
}

int SoundChannelInstance::getReverbProperties(ReverbChannelProperties* properties)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES*)");
    // The stored copy is written first, so there is an answer without a kit channel; with one, the
    // kit is then asked with the same pointer and its result is returned.
    if (properties)
        *properties = m_Buffer.reverbproperties;
    return m_FMODChannel ? m_FMODChannel->getReverbProperties(properties) : kResultOK;
}

int SoundChannelInstance::isPlaying(bool* playing)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::isPlaying(bool*)");
    // A channel still waiting for its kit channel reports that it is not playing, so this cannot
    // tell a deferred start from a sound that has finished.
    if (!m_FMODChannel)
    {
        *playing = false;
        return kResultOK;
    }
    return m_FMODChannel->isPlaying(playing);
}

int SoundChannelInstance::isVirtual(bool* isVirtual)
{
    AssertAudioMainThread("FMOD_RESULT SoundChannelInstance::isVirtual(bool*)");
    // With no kit channel nothing is being mixed, so the channel counts as virtual.
    if (!m_FMODChannel)
    {
        *isVirtual = true;
        return kResultOK;
    }
    return m_FMODChannel->isVirtual(isVirtual);
}

// --- derived state ---

void SoundChannelInstance::UpdateVolume()
{
    AssertAudioMainThread("void SoundChannelInstance::UpdateVolume()");
    if (!m_FMODChannel)
        return;
    // The one-shot scale applies just to channels flagged as one-shots: a source at 0.8 with a
    // scale of 0.5 gives 0.4, while an ordinary channel stays at 0.8.
    const float mixVolume = (m_PlayFlags & kPlayFlagOneShot) ? m_SourceVolume * m_OneShotVolumeScale : m_SourceVolume;
    NUVRA_CHANNEL_CHECK(m_FMODChannel->setVolume(mixVolume));
}

void SoundChannelInstance::UpdatePitch()
{
    AssertAudioMainThread("void SoundChannelInstance::UpdatePitch()");
    if (!m_FMODChannel)
        return;
    // The kit takes a frequency, not a ratio, so pitch scales the rate read when the channel was
    // attached: 1.5 on a 44100 Hz sound sends 66150.
    NUVRA_CHANNEL_CHECK(m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    AssertAudioMainThread("void SoundChannelInstance::UpdatePauseState()");
    if (!m_FMODChannel)
        return;
    const bool paused = m_PausedByOwner;
    NUVRA_CHANNEL_CHECK(m_FMODChannel->setPaused(paused));
}

void SoundChannelInstance::Stop()
{
    AssertAudioMainThread("void SoundChannelInstance::Stop()");
    if (m_DeferredNode.IsLinked())
    {
        // It never got a kit channel: its source lets go of it now, and the
        // sound manager will never start it.
        if (m_Source)
        {
            // Same order as in the destructor: with m_Source already null, the destructor will not
            // remove the channel from its source a second time.
            AudioSource* source = m_Source;
            m_Source = nullptr;
            source->RemoveChannel(GetHandle());
        }
        // The instance is not deleted here; the flag marks it as stopped for the sound manager,
        // which still has it on its deferred list.
        m_StoppedWhileDeferred = true;
    }
    // Keep this last. If the kit reports the end from within stop, FMODChannelCallback deletes
    // this instance, and its members must not be touched afterwards.
    if (m_FMODChannel)
        NUVRA_CHANNEL_CHECK(m_FMODChannel->stop());
}

void SoundChannelInstance::Update()
{
    // Does work just for a position that was refused as not ready. Other channels leave here at
    // once.
    if (!m_FMODChannel || !(m_Buffer.m_PendingParams & ParameterBuffer::kParamPositionPCM))
        return;
    // A result other than OK is not logged and leaves the bit set, so the next call tries the same
    // position again.
    if (m_FMODChannel->setPosition(m_Buffer.position_pcm, kTimeUnitPCM) == kResultOK)
    {
        m_Buffer.m_PendingParams &= static_cast<uint16_t>(~ParameterBuffer::kParamPositionPCM);
        MarkPositionRetry(false);
    }
}

Result SoundChannelInstance::FMODChannelCallback(Channel* fmodchannel, int type, void*, void*)
{
    AssertAudioMainThread("static FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD_CHANNEL*, "
                          "FMOD_CHANNEL_CALLBACKTYPE, void*, void*)");
    SoundUserDataGeneric* userData = nullptr;
    NUVRA_CHANNEL_CHECK(fmodchannel->getUserData ((void**)&userData));
    // User data that is missing, has another tag or has no owner does not lead to an instance, so
    // the event is ignored. The tag has to match before the cast below is valid.
    if (!userData || userData->m_TypeTag != SoundChannelUserDataTag() || !userData->m_Owner)
        return kResultOK;
    SoundChannelInstance* self = static_cast<SoundChannelInstance*>(userData->m_Owner);
    if (type == kChannelCallbackVirtualVoice)
    {
        // The channel has just become virtual or real again, and the source reacts to that; the
        // instance itself lives on.
        if (self->m_Source)
            self->m_Source->UpdateSpatializerActive(false);
        return kResultOK;
    }
    if (type != kChannelCallbackEnd)
        return kResultOK;
    // The source is told while the instance still has its kit channel and its link to the source;
    // both are gone after the steps below.
    if (self->m_Source)
        self->m_Source->UpdateSpatializerActive(false);
    // Clearing the user data makes a later callback on this kit channel stop at the check above
    // instead of reaching a deleted instance.
    NUVRA_CHANNEL_CHECK(fmodchannel->setUserData(NULL));
    // From here the instance acts as having no kit channel, so calls made while it is being
    // destroyed, such as Stop, do not touch the one that ended.
    self->m_FMODChannel = nullptr;
    // A stream's clip lets go of its handle when that is the sound ending
    // here, so the stream is released once nothing refers to it.
    if (SoundHandle::Instance* instance = self->m_SoundHandle.GetInstance())
        if ((instance->m_Mode & kModeCreateStream) && instance->m_Clip)
            instance->m_Clip->ReleaseSoundIfUsing(self->m_SoundHandle);
    // Comes after the clip has compared handles, since that needs m_SoundHandle. The destructor
    // takes the channel off its source, unlinks it from the lists and clears the target that
    // remaining handles look at; self must not be used after this.
    NUVRA_DELETE(self, kMemAudio);
    return kResultOK;
}
} // namespace Nuvra
