#pragma once
// One play of a sound. A wrapper exists from the moment a play is asked for,
// even while its sound is still loading: every parameter set meanwhile waits
// in the parameter buffer and goes to the kit channel when it arrives. The
// wrapper turns the owner's volume, pitch and pause into the kit's volume,
// frequency and paused state, tells its source when the kit channel ends or
// turns virtual, and destroys itself when the kit channel ends.
//
//   SoundChannel channel = handle.CreateChannel(true);   // paused
//   if (channel)
//   {
//       channel->set3DMinMaxDistance(1.0f, 20.0f);       // buffered or sent
//       channel->m_PausedByOwner = false;
//       channel->UpdatePauseState();
//   }
//
// Holders keep wrappers through SoundChannel, a counted weak reference that
// reads null once the wrapper is gone. Main thread only.

#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Containers/IntrusiveList.h"

#include <cstdint>

namespace Nuvra
{
class AudioSource;
class SoundChannel;

class SoundChannelInstance
{
public:
    // The last value of every kit channel parameter the engine sets, and
    // which of them the kit channel has not received yet.
    struct ParameterBuffer
    {
        // Bits of the 3D mask.
        enum : uint16_t
        {
            k3DPosition = 1u << 0,
            k3DVelocity = 1u << 1,
            k3DDopplerLevel = 1u << 6,
            k3DMinDistance = 1u << 7,
            k3DMaxDistance = 1u << 8,
            k3DPanLevel = 1u << 9,
            k3DSpread = 1u << 10,
            k3DGroup = 1u << 12,
        };
        // Bits of the parameter mask; delays use bits t and 4 + t.
        enum : uint16_t
        {
            kParamPan = 1u << 8,
            kParamPositionPCM = 1u << 9,
            kParamPriority = 1u << 11,
            kParamReverb = 1u << 12,
            kParamMute = 1u << 13,
            kParamLoop = 1u << 14,
            kParamAnyPending = 1u << 15,
        };

        AudioKit::Vector pos;
        AudioKit::Vector vel;
        float dopplerlevel = 0.0f;
        float minDist = 0.0f;
        float maxDist = 0.0f;
        float panlevel = 0.0f;
        float spread = 0.0f;
        AudioKit::ChannelGroup* group = nullptr;
        unsigned int delayhi[AudioKit::kDelayTypeCount] = {};
        unsigned int delaylo[AudioKit::kDelayTypeCount] = {};
        float pan = 0.0f;
        unsigned int position_pcm = 0;
        int priority = 0;
        AudioKit::ReverbChannelProperties reverbproperties;
        bool mute = false;
        bool loop = false;
        uint16_t m_Pending3D = 0;
        uint16_t m_PendingParams = 0;

        void Mark3D(uint16_t bits)
        {
            m_Pending3D |= bits;
            m_PendingParams |= kParamAnyPending;
        }
        void MarkParams(uint16_t bits) { m_PendingParams |= bits | kParamAnyPending; }
        // Sends every pending value in the fixed order and clears its bits.
        void Apply(AudioKit::Channel* channel);
    };

    SoundChannelInstance(const SoundHandle& handle, bool paused);
    virtual ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    // Attaches the kit channel (null detaches) and sends what was buffered.
    void SetFMODChannel(AudioKit::Channel* channel);
    AudioKit::Channel* GetFMODChannel() const { return m_FMODChannel; }
    void ApplyBufferedParameters();

    // Setters: the value is stored, then sent to the kit channel or, without
    // one, marked pending (answering 0). They answer the kit's result.
    int set3DAttributes(const AudioKit::Vector* pos, const AudioKit::Vector* vel);
    int set3DDopplerLevel(float level);
    int set3DMinMaxDistance(float minDistance, float maxDistance);
    int set3DPanLevel(float level);
    int set3DSpread(float angle);
    int setChannelGroup(AudioKit::ChannelGroup* group);
    int setDelay(int delayType, unsigned int high, unsigned int low);
    int setMute(bool mute);
    int setPan(float pan);
    int setPriority(int priority);
    int setReverbProperties(const AudioKit::ReverbChannelProperties* properties);
    int SetPositionPCM(unsigned int position);
    int SetLoop(bool loop);

    // From the buffer; the kit is never asked.
    int getDelay(int delayType, unsigned int* high, unsigned int* low) const;
    int getReverbProperties(AudioKit::ReverbChannelProperties* properties);
    int isPlaying(bool* playing);
    int isVirtual(bool* isVirtual);

    // The owner wrote m_SourceVolume, m_OneShotVolumeScale, m_Pitch or
    // m_PausedByOwner: hand the result to the kit channel.
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();

    void Stop();
    // Per frame: retries a position the kit was not ready for.
    void Update();
    static AudioKit::Result FMODChannelCallback(AudioKit::Channel* channel, int type, void* data1, void* data2);

    // A new reference on this wrapper.
    SoundChannel GetHandle();
    const SoundHandle& GetSoundHandle() const { return m_SoundHandle; }
    const ParameterBuffer& GetBuffer() const { return m_Buffer; }
    // Still waiting in its sound's deferred plays.
    bool IsDeferred() const { return m_DeferredNode.IsLinked(); }

    float m_SourceVolume = 1.0f;
    float m_OneShotVolumeScale = 1.0f;
    float m_Pitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool m_PausedByOwner = false;
    bool m_StoppedWhileDeferred = false;
    AudioSource* m_Source = nullptr;
    uint32_t m_PlayFlags = 0; // bit 0: one-shot
    static constexpr uint32_t kPlayFlagOneShot = 1;

    // The block every SoundChannel and the wrapper itself hold a reference
    // to; the wrapper clears the target when it dies.
    struct SharedData : WeakPtrSharedData
    {
        explicit SharedData(SoundChannelInstance* instance) : WeakPtrSharedData(kMemAudio), m_Target(instance) {}
        SoundChannelInstance* m_Target;
    };

private:
    friend class SoundChannel;
    friend class SoundManager;
    friend class SoundHandle::Instance;

    // Keeps the manager's count of wrappers whose position waits for a retry
    // (a kit channel that was not ready), so its per-frame walk runs only
    // when one exists.
    void MarkPositionRetry(bool retry);

    ParameterBuffer m_Buffer;
    SoundUserDataGeneric m_UserData;
    SoundManager* m_Manager = nullptr;
    bool m_PositionRetry = false;
    AudioKit::Channel* m_FMODChannel = nullptr;
    SoundHandle m_SoundHandle;
    IntrusiveListNode<SoundChannelInstance> m_InstanceNode; // the sound's m_Channels
    IntrusiveListNode<SoundChannelInstance> m_DeferredNode; // the sound's m_DeferredPlays
    IntrusiveListNode<SoundChannelInstance> m_ManagerNode;  // the manager's m_Channels
    SharedData* m_Shared = nullptr;
};

// A counted weak reference on a wrapper: null once the wrapper is gone.
class SoundChannel
{
public:
    SoundChannel() = default;
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    // Allocates a wrapper for the handle and answers a reference on it.
    static SoundChannel Create(const SoundHandle& handle, bool paused);

    SoundChannelInstance* Get() const { return m_Shared ? m_Shared->m_Target : nullptr; }
    SoundChannelInstance* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return m_Shared == nullptr; }
    void Release();
    friend bool operator==(const SoundChannel& a, const SoundChannel& b) { return a.m_Shared == b.m_Shared; }

private:
    friend class SoundChannelInstance;
    explicit SoundChannel(SoundChannelInstance::SharedData* shared);
    SoundChannelInstance::SharedData* m_Shared = nullptr;
};
} // namespace Nuvra
