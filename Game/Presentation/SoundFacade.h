#pragma once
// The game's one way to sound a serialized SoundEvent: create its playing
// instance, play it, stop it. The presentation systems grow this class;
// until then the calls go to the presentation services.
//
//   SoundFacade::Play(sounds->sound0, false);

#include "Game/Presentation/GameAudioManager.h"

namespace Game
{
class SoundFacade : public System::Object
{
    VORPEX_CLASS(SoundFacade, System::Object)
public:
    static System::Object* CreateInstance(SoundEvent* sound) { return GetPresentationServices().CreateSoundInstance(sound); }
    static void Play(SoundEvent* sound, bool asMusic) { GetPresentationServices().PlaySoundEvent(sound, asMusic); }
    static void Stop(SoundEvent* sound) { GetPresentationServices().StopSoundEvent(sound); }
    static void SetPaused(SoundEvent* sound, bool paused) { GetPresentationServices().SetSoundEventPaused(sound, paused); }
    // The level exit's calls.
    static void set_GlobalValue(float value) { GetPresentationServices().SetGlobalValue(value); }
    static void RefreshMusic() { GetPresentationServices().RefreshMusic(); }
    // --- The flow's sequences ------------------------------------------------------
    static void StopAll() { GetPresentationServices().StopAllSounds(); }
    static void PauseAll(bool pause) { GetPresentationServices().PauseAllSounds(pause); }
    // --- One parameter of a playing instance -------------------------------------
    static bool IsValid(System::Object* instance)
    {
        return instance != nullptr && GetPresentationServices().IsSoundInstanceValid(instance);
    }
    static bool GetParameter(System::Object* instance, System::String* name, float& value)
    {
        return GetPresentationServices().GetSoundParameter(instance, name, value);
    }
    static void SetParameter(System::Object* instance, System::String* name, float value)
    {
        GetPresentationServices().SetSoundParameter(instance, name, value);
    }
};
} // namespace Game
