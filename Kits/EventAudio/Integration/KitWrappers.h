#pragma once
// The handles the game holds on its event audio, each forwarding to the
// kit: event instances and their parameters, VCAs, buses, the event system
// and its low-level system. Every call answers the kit's result code, which
// game code passes to RuntimeUtils::CheckResult.
//
//   EventInstance* hit = RuntimeManager::CreateInstance(path);   // null: logged
//   RuntimeUtils::CheckResult(hit->start());
//   RuntimeUtils::CheckResult(hit->release());   // freed once it has played
//
// Instance and parameter handles stay safe after the instance is freed
// (they answer kResultInvalidHandle). VCA, bus and system handles belong to
// the system that made them: once it has shut down they answer the same.
// Managed namespace "EventAudio" of the content image; main thread only.

#include "Kits/EventAudio/EventAudio.h"
#include "Kits/EventAudio/Integration/IntegrationTypes.h"

#include <cstdint>

namespace EventAudio
{
class ParameterInstance;

class EventInstance : public System::Object
{
    VORPEX_CLASS(EventInstance, System::Object)

    static EventInstance* Wrap(const Nuvra::EventAudio::EventInstance& handle);

    bool isValid();
    int32_t start();
    // 0 lets the event fade out, 1 stops it at once.
    int32_t stop(int32_t mode);
    int32_t release();
    int32_t getPaused(bool& paused);
    int32_t setPaused(bool paused);
    // 0 playing, 1 sustaining, 2 stopped, 3 starting, 4 stopping.
    int32_t getPlaybackState(int32_t& state);
    // Null and kResultEventNotFound when the event has no such parameter.
    int32_t getParameter(System::String* name, ParameterInstance*& parameter);
    int32_t getParameterCount(int32_t& count);
    int32_t getParameterByIndex(int32_t index, ParameterInstance*& parameter);
    int32_t setParameterValue(System::String* name, float value);
    // Milliseconds into the playing sound.
    int32_t getTimelinePosition(int32_t& position);
    int32_t set3DAttributes(Attributes3D attributes);

    Nuvra::EventAudio::EventInstance m_Handle; // plain integers, not a managed reference
};

class ParameterInstance : public System::Object
{
    VORPEX_CLASS(ParameterInstance, System::Object)

    static ParameterInstance* Wrap(const Nuvra::EventAudio::ParameterInstance& handle);

    bool isValid();
    int32_t getValue(float& value);
    int32_t setValue(float value);
    int32_t getDescription(ParameterDescription& description);

    Nuvra::EventAudio::ParameterInstance m_Handle; // plain integers
};

// A group fader: its level scales every member bus.
class VCA : public System::Object
{
    VORPEX_CLASS(VCA, System::Object)

    bool isValid();
    int32_t getFaderLevel(float& level);
    int32_t setFaderLevel(float level);

    void* m_Native;     // the kit's VCA, owned by its bank
    uint32_t m_Serial;  // the system lifetime it belongs to
};

class Bus : public System::Object
{
    VORPEX_CLASS(Bus, System::Object)

    bool isValid();
    int32_t getFaderLevel(float& level);
    int32_t setFaderLevel(float level);

    void* m_Native;
    uint32_t m_Serial;
};

class LowLevelSystem : public System::Object
{
    VORPEX_CLASS(LowLevelSystem, System::Object)

    // Stops mixing (the application lost focus) until mixerResume.
    int32_t mixerSuspend();
    int32_t mixerResume();

    uint32_t m_Serial;
};

class StudioSystem : public System::Object
{
    VORPEX_CLASS(StudioSystem, System::Object)

    bool isValid();
    int32_t getVCAByID(ID id, VCA*& vca);
    int32_t getBus(System::String* path, Bus*& bus);
    int32_t getLowLevelSystem(LowLevelSystem*& system);
    int32_t getBufferUsage(BufferUsage& usage);
    int32_t getCPUUsage(CPUUsage& usage);

    uint32_t m_Serial;
};

VORPEX_MANAGED_NAME(EventInstance, "EventAudio.EventInstance")
VORPEX_MANAGED_NAME(ParameterInstance, "EventAudio.ParameterInstance")
VORPEX_MANAGED_NAME(VCA, "EventAudio.VCA")
VORPEX_MANAGED_NAME(Bus, "EventAudio.Bus")
VORPEX_MANAGED_NAME(LowLevelSystem, "EventAudio.LowLevelSystem")
VORPEX_MANAGED_NAME(StudioSystem, "EventAudio.StudioSystem")
} // namespace EventAudio
