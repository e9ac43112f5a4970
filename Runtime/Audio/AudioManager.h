#pragma once
// The engine's connection to the audio kit: starts and configures the kit
// system from the audio settings, builds the channel-group tree and the
// master DSP every engine sound is mixed through, keeps the DSP clock with
// its pause accounting, and reacts to output-device changes.

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Objects/GameManager.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Nuvra
{
// One process-wide record shared with effect DSPs: the engine DSP clock
// (frames mixed through the master DSP), flags (bit 0 set on every update,
// bit 1 the player's pause state), the output rate and the DSP buffer length.
// Written on the main thread (flags, format) and by the master unit on the
// mixer thread (the clock), read by every effect on the mixer thread. Each
// value stands alone, so relaxed atomics do: a change reaches an effect one
// block late at worst.
struct AudioEffectSharedState
{
    std::atomic<uint64_t> m_DSPClock{0};
    std::atomic<uint32_t> m_Flags{0};
    std::atomic<int> m_SampleRate{0};
    std::atomic<unsigned int> m_DSPBufferLength{0};
};
AudioEffectSharedState& GetAudioEffectSharedState();
// Guards the queued sample data of run-time clips.
std::recursive_mutex& GetAudioMutex();

struct AudioSettings
{
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = 2;
    int m_SampleRate = 0;
    int m_DSPBufferSize = 0;
    int m_VirtualVoiceCount = 512;
    int m_RealVoiceCount = 32;
    std::string m_SpatializerPlugin;
    bool m_DisableAudio = false;
    bool m_VirtualizeEffects = true;

    void ResetToDefaults() { *this = AudioSettings(); }
    void CheckConsistency();
};

// The manager's view of a source it schedules, updates and pauses
// (AudioSource is the one the engine has).
class AudioSourceHooks
{
public:
    virtual ~AudioSourceHooks() = default;
    // Start the main channel at this DSP tick.
    virtual void SetScheduledStart(uint64_t dspTick) = 0;
    virtual void UpdatePauseState() {}
    virtual void UpdateChannels3D() {}
    // The effect-virtualisation setting changed.
    virtual void UpdateSpatializerActive() {}
    // The per-frame and fixed-step entries.
    virtual void AudioUpdate() {}
    virtual void AudioFixedUpdate() {}
    virtual void AssignGroupsHook() {}
    double m_ScheduledTime = 0.0;
};

class SoundManager;
class AudioListener;
class AudioScriptBufferManager;
class GameObject;

class AudioManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager)
public:
    struct ActiveConfiguration
    {
        int m_SpeakerMode = 2;
        int m_SampleRate = 0;
        int m_DSPBufferSize = 0;
        int m_VirtualVoiceCount = 512;
        int m_RealVoiceCount = 32;
        bool m_VirtualizeEffects = false;
    };

    // The new manager becomes the process-wide one.
    AudioManager(MemLabel label, ObjectCreationMode mode);

    AudioSettings& GetSettings() { return m_Settings; }
    const ActiveConfiguration& GetActiveConfiguration() const { return m_Active; }

    // Apply the settings: start the kit when none runs, restart it when the
    // configuration changed, then volume and 3D settings.
    void AwakeAfterLoad();
    void AwakeAfterLoad(AwakeFromLoadMode) override { AwakeAfterLoad(); }
    // Teardown: the lists emptied, the kit closed and released, the effect
    // definitions freed.
    void CleanupBeforeDestroy() override;
    // The settings' clamps and defaults.
    void CheckConsistency() override { m_Settings.CheckConsistency(); }
    void ResetToDefaults() override;

    AudioKit::System* GetFMODSystem() const { return m_FMODSystem; }
    bool IsAudioDisabled() const { return m_Settings.m_DisableAudio; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    AudioKit::ChannelGroup* GetMasterChannelGroup() const { return m_ChannelGroup_FMODMaster; }
    AudioKit::DSP* GetMasterDSP() const { return m_MasterDSP; }

    // Created at the end of start-up, destroyed when the kit closes.
    SoundManager* GetSoundManager() const { return m_SoundManager; }

    bool InitFMOD();
    bool InitNormal();
    void CloseFMOD();
    void ReinitFMOD();

    void Update();
    void FixedUpdate();

    void SetPause(bool pause);
    void SetApplicationPause(bool pause);
    bool IsAudioPaused(bool ignoreListenerPause) const;
    uint64_t GetDSPClock() const;
    uint64_t GetPausedDSPTicks() const { return m_PausedDSPTicks; }

    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* GetFirstListener() const { return m_Listeners.empty() ? nullptr : m_Listeners.front(); }
    // Kit listener 0 gets the four vectors.
    void UpdateListenerAttributes(const AudioKit::Vector& position, const AudioKit::Vector& velocity,
                                  const AudioKit::Vector& forward, const AudioKit::Vector& up);
    enum VelocityUpdateMode
    {
        kVelocityUpdateFixed = 1,
        kVelocityUpdateNormal = 2,
    };
    // Fixed when the game object or an ancestor has a Rigidbody.
    static int GetVelocityUpdateMode(GameObject& gameObject);
    // Each active source re-attaches its groups.
    void ReapplyMixerRouting();
    bool IsActiveSource(const AudioSourceHooks* source) const;
    bool IsScheduledSource(const AudioSourceHooks* source) const;

    void AddActiveSource(AudioSourceHooks* source);
    void RemoveSource(AudioSourceHooks* source);
    void UnscheduleSource(AudioSourceHooks* source);
    void ScheduleSource(AudioSourceHooks* source, double time);
    void ProcessScheduledSources();

    bool SetOutputDevice(const AudioKit::Guid* guid);
    int GetNumOutputDrivers() const;
    // Recorded only: nothing reads it back yet.
    void SetPreferredOutputDevice(const AudioKit::Guid* guid) { m_PreferredDeviceGUID = guid ? *guid : AudioKit::Guid(); }
    const AudioKit::Guid& GetPreferredOutputDevice() const { return m_PreferredDeviceGUID; }

    bool ReportFMODResult(int result, const char* message);
    int GetLastFMODError() const { return m_LastFMODError; }
    const std::string& GetLastFMODErrorText() const { return m_LastFMODErrorText; }

    // The effect registry, refreshed from the loaded native plugins on every
    // lookup (none are loaded by this player, so it holds only what the
    // engine wraps). Null and 0 when empty or when audio is disabled.
    AudioPluginDSP** GetEffectDefinitions(int* count);
    // The refresh itself, over each plugin's list of definitions; answers
    // the registry's size.
    int RefreshEffectDefinitions(const std::vector<std::vector<const AudioEffectDefinition*>>& pluginLists);
    void GetSpatializerDefinitions(std::vector<AudioPluginDSP*>& definitions);
    AudioPluginDSP* GetSpatializerDefinition();
    bool HasSpatializerPlugin() const { return !m_Settings.m_SpatializerPlugin.empty(); }

    // Native configuration callbacks, then scripts' (at most two levels
    // deep); the script buffers are made again for the new configuration.
    void NotifyConfigurationChanged();
    // The managed arrays of script filters and script-fed clips, made on
    // first use (main thread); the existing one or null on any thread.
    AudioScriptBufferManager& GetScriptBufferManager();
    AudioScriptBufferManager* GetExistingScriptBufferManager() const { return m_ScriptBufferManager; }
    // The kit's system callback (device-list changes and others).
    static AudioKit::Result SystemCallback(AudioKit::System* system, int type, void* data1, void* data2);
    bool IsResetRequested() const { return m_ResetRequested; }
    // For the device callback: the running manager, or null.
    static AudioManager* GetRunning();
    void RerouteReverbUnits();

private:
    void UpdatePauseClock();
    void ApplyConfiguration();

    AudioSettings m_Settings;
    float m_CurrentVolume = 1.0f;
    bool m_ListenerPaused = false;
    bool m_ApplicationPaused = false;
    std::vector<AudioSourceHooks*> m_ActiveSources;
    std::vector<AudioSourceHooks*> m_ScheduledSources;
    std::vector<AudioListener*> m_Listeners;

    AudioKit::System* m_FMODSystem = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    uint32_t m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    ActiveConfiguration m_Active;
    std::string m_LastFMODErrorText;
    int m_LastFMODError = 0;
    uint64_t m_PausedDSPTicks = 0;
    uint64_t m_PauseStartDSPClock = 0;
    unsigned int m_DefaultDSPBufferLength = 0;
    bool m_ConfigurationChanged = false;
    bool m_DeviceWasChanged = false;
    bool m_ResetRequested = false;
    int m_ConfigurationChangedDepth = 0;
    AudioKit::DSP* m_MasterDSP = nullptr;
    AudioPluginDSP* m_MasterDefinition = nullptr;
    SoundManager* m_SoundManager = nullptr;
    AudioScriptBufferManager* m_ScriptBufferManager = nullptr;
    std::vector<AudioPluginDSP*> m_EffectDefinitions;
    AudioKit::Guid m_CurrentDeviceGUID;
    AudioKit::Guid m_PreferredDeviceGUID;
    uint8_t m_ExtraDriverData[8] = {};

    friend class AudioManagerTestAccess;

protected:
    ~AudioManager() override;
};
// The running audio manager (there must be one).
AudioManager& GetAudioManager();
} // namespace Nuvra
