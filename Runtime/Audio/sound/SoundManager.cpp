#include "Runtime/Audio/sound/SoundManager.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
const char* const kSourcePath = "Runtime/Audio/sound/SoundManager";

#define NUVRA_SOUND_CHECK(call) NUVRA_AUDIO_CALL_CHECK(kSourcePath, call)

const char kInstanceDescription[] =
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
const char kChannelDescription[] =
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";

Sound* GetSubSound(Sound* sound, int index)
{
    int numSubSounds = 0;
    NUVRA_SOUND_CHECK(sound->getNumSubSounds (&numSubSounds));
    if (numSubSounds < 1)
        return nullptr;
    Sound* subSound = nullptr;
    if (sound->getSubSound(index, &subSound) != kResultOK)
        return nullptr;
    return subSound;
}

void Remove(std::vector<SoundHandle::Instance*>& list, SoundHandle::Instance* instance)
{
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}
} // namespace

// The block every handle and the instance itself hold a reference to.
struct SoundHandle::Instance::SharedData : WeakPtrSharedData
{
    explicit SharedData(Instance* instance) : WeakPtrSharedData(kMemAudio), m_Target(instance) {}
    Instance* m_Target;
};

uint32_t SoundInstanceUserDataTag()
{
    static const uint32_t tag = Crc32(kInstanceDescription, sizeof(kInstanceDescription) - 1);
    return tag;
}

uint32_t SoundChannelUserDataTag()
{
    static const uint32_t tag = Crc32(kChannelDescription, sizeof(kChannelDescription) - 1);
    return tag;
}

void AssertAudioMainThread(const char* function)
{
    if (IsMainThread())
        return;
    ErrorString(FormatString("Function %s may only be called from main thread!", function).c_str());
    __builtin_trap();
}

// --- SoundHandle ---

SoundHandle::SoundHandle(Instance* instance)
{
    if (instance && instance->m_Shared)
    {
        m_Shared = instance->m_Shared;
        m_Shared->AddRef();
    }
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Shared(other.m_Shared)
{
    if (m_Shared)
        m_Shared->AddRef();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (m_Shared == other.m_Shared)
        return *this;
    if (other.m_Shared)
        other.m_Shared->AddRef();
    Drop(other.m_Shared);
    return *this;
}

void SoundHandle::Drop(Instance::SharedData* replacement)
{
    Instance::SharedData* old = m_Shared;
    m_Shared = replacement;
    if (old)
    {
        Instance* instance = old->m_Target;
        old->ReleaseShared();
        if (instance)
            instance->ReleaseIfNotReferenced();
    }
}

SoundHandle::~SoundHandle()
{
    Drop(nullptr);
}

void SoundHandle::Release()
{
    Drop(nullptr);
}

SoundHandle::Instance* SoundHandle::GetInstance() const
{
    return m_Shared ? m_Shared->m_Target : nullptr;
}

SoundHandle::LoadState SoundHandle::GetLoadState() const
{
    const Instance* instance = GetInstance();
    return instance ? instance->m_LoadState : kUnloaded;
}

float SoundHandle::GetLengthMS() const
{
    Instance* instance = GetInstance();
    if (!instance || instance->m_LoadState != kLoaded)
        return 0.0f;
    AssertAudioMainThread("float SoundHandleAPI::GetLengthMS() const");
    unsigned int length = 0;
    const int result = instance->m_Sound->getLength(&length, kTimeUnitMS);
    if (result != kResultOK)
    {
        LogAudioCallFailure(kSourcePath, __LINE__ - 3, "instance->m_Sound->getLength(&length, FMOD_TIMEUNIT_MS)",
                            result);
        return 0.0f;
    }
    return static_cast<float>(length);
}

// --- SoundHandle::Instance ---

SoundHandle::Instance::Instance(SoundManager& manager) : m_Manager(manager)
{
    m_UserData.m_TypeTag = SoundInstanceUserDataTag();
    m_UserData.m_Owner = this;
    m_UserData.m_TypeDescription = kInstanceDescription;
    m_Shared = NUVRA_NEW(SharedData, kMemAudio)(this);
}

SoundHandle::Instance::~Instance()
{
    if (m_Shared)
    {
        m_Shared->m_Target = nullptr;
        m_Shared->ReleaseShared();
        m_Shared = nullptr;
    }
    if (m_FSB)
        NUVRA_SOUND_CHECK(m_FSB->release());
    else if (m_Sound)
        NUVRA_SOUND_CHECK(m_Sound->release());
    m_Manager.Unlink(this);
}

void SoundHandle::Instance::UpdateLoadState()
{
    AssertAudioMainThread("void SoundHandle::Instance::UpdateLoadState()");
    OpenState state = kOpenStateLoading;
    if (m_LoadState == kLoadingContainer)
    {
        if (m_FSB->getOpenState(&state, nullptr, nullptr, nullptr) != kResultOK)
            return;
        if (state == kOpenStateReady)
        {
            m_Sound = GetSubSound(m_FSB, m_SubSoundIndex);
            if (m_Sound)
                m_LoadState = kLoadingSubSound;
            else
            {
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = kLoaded;
            }
        }
    }
    else if (m_LoadState == kLoadingSubSound)
    {
        if (m_Sound->getOpenState(&state, nullptr, nullptr, nullptr) != kResultOK)
            return;
        if (state == kOpenStateReady)
        {
            NUVRA_SOUND_CHECK(m_Sound->setUserData(&m_UserData));
            m_LoadState = kLoaded;
        }
    }
    else
        return;
    if (state == kOpenStateError)
        m_LoadState = kFailed;
}

void SoundHandle::Instance::Dispose()
{
    AssertAudioMainThread("void SoundHandle::Instance::Dispose()");
    if (m_Shared)
    {
        m_Shared->m_Target = nullptr;
        m_Shared->ReleaseShared();
        m_Shared = nullptr;
    }
    m_Manager.DisposeSound(this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    AssertAudioMainThread("void SoundHandle::Instance::ReleaseIfNotReferenced()");
    if (m_Shared && m_Shared->GetRefCount() == 1 && (m_LoadState == kLoaded || m_LoadState == kFailed))
        m_Manager.DisposeSound(this);
}

// --- SoundManager ---

SoundManager::SoundManager(System* system) : m_System(system)
{
}

SoundManager::~SoundManager()
{
    while (!m_LoadingSounds.empty())
    {
        const size_t before = m_LoadingSounds.size();
        Update();
        m_System->update();
        if (m_LoadingSounds.size() == before)
            std::this_thread::yield();
    }
    for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(m_LoadedSounds))
        DisposeSound(instance);
    FlushDisposedSounds();
}

SoundHandle::Instance* SoundManager::OpenSound(const char* name, uint32_t mode, unsigned int length,
                                               unsigned int offset, CreateSoundExInfo* exInfo, int* resultOut)
{
    CreateSoundExInfo defaults;
    const bool ownInfo = exInfo == nullptr;
    if (ownInfo)
    {
        defaults.length = length;
        defaults.fileOffset = offset;
        if (!(mode & kModeNonBlocking))
            defaults.suggestedSoundType = static_cast<SoundType>(8);
        exInfo = &defaults;
    }
    SoundHandle::Instance* instance = NUVRA_NEW(SoundHandle::Instance, kMemAudio)(*this);
    instance->m_LoadState = (mode & kModeNonBlocking) ? SoundHandle::kLoadingContainer : SoundHandle::kLoadingSubSound;
    instance->m_Mode = mode;
    exInfo->userData = &instance->m_UserData;
    Sound* sound = nullptr;
    Result result = m_System->createSound(name, mode, exInfo, &sound);
    if (result == kResultFormat)
    {
        if (ownInfo)
            defaults.suggestedSoundType = kSoundTypeUnknown;
        result = m_System->createSound(name, mode, exInfo, &sound);
    }
    *resultOut = result;
    if (result != kResultOK)
    {
        ErrorString(FormatString("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", name,
                                 ErrorText(result))
                        .c_str());
        NUVRA_DELETE(instance, kMemAudio);
        return nullptr;
    }
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    return instance;
}

SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subSoundIndex, uint32_t mode,
                                    uint32_t flags, bool forceNew)
{
    AssertAudioMainThread("SoundHandle SoundManager::GetHandle(const StreamedResource&, int, UInt32, UInt32, "
                          "SampleClip*, bool)");
    if (!forceNew)
        for (SoundHandle::Instance* instance : m_LoadedSounds)
            if (instance->m_Resource == resource && instance->m_SubSoundIndex == subSoundIndex &&
                instance->m_Mode == mode && (instance->m_Flags & kSoundShareable))
                return SoundHandle(instance);
    int result = 0;
    SoundHandle::Instance* instance =
        OpenSound(resource.m_Source.c_str(), mode, static_cast<unsigned int>(resource.m_Size),
                  static_cast<unsigned int>(resource.m_Offset), nullptr, &result);
    if (!instance)
        return SoundHandle();
    return IntegrateFMODSound(instance, resource, flags, subSoundIndex, SoundHandle::kLoadingContainer);
}

int SoundManager::CreateSoundInternal(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo,
                                      SoundHandle& out, uint32_t flags)
{
    AssertAudioMainThread("FMOD_RESULT SoundManager::CreateSoundInternal(const char*, FMOD_MODE, "
                          "FMOD_CREATESOUNDEXINFO*, SoundHandle&, UInt32, SampleClip*)");
    CreateSoundExInfo empty;
    int result = 0;
    SoundHandle::Instance* instance = OpenSound(nameOrData, mode, 0, 0, exInfo ? exInfo : &empty, &result);
    if (!instance)
    {
        out = SoundHandle();
        return result;
    }
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    out = IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoaded);
    return kResultOK;
}

SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource,
                                             uint32_t flags, int subSoundIndex, SoundHandle::LoadState state)
{
    AssertAudioMainThread("SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance*, const "
                          "StreamedResource&, UInt32, int, SoundHandle::LoadState)");
    if (state == SoundHandle::kLoadingContainer && !(instance->m_Mode & kModeNonBlocking))
    {
        instance->m_Sound = GetSubSound(instance->m_FSB, subSoundIndex);
        if (!instance->m_Sound)
        {
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        state = SoundHandle::kLoaded;
    }
    instance->m_Flags = flags;
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_LoadState = state;
    instance->m_Resource = resource;
    if (instance->m_Sound)
        NUVRA_SOUND_CHECK(instance->m_Sound->setUserData(&instance->m_UserData));
    (state == SoundHandle::kLoaded ? m_LoadedSounds : m_LoadingSounds).push_back(instance);
    return SoundHandle(instance);
}

void SoundManager::Update()
{
    AssertAudioMainThread("void SoundManager::Update()");
    for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(m_LoadingSounds))
    {
        instance->UpdateLoadState();
        if (instance->m_LoadState == SoundHandle::kLoaded)
        {
            Remove(m_LoadingSounds, instance);
            if (instance->m_Disposed)
                continue;
            m_LoadedSounds.push_back(instance);
        }
        else if (instance->m_LoadState == SoundHandle::kFailed)
            DisposeSound(instance);
    }
    for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(m_DisposedSounds))
    {
        if (instance->m_LoadState == SoundHandle::kLoaded || instance->m_LoadState == SoundHandle::kFailed)
            NUVRA_DELETE(instance, kMemAudio);
        else
            instance->UpdateLoadState();
    }
}

void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    AssertAudioMainThread("void SoundManager::DisposeSound(SoundHandle::Instance*)");
    if (instance->m_Disposed)
        return;
    Remove(m_LoadingSounds, instance);
    Remove(m_LoadedSounds, instance);
    m_DisposedSounds.push_back(instance);
    instance->m_Disposed = true;
}

void SoundManager::FlushDisposedSounds()
{
    AssertAudioMainThread("void SoundManager::FlushDisposedSounds()");
    // A sound the kit never finishes opening would otherwise hold the main
    // thread for ever: after the bounded wait it is released with an error.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(kFlushTimeoutSeconds));
    while (!m_DisposedSounds.empty())
    {
        Update();
        m_System->update();
        if (m_DisposedSounds.empty())
            break;
        if (std::chrono::steady_clock::now() >= deadline)
        {
            for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(m_DisposedSounds))
            {
                ErrorString(FormatString("Sound for resource %s did not finish opening; it is released now",
                                         instance->m_Resource.m_Source.c_str())
                                .c_str());
                NUVRA_DELETE(instance, kMemAudio);
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void SoundManager::UnloadResource(const StreamedResource& resource)
{
    AssertAudioMainThread("void SoundManager::UnloadClip(const SampleClip*)");
    for (std::vector<SoundHandle::Instance*>* list : {&m_LoadingSounds, &m_LoadedSounds})
        for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(*list))
            if (instance->m_Resource == resource)
                instance->Dispose();
    FlushDisposedSounds();
}

void SoundManager::Unlink(SoundHandle::Instance* instance)
{
    Remove(m_LoadingSounds, instance);
    Remove(m_LoadedSounds, instance);
    Remove(m_DisposedSounds, instance);
}
} // namespace Nuvra
