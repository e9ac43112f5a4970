// Sounds: their format, length, loop points, open state and sub-sounds, and
// their release (which first stops every channel playing them).

#include "Platform/AudioKit/KitInternal.h"

namespace Nuvra::AudioKit
{
namespace
{
// Works in 64 bits and rounds down: 66150 frames at 44100 Hz are 1500 ms, or 264600 bytes at four
// bytes a frame. A rate of 0 gives 0 ms, not a division by zero. An unknown unit gets plain frames
// back, so a caller that wants to refuse one checks first, as getLength does.
unsigned int FramesToUnit(const SoundImpl& sound, uint64_t frames, uint32_t unit)
{
    switch (unit)
    {
    case kTimeUnitMS: return sound.m_Rate > 0 ? static_cast<unsigned int>(frames * 1000 / uint64_t(sound.m_Rate)) : 0;
    case kTimeUnitPCMBytes:
        return static_cast<unsigned int>(frames * uint64_t(sound.m_Channels) * uint64_t(BytesPerSample(sound.m_Format)));
    default: return static_cast<unsigned int>(frames);
    }
}

// The way back from FramesToUnit, but stricter: an unknown unit gives false and leaves *frames
// alone. Rounds down too: 1 ms at 44100 Hz is frame 44, and byte 10 of a sound with four-byte
// frames lies in frame 2.
bool UnitToFrames(const SoundImpl& sound, unsigned int value, uint32_t unit, uint64_t* frames)
{
    switch (unit)
    {
    case kTimeUnitPCM: *frames = value; return true;
    case kTimeUnitMS: *frames = uint64_t(value) * uint64_t(sound.m_Rate) / 1000; return true;
    case kTimeUnitPCMBytes:
    {
        const uint64_t frameBytes = uint64_t(sound.m_Channels) * uint64_t(BytesPerSample(sound.m_Format));
        // With no channels or no known sample size there is no frame size to divide by.
        if (frameBytes == 0)
            return false;
        *frames = value / frameBytes;
        return true;
    }
    default: return false;
    }
}

void UnlinkSound(SystemImpl& system, SoundImpl& sound)
{
    // A sound without a predecessor is either the head of the list or not linked at all. The head
    // test keeps an unlinked one from replacing the whole list.
    if (sound.m_PrevAll)
        sound.m_PrevAll->m_NextAll = sound.m_NextAll;
    else if (system.m_AllSounds == &sound)
        system.m_AllSounds = sound.m_NextAll;
    if (sound.m_NextAll)
        sound.m_NextAll->m_PrevAll = sound.m_PrevAll;
    // Cleared, so that unlinking the same sound again changes nothing.
    sound.m_PrevAll = sound.m_NextAll = nullptr;
}

void StopChannelsOf(SystemImpl& system, SoundImpl& sound)
{
    for (int i = 0; i < system.m_NumChannels; ++i)
    {
        ChannelImpl& channel = system.m_Channels[i];
        // The end callback still comes from the next update; the sound
        // itself is freed only after the mixer has dropped the channel.
        if (channel.m_InUse && channel.m_Sound == &sound)
            channel.Handle()->stop();
    }
}

void ReleaseOne(SystemImpl& system, SoundImpl& sound)
{
    if (system.m_Initialized)
        StopChannelsOf(system, sound);
    // Walks the links rather than the sounds, so that taking out the first entry needs no special
    // case. A sound released before its non-blocking open has run must leave this list, or
    // FinishNonBlockingOpens would still open it.
    for (SoundImpl** link = &system.m_Loading; *link; link = &(*link)->m_NextLoading)
    {
        if (*link == &sound)
        {
            *link = sound.m_NextLoading;
            break;
        }
    }
    UnlinkSound(system, sound);
    system.DeferFree(PendingFree::kSound, &sound);
}
} // namespace

// Sub-sounds go before the container because they borrow its file name and data. A container whose
// open failed half way takes the same path: m_NumSubSounds counts just the slots filled so far.
// Calling this on a sub-sound does nothing and reports success.
Result Sound::release()
{
    SoundImpl* self = Impl(this);
    // Sub-sounds belong to their container and go with it.
    if (self->m_Parent)
        return kResultOK;
    SystemImpl& system = *self->m_System;
    for (int i = 0; i < self->m_NumSubSounds; ++i)
        if (self->m_SubSounds[i])
            ReleaseOne(system, *self->m_SubSounds[i]);
    ReleaseOne(system, *self);
    return kResultOK;
}

Result Sound::getSystemObject(System** system)
{
    if (!system)
        return kResultInvalidParam;
    *system = Impl(this)->m_System;
    return kResultOK;
}

Result Sound::getLength(unsigned int* length, uint32_t unit)
{
    SoundImpl* self = Impl(this);
    if (!length)
        return kResultInvalidParam;
    // A sound whose open failed also answers "not ready" here, not just one still loading.
    if (self->m_OpenState.load() != kOpenStateReady)
        return kResultNotReady;
    // The size of the source data as stored, not of the decoded samples; for a sub-sound, that of
    // its own payload.
    if (unit == kTimeUnitRawBytes)
    {
        *length = self->m_Data.m_Size;
        return kResultOK;
    }
    if (unit != kTimeUnitMS && unit != kTimeUnitPCM && unit != kTimeUnitPCMBytes)
        return kResultInvalidParam;
    *length = FramesToUnit(*self, self->m_Frames, unit);
    return kResultOK;
}

Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
{
    SoundImpl* self = Impl(this);
    if (type)
        *type = self->m_Type;
    if (format)
        *format = self->m_Format;
    if (channels)
        *channels = self->m_Channels;
    // The width of the source format; decoded samples are held as floats whatever this says.
    if (bits)
        *bits = BytesPerSample(self->m_Format) * 8;
    return kResultOK;
}

Result Sound::getDataCut(bool* cut)
{
    if (!cut)
        return kResultInvalidParam;
    *cut = Impl(this)->m_Layout.m_DataCut;
    return kResultOK;
}

// The frequency was settled by FinishOpen, from the caller's CreateSoundExInfo or the sound's own
// rate. The priority is one constant for every sound.
Result Sound::getDefaults(float* frequency, int* priority)
{
    if (frequency)
        *frequency = Impl(this)->m_DefaultFrequency;
    if (priority)
        *priority = kDefaultPriority;
    return kResultOK;
}

Result Sound::getMode(uint32_t* mode)
{
    if (!mode)
        return kResultInvalidParam;
    *mode = Impl(this)->m_Mode;
    return kResultOK;
}

Result Sound::setMode(uint32_t mode)
{
    SoundImpl* self = Impl(this);
    // Only the loop and 2D/3D bits change after creation; later plays take them.
    constexpr uint32_t kChangeable = kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D;
    // Replaces all four changeable bits at once: one left out of mode is cleared, not kept. A
    // caller changing the loop bit passes the 2D or 3D bit along with it.
    uint32_t updated = (self->m_Mode & ~kChangeable) | (mode & kChangeable);
    if ((mode & kModeLoopNormal) && !(mode & kModeLoopOff))
        updated &= ~kModeLoopOff;
    // 3D wins when both are given.
    if (mode & kMode3D)
        updated &= ~kMode2D;
    self->m_Mode = updated;
    return kResultOK;
}

Result Sound::setLoopPoints(unsigned int start, uint32_t startUnit, unsigned int end, uint32_t endUnit)
{
    SoundImpl* self = Impl(this);
    uint64_t first = 0, last = 0;
    if (!UnitToFrames(*self, start, startUnit, &first) || !UnitToFrames(*self, end, endUnit, &last))
        return kResultInvalidParam;
    // The end is inclusive, so a sound of 1000 frames takes 999 as its last loop frame and refuses
    // 1000. While the length is still 0 just the order of the two points is checked.
    if (first > last || (self->m_Frames > 0 && last >= self->m_Frames))
        return kResultInvalidParam;
    // End first: the mixer reads both every block and never sees a start
    // past an end it could not already have (it clamps start to end).
    self->m_LoopEnd.store(static_cast<uint32_t>(last), std::memory_order_relaxed);
    self->m_LoopStart.store(static_cast<uint32_t>(first), std::memory_order_relaxed);
    return kResultOK;
}

Result Sound::getLoopPoints(unsigned int* start, uint32_t startUnit, unsigned int* end, uint32_t endUnit)
{
    SoundImpl* self = Impl(this);
    uint64_t loopEnd = self->m_LoopEnd.load(std::memory_order_relaxed);
    const uint64_t loopStart = self->m_LoopStart.load(std::memory_order_relaxed);
    // Two zeros mean no loop points were set, and the answer is then the whole sound: 0 to 999 for
    // 1000 frames.
    if (loopStart == 0 && loopEnd == 0 && self->m_Frames > 0)
        loopEnd = self->m_Frames - 1;
    if (start)
        *start = FramesToUnit(*self, loopStart, startUnit);
    if (end)
        *end = FramesToUnit(*self, loopEnd, endUnit);
    return kResultOK;
}

Result Sound::getOpenState(OpenState* state, unsigned int* percentBuffered, bool* starving, bool* diskBusy)
{
    SoundImpl* self = Impl(this);
    // Loaded once, so that all the answers below describe the same moment even if the open
    // finishes meanwhile.
    const OpenState current = static_cast<OpenState>(self->m_OpenState.load());
    if (state)
        *state = current;
    // No progress in between: loading and failed sounds both give 0. A failed one is told apart by
    // its state, or by diskBusy being false.
    if (percentBuffered)
        *percentBuffered = current == kOpenStateReady ? 100 : 0;
    if (starving)
        *starving = false;
    if (diskBusy)
        *diskBusy = current == kOpenStateLoading;
    return kResultOK;
}

Result Sound::getNumSubSounds(int* count)
{
    if (!count)
        return kResultInvalidParam;
    SoundImpl* self = Impl(this);
    if (self->m_OpenState.load() == kOpenStateLoading)
        return kResultNotReady;
    *count = self->m_NumSubSounds;
    return kResultOK;
}

// *subSound is nulled before the later checks, so a refused index or a loading container leaves
// null behind. The container keeps ownership of what is handed out.
Result Sound::getSubSound(int index, Sound** subSound)
{
    if (!subSound)
        return kResultInvalidParam;
    *subSound = nullptr;
    SoundImpl* self = Impl(this);
    if (self->m_OpenState.load() == kOpenStateLoading)
        return kResultNotReady;
    if (index < 0 || index >= self->m_NumSubSounds)
        return kResultInvalidParam;
    *subSound = self->m_SubSounds[index];
    return kResultOK;
}

// Replaces the pointer that createSound took from CreateSoundExInfo, if there was one.
Result Sound::setUserData(void* userData)
{
    Impl(this)->m_UserData = userData;
    return kResultOK;
}

Result Sound::getUserData(void** userData)
{
    if (!userData)
        return kResultInvalidParam;
    *userData = Impl(this)->m_UserData;
    return kResultOK;
}
} // namespace Nuvra::AudioKit
