#pragma once
// SoundPlayback: the sound facade's working body. Every SoundEvent the game
// plays passes its gates here (effects level, disabled, the global
// parameter, the per-path throttle, the one-shot repeat interval) before
// the first kit call; persistent sounds keep one instance and are tracked
// so they pause, resume and stop together; one-shots are started and
// released at once. SoundFacade's calls reach it through the presentation
// services the audio manager installs.
//
//   SoundPlayback::Play(manager->interfaceSoundTable->ui_click, false);
//
// Main thread only; the static state is made on first use, in its field order.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace EventAudio
{
class EventInstance;
}

namespace Game
{
class SoundEvent;
template <class K, class V>
class OrderedMap;

// The sound that last played a throttled event path, and when (unscaled time).
class PlayThrottleRecord : public System::Object
{
    VORPEX_CLASS(PlayThrottleRecord, System::Object)
public:
    static PlayThrottleRecord* New(SoundEvent* sound, float time);
    SoundEvent* sound;
    float time;
};

class SoundPlayback : public System::Object
{
    VORPEX_CLASS(SoundPlayback, System::Object)
public:
    using SoundList = System::Collections::Generic::List<SoundEvent*>;
    using ThrottleMap = OrderedMap<System::String*, PlayThrottleRecord*>;

    static void Play(SoundEvent* sound, bool asMusic);
    static void PlayWithParameter(SoundEvent* sound, System::String* parameterName, float value);
    // -1 stands for the global value.
    static void PlayWithValue(SoundEvent* sound, int32_t value);
    static void PlayWithLevel(SoundEvent* sound);
    static void PlayWithVariant(SoundEvent* sound, float value);
    static void Stop(SoundEvent* sound);
    static void StopAll();
    static void Pause(SoundEvent* sound);
    static void Resume(SoundEvent* sound);
    static void SetPaused(SoundEvent* sound, bool pause) { pause ? Pause(sound) : Resume(sound); }
    static void PauseAll(bool pause);
    static void PruneFinished();
    // 2 (stopped) without a usable instance.
    static int32_t GetPlaybackState(SoundEvent* sound);
    static EventAudio::EventInstance* CreateInstance(SoundEvent* sound);
    static void SetGlobalValue(int32_t value);
    static void PeriodicCleanup();
    static void DropExpiredThrottleRecords();
    static void LogTrackedSounds();
    static int32_t CheckResult(int32_t result);

    // The event path the sound names (its asset's, else its own); null
    // when it names none or its asset was destroyed.
    static System::String* EventPathOf(SoundEvent* sound);
    // What log lines show for the sound: the asset's name, else its path.
    static System::String* NameOf(SoundEvent* sound);
    // The cached instance when it is not null and still valid.
    static EventAudio::EventInstance* UsableInstance(SoundEvent* sound);
    static bool IsPaused(SoundEvent* sound);
    // The static state made, as the class's first use does.
    static void EnsureState();
    // Back to the state of a fresh process (arena scenarios start clean).
    static void ResetState();

    static SoundList* trackedSounds;
    static bool allPaused;
    static ThrottleMap* pathThrottle;
    static int32_t globalValue;

private:
    static float EffectsLevel();
    // Step 7 on of Play: the throttle, then the persistent or one-shot start.
    static void PlayGated(SoundEvent* sound, bool asMusic);
    static void StartPersistent(SoundEvent* sound, bool asMusic);
    static void DebugLog(SoundEvent* sound, System::String* detail);
};
} // namespace Game
