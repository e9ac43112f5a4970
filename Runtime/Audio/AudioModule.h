#pragma once
// The audio engine's one interface object: the player loop, the player's
// pause and shutdown code and scene loading reach audio only through it.

#include "Runtime/Player/ModuleInterfaces.h"

namespace Nuvra
{
struct ModuleCallbackRegistry;

class AudioModule : public IAudio
{
public:
    void SetListenerPause(bool pause) override;
    void SetApplicationPause(bool pause) override;
    void FixedUpdate() override;
    void Update() override;
    // Nothing adds to the media registry, so its walks find nothing.
    void CleanupMediaRegistry() override {}
    void UpdateMediaRegistry() override {}
    void SceneChangeMediaRegistry() override {}
    void MediaRegistryNotifyFirst() override {}
    void MediaRegistryNotifySecond() override {}
    // No script entry point makes a clip from a download here, so this
    // keeps its slot and answers null.
    AudioClip* CreateStreamedClip(void*, bool, bool, int) override { return nullptr; }
    bool IsStreamableFormat(const char* extension) override;
    // Script filters: made, asked and deleted by the script-component glue.
    AudioKit::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateCustomFilter(ScriptBehaviour* behaviour) override;
    void DestroyCustomFilter(AudioCustomFilter* filter) override;
    AudioKit::DSP* GetFilterDSP(AudioCustomFilter* filter) override;
    int SetFilterBypass(AudioKit::DSP* dsp, bool bypass) override;
    void ApplySettings(int mode) override;
    bool SetOutputDevice(const AudioKit::Guid* guid) override;
    void SetPreferredOutputDevice(const AudioKit::Guid* guid) override;
    int GetNumOutputDrivers() override;
    bool IsAudioDisabled() override;
    void Quit() override;
};

// Puts the module's creation and clean-up into the module registry.
void RegisterAudioModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
