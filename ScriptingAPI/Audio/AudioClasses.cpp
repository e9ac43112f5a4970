/*
 * Connects script-visible audio objects to the engine in both directions. Calls from scripts go
 * out through internal calls bound by a full name and a signature whose first parameter is the
 * receiver. Calls from the engine come in through the Invoke... methods, which pass their argument
 * on to a stored delegate if there is one. The clip keeps its delegates per instance, while the
 * configuration handler is one static shared by all subscribers. The blocks at the end register
 * the classes, and RegisterAudioApiClasses touches each of them.
 */
#include "ScriptingAPI/Audio/AudioClasses.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;

// Event accessors keep one handler class: combining a callback of another
// class is a cast error, as for any event.
template <class Handler> Handler* CombineChecked(Handler* current, Handler* value)
{
    // Combining null with null gives null, which the check below lets through; with one side null
    // the other comes back unchanged.
    System::Delegate* combined = System::Delegate::Combine(current, value);
    // Compares the exact class, so a delegate of another type is refused even though both are
    // multicast delegates. The check runs before the caller assigns the result, so a raised cast
    // error leaves the stored handler as it was.
    if (combined != nullptr && combined->GetScriptingClass() != Handler::VorpexClass())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    return static_cast<Handler*>(combined);
}
} // namespace

// Head of the combined subscriber list; null means nobody is subscribed. Adding and removing
// replace this pointer with the combined or reduced delegate.
AudioSettings::AudioConfigurationChangeHandler* AudioSettings::s_ConfigurationChangedHandler = nullptr;

void AudioClip::PCMReaderCallback::Invoke(System::ArrayOf<float>* data)
{
    // Each entry is the address of an argument's storage, not the argument itself. For this
    // reference parameter that means the address of the local pointer, which stays valid because
    // DynamicInvoke runs before the parameter goes out of scope.
    void* arguments[] = {&data};
    DynamicInvoke(arguments);
}

void AudioClip::PCMSetPositionCallback::Invoke(int32_t position)
{
    // The same convention for a value type: the entry points at the integer, with no boxing here.
    void* arguments[] = {&position};
    DynamicInvoke(arguments);
}

float AudioClip::get_length()
{
    return InstanceInternalCall<"NuvraEngine.AudioClip::get_length", float(AudioClip*)>::Invoke(this);
}

void AudioClip::InvokePCMReaderCallback_Internal(System::ArrayOf<float>* data)
{
    // Without a reader the array goes back to the engine with its contents untouched. With one,
    // the callback writes into this same array, so nothing has to be returned.
    if (m_ReaderCallback != nullptr)
        m_ReaderCallback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    // Tested separately from the reader, since a clip may have either callback without the other.
    if (m_SetPositionCallback != nullptr)
        m_SetPositionCallback->Invoke(position);
}

void AudioSettings::AudioConfigurationChangeHandler::Invoke(bool deviceWasChanged)
{
    void* arguments[] = {&deviceWasChanged};
    DynamicInvoke(arguments);
}

void AudioSettings::add_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value)
{
    // Not synchronised: the field is read, combined and written back in separate steps, so two
    // threads subscribing at once could lose one handler.
    s_ConfigurationChangedHandler = CombineChecked(s_ConfigurationChangedHandler, value);
}

void AudioSettings::remove_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value)
{
    // Needs no class check, because removal yields the current delegate, a shorter one of the same
    // class, or null once the last entry is gone. That null is what the notice below tests for.
    s_ConfigurationChangedHandler = static_cast<AudioConfigurationChangeHandler*>(
        System::Delegate::Remove(s_ConfigurationChangedHandler, value));
}

void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    // An event without subscribers is a null delegate, so it has to be tested before Invoke is
    // called on it.
    if (s_ConfigurationChangedHandler != nullptr)
        s_ConfigurationChangedHandler->Invoke(deviceWasChanged);
}

float AudioSource::get_volume()
{
    return InstanceInternalCall<"NuvraEngine.AudioSource::get_volume", float(AudioSource*)>::Invoke(this);
}

void AudioSource::set_volume(float value)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::set_volume", void(AudioSource*, float)>::Invoke(this, value);
}

float AudioSource::get_pitch()
{
    return InstanceInternalCall<"NuvraEngine.AudioSource::get_pitch", float(AudioSource*)>::Invoke(this);
}

void AudioSource::set_pitch(float value)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::set_pitch", void(AudioSource*, float)>::Invoke(this, value);
}

AudioClip* AudioSource::get_clip()
{
    return InstanceInternalCall<"NuvraEngine.AudioSource::get_clip", AudioClip*(AudioSource*)>::Invoke(this);
}

void AudioSource::set_clip(AudioClip* value)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::set_clip", void(AudioSource*, AudioClip*)>::Invoke(this, value);
}

// Target of both Play overloads: the one without arguments passes a delay of 0. Because the name
// is overloaded, the registration below casts the member pointer to select each signature;
// PlayOneShot is handled the same way.
void AudioSource::Play(uint64_t delay)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::Play", void(AudioSource*, uint64_t)>::Invoke(this, delay);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::PlayOneShot", void(AudioSource*, AudioClip*, float)>::Invoke(
        this, clip, volumeScale);
}

void AudioSource::set_loop(bool value)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::set_loop", void(AudioSource*, bool)>::Invoke(this, value);
}

void AudioSource::set_playOnAwake(bool value)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::set_playOnAwake", void(AudioSource*, bool)>::Invoke(this, value);
}

void AudioSource::set_priority(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.AudioSource::set_priority", void(AudioSource*, int32_t)>::Invoke(this, value);
}

VORPEX_BEGIN_CLASS(AudioClip, "NuvraEngine", "AudioClip", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_ReaderCallback, kFieldPrivate)
    VORPEX_FIELD(m_SetPositionCallback, kFieldPrivate)
    VORPEX_METHOD(get_length)
    VORPEX_METHOD_EX("InvokePCMReaderCallback_Internal", &Self::InvokePCMReaderCallback_Internal, kMethodPrivate)
    VORPEX_METHOD_EX("InvokePCMSetPositionCallback_Internal", &Self::InvokePCMSetPositionCallback_Internal,
                     kMethodPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AudioClip::PCMReaderCallback, "NuvraEngine", "PCMReaderCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(AudioClip)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AudioClip::PCMSetPositionCallback, "NuvraEngine", "PCMSetPositionCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(AudioClip)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AudioSettings, "NuvraEngine", "AudioSettings", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeAbstract)
    VORPEX_FIELD(s_ConfigurationChangedHandler, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(add_OnAudioConfigurationChanged)
    VORPEX_METHOD(remove_OnAudioConfigurationChanged)
    VORPEX_METHOD_EX("InvokeOnAudioConfigurationChanged", &Self::InvokeOnAudioConfigurationChanged,
                     kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AudioSettings::AudioConfigurationChangeHandler, "NuvraEngine", "AudioConfigurationChangeHandler",
                   kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(AudioSettings)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AudioBehaviour, "NuvraEngine", "AudioBehaviour", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AudioSource, "NuvraEngine", "AudioSource", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_volume)
    VORPEX_METHOD(set_volume)
    VORPEX_METHOD(get_pitch)
    VORPEX_METHOD(set_pitch)
    VORPEX_METHOD(get_clip)
    VORPEX_METHOD(set_clip)
    VORPEX_METHOD_EX("Play", static_cast<void (AudioSource::*)(uint64_t)>(&Self::Play), kMethodPublic)
    VORPEX_METHOD_EX("Play", static_cast<void (AudioSource::*)()>(&Self::Play), kMethodPublic)
    VORPEX_METHOD_EX("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*, float)>(&Self::PlayOneShot),
                     kMethodPublic)
    VORPEX_METHOD_EX("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&Self::PlayOneShot),
                     kMethodPublic)
    VORPEX_METHOD(set_loop)
    VORPEX_METHOD(set_playOnAwake)
    VORPEX_METHOD(set_priority)
VORPEX_END_CLASS()

void RegisterAudioApiClasses()
{
    // The returned classes are discarded; the calls are made for their effect. A class added to
    // this file needs its own line here to be covered as well.
    AudioClip::VorpexClass();
    AudioClip::PCMReaderCallback::VorpexClass();
    AudioClip::PCMSetPositionCallback::VorpexClass();
    AudioSettings::VorpexClass();
    AudioSettings::AudioConfigurationChangeHandler::VorpexClass();
    AudioBehaviour::VorpexClass();
    AudioSource::VorpexClass();
    // The reader callback receives its samples as a float array, so the array class is named here
    // along with the audio classes.
    System::ArrayOf<float>::VorpexClass();
}
} // namespace NuvraEngine
