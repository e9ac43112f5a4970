#pragma once
// The event audio kit: sound designers' events (one or more sounds with
// loop, fade-out, sustain point, 3D distances and parameters) in banks,
// played as instances through buses and VCAs on the low-level audio kit's
// mixer. The host creates a system over an initialised AudioKit system,
// loads banks, makes instances from event descriptions and calls `update`
// once a frame; the low-level system's output (device, WAV writer, no
// sound) decides where the sound goes.
//
//   EventAudio::System* events = nullptr;
//   EventAudio::System_Create(&events);
//   events->initialize(lowLevel, 256);
//   EventAudio::Bank* master = nullptr;
//   events->loadBankFile("Master.bank", &master);
//   EventAudio::EventDescription* hit = nullptr;
//   events->getEvent("event:/hit", &hit);
//   EventAudio::EventInstance instance;
//   hit->createInstance(&instance);
//   instance.start();
//   instance.release();                    // freed once it has played out
//   events->update();                      // applies the queued commands
//
// Instances and parameters are handles (slot and generation), safe to keep
// after the instance is freed: they then answer kResultInvalidHandle.
// Banks, event descriptions, buses and VCAs are objects of the system that
// live until their bank is unloaded.
// Results share the low-level kit's codes and texts (AudioKit::ErrorText).
// Everything here is called from one host thread.

#include "Platform/AudioKit/AudioKit.h"

#include <cstdint>

namespace Nuvra::EventAudio
{
using AudioKit::Result;

// 16-byte IDs; their text form is braced: {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
struct ID
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
};
bool operator==(const ID& a, const ID& b);
bool IsZeroID(const ID& id);
// Fails with kResultInvalidIDText, leaving `id` unchanged, unless the text
// has 38 characters, braces at both ends and hexadecimal groups of
// 8-4-4-4-12 joined by hyphens.
Result ParseID(const char* text, ID* id);

enum PlaybackState : int
{
    kPlaybackStatePlaying = 0,
    kPlaybackStateSustaining = 1,
    kPlaybackStateStopped = 2,
    kPlaybackStateStarting = 3,
    kPlaybackStateStopping = 4,
};

enum StopMode : int
{
    kStopAllowFadeOut = 0,
    kStopImmediate = 1,
};

// What a parameter drives through its curve.
enum ParameterTarget : uint32_t
{
    kParameterTargetVolume = 0,
    kParameterTargetPitch = 1,
    kParameterTargetSoundChoice = 2,
};

struct Attributes3D
{
    AudioKit::Vector position;
    AudioKit::Vector velocity;
    AudioKit::Vector forward{0, 0, 1};
    AudioKit::Vector up{0, 1, 0};
};

struct ParameterDescription
{
    const char* name = nullptr; // owned by the bank
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
};

struct BufferInfo
{
    int currentUsage = 0;
    int peakUsage = 0;
    int capacity = 0;
    int stallCount = 0;
    float stallTime = 0.0f; // seconds
};

// The command queue (commands waiting for `update`) and the handle buffer
// (instance slots).
struct BufferUsage
{
    BufferInfo studioCommandQueue;
    BufferInfo studioHandle;
};

// Percentages of the time between two samples spent on each kind of work.
struct CPUUsage
{
    float dspUsage = 0.0f;      // mixing in the low-level system's update
    float streamUsage = 0.0f;   // stream decoding outside the mix (none here)
    float geometryUsage = 0.0f; // occlusion geometry (none here)
    float updateUsage = 0.0f;   // the low-level update apart from mixing
    float studioUsage = 0.0f;   // the event layer's own work in `update`
};

class System;
class Bank;
class Bus;
class VCA;
class EventDescription;
class EventInstance;

class ParameterInstance
{
public:
    bool isValid() const;
    Result getValue(float* value) const;
    // Clamped to the parameter's range.
    Result setValue(float value);
    Result getDescription(ParameterDescription* description) const;

private:
    uint32_t m_System = 0, m_Slot = 0, m_Generation = 0;
    int m_Index = -1;
    friend class EventInstance;
    friend struct SystemImpl;
};

class EventInstance
{
public:
    // False once the instance was freed, and for a handle of another system
    // or of a slot now used by another instance.
    bool isValid() const;
    Result start();
    Result stop(StopMode mode);
    // Frees the instance once it has stopped (at once when it already has).
    Result release();
    Result getPaused(bool* paused) const;
    Result setPaused(bool paused);
    Result getPlaybackState(PlaybackState* state) const;
    // A handle to the named parameter; kResultEventNotFound and an invalid
    // handle when the event has none of that name.
    Result getParameter(const char* name, ParameterInstance* parameter) const;
    Result getParameterCount(int* count) const;
    Result getParameterByIndex(int index, ParameterInstance* parameter) const;
    Result setParameterValue(const char* name, float value);
    // Milliseconds into the playing sound.
    Result getTimelinePosition(int* position) const;
    Result set3DAttributes(const Attributes3D* attributes);
    Result getDescription(EventDescription** description) const;

private:
    uint32_t m_System = 0, m_Slot = 0, m_Generation = 0;
    friend struct SystemImpl;
    friend class ParameterInstance;
};

class EventDescription
{
public:
    Result createInstance(EventInstance* instance);
    Result getID(ID* id) const;
    Result getPath(const char** path) const;
    Result getParameterCount(int* count) const;
    Result is3D(bool* is3D) const;

private:
    EventDescription() = default;
    ~EventDescription() = default;
    friend struct EventData;
};

class Bus
{
public:
    Result getID(ID* id) const;
    Result getPath(const char** path) const;
    Result getFaderLevel(float* level) const;
    Result setFaderLevel(float level);
    Result getChannelGroup(AudioKit::ChannelGroup** group) const;

private:
    Bus() = default;
    ~Bus() = default;
    friend struct BusData;
};

// A group fader: its level (linear) scales every member bus.
class VCA
{
public:
    Result getID(ID* id) const;
    Result getPath(const char** path) const;
    Result getFaderLevel(float* level) const;
    Result setFaderLevel(float level);

private:
    VCA() = default;
    ~VCA() = default;
    friend struct VCAData;
};

class Bank
{
public:
    Result getID(ID* id) const;
    Result getEventCount(int* count) const;

private:
    Bank() = default;
    ~Bank() = default;
    friend struct BankImpl;
};

// Seconds from an injectable timer, for the usage figures.
using TimerCallback = double (*)(void* userData);

Result System_Create(System** system);

class System
{
public:
    // Stops every instance, unloads every bank; the low-level system stays.
    Result release();
    // `lowLevel` must be initialised and outlive this system.
    Result initialize(AudioKit::System* lowLevel, int maxInstances);
    // Reads a bank through the low-level system's file hooks.
    Result loadBankFile(const char* path, Bank** bank);
    // Stops and frees the bank's instances first.
    Result unloadBank(Bank* bank);
    // Applies the commands queued since the last call, starts and stops
    // voices, advances fades, frees released instances that stopped, and
    // runs the low-level system's update.
    Result update();

    Result getEvent(const char* path, EventDescription** description);
    Result getEventByID(const ID* id, EventDescription** description);
    Result getBus(const char* path, Bus** bus);
    Result getVCAByID(const ID* id, VCA** vca);
    Result getLowLevelSystem(AudioKit::System** lowLevel);
    Result setListenerAttributes(const Attributes3D* attributes);
    Result getListenerAttributes(Attributes3D* attributes);
    Result getBufferUsage(BufferUsage* usage);
    Result getCPUUsage(CPUUsage* usage);
    // Null restores the engine's player clock.
    Result setUsageTimer(TimerCallback timer, void* userData);

private:
    System() = default;
    ~System() = default;
    friend struct SystemImpl;
};
} // namespace Nuvra::EventAudio
