#pragma once
// The engine's own audio as scripts see it: clips (with the callback
// protocol of script-fed clips), the configuration-change event and the
// audio source component.
//
//   source->set_clip(hit);
//   source->PlayOneShot(hit);                 // at once, volume scale 1
//   source->set_pitch(1.5f);
//   AudioSettings::add_OnAudioConfigurationChanged(handler);
//
// Members that reach the engine are internal calls on the native object; a
// destroyed receiver raises NullReferenceException with an empty message.
// Three methods are called by the engine by name: the clip's two PCM
// callbacks and the settings' configuration-change notice.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class AudioClip : public Object
{
    VORPEX_CLASS(AudioClip, Object)

    // Fills the sample data of a script-fed clip in place.
    class PCMReaderCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(PCMReaderCallback, System::MulticastDelegate)
        void Invoke(System::ArrayOf<float>* data);
    };
    // Told when playback of a script-fed clip jumps to a sample position.
    class PCMSetPositionCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(PCMSetPositionCallback, System::MulticastDelegate)
        void Invoke(int32_t position);
    };

    // Internal call: the clip's length in seconds.
    float get_length();
    // Called by the engine by name; nothing without a reader.
    void InvokePCMReaderCallback_Internal(System::ArrayOf<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);

    // No member of the API sets these: they stay null unless a clip is made
    // with callbacks.
    PCMReaderCallback* m_ReaderCallback;
    PCMSetPositionCallback* m_SetPositionCallback;
};
VORPEX_MANAGED_NAME(AudioClip, "NuvraEngine.AudioClip")
VORPEX_MANAGED_NAME(AudioClip::PCMReaderCallback, "NuvraEngine.AudioClip/PCMReaderCallback")
VORPEX_MANAGED_NAME(AudioClip::PCMSetPositionCallback, "NuvraEngine.AudioClip/PCMSetPositionCallback")

class AudioSettings : public System::Object
{
    VORPEX_CLASS(AudioSettings, System::Object)

    class AudioConfigurationChangeHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(AudioConfigurationChangeHandler, System::MulticastDelegate)
        void Invoke(bool deviceWasChanged);
    };

    static void add_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value);
    static void remove_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value);
    // Called by the engine by name after the output configuration changed;
    // nothing without subscribers.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);

    static AudioConfigurationChangeHandler* s_ConfigurationChangedHandler;
};
VORPEX_MANAGED_NAME(AudioSettings, "NuvraEngine.AudioSettings")
VORPEX_MANAGED_NAME(AudioSettings::AudioConfigurationChangeHandler,
                    "NuvraEngine.AudioSettings/AudioConfigurationChangeHandler")

class AudioBehaviour : public Behaviour
{
    VORPEX_CLASS(AudioBehaviour, Behaviour)
};
VORPEX_MANAGED_NAME(AudioBehaviour, "NuvraEngine.AudioBehaviour")

class AudioSource : public AudioBehaviour
{
    VORPEX_CLASS(AudioSource, AudioBehaviour)

    // --- Internal calls -----------------------------------------------------
    float get_volume();
    void set_volume(float value);
    float get_pitch();
    // Infinite and NaN values are refused with a warning; the pitch stays.
    void set_pitch(float value);
    // Null when the source has none.
    AudioClip* get_clip();
    // Null, or a clip whose native object is gone, clears the clip.
    void set_clip(AudioClip* value);
    // Delay in samples at 44100 Hz; a non-zero delay is deprecated (warned)
    // but still honoured.
    void Play(uint64_t delay);
    // A null or destroyed clip plays nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void set_loop(bool value);
    void set_playOnAwake(bool value);
    void set_priority(int32_t value);

    // --- Defaults -----------------------------------------------------------
    void Play() { Play(0); }
    void PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0f); }
};
VORPEX_MANAGED_NAME(AudioSource, "NuvraEngine.AudioSource")

void RegisterAudioApiClasses();
} // namespace NuvraEngine
