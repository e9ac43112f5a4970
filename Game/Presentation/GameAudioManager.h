#pragma once
// The game's audio manager as the game core reaches it: its focus handler,
// the music and effects volumes and their mute flags. The sound systems
// come with the presentation; until then the calls go to the presentation
// services (the volumes answer 1 and nothing is stored by default,
// recorded in tests).
//
//   GameAudioManager::set_MusicVolume(0.4f);

#include "Platform/Vorpex/ClassRegistration.h"
#include <cstdint>
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class SoundEvent;
class TweenArgs;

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
    // The sound's playing instance paused (true) or resumed (false).
    virtual void SetSoundEventPaused(SoundEvent*, bool) {}

    // --- Result sounds and the music table -----------------------------------------
    // An entry of the result sound list; a track of the music table made
    // the current music.
    virtual void PlayResultSound(int32_t) {}
    virtual void PlayMusic(int32_t) {}
    // The popup music of the tutorial's triggers, by its value.
    virtual void PlayPopupMusic(int32_t) {}
    // --- The level exit's calls --------------------------------------------------
    virtual void StopAllMusic() {}
    // The sound facade's global parameter value, and the music brought in
    // line with it.
    virtual void SetGlobalValue(float) {}
    virtual void RefreshMusic() {}
    // --- The flow's sequences ------------------------------------------------------
    // Every sound stopped, paused or resumed; the three run sounds stopped;
    // the end track played; music, ambience and music flags stopped; the
    // ambience set alone stopped.
    virtual void StopAllSounds() {}
    virtual void PauseAllSounds(bool) {}
    virtual void StopRunSounds() {}
    virtual void PlayEndMusic() {}
    virtual void StopMusicAndAmbience() {}
    virtual void StopAmbience() {}
    // The cut-scene director plays a cut-scene (skippable or not) and
    // raises its finished event through CutsceneDirector::RaiseFinished.
    virtual void PlayCutscene(bool, int32_t) {}
    // The numbered impact sound at a volume (silent below 0.01 effects
    // volume), and the projectile group's reflection sound.
    virtual void PlayNumberedSound(int32_t, int32_t, float) {}
    virtual void PlayReflectionSound() {}
    // --- One parameter of a playing sound instance -------------------------------
    // Whether the instance still plays an event; a parameter's value read
    // (false when it cannot be) and written. Nothing is valid until the
    // sound kit is there.
    virtual bool IsSoundInstanceValid(System::Object*) { return false; }
    virtual bool GetSoundParameter(System::Object*, System::String*, float&) { return false; }
    virtual void SetSoundParameter(System::Object*, System::String*, float) {}

    // --- The HUD's named sounds and its quit music ---------------------------------
    // The playback state of a named sound: 0 playing, 1 sustaining, 2
    // stopped, 3 starting, 4 stopping (stopped while nothing plays it).
    virtual int32_t GetSoundPlaybackState(System::String*) { return 2; }
    virtual void PlayMusicWithParameter(int32_t, System::String*, float) {}
    // The tween library: an object moved to a position by an argument
    // table, and every tween on an object stopped.
    virtual void TweenMoveTo(NuvraEngine::GameObject*, TweenArgs*) {}
    virtual void TweenStopAll(NuvraEngine::GameObject*) {}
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

    // --- Result sounds and the music table -----------------------------------------
    static void PlayResultSound(int32_t index) { GetPresentationServices().PlayResultSound(index); }
    // The track's position in the music table becomes the current music.
    static void PlayMusic(int32_t track) { GetPresentationServices().PlayMusic(track); }
    static void PlayPopupMusic(int32_t value) { GetPresentationServices().PlayPopupMusic(value); }
    // The level exit's call.
    static void StopAllMusic() { GetPresentationServices().StopAllMusic(); }
    // --- The flow's sequences ------------------------------------------------------
    static void PlayEndMusic() { GetPresentationServices().PlayEndMusic(); }
    static void StopMusicAndAmbience() { GetPresentationServices().StopMusicAndAmbience(); }
    static void StopAmbience() { GetPresentationServices().StopAmbience(); }
    static void StopRunSounds() { GetPresentationServices().StopRunSounds(); }
    static void PlayNumberedSound(int32_t id, int32_t unused, float volume)
    {
        GetPresentationServices().PlayNumberedSound(id, unused, volume);
    }
    static void PlayReflectionSound() { GetPresentationServices().PlayReflectionSound(); }
    // --- The HUD's named sounds and its quit music ---------------------------------
    static int32_t GetSoundPlaybackState(System::String* name)
    {
        return GetPresentationServices().GetSoundPlaybackState(name);
    }
    static void PlayMusicWithParameter(int32_t track, System::String* parameter, float value)
    {
        GetPresentationServices().PlayMusicWithParameter(track, parameter, value);
    }
};
} // namespace Game
