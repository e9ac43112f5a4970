// Channels: one play of a sound or a DSP unit. Values the mixer reads are
// stored in atomics; a stop or a new position goes through the command
// queue. A channel's handle stays valid until the update that reports its
// end, and never names a later play of the same slot.

#include "Platform/AudioKit/KitInternal.h"

#include <cmath>
#include <cstdint>

namespace Nuvra::AudioKit
{
// Carries out the calls made on a channel handle. Each Channel method except getSystemObject first
// finds the handle's slot and runs this check, which fails if the slot is free, the system is not
// initialised, or the slot's generation has moved on from the handle's. Settings then go into
// atomics or plain fields, while stop, seek and fade are pushed as commands and take effect only
// when those are carried out. Getters read the stored fields, so a new position does not show in
// getPosition until m_PositionPCM has been updated.
Result ChannelImpl::Check(const Channel* handle) const
{
    return m_InUse && m_System->m_Initialized && GenerationOf(handle) == m_Generation ? kResultOK
                                                                                      : kResultInvalidHandle;
}

// Declares the slot under the given name and leaves the calling method if the handle is not valid.
// It therefore has to come before any use of the slot, in a method that returns Result. The object
// pointer serves as the handle here, so the methods work on the slot and not on their own object.
// The closing semicolon comes from the place of use.
#define NUVRA_CHANNEL_CHECK(self)                                                                                      \
    ChannelImpl* self = ChannelImpl::Slot(this);                                                                       \
    if (const Result valid = self->Check(this); valid != kResultOK)                                                    \
    return valid

Result Channel::stop()
{
    NUVRA_CHANNEL_CHECK(self);
    // A repeated stop succeeds without queueing a second command. The slot stays in use here, so
    // the handle still passes the check after a stop.
    if (self->m_StopRequested)
        return kResultOK;
    self->m_StopRequested = true;
    Command command;
    command.m_Type = CommandType::kStopChannel;
    command.m_Target = self;
    self->m_System->PushCommand(command);
    return kResultOK;
}

Result Channel::setPaused(bool paused)
{
    NUVRA_CHANNEL_CHECK(self);
    // Release: every value set before unpausing is seen by the mixer with it.
    self->m_Paused.store(paused, std::memory_order_release);
    return kResultOK;
}
Result Channel::getPaused(bool* paused)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!paused)
        return kResultInvalidParam;
    *paused = self->m_Paused.load(std::memory_order_relaxed);
    return kResultOK;
}

Result Channel::setVolume(float volume)
{
    NUVRA_CHANNEL_CHECK(self);
    // NaN needs its own test, because it compares false with 0 and would be stored as it is.
    // Negative volumes become 0, but there is no upper limit: -0.5 is stored as 0 and 3.0 stays
    // 3.0.
    if (std::isnan(volume))
        return kResultInvalidParam;
    self->m_Volume.store(volume < 0.0f ? 0.0f : volume, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getVolume(float* volume)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!volume)
        return kResultInvalidParam;
    *volume = self->m_Volume.load(std::memory_order_relaxed);
    return kResultOK;
}

Result Channel::setFrequency(float frequency)
{
    NUVRA_CHANNEL_CHECK(self);
    // Written as a negated comparison so that NaN fails it too. Infinity would pass and is caught
    // separately; 0 is allowed.
    if (!(frequency >= 0.0f) || std::isinf(frequency))
        return kResultInvalidParam;
    self->m_Frequency.store(frequency, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getFrequency(float* frequency)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!frequency)
        return kResultInvalidParam;
    *frequency = self->m_Frequency.load(std::memory_order_relaxed);
    return kResultOK;
}

Result Channel::setPan(float pan)
{
    NUVRA_CHANNEL_CHECK(self);
    if (std::isnan(pan))
        return kResultInvalidParam;
    // Out of range values are clamped and not refused: -2 becomes -1 and 1.5 becomes 1.
    self->m_Pan.store(pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getPan(float* pan)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!pan)
        return kResultInvalidParam;
    *pan = self->m_Pan.load(std::memory_order_relaxed);
    return kResultOK;
}

Result Channel::setMute(bool mute)
{
    NUVRA_CHANNEL_CHECK(self);
    self->m_Mute.store(mute, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getMute(bool* mute)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!mute)
        return kResultInvalidParam;
    *mute = self->m_Mute.load(std::memory_order_relaxed);
    return kResultOK;
}

Result Channel::setPriority(int priority)
{
    NUVRA_CHANNEL_CHECK(self);
    if (priority < 0 || priority > kMaxPriority)
        return kResultInvalidParam;
    // Kept twice: the plain copy is what getPriority returns, the atomic one is for the mixer.
    // Both must change together.
    self->m_Priority = priority;
    self->m_MixPriority.store(priority, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getPriority(int* priority)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!priority)
        return kResultInvalidParam;
    *priority = self->m_Priority;
    return kResultOK;
}

// Changes only the loop pair and the 2D/3D pair; other bits in the argument are ignored and keep
// their stored state. Setting one bit of a pair clears its partner. If both are passed, the later
// test wins, so the result is kModeLoopOff or kMode2D.
Result Channel::setMode(uint32_t mode)
{
    NUVRA_CHANNEL_CHECK(self);
    uint32_t updated = self->m_Mode.load(std::memory_order_relaxed);
    if (mode & kModeLoopNormal)
        updated = (updated & ~kModeLoopOff) | kModeLoopNormal;
    if (mode & kModeLoopOff)
        updated = (updated & ~kModeLoopNormal) | kModeLoopOff;
    if (mode & kMode3D)
        updated = (updated & ~kMode2D) | kMode3D;
    if (mode & kMode2D)
        updated = (updated & ~kMode3D) | kMode2D;
    self->m_Mode.store(updated, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getMode(uint32_t* mode)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!mode)
        return kResultInvalidParam;
    *mode = self->m_Mode.load(std::memory_order_relaxed);
    return kResultOK;
}

Result Channel::setPosition(unsigned int position, uint32_t unit)
{
    NUVRA_CHANNEL_CHECK(self);
    // Without a sound there is no rate or length to place a position by, as when the channel plays
    // a DSP unit.
    if (!self->m_Sound)
        return kResultUnsupported;
    uint64_t frame = position;
    // The product is taken in 64 bits: 100000 ms at 48000 Hz passes through 4,800,000,000, which
    // is too large for 32 bits, before the division gives frame 4,800,000.
    if (unit == kTimeUnitMS)
        frame = uint64_t(position) * uint64_t(self->m_Sound->m_Rate) / 1000;
    else if (unit != kTimeUnitPCM)
        return kResultInvalidParam;
    // The last position allowed is m_Frames - 1. A frame count of 0 switches the limit off.
    if (self->m_Sound->m_Frames > 0 && frame >= self->m_Sound->m_Frames)
        return kResultInvalidParam;
    Command command;
    command.m_Type = CommandType::kSeekChannel;
    command.m_Target = self;
    command.m_Value = frame;
    self->m_System->PushCommand(command);
    return kResultOK;
}
Result Channel::getPosition(unsigned int* position, uint32_t unit)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!position)
        return kResultInvalidParam;
    // Frames can be read without a sound, but milliseconds need its rate, which must be above 0 to
    // divide by. Both conversions round down, so a position may not read back as it was set: 1 ms
    // at 44100 Hz becomes frame 44, which reads as 0 ms.
    const uint32_t frame = self->m_PositionPCM.load(std::memory_order_relaxed);
    if (unit == kTimeUnitPCM)
        *position = frame;
    else if (unit == kTimeUnitMS && self->m_Sound && self->m_Sound->m_Rate > 0)
        *position = static_cast<unsigned int>(uint64_t(frame) * 1000 / uint64_t(self->m_Sound->m_Rate));
    else
        return kResultInvalidParam;
    return kResultOK;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    NUVRA_CHANNEL_CHECK(self);
    // A null group means the master, so a channel given a group here always has one. m_Group is
    // what ChannelGroup counts and moves channels by; m_MixGroup is the copy for the mixer.
    GroupImpl* target = group ? Impl(group) : self->m_System->m_Master;
    self->m_Group = target;
    self->m_MixGroup.store(target, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::getChannelGroup(ChannelGroup** group)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!group)
        return kResultInvalidParam;
    *group = self->m_Group;
    return kResultOK;
}

Result Channel::setDelay(int type, unsigned int high, unsigned int low)
{
    NUVRA_CHANNEL_CHECK(self);
    if (type == kDelayTypeEndMS)
        return kResultUnsupported;
    // Guards the index into m_Delay below.
    if (type < 0 || type >= kDelayTypeCount)
        return kResultInvalidParam;
    // The shift binds tighter than the or, so high fills the upper 32 bits: high 1 and low 5 give
    // 4294967301.
    self->m_Delay[type].store(uint64_t(high) << 32 | low, std::memory_order_relaxed);
    return kResultOK;
}
Result Channel::setFadeRamp(unsigned int high, unsigned int low, unsigned int length, float fromGain, float toGain)
{
    NUVRA_CHANNEL_CHECK(self);
    // The negated tests refuse NaN along with negative gains. The length is capped at INT32_MAX
    // because the command carries it in an int.
    if (!(fromGain >= 0.0f) || !(toGain >= 0.0f) || length > uint32_t(INT32_MAX))
        return kResultInvalidParam;
    // Through the queue: the mixer takes the four values together, between
    // blocks, never half of an old ramp and half of a new one.
    Command command;
    command.m_Type = CommandType::kSetFade;
    command.m_Target = self;
    command.m_Value = uint64_t(high) << 32 | low;
    // The command has no field of its own for the ramp's length; for kSetFade, m_ChainLength holds
    // it.
    command.m_ChainLength = static_cast<int>(length);
    command.m_FadeFrom = fromGain;
    command.m_FadeTo = toGain;
    self->m_System->PushCommand(command);
    return kResultOK;
}
Result Channel::getDelay(int type, unsigned int* high, unsigned int* low)
{
    NUVRA_CHANNEL_CHECK(self);
    if (type <= kDelayTypeEndMS || type >= kDelayTypeCount)
        return kResultInvalidParam;
    // Loaded once, so that both halves belong to the same tick even if the delay changes
    // meanwhile. Either output may be null if the caller does not want it.
    const uint64_t tick = self->m_Delay[type].load(std::memory_order_relaxed);
    if (high)
        *high = static_cast<unsigned int>(tick >> 32);
    if (low)
        *low = static_cast<unsigned int>(tick);
    return kResultOK;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    NUVRA_CHANNEL_CHECK(self);
    // A null pointer leaves that value as it was, so position and velocity can be set separately.
    // These are plain fields, not atomics, and nothing is queued here.
    if (position)
        self->m_Position = *position;
    if (velocity)
        self->m_Velocity = *velocity;
    return kResultOK;
}
Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    NUVRA_CHANNEL_CHECK(self);
    if (position)
        *position = self->m_Position;
    if (velocity)
        *velocity = self->m_Velocity;
    return kResultOK;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    NUVRA_CHANNEL_CHECK(self);
    // Equal distances are allowed, and so is an infinite maximum. NaN in either argument fails one
    // of the two tests.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kResultInvalidParam;
    self->m_MinDistance = minDistance;
    self->m_MaxDistance = maxDistance;
    return kResultOK;
}
Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    NUVRA_CHANNEL_CHECK(self);
    if (minDistance)
        *minDistance = self->m_MinDistance;
    if (maxDistance)
        *maxDistance = self->m_MaxDistance;
    return kResultOK;
}

Result Channel::set3DDopplerLevel(float level)
{
    NUVRA_CHANNEL_CHECK(self);
    // Both ends of the range are allowed. Here, as for the pan level and the spread, a value
    // outside it is refused and the old one kept, where setPan would clamp.
    if (!(level >= 0.0f && level <= 5.0f))
        return kResultInvalidParam;
    self->m_DopplerLevel = level;
    return kResultOK;
}
Result Channel::get3DDopplerLevel(float* level)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!level)
        return kResultInvalidParam;
    *level = self->m_DopplerLevel;
    return kResultOK;
}

Result Channel::set3DPanLevel(float level)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!(level >= 0.0f && level <= 1.0f))
        return kResultInvalidParam;
    self->m_PanLevel = level;
    return kResultOK;
}
Result Channel::get3DPanLevel(float* level)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!level)
        return kResultInvalidParam;
    *level = self->m_PanLevel;
    return kResultOK;
}

Result Channel::set3DSpread(float angle)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!(angle >= 0.0f && angle <= 360.0f))
        return kResultInvalidParam;
    self->m_Spread = angle;
    return kResultOK;
}
Result Channel::get3DSpread(float* angle)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!angle)
        return kResultInvalidParam;
    *angle = self->m_Spread;
    return kResultOK;
}

Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!properties)
        return kResultInvalidParam;
    // Copied whole, so the caller's structure need not outlive the call.
    self->m_Reverb = *properties;
    return kResultOK;
}
Result Channel::getReverbProperties(ReverbChannelProperties* properties)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!properties)
        return kResultInvalidParam;
    *properties = self->m_Reverb;
    return kResultOK;
}

Result Channel::setCallback(ChannelCallback callback)
{
    NUVRA_CHANNEL_CHECK(self);
    // Null is accepted and leaves the channel without a callback.
    self->m_Callback = callback;
    return kResultOK;
}

Result Channel::setUserData(void* userData)
{
    NUVRA_CHANNEL_CHECK(self);
    self->m_UserData = userData;
    return kResultOK;
}
Result Channel::getUserData(void** userData)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!userData)
        return kResultInvalidParam;
    *userData = self->m_UserData;
    return kResultOK;
}

// A paused channel still counts as playing, since only m_Ended is looked at. After the end the
// answer is false for as long as the handle stays valid, and kResultInvalidHandle from then on, so
// callers should take either as finished.
Result Channel::isPlaying(bool* playing)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!playing)
        return kResultInvalidParam;
    *playing = !self->m_Ended.load(std::memory_order_acquire);
    return kResultOK;
}

Result Channel::isVirtual(bool* isVirtual)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!isVirtual)
        return kResultInvalidParam;
    *isVirtual = self->m_Virtual.load(std::memory_order_relaxed);
    return kResultOK;
}

// Succeeds with a null sound when the channel has none, so callers must test the pointer as well
// as the result.
Result Channel::getCurrentSound(Sound** sound)
{
    NUVRA_CHANNEL_CHECK(self);
    if (!sound)
        return kResultInvalidParam;
    *sound = self->m_Sound;
    return kResultOK;
}

// Skips the handle check, so it also answers for a handle whose play is over: the system is read
// from the slot, whichever play holds it.
Result Channel::getSystemObject(System** system)
{
    if (!system)
        return kResultInvalidParam;
    *system = ChannelImpl::Slot(this)->m_System;
    return kResultOK;
}
} // namespace Nuvra::AudioKit
