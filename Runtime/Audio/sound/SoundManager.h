#pragma once
// The sound manager owns every kit sound the engine opens. Callers hold
// SoundHandles, counted weak references to an Instance that owns one kit
// sound with its load state; non-blocking opens advance once per frame and
// kit sounds are released through a disposal queue, never while opening.

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Containers/WeakPtrSharedData.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Files/StreamedResource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class SoundManager;
class SoundChannel;
class SoundChannelInstance;
class SampleClip;

enum SoundFlags : uint32_t
{
    kSoundShareable = 1,
    kSoundInstancePerChannel = 2,
};

// The record attached to kit sounds and channels so that a kit callback can
// find the engine object; the tag tells the types apart.
struct SoundUserDataGeneric
{
    uint32_t m_TypeTag = 0;
    void* m_Owner = nullptr;
    const char* m_TypeDescription = nullptr;
};
// The tags: CRC-32 of each type's description text.
uint32_t SoundInstanceUserDataTag();
uint32_t SoundChannelUserDataTag();
const char* SoundChannelUserDataDescription();

// Logs "Function %s may only be called from main thread!" and traps.
[[noreturn]] void AudioMainThreadViolation(const char* function);
// Every sound, handle and channel operation starts with this check; it is on
// every channel setter, so the test itself is inline.
inline void AssertAudioMainThread(const char* function)
{
    if (!IsMainThread()) [[unlikely]]
        AudioMainThreadViolation(function);
}

class SoundHandle
{
public:
    enum LoadState
    {
        kUnloaded = 0,
        kLoadingContainer = 1,
        kLoadingSubSound = 2,
        kLoaded = 3,
        kFailed = 4,
    };

    class Instance
    {
    public:
        explicit Instance(SoundManager& manager);
        ~Instance();
        Instance(const Instance&) = delete;
        Instance& operator=(const Instance&) = delete;

        // A play of this sound for the handle (which is re-pointed when the
        // sound can play once at a time and is busy).
        SoundChannel CreateChannel(SoundHandle& handle, bool paused);
        void UpdateLoadState();
        // Used when the data goes: handles read null from now on.
        void Dispose();
        void ReleaseIfNotReferenced();

        SoundManager& m_Manager;
        SoundUserDataGeneric m_UserData;
        int m_SubSoundIndex = -1;
        AudioKit::Sound* m_FSB = nullptr;
        AudioKit::Sound* m_Sound = nullptr;
        LoadState m_LoadState = kUnloaded;
        uint32_t m_Mode = 0;
        SampleClip* m_Clip = nullptr;
        uint32_t m_Flags = 0;
        StreamedResource m_Resource;
        // Wrappers made for this sound that have not ended, and those still
        // waiting for a kit channel.
        IntrusiveList<SoundChannelInstance> m_Channels;
        IntrusiveList<SoundChannelInstance> m_DeferredPlays;
        bool m_Disposed = false;
        struct SharedData;
        SharedData* m_Shared = nullptr;
    };

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();
    void Release();

    Instance* GetInstance() const;
    bool IsNull() const { return GetInstance() == nullptr; }
    LoadState GetLoadState() const;
    float GetLengthMS() const;
    // A null channel without an instance or for a failed one.
    SoundChannel CreateChannel(bool paused);

private:
    // Points the handle at replacement (already referenced) and lets go of
    // the old block.
    void Drop(Instance::SharedData* replacement);
    Instance::SharedData* m_Shared = nullptr;
};

class SoundManager
{
public:
    // How long FlushDisposedSounds waits for sounds the kit has not finished
    // opening before it gives up on them.
    static constexpr double kFlushTimeoutSeconds = 10.0;

    explicit SoundManager(AudioKit::System* system);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(const StreamedResource& resource, int subSoundIndex, uint32_t mode, uint32_t flags,
                          SampleClip* clip, bool forceNew);
    int CreateSoundInternal(const char* nameOrData, uint32_t mode, AudioKit::CreateSoundExInfo* exInfo,
                            SoundHandle& out, uint32_t flags, SampleClip* clip);
    // Opens a kit sound into a new instance (null and the code in result on
    // failure); the loading side of clips uses it ahead of integration.
    SoundHandle::Instance* OpenSound(const char* name, uint32_t mode, SampleClip* clip, unsigned int length,
                                     unsigned int offset, AudioKit::CreateSoundExInfo* exInfo, int* result);
    // Adopts an instance whose kit sound was made elsewhere.
    SoundHandle GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags,
                                   int subSoundIndex, SoundHandle::LoadState state);

    void Update();
    void UpdateChannels();
    void DisposeSound(SoundHandle::Instance* instance);
    void FlushDisposedSounds();
    // Disposes every loading or loaded instance of the clip's resource,
    // flushes, and takes the clip off the modified list.
    void UnloadClip(SampleClip* clip);
    // Clips whose data was loaded or unloaded at run time.
    void RegisterModifiedClip(SampleClip* clip);
    // Puts clips changed at run time back as their files have them. The
    // player is always in play mode, so only an owner that ends a play
    // session calls this.
    void OnExitPlayMode();
    static void OnExitPlayModeStatic();

    size_t GetLoadingCount() const { return m_LoadingSounds.size(); }
    size_t GetLoadedCount() const { return m_LoadedSounds.size(); }
    size_t GetDisposedCount() const { return m_DisposedSounds.size(); }
    AudioKit::System* GetSystem() const { return m_System; }
    size_t GetChannelCount() const;
    bool IsModified(const SampleClip* clip) const;

private:
    friend class SoundHandle::Instance;
    friend class SoundChannelInstance;
    void Unlink(SoundHandle::Instance* instance);
    // Starts the waiting plays of a sound that finished loading; false when
    // every one of them had been stopped.
    bool StartDeferredPlays(SoundHandle::Instance* instance);

    AudioKit::System* m_System;
    std::vector<SoundHandle::Instance*> m_LoadingSounds;
    std::vector<SoundHandle::Instance*> m_LoadedSounds;
    std::vector<SoundHandle::Instance*> m_DisposedSounds;
    IntrusiveList<SoundChannelInstance> m_Channels;
    IntrusiveList<SampleClip> m_ModifiedClips;
    // Wrappers whose position the kit was not ready for: only they have
    // anything to do in the per-frame walk.
    int m_PositionRetries = 0;
};

// The sound manager of the running audio manager; null without one.
SoundManager* GetSoundManager();
} // namespace Nuvra
