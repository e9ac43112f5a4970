#pragma once
// AudioSource: plays audio at a game object. Its clip plays on one main
// channel (Play, with an optional delay), any number of clips on one-shot
// channels beside it (PlayOneShot). It keeps the playback parameters and
// four curves over normalised distance, pushes every change to all of its
// live channels, follows the audio manager's pause state, and routes its
// channels through a dry and a wet group of its own to the listener's
// output groups, with roll-off, spread, pan and reverb-zone mix worked out
// from its position every update.
//
//   source->SetAudioClip(clip);
//   source->Play(0.0);                 // heard after the manager's next update
//   source->PlayOneShot(*hit, 0.5f);   // heard at once
//   source->Stop(true);                // main channel and one-shots
//
// Main thread only.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class AudioClip;

// The block a spatializer plugin's DSP carries: the source writes it, the
// plugin reads it.
struct SpatializerData
{
    float m_ListenerMatrix[16] = {};
    float m_SourceMatrix[16] = {};
    float m_SpatialBlend = 0.0f;
    float m_ReverbZoneMix = 0.0f;
    float m_Spread = 0.0f;
    float m_StereoPan = 0.0f;
    // The plugin's own distance attenuation: (plugin state, distance, the
    // source's attenuation, out value); 0 means the out value is used.
    int (*m_DistanceAttenuationCallback)(void* state, float distance, float attenuation, float* out) = nullptr;
};

class AudioSource : public AudioBehaviour, public AudioSourceHooks
{
    NUVRA_DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour)
public:
    enum RolloffMode : int32_t
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };
    static constexpr int kCurrentVersion = 4;

    AudioSource(MemLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void Update() override;
    void FixedUpdate() override;

    // --- playback ---
    void Play(double time = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    // A wrapper whose channel ended or was stopped lets go of it here.
    void RemoveChannel(const SoundChannel& channel);
    void UpdatePauseState() override;
    void ShiftScheduledTimes(uint64_t deltaTicks);
    void ReleaseKitResources();

    // --- parameters ---
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPriority(int priority);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetSpatialize(bool spatialize);
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    void ApplyParameters();

    float GetVolume() const { return m_Volume; }
    float GetPitch() const { return m_Pitch; }
    int GetPriority() const { return m_Priority; }
    bool GetLoop() const { return m_Loop; }
    bool GetMute() const { return m_Mute; }
    float GetDopplerLevel() const { return m_DopplerLevel; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetPan2D() const { return m_Pan2D; }
    void SetPan2D(float pan) { m_Pan2D = pan; }
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    bool GetSpatialize() const { return m_Spatialize; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetSpatialBlendCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return m_ReverbZoneMixCustomCurve; }
    bool NeedsLegacy3DUpgrade() const { return m_NeedsLegacy3DUpgrade; }

    // --- channels ---
    const SoundChannel& GetMainChannel() const { return m_Channel; }
    // The live one-shot channels, oldest first.
    std::vector<SoundChannel> GetOneShotChannels() const;
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    bool IsPaused() const { return m_Paused; }

    // --- routing and spatialisation ---
    void SetupGroups();
    void AssignGroups();
    bool GetFilterDSPs(std::vector<AudioKit::DSP*>& out, bool create);
    void ApplyFilters();
    void UpdateSpatializerActive(bool force);
    bool IsVirtual();
    void UpdateChannels3D() override;
    void UpdateChannel3D(const SoundChannel& channel);
    void ApplySpatialBlendSpreadAndPan(const SoundChannel& channel, float distance);
    void ApplyReverbZoneMix(const SoundChannel& channel, float distance);
    void ApplySpatializerMatrices();
    float GetRolloffAttenuation(float distance);
    float GetAttenuation();
    static float RolloffCallback(AudioKit::Channel* channel, float distance);
    AudioKit::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_wetGroup; }
    AudioKit::DSP* GetSpatializerDSP() const { return m_SpatializerDSP; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    // Builds the roll-off curve of version-1 data from its three floats.
    void ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume);

    // The audio manager's view of the source.
    void SetScheduledStart(uint64_t dspTick) override;
    void UpdateSpatializerActive() override { UpdateSpatializerActive(true); }
    void AudioUpdate() override { Update(); }
    void AudioFixedUpdate() override { FixedUpdate(); }
    void AssignGroupsHook() override { AssignGroups(); }

protected:
    ~AudioSource() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    struct OneShotEntry
    {
        IntrusiveListNode<OneShotEntry> m_Node;
        SoundChannel m_Channel;
    };
    template <class F> void ForEachWrapper(F&& function);
    // Plays the game object's first script filter as the main channel; false
    // (after any warning) when nothing plays.
    bool PlayFirstFilter(AudioManager& manager);
    // The value of a distance curve at the distance (first key when it has
    // exactly one, or when MaxDistance is not above 0; the default for a
    // curve without keys).
    float CurveValueAtDistance(AnimationCurve& curve, float distance, float defaultValue);
    Vector3f GetVelocityFor(const Vector3f& position);
    void UpdateChannel3DAt(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity);
    void ApplySpatialBlendSpreadAndPanTo(SoundChannelInstance& channel, float distance);
    void ApplyReverbZoneMixTo(SoundChannelInstance& channel, float distance);
    bool IsMovieClip() const { return false; }

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    IntrusiveList<OneShotEntry> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    PPtr<Object> m_OutputAudioMixerGroup;
    SoundChannel m_Channel;
    AudioKit::ChannelGroup* m_dryGroup = nullptr;
    AudioKit::ChannelGroup* m_wetGroup = nullptr;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStart = false;
    int32_t m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition;
    uint64_t m_PauseStartDSPClock = 0;
    bool m_Paused = true;
    AudioKit::DSP* m_PlayingDSP = nullptr;
    AudioKit::DSP* m_SpatializerDSP = nullptr;
    SpatializerData* m_SpatializerData = nullptr;
    bool m_NeedsLegacy3DUpgrade = false;
};
} // namespace Nuvra
