// Event instances: handles into the system's slot table, the commands their
// calls queue, and what `update` does with them on the low-level mixer (a
// channel per instance in its bus's group, gain ramps for fades, a pause
// tick for the sustain point, volume, pitch and sound choice from the
// parameters).

#include "Kits/EventAudio/EventInternal.h"

#include <cmath>
#include <cstring>

namespace Nuvra::EventAudio
{
namespace
{
constexpr float kMillisecondsPerSecond = 1000.0f;

// The defaults are neutral: an event without parameters plays at full gain, at its own pitch and
// with its first sound.
struct VoiceValues
{
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    int m_Choice = 0;
};

// What the parameters' curves make of the instance's values now.
VoiceValues Evaluate(const InstanceSlot& slot)
{
    const EventRecord& event = *slot.m_Event->m_Record;
    VoiceValues values;
    for (uint32_t i = 0; i < event.m_ParameterCount; ++i)
    {
        const ParameterRecord& parameter = event.m_Parameters[i];
        // Volume and pitch are factors, so 1 changes nothing; a sound choice is an index, so its
        // neutral value is 0.
        const float neutral = parameter.m_Target == kParameterTargetSoundChoice ? 0.0f : 1.0f;
        float y = EvaluateCurve(parameter.m_Points, parameter.m_PointCount, slot.m_Values[i], neutral);
        // A bank's curve may be steep enough to leave the float range
        // between two points; such a value drives nothing.
        if (!std::isfinite(y))
            y = neutral;
        // Volume and pitch curves multiply: two volume parameters at 0.5 give 0.25, and negative
        // results count as 0. For the sound choice the last such parameter wins, cut to a whole
        // index: with 3 sounds 1.9 picks 1 and 3.0 picks 2. The range is tested before the cast,
        // since converting a float that does not fit an int is undefined.
        if (parameter.m_Target == kParameterTargetVolume)
            values.m_Volume *= y > 0.0f ? y : 0.0f;
        else if (parameter.m_Target == kParameterTargetPitch)
            values.m_Pitch *= y > 0.0f ? y : 0.0f;
        else
            values.m_Choice = y < 0.0f ? 0 : y >= float(event.m_SoundCount) ? int(event.m_SoundCount) - 1 : int(y);
    }
    // Products of large gains: silence and the sound's own pitch, not infinity.
    if (!std::isfinite(values.m_Volume))
        values.m_Volume = 0.0f;
    if (!std::isfinite(values.m_Pitch))
        values.m_Pitch = 1.0f;
    return values;
}

// Joins the two 32-bit halves of the mixer's clock. The high half is widened before the shift, so
// high 1 and low 5 give 4294967301.
uint64_t DSPClock(AudioKit::System& lowLevel)
{
    unsigned int high = 0, low = 0;
    lowLevel.getDSPClock(&high, &low);
    return uint64_t(high) << 32 | low;
}

// Converts to frames at the mixer's output rate, rounded to the nearest: 250 ms at 48000 Hz are
// 12000 frames.
uint64_t FramesOf(AudioKit::System& lowLevel, float milliseconds)
{
    int rate = 0;
    lowLevel.getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return uint64_t(std::llround(double(milliseconds) * rate / kMillisecondsPerSecond));
}

// The low-level kit reports a channel's end here, on the host thread,
// during its update.
Result OnChannelEnd(AudioKit::Channel* channel, int type, void*, void*)
{
    if (type != AudioKit::kChannelCallbackEnd)
        return AudioKit::kResultOK;
    void* userData = nullptr;
    channel->getUserData(&userData);
    // The user data is the slot address that ApplyStart stored, or null after StopChannel detached
    // the channel.
    InstanceSlot* slot = static_cast<InstanceSlot*>(userData);
    // A slot whose channel moved on (a new sound, a restart) keeps its state.
    if (slot && slot->m_Channel == channel)
    {
        // The pointer goes together with the state, so later commands see a slot without a voice
        // and do not touch the ended channel.
        slot->m_Channel = nullptr;
        slot->m_State = kPlaybackStateStopped;
    }
    return AudioKit::kResultOK;
}
} // namespace

// Turns a handle's numbers into its slot, or null. The system serial, the slot range, the in-use
// mark and the generation must all agree, so an old handle cannot reach an instance that took over
// the slot.
InstanceSlot* SystemImpl::Resolve(uint32_t serial, uint32_t slot, uint32_t generation)
{
    if (serial != m_Serial || slot >= m_SlotCount)
        return nullptr;
    InstanceSlot& found = m_Slots[slot];
    return found.m_InUse && found.m_Generation == generation ? &found : nullptr;
}

namespace
{
// Handles carry a serial number instead of a system pointer, so the system is looked up on each
// call and a serial that is not found gives null.
InstanceSlot* ResolveHandle(uint32_t serial, uint32_t slot, uint32_t generation)
{
    SystemImpl* system = FindSystem(serial);
    return system ? system->Resolve(serial, slot, generation) : nullptr;
}
} // namespace

// Declares `slot` in the calling method and returns from that method when the handle does not
// resolve. It needs the handle's three members in scope, and the last statement leaves its
// semicolon to the place of use. Methods run it before their argument checks, so a dead handle is
// reported ahead of a null pointer.
#define NUVRA_INSTANCE_CHECK(slot)                                                                                     \
    InstanceSlot* slot = ResolveHandle(m_System, m_Slot, m_Generation);                                               \
    if (!slot)                                                                                                         \
    return AudioKit::kResultInvalidHandle

// Takes the first free slot by a linear search and fills in the handle. The slot's generation is
// not touched here, since FreeSlot already advanced it when the last instance left.
Result SystemImpl::CreateInstance(EventData& event, EventInstance* instance)
{
    for (uint32_t i = 0; i < m_SlotCount; ++i)
    {
        InstanceSlot& slot = m_Slots[i];
        if (slot.m_InUse)
            continue;
        // What the slot's last instance left behind is reset from here on, including its pause and
        // release marks, which would otherwise act on the new one.
        slot.m_InUse = true;
        slot.m_Event = &event;
        slot.m_State = kPlaybackStateStopped;
        slot.m_Paused = slot.m_Released = slot.m_StartQueued = false;
        slot.m_Channel = nullptr;
        slot.m_SoundIndex = 0;
        slot.m_SoundRate = 0;
        slot.m_LastPositionMs = 0;
        slot.m_Attributes = Attributes3D();
        // Values past this event's count may be left over from another event; Evaluate reads no
        // further than the count.
        for (uint32_t p = 0; p < event.m_Record->m_ParameterCount; ++p)
            slot.m_Values[p] = event.m_Record->m_Parameters[p].m_Default;
        instance->m_System = m_Serial;
        instance->m_Slot = i;
        instance->m_Generation = slot.m_Generation;
        ++m_HandleUsage.currentUsage;
        if (m_HandleUsage.currentUsage > m_HandleUsage.peakUsage)
            m_HandleUsage.peakUsage = m_HandleUsage.currentUsage;
        return AudioKit::kResultOK;
    }
    // Every slot holds a live instance: the caller gets none.
    ++m_HandleUsage.stallCount;
    return AudioKit::kResultMemory;
}

// Does not stop a voice, it just forgets the pointer. A slot with a live channel has to go through
// StopChannel first, or the channel would keep the slot as its user data. When the generation
// wraps, 0 is skipped because a default-constructed handle carries it.
void SystemImpl::FreeSlot(InstanceSlot& slot)
{
    slot.m_InUse = false;
    slot.m_Event = nullptr;
    slot.m_Channel = nullptr;
    // A new generation: handles of this instance no longer resolve.
    if (++slot.m_Generation == 0)
        slot.m_Generation = 1;
    --m_HandleUsage.currentUsage;
}

// Also valid without a channel, where it just sets the state. The pause flag, sound index and
// parameter values stay, so a restart can use them.
void SystemImpl::StopChannel(InstanceSlot& slot)
{
    if (slot.m_Channel)
    {
        // Detached first: its end is reported after this slot may be reused.
        slot.m_Channel->setCallback(nullptr);
        slot.m_Channel->setUserData(nullptr);
        slot.m_Channel->stop();
        slot.m_Channel = nullptr;
    }
    // Set here because the detached channel can no longer report its end through OnChannelEnd.
    slot.m_State = kPlaybackStateStopped;
}

// Commands are applied in the order of the calls, at the latest when the queue is full. In that
// case they take effect inside the call that found no room, before the next `update`.
Result SystemImpl::Queue(const Command& command)
{
    if (m_CommandCount == kCommandCapacity)
    {
        // Full: the waiting commands are applied now, and the wait counted.
        const double begin = Now();
        ApplyCommands();
        ++m_CommandUsage.stallCount;
        m_CommandUsage.stallTime += float(Now() - begin);
    }
    // There is room for this store: ApplyCommands resets the count to 0 when the queue was full.
    m_Commands[m_CommandCount++] = command;
    if (int(m_CommandCount) > m_CommandUsage.peakUsage)
        m_CommandUsage.peakUsage = int(m_CommandCount);
    return AudioKit::kResultOK;
}

void SystemImpl::ApplyCommands()
{
    for (uint32_t i = 0; i < m_CommandCount; ++i)
    {
        const Command& command = m_Commands[i];
        // An instance freed since (its bank unloaded) drops its commands.
        InstanceSlot* slot = Resolve(m_Serial, command.m_Slot, command.m_Generation);
        if (!slot)
            continue;
        switch (command.m_Type)
        {
        case CommandType::kStart:
            slot->m_StartQueued = false;
            // The choice is settled before the start, so that the RefreshVoice call at the end of
            // ApplyStart finds the same index and does not start the voice a second time.
            slot->m_SoundIndex = Evaluate(*slot).m_Choice;
            ApplyStart(*slot);
            break;
        case CommandType::kStop: ApplyStop(*slot, StopMode(command.m_Value)); break;
        case CommandType::kPause:
            // At the sustain point the channel is left alone, because unpausing it would run the
            // timeline past that point. Without a channel there is nothing to do either: setPaused
            // already stored the flag, and ApplyStart reads it.
            if (slot->m_Channel && slot->m_State != kPlaybackStateSustaining)
                slot->m_Channel->setPaused(command.m_Value != 0);
            break;
        }
    }
    m_CommandCount = 0;
}

// Sets up a new voice for the sound at m_SoundIndex, which the caller must have chosen. The
// channel is created paused and let go in the last line, so nothing is heard before its group,
// mode, distances and gain are in place.
void SystemImpl::ApplyStart(InstanceSlot& slot)
{
    // A start while playing begins again from the top.
    StopChannel(slot);
    const EventRecord& event = *slot.m_Event->m_Record;
    BankImpl& bank = *slot.m_Event->m_Bank;
    AudioKit::Sound* sound = nullptr;
    AudioKit::Channel* channel = nullptr;
    // The choice counts from the event's first sound: first sound 4 and choice 2 play sub-sound 6
    // of the bank's container.
    if (!bank.m_Sounds || bank.m_Sounds->getSubSound(int(event.m_FirstSound) + slot.m_SoundIndex, &sound) != AudioKit::kResultOK ||
        m_LowLevel->playSound(AudioKit::kChannelFree, sound, true, &channel) != AudioKit::kResultOK)
        return; // no voice: the instance stays stopped
    const bool is3D = (event.m_Flags & kEventFlag3D) != 0;
    channel->setChannelGroup(BusGroup(event.m_Bus));
    channel->setMode(((event.m_Flags & kEventFlagLoop) ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff) |
                     (is3D ? AudioKit::kMode3D : AudioKit::kMode2D));
    if (is3D)
        channel->set3DMinMaxDistance(event.m_MinDistance, event.m_MaxDistance);
    channel->setCallback(&OnChannelEnd);
    // The mixer now holds the slot's address, so slots must not move in memory while a channel
    // plays.
    channel->setUserData(&slot);
    // RefreshVoice scales this rate by the pitch, so it has to be read before that call.
    sound->getDefaults(&slot.m_SoundRate, nullptr);
    // A negative value means no sustain point; 0 is a real one, at the very start of the sound.
    if (event.m_SustainMs >= 0.0f)
    {
        // The mixer holds the timeline at the sustain point: a pause tick on
        // the DSP clock, counted from the block this play starts in.
        const uint64_t clock = DSPClock(*m_LowLevel);
        // With a sustain point at 500 ms and a rate of 48000 Hz the tick lies 24000 frames after
        // `clock`. Both are passed on as high and low 32-bit halves.
        const uint64_t tick = clock + FramesOf(*m_LowLevel, event.m_SustainMs);
        channel->setDelay(AudioKit::kDelayTypeDSPClockStart, unsigned(clock >> 32), unsigned(clock));
        channel->setDelay(AudioKit::kDelayTypeDSPClockPause, unsigned(tick >> 32), unsigned(tick));
    }
    slot.m_Channel = channel;
    slot.m_State = kPlaybackStatePlaying;
    slot.m_LastPositionMs = 0;
    // Needs the channel and state assigned above: it uses the channel without a test and compares
    // the choice while the state is playing.
    RefreshVoice(slot);
    // A pause asked for before the start holds here, and the voice then begins silent at its first
    // frame.
    channel->setPaused(slot.m_Paused);
}

// Ends the voice at once or begins a fade. Except for the immediate cases, the instance keeps its
// channel and goes on sounding after this returns.
void SystemImpl::ApplyStop(InstanceSlot& slot, StopMode mode)
{
    if (!slot.m_Channel || slot.m_State == kPlaybackStateStopping)
    {
        // A second stop with fade-out leaves the running fade as it is, while an immediate one
        // cuts it short. Without a channel just the state is set to stopped.
        if (!slot.m_Channel || mode == kStopImmediate)
            StopChannel(slot);
        return;
    }
    const EventRecord& event = *slot.m_Event->m_Record;
    const uint64_t fadeFrames = FramesOf(*m_LowLevel, event.m_FadeOutMs);
    // A paused instance is silent: there is nothing to fade.
    if (mode == kStopImmediate || fadeFrames == 0 || slot.m_Paused)
    {
        StopChannel(slot);
        return;
    }
    if (slot.m_State == kPlaybackStateSustaining)
    {
        // Leaving the sustain point: the timeline runs on under the fade.
        slot.m_Channel->setDelay(AudioKit::kDelayTypeDSPClockPause, 0, 0);
        // Instances paused by the host returned above, so this lifts just the hold of the sustain
        // point.
        slot.m_Channel->setPaused(false);
    }
    const uint64_t clock = DSPClock(*m_LowLevel);
    const uint64_t end = clock + fadeFrames;
    // The ramp and the end tick are counted from the same clock value, so the channel ends as the
    // gain reaches 0: a fade of 1000 ms at 48000 Hz takes 48000 frames for both.
    slot.m_Channel->setFadeRamp(unsigned(clock >> 32), unsigned(clock), unsigned(fadeFrames), 1.0f, 0.0f);
    slot.m_Channel->setDelay(AudioKit::kDelayTypeDSPClockEnd, unsigned(end >> 32), unsigned(end));
    // Stays so until OnChannelEnd reports the end or an immediate stop cuts in.
    slot.m_State = kPlaybackStateStopping;
}

// Brings the voice in line with the instance's current parameters and positions. The slot must
// have a channel.
void SystemImpl::RefreshVoice(InstanceSlot& slot)
{
    const EventRecord& event = *slot.m_Event->m_Record;
    const VoiceValues values = Evaluate(slot);
    // Only a playing instance changes its sound; one that is held at the sustain point or fading
    // out keeps the sound it has.
    if (values.m_Choice != slot.m_SoundIndex && slot.m_State == kPlaybackStatePlaying)
    {
        // The parameter chose another sound: it starts in place of this one.
        slot.m_SoundIndex = values.m_Choice;
        // ApplyStart calls back into this method, but the index was stored first, so the inner
        // call finds no difference and goes on to set the gain. The return matters because the
        // inner call did the rest, and the new start may have left no channel.
        ApplyStart(slot);
        return;
    }
    float gain = values.m_Volume;
    if (event.m_Flags & kEventFlag3D)
    {
        const AudioKit::Vector& at = slot.m_Attributes.position;
        const AudioKit::Vector& listener = m_Listener.position;
        // An offset of (3, 4, 0) is a distance of 5. With a maximum of 5 the event still sounds,
        // as only a greater distance silences it.
        const float dx = at.x - listener.x, dy = at.y - listener.y, dz = at.z - listener.z;
        // Beyond its maximum distance an event is not heard at all.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > event.m_MaxDistance)
            gain = 0.0f;
        slot.m_Channel->set3DAttributes(&slot.m_Attributes.position, &slot.m_Attributes.velocity);
    }
    slot.m_Channel->setVolume(gain);
    // Without a known rate the channel keeps its own frequency. Otherwise a sound of 44100 Hz with
    // pitch 2 is set to 88200.
    if (slot.m_SoundRate > 0)
        slot.m_Channel->setFrequency(slot.m_SoundRate * values.m_Pitch);
}

// The caller's handle is reset before a slot is sought, so after a failure it is an invalid handle
// and not the one it held before.
Result EventDescription::createInstance(EventInstance* instance)
{
    if (!instance)
        return AudioKit::kResultInvalidParam;
    *instance = EventInstance();
    // Descriptions are the base part of EventData objects, which makes this downcast valid; the
    // other methods of the class rely on it too.
    EventData* self = static_cast<EventData*>(this);
    return self->m_Bank->m_System->CreateInstance(*self, instance);
}

Result EventDescription::getID(ID* id) const
{
    if (!id)
        return AudioKit::kResultInvalidParam;
    *id = static_cast<const EventData*>(this)->m_Record->m_ID;
    return AudioKit::kResultOK;
}

// Hands out the record's own text without a copy, so the pointer must not be used after the bank
// is unloaded.
Result EventDescription::getPath(const char** path) const
{
    if (!path)
        return AudioKit::kResultInvalidParam;
    *path = static_cast<const EventData*>(this)->m_Record->m_Path;
    return AudioKit::kResultOK;
}

Result EventDescription::getParameterCount(int* count) const
{
    if (!count)
        return AudioKit::kResultInvalidParam;
    *count = int(static_cast<const EventData*>(this)->m_Record->m_ParameterCount);
    return AudioKit::kResultOK;
}

Result EventDescription::is3D(bool* is3D) const
{
    if (!is3D)
        return AudioKit::kResultInvalidParam;
    *is3D = (static_cast<const EventData*>(this)->m_Record->m_Flags & kEventFlag3D) != 0;
    return AudioKit::kResultOK;
}

bool EventInstance::isValid() const
{
    return ResolveHandle(m_System, m_Slot, m_Generation) != nullptr;
}

// The state reads as starting at once, though the voice begins when the command is applied. The
// flag is kept apart from the state because a stop queued earlier may set the state to stopped
// while this start still waits.
Result EventInstance::start()
{
    NUVRA_INSTANCE_CHECK(slot);
    slot->m_StartQueued = true;
    slot->m_State = kPlaybackStateStarting;
    return slot->m_System->Queue({CommandType::kStart, m_Slot, m_Generation, 0});
}

// Does not change the state itself, so getPlaybackState gives the old answer until the command is
// applied.
Result EventInstance::stop(StopMode mode)
{
    NUVRA_INSTANCE_CHECK(slot);
    // The mode travels through the queue as a plain int and is cast back when applied, so other
    // values are refused here.
    if (mode != kStopAllowFadeOut && mode != kStopImmediate)
        return AudioKit::kResultInvalidParam;
    return slot->m_System->Queue({CommandType::kStop, m_Slot, m_Generation, int(mode)});
}

Result EventInstance::release()
{
    NUVRA_INSTANCE_CHECK(slot);
    // Freed by the update that finds it stopped, paused or not; one that
    // never stops goes with its bank or system.
    slot->m_Released = true;
    return AudioKit::kResultOK;
}

Result EventInstance::getPaused(bool* paused) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!paused)
        return AudioKit::kResultInvalidParam;
    *paused = slot->m_Paused;
    return AudioKit::kResultOK;
}

Result EventInstance::setPaused(bool paused)
{
    NUVRA_INSTANCE_CHECK(slot);
    // Stored right away, so getPaused answers the new value before the channel follows.
    slot->m_Paused = paused;
    return slot->m_System->Queue({CommandType::kPause, m_Slot, m_Generation, paused ? 1 : 0});
}

Result EventInstance::getPlaybackState(PlaybackState* state) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!state)
        return AudioKit::kResultInvalidParam;
    *state = slot->m_State;
    return AudioKit::kResultOK;
}

Result EventInstance::getTimelinePosition(int* position) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!position)
        return AudioKit::kResultInvalidParam;
    // Answers for a slot without a channel, and stands as well if getPosition writes nothing.
    unsigned int milliseconds = slot->m_LastPositionMs;
    if (slot->m_Channel)
        slot->m_Channel->getPosition(&milliseconds, AudioKit::kTimeUnitMS);
    *position = int(milliseconds);
    return AudioKit::kResultOK;
}

Result EventInstance::set3DAttributes(const Attributes3D* attributes)
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!attributes)
        return AudioKit::kResultInvalidParam;
    // Copied into the slot without a command, so the caller's struct may go away. The mixer gets
    // the new position with the next RefreshVoice.
    slot->m_Attributes = *attributes;
    return AudioKit::kResultOK;
}

Result EventInstance::getDescription(EventDescription** description) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!description)
        return AudioKit::kResultInvalidParam;
    *description = slot->m_Event;
    return AudioKit::kResultOK;
}

Result EventInstance::getParameterCount(int* count) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!count)
        return AudioKit::kResultInvalidParam;
    *count = int(slot->m_Event->m_Record->m_ParameterCount);
    return AudioKit::kResultOK;
}

// The parameter handle repeats the instance's three numbers and adds the index, so it stops
// resolving together with the instance. It is reset before the range check, and a bad index
// therefore leaves an invalid handle.
Result EventInstance::getParameterByIndex(int index, ParameterInstance* parameter) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!parameter)
        return AudioKit::kResultInvalidParam;
    *parameter = ParameterInstance();
    if (index < 0 || uint32_t(index) >= slot->m_Event->m_Record->m_ParameterCount)
        return AudioKit::kResultInvalidParam;
    parameter->m_System = m_System;
    parameter->m_Slot = m_Slot;
    parameter->m_Generation = m_Generation;
    parameter->m_Index = index;
    return AudioKit::kResultOK;
}

// Compares names exactly, including case, and takes the first match when two parameters share a
// name.
Result EventInstance::getParameter(const char* name, ParameterInstance* parameter) const
{
    NUVRA_INSTANCE_CHECK(slot);
    if (!name || !parameter)
        return AudioKit::kResultInvalidParam;
    *parameter = ParameterInstance();
    const EventRecord& event = *slot->m_Event->m_Record;
    for (uint32_t i = 0; i < event.m_ParameterCount; ++i)
        if (std::strcmp(event.m_Parameters[i].m_Name, name) == 0)
            return getParameterByIndex(int(i), parameter);
    return AudioKit::kResultEventNotFound;
}

// Searches by name on each call; for a value set every frame a handle from getParameter saves that
// search.
Result EventInstance::setParameterValue(const char* name, float value)
{
    ParameterInstance parameter;
    if (const Result found = getParameter(name, &parameter); found != AudioKit::kResultOK)
        return found;
    return parameter.setValue(value);
}
} // namespace Nuvra::EventAudio
