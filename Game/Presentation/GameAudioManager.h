#pragma once
// The game's audio manager as the game core reaches it: its focus handler,
// the music and effects volumes and their mute flags. The sound systems
// come with the presentation; until then the calls go to the presentation
// services (the volumes answer 1 and nothing is stored by default,
// recorded in tests).
//
//   GameAudioManager::set_MusicVolume(0.4f);

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace System
{
class String;
}

namespace Game
{
class SoundEvent;

class PresentationServices
{
public:
    virtual ~PresentationServices() = default;
    virtual void OnAudioFocusChanged(bool) {}
    virtual float GetMusicVolume() { return 1.0f; }
    virtual void SetMusicVolume(float) {}
    virtual float GetEffectsVolume() { return 1.0f; }
    virtual void SetEffectsVolume(float) {}
    virtual void SetMusicMuted(bool) {}
    virtual void SetEffectsMuted(bool) {}
    // One sound of the game's sound table by name (silent until the sound
    // table exists).
    virtual void PlaySound(System::String*) {}
    // Stops a looping sound of the table by name.
    virtual void StopSound(System::String*) {}
    // The sound facade's calls on one serialized sound: a new playing
    // instance (none until the sound kit is there), play, stop.
    virtual System::Object* CreateSoundInstance(SoundEvent*) { return nullptr; }
    virtual void PlaySoundEvent(SoundEvent*, bool) {}
    virtual void StopSoundEvent(SoundEvent*) {}
    // The numbered impact sound at a volume (silent below 0.01 effects
    // volume), and the projectile group's reflection sound.
    virtual void PlayNumberedSound(int32_t, int32_t, float) {}
    virtual void PlayReflectionSound() {}
};
PresentationServices& GetPresentationServices();
PresentationServices* SetPresentationServices(PresentationServices* services);

class GameAudioManager : public System::Object
{
    VORPEX_CLASS(GameAudioManager, System::Object)
public:
    // Subscribed to the flow controller's AudioFocusChanged.
    static void HandleAudioFocus(bool focus) { GetPresentationServices().OnAudioFocusChanged(focus); }
    static float get_MusicVolume() { return GetPresentationServices().GetMusicVolume(); }
    static void set_MusicVolume(float value) { GetPresentationServices().SetMusicVolume(value); }
    static float get_EffectsVolume() { return GetPresentationServices().GetEffectsVolume(); }
    static void set_EffectsVolume(float value) { GetPresentationServices().SetEffectsVolume(value); }
    static void set_MusicMuted(bool value) { GetPresentationServices().SetMusicMuted(value); }
    static void set_EffectsMuted(bool value) { GetPresentationServices().SetEffectsMuted(value); }
    static void PlaySound(System::String* name) { GetPresentationServices().PlaySound(name); }
    static void StopSound(System::String* name) { GetPresentationServices().StopSound(name); }
    static void PlayNumberedSound(int32_t id, int32_t unused, float volume)
    {
        GetPresentationServices().PlayNumberedSound(id, unused, volume);
    }
    static void PlayReflectionSound() { GetPresentationServices().PlayReflectionSound(); }
};
} // namespace Game
