// The system: creation over a low-level system, the live-system table that
// handles are checked against, lookups, the listener, the usage figures and
// the per-frame update.

#include "Kits/EventAudio/EventInternal.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <cstring>

namespace Nuvra::EventAudio
{
namespace
{
constexpr int kMaxLiveSystems = 16;
constexpr int kMaxInstancesLimit = 65536;
constexpr int kEventAlignment = 16;
constexpr float kPercent = 100.0f;

// Live systems by serial, so that a handle of a released system or of
// another one is refused without touching freed memory. Host thread only.
SystemImpl* s_LiveSystems[kMaxLiveSystems] = {};
// Starts at 1 because FindSystem takes serial 0 to mean no system.
uint32_t s_NextSerial = 1;

double DefaultTimer(void*) { return GetTimeSinceStartup(); }
} // namespace

// Answers null when memory runs out instead of stopping the program, so callers such as
// System_Create and initialize test the pointer and return kResultMemory.
void* EventAlloc(size_t size)
{
    return LabelledAlloc(size, kEventAlignment, kMemFMOD, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void EventFree(void* pointer)
{
    if (pointer)
        LabelledFree(pointer, kMemFMOD);
}

SystemImpl* FindSystem(uint32_t serial)
{
    if (serial == 0)
        return nullptr;
    for (SystemImpl* system : s_LiveSystems)
        if (system && system->m_Serial == serial)
            return system;
    return nullptr;
}

// Makes a system that is listed and has a timer but no instance slots; initialize must follow
// before update or the usage calls answer anything but kResultNotReady. With 16 systems alive the
// next call gets kResultMemory, and a failed call leaves the caller's pointer untouched.
Result System_Create(System** system)
{
    if (!system)
        return AudioKit::kResultInvalidParam;
    // The table entry is found before anything is allocated, so a full table has nothing to undo.
    int free = -1;
    for (int i = 0; i < kMaxLiveSystems && free < 0; ++i)
        if (!s_LiveSystems[i])
            free = i;
    if (free < 0)
        return AudioKit::kResultMemory;
    void* memory = EventAlloc(sizeof(SystemImpl));
    if (!memory)
        return AudioKit::kResultMemory;
    // Built in place in EventAlloc memory, which is why release runs the destructor by hand and
    // then calls EventFree rather than using delete.
    SystemImpl* created = new (memory) SystemImpl();
    created->m_Serial = s_NextSerial++;
    created->m_Timer = &DefaultTimer;
    s_LiveSystems[free] = created;
    *system = created;
    return AudioKit::kResultOK;
}

// The timer can be called unchecked because System_Create and setUsageTimer both store
// DefaultTimer where none is given.
double SystemImpl::Now() const
{
    return m_Timer(m_TimerUserData);
}

// Every step that can fail comes before the counts and m_Initialized are set, so a refused call
// can be repeated. A second call after success answers kResultUnsupported.
Result System::initialize(AudioKit::System* lowLevel, int maxInstances)
{
    SystemImpl* self = Impl(this);
    if (self->m_Initialized)
        return AudioKit::kResultUnsupported;
    if (!lowLevel || maxInstances < 1 || maxInstances > kMaxInstancesLimit)
        return AudioKit::kResultInvalidParam;
    // The group is not kept; asking for it only tests that the low-level system is ready for use.
    AudioKit::ChannelGroup* master = nullptr;
    if (const Result ready = lowLevel->getMasterChannelGroup(&master); ready != AudioKit::kResultOK || !master)
        return AudioKit::kResultNotReady;
    self->m_Slots = EventNewArray<InstanceSlot>(size_t(maxInstances));
    if (!self->m_Slots)
        return AudioKit::kResultMemory;
    self->m_SlotCount = uint32_t(maxInstances);
    for (uint32_t i = 0; i < self->m_SlotCount; ++i)
    {
        // A slot carries its owner and its own index, so code holding just the slot can reach the
        // system and name the slot in a Command.
        self->m_Slots[i].m_System = self;
        self->m_Slots[i].m_Index = i;
    }
    self->m_LowLevel = lowLevel;
    self->m_CommandUsage.capacity = int(kCommandCapacity);
    self->m_HandleUsage.capacity = maxInstances;
    self->m_Initialized = true;
    return AudioKit::kResultOK;
}

// Also works on a system that was never initialized, since EventDeleteArray accepts null slots.
// The low-level system is left alone and stays with whoever passed it in. The pointer is dead
// after this call.
Result System::release()
{
    SystemImpl* self = Impl(this);
    // Banks take their instances with them, paused and released ones
    // included, so nothing is left behind on the low-level system.
    while (self->m_Banks)
        self->Unload(*self->m_Banks);
    // The slots go after the banks, because unloading a bank still has to end the instances living
    // in them.
    EventDeleteArray(self->m_Slots, self->m_SlotCount);
    // The entry is cleared before the memory is freed, so FindSystem no longer hands out this
    // system for old serials.
    for (SystemImpl*& live : s_LiveSystems)
        if (live == self)
            live = nullptr;
    self->~SystemImpl();
    EventFree(self);
    return AudioKit::kResultOK;
}

// Searches the banks in list order and compares whole paths, case included; if two banks hold the
// same path, the one nearer the list head wins. A miss sets the result to null, while a bad
// argument leaves it as it was.
Result System::getEvent(const char* path, EventDescription** description)
{
    SystemImpl* self = Impl(this);
    if (!path || !description)
        return AudioKit::kResultInvalidParam;
    for (BankImpl* bank = self->m_Banks; bank; bank = bank->m_Next)
        for (uint32_t i = 0; i < bank->m_Image.m_EventCount; ++i)
            if (std::strcmp(bank->m_Events[i].m_Record->m_Path, path) == 0)
            {
                *description = &bank->m_Events[i];
                return AudioKit::kResultOK;
            }
    *description = nullptr;
    return AudioKit::kResultEventNotFound;
}

// Same walk as getEvent, but matched on the record's ID, so it does not depend on the path text.
Result System::getEventByID(const ID* id, EventDescription** description)
{
    SystemImpl* self = Impl(this);
    if (!id || !description)
        return AudioKit::kResultInvalidParam;
    for (BankImpl* bank = self->m_Banks; bank; bank = bank->m_Next)
        for (uint32_t i = 0; i < bank->m_Image.m_EventCount; ++i)
            if (bank->m_Events[i].m_Record->m_ID == *id)
            {
                *description = &bank->m_Events[i];
                return AudioKit::kResultOK;
            }
    *description = nullptr;
    return AudioKit::kResultEventNotFound;
}

// A missing bus answers kResultEventNotFound too, so callers cannot tell the kind of object from
// the code. The pointer handed out is into the bank's own array.
Result System::getBus(const char* path, Bus** bus)
{
    SystemImpl* self = Impl(this);
    if (!path || !bus)
        return AudioKit::kResultInvalidParam;
    for (BankImpl* bank = self->m_Banks; bank; bank = bank->m_Next)
        for (uint32_t i = 0; i < bank->m_Image.m_BusCount; ++i)
            if (std::strcmp(bank->m_Buses[i].m_Record->m_Path, path) == 0)
            {
                *bus = &bank->m_Buses[i];
                return AudioKit::kResultOK;
            }
    *bus = nullptr;
    return AudioKit::kResultEventNotFound;
}

Result System::getVCAByID(const ID* id, VCA** vca)
{
    SystemImpl* self = Impl(this);
    if (!id || !vca)
        return AudioKit::kResultInvalidParam;
    for (BankImpl* bank = self->m_Banks; bank; bank = bank->m_Next)
        for (uint32_t i = 0; i < bank->m_Image.m_VCACount; ++i)
            if (bank->m_VCAs[i].m_Record->m_ID == *id)
            {
                *vca = &bank->m_VCAs[i];
                return AudioKit::kResultOK;
            }
    *vca = nullptr;
    return AudioKit::kResultEventNotFound;
}

Result System::getLowLevelSystem(AudioKit::System** lowLevel)
{
    SystemImpl* self = Impl(this);
    if (!lowLevel)
        return AudioKit::kResultInvalidParam;
    if (!self->m_Initialized)
        return AudioKit::kResultNotReady;
    *lowLevel = self->m_LowLevel;
    return AudioKit::kResultOK;
}

Result System::setListenerAttributes(const Attributes3D* attributes)
{
    SystemImpl* self = Impl(this);
    if (!attributes)
        return AudioKit::kResultInvalidParam;
    if (!self->m_Initialized)
        return AudioKit::kResultNotReady;
    // The copy is stored before the low-level call, so getListenerAttributes returns it even when
    // that call reports an error. The 0 is the listener index.
    self->m_Listener = *attributes;
    return self->m_LowLevel->set3DListenerAttributes(0, &attributes->position, &attributes->velocity,
                                                     &attributes->forward, &attributes->up);
}

Result System::getListenerAttributes(Attributes3D* attributes)
{
    if (!attributes)
        return AudioKit::kResultInvalidParam;
    *attributes = Impl(this)->m_Listener;
    return AudioKit::kResultOK;
}

Result System::getBufferUsage(BufferUsage* usage)
{
    SystemImpl* self = Impl(this);
    if (!usage)
        return AudioKit::kResultInvalidParam;
    if (!self->m_Initialized)
        return AudioKit::kResultNotReady;
    // The queue's fill is sampled here, at the moment of the call; right after start, stop or
    // pause calls it counts commands that the next update has yet to apply.
    self->m_CommandUsage.currentUsage = int(self->m_CommandCount);
    usage->studioCommandQueue = self->m_CommandUsage;
    usage->studioHandle = self->m_HandleUsage;
    return AudioKit::kResultOK;
}

Result System::getCPUUsage(CPUUsage* usage)
{
    SystemImpl* self = Impl(this);
    if (!usage)
        return AudioKit::kResultInvalidParam;
    if (!self->m_Initialized)
        return AudioKit::kResultNotReady;
    // Each figure is the share of the time since the last sample spent on
    // that work; the first sample only starts the window.
    const double now = self->Now();
    *usage = CPUUsage();
    // A negative m_UsageSince means no window is open, and the second test avoids dividing by zero
    // when two samples fall on the same time. In both cases the figures stay as CPUUsage() makes
    // them.
    if (self->m_UsageSince >= 0 && now > self->m_UsageSince)
    {
        const double window = now - self->m_UsageSince;
        // For example, 0.004 s of mixing in a 0.5 s window gives 0.008, reported as 0.8 percent.
        usage->dspUsage = float(self->m_MixTime / window) * kPercent;
        usage->updateUsage = float(self->m_LowLevelTime / window) * kPercent;
        usage->studioUsage = float(self->m_StudioTime / window) * kPercent;
    }
    // Window start and sums are reset together so that both always cover the same span; reading
    // the figures therefore ends the window for any other reader.
    self->m_UsageSince = now;
    self->m_MixTime = self->m_LowLevelTime = self->m_StudioTime = 0;
    return AudioKit::kResultOK;
}

Result System::setUsageTimer(TimerCallback timer, void* userData)
{
    SystemImpl* self = Impl(this);
    self->m_Timer = timer ? timer : &DefaultTimer;
    self->m_TimerUserData = userData;
    // Times from two timers cannot be subtracted, so the open window is dropped and the next
    // getCPUUsage only starts a new one.
    self->m_UsageSince = -1;
    return AudioKit::kResultOK;
}

Result System::update()
{
    SystemImpl* self = Impl(this);
    if (!self->m_Initialized)
        return AudioKit::kResultNotReady;
    const double begin = self->Now();
    // Commands go first, so a voice started by one is refreshed below and reaches the low-level
    // update in the same frame.
    self->ApplyCommands();
    for (uint32_t i = 0; i < self->m_SlotCount; ++i)
        if (self->m_Slots[i].m_InUse && self->m_Slots[i].m_Channel)
            self->RefreshVoice(self->m_Slots[i]);
    const double beforeLowLevel = self->Now();

    // The low-level update mixes what its clock says is due (pumped
    // outputs) and reports ended channels through their end callbacks.
    unsigned int clockHigh = 0, clockLow = 0;
    self->m_LowLevel->getDSPClock(&clockHigh, &clockLow);
    // Joins the two halves into one 64-bit count: high 1 and low 5 give 4294967301. Comparing the
    // low half alone could miss a change across the wrap.
    const uint64_t clockBefore = uint64_t(clockHigh) << 32 | clockLow;
    const Result lowLevel = self->m_LowLevel->update();
    self->m_LowLevel->getDSPClock(&clockHigh, &clockLow);
    // If the clock moved, the whole call is booked as mixing, otherwise as low-level update time;
    // one call is never split between the two.
    const bool mixed = (uint64_t(clockHigh) << 32 | clockLow) != clockBefore;
    const double afterLowLevel = self->Now();
    (mixed ? self->m_MixTime : self->m_LowLevelTime) += afterLowLevel - beforeLowLevel;

    // Runs after the low-level update, so that slots whose channels just ended are already marked
    // when they are examined.
    for (uint32_t i = 0; i < self->m_SlotCount; ++i)
    {
        InstanceSlot& slot = self->m_Slots[i];
        if (!slot.m_InUse)
            continue;
        if (slot.m_Channel)
        {
            unsigned int position = 0;
            if (slot.m_Channel->getPosition(&position, AudioKit::kTimeUnitMS) == AudioKit::kResultOK)
                slot.m_LastPositionMs = position;
            // The mixer paused it at the sustain point.
            bool paused = false;
            // A pause asked for through the instance sets m_Paused and is left out here; only a
            // channel found paused without it counts as sustaining.
            if (slot.m_State == kPlaybackStatePlaying && !slot.m_Paused &&
                slot.m_Channel->getPaused(&paused) == AudioKit::kResultOK && paused)
                slot.m_State = kPlaybackStateSustaining;
        }
        // A start queued after ApplyCommands ran still refers to this slot, so a released slot is
        // kept until that command has been applied.
        if (slot.m_Released && slot.m_State == kPlaybackStateStopped && !slot.m_StartQueued)
            self->FreeSlot(slot);
    }
    // Everything but the low-level call: with readings 10.000, 10.002, 10.005 and 10.006 this adds
    // 0.003 s, and the other 0.003 s was booked above.
    self->m_StudioTime += (beforeLowLevel - begin) + (self->Now() - afterLowLevel);
    return lowLevel;
}
} // namespace Nuvra::EventAudio
