/*
 * Tells a class registry about the six audio classes by handing it, per class, the class ID and
 * the address of its RegisterClass function. Nothing is registered on the spot by this code: the
 * functions are passed as callbacks. The overload without arguments does the same on the registry
 * from GetClassRegistry.
 */
#include "Runtime/Audio/RegisterAudioClasses.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterAudioClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(AudioManager::kClassID, &AudioManager::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(SampleClip::kClassID, &SampleClip::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(AudioClip::kClassID, &AudioClip::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(AudioBehaviour::kClassID, &AudioBehaviour::RegisterClass, nullptr, nullptr,
                                          nullptr);
    // The listener and the source also bring an InitializeClass function, passed in the slot that
    // the four classes above leave null.
    registry.SetClassRegistrationCallback(AudioListener::kClassID, &AudioListener::RegisterClass,
                                          &AudioListener::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(AudioSource::kClassID, &AudioSource::RegisterClass,
                                          &AudioSource::InitializeClass, nullptr, nullptr);
}

void RegisterAudioClasses()
{
    RegisterAudioClasses(GetClassRegistry());
}
} // namespace Nuvra
