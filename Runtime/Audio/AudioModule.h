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
    // Run-time clips and script filters are not built yet: these keep their
    // slots and answer null, false or 0.
    AudioClip* CreateStreamedClip(void*, bool, bool, int) override { return nullptr; }
    bool IsStreamableFormat(const char*) override { return false; }
    AudioKit::DSP* GetOrCreateFilterDSP(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateCustomFilter(ScriptBehaviour*) override { return nullptr; }
    void DestroyCustomFilter(AudioCustomFilter*) override {}
    AudioKit::DSP* GetFilterDSP(AudioCustomFilter*) override { return nullptr; }
    int SetFilterBypass(AudioKit::DSP*, bool) override { return 0; }
    void ApplySettings(int mode) override;
    bool SetOutputDevice(const AudioKit::Guid* guid) override;
    void SetPreferredOutputDevice(const AudioKit::Guid* guid) override;
    int GetNumOutputDrivers() override;
    bool IsAudioDisabled() override;
};

// Puts the module's creation and clean-up into the module registry.
void RegisterAudioModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
