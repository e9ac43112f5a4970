// Native bodies of NuvraEngine.AudioSource. Each fetches the native source
// first: a null or destroyed receiver raises NullReferenceException with an
// empty message, except PlayOneShot with a null or dead clip, which does
// nothing at all.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Audio/AudioClasses.h"

#include <cmath>

namespace Nuvra
{
namespace
{
using ManagedSource = NuvraEngine::AudioSource;
using ManagedClip = NuvraEngine::AudioClip;

// Delays given to Play count samples at this rate, whatever the output's.
constexpr double kPlayDelaySampleRate = 44100.0;

// Warnings name the source while its native object lives, else nothing.
int32_t SourceInstanceID(ManagedSource* self)
{
    Object* native = NativeOrNull(self);
    return native != nullptr ? native->GetInstanceID() : 0;
}

float AudioSource_get_volume(ManagedSource* self)
{
    return NativeReceiver<AudioSource>(self).GetVolume();
}

void AudioSource_set_volume(ManagedSource* self, float value)
{
    NativeReceiver<AudioSource>(self).SetVolume(value);
}

float AudioSource_get_pitch(ManagedSource* self)
{
    return NativeReceiver<AudioSource>(self).GetPitch();
}

void AudioSource_set_pitch(ManagedSource* self, float value)
{
    // The value is tested before the receiver is fetched, so an infinite pitch logs a warning and
    // returns without raising, even on a null receiver; the warning then carries instance ID 0.
    if (std::isinf(value))
    {
        NUVRA_LOG_AT("Attempt to set pitch to infinite value from script ignored!", kLogModeWarning,
                     SourceInstanceID(self));
        return;
    }
    // std::isinf is false for NaN, so NaN needs its own test. Both early returns leave the
    // source's pitch as it was.
    if (std::isnan(value))
    {
        NUVRA_LOG_AT("Attempt to set pitch to NaN value from script ignored!", kLogModeWarning,
                     SourceInstanceID(self));
        return;
    }
    NativeReceiver<AudioSource>(self).SetPitch(value);
}

ManagedClip* AudioSource_get_clip(ManagedSource* self)
{
    AudioClip* clip = NativeReceiver<AudioSource>(self).GetAudioClip();
    // The static downcast makes no check at run time; it relies on the wrapper of an AudioClip
    // being a managed AudioClip.
    return static_cast<ManagedClip*>(GetOrCreateScriptingWrapper(clip));
}

void AudioSource_set_clip(ManagedSource* self, ManagedClip* value)
{
    AudioSource& source = NativeReceiver<AudioSource>(self);
    // A null or destroyed managed clip becomes a null pointer and is passed on, so assigning null
    // from script reaches SetAudioClip instead of raising.
    source.SetAudioClip(static_cast<AudioClip*>(NativeOrNull(value)));
}

void AudioSource_Play(ManagedSource* self, uint64_t delay)
{
    // The warning comes before the receiver check, so a delayed Play on a null source logs it with
    // ID 0 and then raises. The delay is still honoured below.
    if (delay != 0)
        NUVRA_LOG_AT("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                     kLogModeWarning, SourceInstanceID(self));
    // The delay goes from samples to seconds and changes sign: 22050 gives -(22050 / 44100) =
    // -0.5, a start half a second ahead. A delay of 0 gives negative zero, which compares equal to
    // 0.
    AudioSource& source = NativeReceiver<AudioSource>(self);
    // A negative time is a start that many seconds from now.
    source.Play(-(static_cast<double>(delay) / kPlayDelaySampleRate));
}

void AudioSource_PlayOneShot(ManagedSource* self, ManagedClip* clip, float volumeScale)
{
    // The clip is resolved before the receiver, so a dead clip ends the call quietly even when the
    // source is null too; swapping the two steps would make that case raise.
    auto* nativeClip = static_cast<AudioClip*>(NativeOrNull(clip));
    if (nativeClip == nullptr)
        return;
    NativeReceiver<AudioSource>(self).PlayOneShot(*nativeClip, volumeScale);
}

void AudioSource_set_loop(ManagedSource* self, bool value)
{
    NativeReceiver<AudioSource>(self).SetLoop(value);
}

void AudioSource_set_playOnAwake(ManagedSource* self, bool value)
{
    NativeReceiver<AudioSource>(self).SetPlayOnAwake(value);
}

void AudioSource_set_priority(ManagedSource* self, int32_t value)
{
    NativeReceiver<AudioSource>(self).SetPriority(value);
}
} // namespace

// The bodies above have internal linkage, so they are reached through the pointers handed over
// here. A new body needs its own line, with the managed receiver as its first parameter.
void RegisterAudioSourceBindings()
{
    RegisterInternalCall("NuvraEngine.AudioSource::get_volume", &AudioSource_get_volume);
    RegisterInternalCall("NuvraEngine.AudioSource::set_volume", &AudioSource_set_volume);
    RegisterInternalCall("NuvraEngine.AudioSource::get_pitch", &AudioSource_get_pitch);
    RegisterInternalCall("NuvraEngine.AudioSource::set_pitch", &AudioSource_set_pitch);
    RegisterInternalCall("NuvraEngine.AudioSource::get_clip", &AudioSource_get_clip);
    RegisterInternalCall("NuvraEngine.AudioSource::set_clip", &AudioSource_set_clip);
    RegisterInternalCall("NuvraEngine.AudioSource::Play", &AudioSource_Play);
    RegisterInternalCall("NuvraEngine.AudioSource::PlayOneShot", &AudioSource_PlayOneShot);
    RegisterInternalCall("NuvraEngine.AudioSource::set_loop", &AudioSource_set_loop);
    RegisterInternalCall("NuvraEngine.AudioSource::set_playOnAwake", &AudioSource_set_playOnAwake);
    RegisterInternalCall("NuvraEngine.AudioSource::set_priority", &AudioSource_set_priority);
}
} // namespace Nuvra
