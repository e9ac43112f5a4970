/*
 * Forwards the player's audio calls to the running AudioManager, and script-filter calls to the
 * AudioCustomFilter or DSP passed in. The manager is looked up on each call and not stored, so it
 * may come and go while the module stays. With no manager running, commands do nothing and queries
 * give a fixed answer. The module object itself is made and deleted by the callbacks registered at
 * the end.
 */
#include "Runtime/Audio/AudioModule.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
namespace
{
void ModuleHook()
{
}

void CreateAudioModule()
{
    SetAudioModule(new AudioModule());
}

void DestroyAudioModule()
{
    delete static_cast<AudioModule*>(GetAudioModule());
    // Cleared after the delete so that later lookups don't find a freed object.
    SetAudioModule(nullptr);
}
} // namespace

void AudioModule::SetListenerPause(bool pause)
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->SetPause(pause);
}

void AudioModule::SetApplicationPause(bool pause)
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->SetApplicationPause(pause);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = AudioManager::GetRunning())
    {
        manager->Update();
        // Fetched after the manager's update, so no pointer is held across that call; it is null
        // while the kit is closed.
        if (SoundManager* sounds = manager->GetSoundManager())
            sounds->Update();
    }
}

void AudioModule::Quit()
{
    // Silence at once (the mixer paused, as a paused listener is): the
    // sources and the system themselves go with the object teardown.
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->SetPause(true);
}

bool AudioModule::IsStreamableFormat(const char* extension)
{
    return AudioClip::IsFormatSupported(extension);
}

AudioKit::DSP* AudioModule::GetOrCreateFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
}

// Allocated under kMemNewDelete, the label DestroyCustomFilter must also use. The caller owns the
// filter until it hands it back there.
AudioCustomFilter* AudioModule::CreateCustomFilter(ScriptBehaviour* behaviour)
{
    return NUVRA_NEW(AudioCustomFilter, kMemNewDelete)(behaviour);
}

void AudioModule::DestroyCustomFilter(AudioCustomFilter* filter)
{
    if (filter != nullptr)
        NUVRA_DELETE(filter, kMemNewDelete);
}

AudioKit::DSP* AudioModule::GetFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetDSP() : nullptr;
}

// A null DSP, which GetFilterDSP gives for a null filter, yields kResultInvalidParam instead of a
// crash.
int AudioModule::SetFilterBypass(AudioKit::DSP* dsp, bool bypass)
{
    return dsp != nullptr ? dsp->setBypass(bypass) : AudioKit::kResultInvalidParam;
}

// The mode argument is ignored: AwakeAfterLoad works from the manager's current settings.
void AudioModule::ApplySettings(int)
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->AwakeAfterLoad();
}

bool AudioModule::SetOutputDevice(const AudioKit::Guid* guid)
{
    AudioManager* manager = AudioManager::GetRunning();
    return manager ? manager->SetOutputDevice(guid) : false;
}

void AudioModule::SetPreferredOutputDevice(const AudioKit::Guid* guid)
{
    if (AudioManager* manager = AudioManager::GetRunning())
        manager->SetPreferredOutputDevice(guid);
}

int AudioModule::GetNumOutputDrivers()
{
    AudioManager* manager = AudioManager::GetRunning();
    return manager ? manager->GetNumOutputDrivers() : 0;
}

bool AudioModule::IsAudioDisabled()
{
    AudioManager* manager = AudioManager::GetRunning();
    // No manager counts as disabled, so callers need no separate check.
    return manager ? manager->IsAudioDisabled() : true;
}

void RegisterAudioModule(ModuleCallbackRegistry& registry)
{
    registry.m_ModuleHook.Register(&ModuleHook);
    registry.m_Initialize.Register(&CreateAudioModule);
    registry.m_Cleanup.Register(&DestroyAudioModule);
}
} // namespace Nuvra
