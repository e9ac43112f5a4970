/*
 * Samples the sound system's buffer and processor figures and copies them into plain fields that
 * the getters read. UpdateMonitor is the per-frame entry: it initialises on first use, takes a
 * fresh sample, then spreads the two structures over the fields. The switches and test-sound
 * settings are only stored here, and Reset clears part of them.
 */
#include "Game/Presentation/Audio/AudioDebugOptions.h"

#include "Game/Presentation/SoundEvent.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"

namespace Game
{
using EventAudio::RuntimeUtils;

void AudioDebugOptions::Sample()
{
    if (studioSystem == nullptr)
        return;
    // A failed query leaves the previous sample where it was.
    EventAudio::BufferUsage buffers = bufferUsage;
    // The two queries stand alone: if this one fails, the processor figures below are still
    // refreshed.
    if (RuntimeUtils::CheckResult(studioSystem->getBufferUsage(buffers)))
        bufferUsage = buffers;
    EventAudio::CPUUsage cpu = cpuUsage;
    if (RuntimeUtils::CheckResult(studioSystem->getCPUUsage(cpu)))
        cpuUsage = cpu;
}

void AudioDebugOptions::InitMonitor()
{
    // The studio system has to be stored before Sample runs, which returns at once while it is
    // null.
    studioSystem = EventAudio::RuntimeManager::get_StudioSystem();
    Sample();
    monitorReady = true;
}

void AudioDebugOptions::UpdateMonitor()
{
    if (!monitorReady)
        InitMonitor();
    Sample();
    if (!monitorReady)
        return;
    const EventAudio::BufferInfo& handle = bufferUsage.studioHandle;
    handleCurrentUsage = handle.currentUsage;
    handleCapacity = handle.capacity;
    handlePeakUsage = handle.peakUsage;
    handleStallCount = handle.stallCount;
    handleStallTime = handle.stallTime;
    geometryUsage = cpuUsage.geometryUsage;
    streamUsage = cpuUsage.streamUsage;
    studioUsage = cpuUsage.studioUsage;
    updateUsage = cpuUsage.updateUsage;
    // Running average that keeps three quarters of the old value. From 0, a steady reading of 40
    // gives 10, then 17.5, then about 23.1, so a single spike is damped.
    smoothedDspUsage = (3.0f * smoothedDspUsage + cpuUsage.dspUsage) * 0.25f;
}

void AudioDebugOptions::Reset()
{
    // The studio system, monitorReady and the running average are left alone, so a monitor turned
    // on again carries on from them. logFocusChanges, dumpTrackedSounds and the test values also
    // stay as they are.
    monitorEnabled = false;
    debugKeysEnabled = false;
    logFilterEnabled = false;
    logAllWhileKeyHeld = false;
    testSound = nullptr;
    logFilterSound = nullptr;
}
} // namespace Game

// The sampled figures, the studio system and monitorReady are marked as not serialized; the
// switches and test settings are not.
VORPEX_BEGIN_CLASS(Game::AudioDebugOptions, "Game", "AudioDebugOptions", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(monitorEnabled, kFieldPublic)
    VORPEX_FIELD(logFocusChanges, kFieldPublic)
    VORPEX_FIELD(debugKeysEnabled, kFieldPublic)
    VORPEX_FIELD(testSound, kFieldPublic)
    VORPEX_FIELD(testUsesLevel, kFieldPublic)
    VORPEX_FIELD(testLevelValue, kFieldPublic)
    VORPEX_FIELD(testUsesState, kFieldPublic)
    VORPEX_FIELD(testStateValue, kFieldPublic)
    VORPEX_FIELD(testUsesMain, kFieldPublic)
    VORPEX_FIELD(testMainValue, kFieldPublic)
    VORPEX_FIELD(logFilterEnabled, kFieldPublic)
    VORPEX_FIELD(logFilterSound, kFieldPublic)
    VORPEX_FIELD(logAllWhileKeyHeld, kFieldPublic)
    VORPEX_FIELD(dumpTrackedSounds, kFieldPublic)
    VORPEX_FIELD(bufferUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cpuUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(handleCurrentUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(handleCapacity, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(handlePeakUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(handleStallCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(handleStallTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(smoothedDspUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(geometryUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(streamUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(studioUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateUsage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(studioSystem, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(monitorReady, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
