#pragma once
// The kit's objects behind its public classes, shared by its .cpp files.
//
// Everything here lives on the host thread. The mixer is reached only
// through the low-level kit's calls, which hand values over by atomics and
// its single-producer command queue, so no lock of the mixer is ever taken.

#include "Kits/EventAudio/BankFormat.h"
#include "Kits/EventAudio/EventAudio.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Nuvra::EventAudio
{
struct SystemImpl;
struct BankImpl;

void* EventAlloc(size_t size);
void EventFree(void* pointer);
template <typename T>
T* EventNewArray(size_t count)
{
    T* items = static_cast<T*>(EventAlloc(sizeof(T) * (count ? count : 1)));
    if (items)
        for (size_t i = 0; i < count; ++i)
            new (items + i) T();
    return items;
}
template <typename T>
void EventDeleteArray(T* items, size_t count)
{
    if (!items)
        return;
    for (size_t i = 0; i < count; ++i)
        items[i].~T();
    EventFree(items);
}

struct EventData : EventDescription
{
    const EventRecord* m_Record = nullptr;
    BankImpl* m_Bank = nullptr;
};

struct BusData : Bus
{
    const BusRecord* m_Record = nullptr;
    BankImpl* m_Bank = nullptr;
    AudioKit::ChannelGroup* m_Group = nullptr;
    float m_Fader = 1.0f;
};

struct VCAData : VCA
{
    const VCARecord* m_Record = nullptr;
    BankImpl* m_Bank = nullptr;
    float m_Fader = 1.0f;
};

struct BankImpl : Bank
{
    SystemImpl* m_System = nullptr;
    uint8_t* m_Bytes = nullptr; // the file; the sound container stays in it
    size_t m_Size = 0;
    BankImage m_Image;
    AudioKit::Sound* m_Sounds = nullptr; // the container; events play its sub-sounds
    EventData* m_Events = nullptr;
    BusData* m_Buses = nullptr;
    VCAData* m_VCAs = nullptr;
    BankImpl* m_Next = nullptr;
};

// Commands from the instance calls, applied by `update` in order.
enum class CommandType : uint8_t
{
    kStart,
    kStop,
    kPause,
};

struct Command
{
    CommandType m_Type = CommandType::kStart;
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
    int m_Value = 0; // stop mode, or paused
};

struct InstanceSlot
{
    SystemImpl* m_System = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 1;
    bool m_InUse = false;
    EventData* m_Event = nullptr;
    PlaybackState m_State = kPlaybackStateStopped;
    bool m_Paused = false;
    bool m_Released = false;
    bool m_StartQueued = false;
    AudioKit::Channel* m_Channel = nullptr;
    int m_SoundIndex = 0;  // which of the event's sounds plays
    float m_SoundRate = 0; // the playing sound's own rate
    uint32_t m_LastPositionMs = 0;
    float m_Values[kMaxEventParameters] = {};
    Attributes3D m_Attributes;
};

constexpr uint32_t kCommandCapacity = 1024;

struct SystemImpl : System
{
    uint32_t m_Serial = 0;
    AudioKit::System* m_LowLevel = nullptr;
    bool m_Initialized = false;
    BankImpl* m_Banks = nullptr;
    InstanceSlot* m_Slots = nullptr;
    uint32_t m_SlotCount = 0;
    Attributes3D m_Listener;
    TimerCallback m_Timer = nullptr;
    void* m_TimerUserData = nullptr;

    Command m_Commands[kCommandCapacity];
    uint32_t m_CommandCount = 0;
    BufferInfo m_CommandUsage;
    BufferInfo m_HandleUsage;
    // Seconds spent since the last usage sample, and when it was taken.
    double m_StudioTime = 0, m_MixTime = 0, m_LowLevelTime = 0, m_UsageSince = -1;

    double Now() const;
    InstanceSlot* Resolve(uint32_t serial, uint32_t slot, uint32_t generation);
    Result CreateInstance(EventData& event, EventInstance* instance);
    Result Queue(const Command& command);
    void ApplyCommands();
    void ApplyStart(InstanceSlot& slot);
    void ApplyStop(InstanceSlot& slot, StopMode mode);
    // Volume, pitch and sound choice from the parameters, gain and pan from
    // the 3D attributes.
    void RefreshVoice(InstanceSlot& slot);
    void FreeSlot(InstanceSlot& slot);
    void StopChannel(InstanceSlot& slot);
    AudioKit::ChannelGroup* BusGroup(const ID& id);
    BusData* FindBus(const ID& id);
    void LinkBuses();
    void ApplyBusVolumes();
    Result Unload(BankImpl& bank);
};

inline SystemImpl* Impl(System* system) { return static_cast<SystemImpl*>(system); }
// The live system with that serial, or null.
SystemImpl* FindSystem(uint32_t serial);
} // namespace Nuvra::EventAudio
