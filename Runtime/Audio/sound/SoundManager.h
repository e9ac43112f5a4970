#pragma once
// The sound manager owns every kit sound the engine opens. Callers hold
// SoundHandles, counted weak references to an Instance that owns one kit
// sound with its load state; non-blocking opens advance once per frame and
// kit sounds are released through a disposal queue, never while opening.

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Core/Containers/WeakPtrSharedData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class SoundManager;

// Where a sound's encoded data lives.
struct StreamedResource
{
    std::string m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }
};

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

// Logs "Function %s may only be called from main thread!" and traps when
// called from another thread.
void AssertAudioMainThread(const char* function);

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
        uint32_t m_Flags = 0;
        StreamedResource m_Resource;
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
                          bool forceNew);
    int CreateSoundInternal(const char* nameOrData, uint32_t mode, AudioKit::CreateSoundExInfo* exInfo,
                            SoundHandle& out, uint32_t flags);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags,
                                   int subSoundIndex, SoundHandle::LoadState state);

    void Update();
    void DisposeSound(SoundHandle::Instance* instance);
    void FlushDisposedSounds();
    // Disposes every loading or loaded instance of the resource and flushes.
    void UnloadResource(const StreamedResource& resource);

    size_t GetLoadingCount() const { return m_LoadingSounds.size(); }
    size_t GetLoadedCount() const { return m_LoadedSounds.size(); }
    size_t GetDisposedCount() const { return m_DisposedSounds.size(); }
    AudioKit::System* GetSystem() const { return m_System; }

private:
    friend class SoundHandle::Instance;
    SoundHandle::Instance* OpenSound(const char* name, uint32_t mode, unsigned int length, unsigned int offset,
                                     AudioKit::CreateSoundExInfo* exInfo, int* result);
    void Unlink(SoundHandle::Instance* instance);

    AudioKit::System* m_System;
    std::vector<SoundHandle::Instance*> m_LoadingSounds;
    std::vector<SoundHandle::Instance*> m_LoadedSounds;
    std::vector<SoundHandle::Instance*> m_DisposedSounds;
};
} // namespace Nuvra
