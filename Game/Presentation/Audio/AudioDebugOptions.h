#pragma once
// The developer switches of the game's audio: which plays the facade logs,
// whether focus changes are logged, a test sound the M, full-stop and comma
// keys describe, play and stop, a one-shot dump of the tracked sounds, and
// a monitor that samples the sound kit's buffer and processor usage every
// frame. The audio manager's DebugUpdate runs the per-frame part; with
// every switch off it costs two flag tests.

#include "Kits/EventAudio/Integration/IntegrationTypes.h"
#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace EventAudio
{
class StudioSystem;
}

namespace Game
{
class SoundEvent;

class AudioDebugOptions : public System::Object
{
    VORPEX_CLASS(AudioDebugOptions, System::Object)
public:
    // The studio system taken and both figures sampled once.
    void InitMonitor();
    // Each frame while the monitor is on: sampled again, copied, the DSP
    // figure averaged.
    void UpdateMonitor();
    // The four switches off and both sounds cleared.
    void Reset();

    int32_t get_HandleCurrentUsage() { return handleCurrentUsage; }
    void set_HandleCurrentUsage(int32_t value) { handleCurrentUsage = value; }
    int32_t get_HandleCapacity() { return handleCapacity; }
    void set_HandleCapacity(int32_t value) { handleCapacity = value; }
    int32_t get_HandlePeakUsage() { return handlePeakUsage; }
    void set_HandlePeakUsage(int32_t value) { handlePeakUsage = value; }
    int32_t get_HandleStallCount() { return handleStallCount; }
    void set_HandleStallCount(int32_t value) { handleStallCount = value; }
    float get_HandleStallTime() { return handleStallTime; }
    void set_HandleStallTime(float value) { handleStallTime = value; }
    float get_SmoothedDspUsage() { return smoothedDspUsage; }
    void set_SmoothedDspUsage(float value) { smoothedDspUsage = value; }
    float get_GeometryUsage() { return geometryUsage; }
    void set_GeometryUsage(float value) { geometryUsage = value; }
    float get_StreamUsage() { return streamUsage; }
    void set_StreamUsage(float value) { streamUsage = value; }
    float get_StudioUsage() { return studioUsage; }
    void set_StudioUsage(float value) { studioUsage = value; }
    float get_UpdateUsage() { return updateUsage; }
    void set_UpdateUsage(float value) { updateUsage = value; }
    EventAudio::StudioSystem* get_StudioSystem() { return studioSystem; }
    void set_StudioSystem(EventAudio::StudioSystem* value) { studioSystem = value; }
    bool get_MonitorReady() { return monitorReady; }
    void set_MonitorReady(bool value) { monitorReady = value; }

    bool monitorEnabled;
    bool logFocusChanges;
    bool debugKeysEnabled;
    SoundEvent* testSound;
    bool testUsesLevel;
    int32_t testLevelValue;
    bool testUsesState;
    int32_t testStateValue;
    bool testUsesMain;
    int32_t testMainValue;
    // A log line for every play of this sound, or for every play while
    // the slash key is held.
    bool logFilterEnabled;
    SoundEvent* logFilterSound;
    bool logAllWhileKeyHeld;
    bool dumpTrackedSounds;
    EventAudio::BufferUsage bufferUsage;
    EventAudio::CPUUsage cpuUsage;
    int32_t handleCurrentUsage;
    int32_t handleCapacity;
    int32_t handlePeakUsage;
    int32_t handleStallCount;
    float handleStallTime;
    float smoothedDspUsage;
    float geometryUsage;
    float streamUsage;
    float studioUsage;
    float updateUsage;
    EventAudio::StudioSystem* studioSystem;
    bool monitorReady;

private:
    void Sample();
};
} // namespace Game
