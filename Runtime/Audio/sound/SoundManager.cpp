/*
 * Opens kit sounds, polls them until they can play, starts the plays that waited for them and
 * releases them again. An opened instance moves through three lists: loading, loaded and disposed.
 * Update advances the loading list, starts deferred plays once a sound is ready and deletes
 * disposed instances, so nothing progresses unless it is called repeatedly. Handles share a
 * counted block with their instance: dropping the last one queues a loaded or failed instance for
 * disposal, and a handle that outlives its instance reads null. Disposal only queues, so code
 * still working with an instance does not lose it midway.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
const char* const kSourcePath = "Runtime/Audio/sound/SoundManager";

#define NUVRA_SOUND_CHECK(call) NUVRA_AUDIO_CALL_CHECK(kSourcePath, call)

// The exact text matters: its checksum is the type tag stored in the user data, so an edit here
// changes the tag.
const char kInstanceDescription[] =
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
const char kChannelDescription[] =
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";

// Null means there is nothing to pick from, either because the sound has no sub sounds or because
// the lookup failed. Callers then play the opened sound itself.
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

// Does nothing when the instance is not in the list, and keeps the order of the others. Update's
// walks by index rely on that order.
void Remove(std::vector<SoundHandle::Instance*>& list, SoundHandle::Instance* instance)
{
    list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}
} // namespace

// The block every handle and the instance itself hold a reference to.
struct SoundHandle::Instance::SharedData : WeakPtrSharedData
{
    explicit SharedData(Instance* instance) : WeakPtrSharedData(kMemAudio), m_Target(instance) {}
    // Cleared by Dispose or by the destructor, whichever comes first. From then on every handle on
    // the block reads null.
    Instance* m_Target;
};

uint32_t SoundInstanceUserDataTag()
{
    // Computed once, on the first call. The size less one leaves the terminating zero out of the
    // checksum.
    static const uint32_t tag = Crc32(kInstanceDescription, sizeof(kInstanceDescription) - 1);
    return tag;
}

const char* SoundChannelUserDataDescription()
{
    return kChannelDescription;
}

// Null while no audio manager is running, so callers have to test the answer.
SoundManager* GetSoundManager()
{
    AudioManager* manager = AudioManager::GetRunning();
    return manager ? manager->GetSoundManager() : nullptr;
}

namespace
{
int ClipInstanceID(const SampleClip* clip)
{
    return clip ? clip->GetInstanceID() : 0;
}

// Accepts a null clip, which is logged with instance ID 0. A kit that is not ready gives only a
// warning, because the callers leave such a play in the deferred list instead of dropping it.
void LogPlayFailure(int result, const SampleClip* clip)
{
    if (result == kResultChannelAlloc)
        NUVRA_LOG_AT("Ran out of virtual channels. Sound will not be played.", kLogModeWarning, ClipInstanceID(clip));
    else if (result == kResultNotReady)
        NUVRA_LOG_AT(FormatString("Streaming system overload -- deferring playback. FMOD Error: %s", ErrorText(result))
                         .c_str(),
                     kLogModeWarning, ClipInstanceID(clip));
    else
        NUVRA_LOG_AT(FormatString("Sound could not be played. FMOD Error: %s", ErrorText(result)).c_str(),
                     kLogModeError, ClipInstanceID(clip));
}
} // namespace

uint32_t SoundChannelUserDataTag()
{
    static const uint32_t tag = Crc32(kChannelDescription, sizeof(kChannelDescription) - 1);
    return tag;
}

// Does not return: the message is logged first, then the trap ends the process.
void AudioMainThreadViolation(const char* function)
{
    ErrorString(FormatString("Function %s may only be called from main thread!", function).c_str());
    __builtin_trap();
}

// --- SoundHandle ---

SoundHandle::SoundHandle(Instance* instance)
{
    // An instance that went through Dispose has no block any more, so a handle made from it is
    // null.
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

// The new block gains its reference before the old one is dropped, because Drop takes over the
// replacement without counting it. Handles on the same block return early and leave the count
// alone.
SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (m_Shared == other.m_Shared)
        return *this;
    if (other.m_Shared)
        other.m_Shared->AddRef();
    Drop(other.m_Shared);
    return *this;
}

// Expects the replacement to be counted already; null just empties the handle.
void SoundHandle::Drop(Instance::SharedData* replacement)
{
    Instance::SharedData* old = m_Shared;
    m_Shared = replacement;
    if (old)
    {
        // The target is read before the release, since giving up the last reference may free the
        // block. The instance is asked only afterwards, so that its count no longer includes this
        // handle.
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

// A null handle, or one whose instance is gone, reads as kUnloaded.
SoundHandle::LoadState SoundHandle::GetLoadState() const
{
    const Instance* instance = GetInstance();
    return instance ? instance->m_LoadState : kUnloaded;
}

// Answers 0 while the sound is loading, after a failure and for a null handle, so 0 does not prove
// an empty sound.
float SoundHandle::GetLengthMS() const
{
    Instance* instance = GetInstance();
    if (!instance || instance->m_LoadState != kLoaded)
        return 0.0f;
    AssertAudioMainThread("float SoundHandleAPI::GetLengthMS() const");
    unsigned int length = 0;
    // The failure report below finds this call by counting back three lines from itself, so the
    // distance between the two has to stay as it is.
    const int result = instance->m_Sound->getLength(&length, kTimeUnitMS);
    if (result != kResultOK)
    {
        LogAudioCallFailure(kSourcePath, __LINE__ - 3, "instance->m_Sound->getLength(&length, FMOD_TIMEUNIT_MS)",
                            result);
        return 0.0f;
    }
    return static_cast<float>(length);
}

// The handle passes itself by reference: when the sound can play on one channel only, the call may
// leave this handle pointing to a different instance.
SoundChannel SoundHandle::CreateChannel(bool paused)
{
    Instance* instance = GetInstance();
    if (!instance || instance->m_LoadState == kFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

// --- SoundHandle::Instance ---

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    // Takes one of three ways: a busy one-channel sound hands the play to a new instance, a loaded
    // sound plays at once, and a loading sound queues the wrapper. Callers get a null channel when
    // the sound has failed, is disposed or cannot be played.
    AssertAudioMainThread("SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle&, bool)");
    if (m_LoadState == kFailed)
        return SoundChannel();
    // Handles can still reach an instance that Update disposed of, because DisposeSound leaves the
    // shared block in place until the instance is deleted.
    if (m_Disposed)
    {
        ErrorString("Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    if ((m_Flags & kSoundInstancePerChannel) && !m_Channels.IsEmpty())
    {
        // The kit sound plays on one channel at a time: a second play gets a
        // sound of its own, and the caller's handle follows it.
        SoundHandle second = m_Manager.GetHandle(m_Resource, m_SubSoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* other = second.GetInstance();
        if (!other)
            return SoundChannel();
        // The caller's handle has not been changed yet, so after this failure it still refers to
        // the first sound.
        if (other->m_LoadState == kFailed)
        {
            m_Manager.DisposeSound(other);
            return SoundChannel();
        }
        // This may drop the last reference on the current instance. That only queues it for
        // disposal, so the method can go on running.
        handle = second;
        // The new instance has no channels yet, so the nested call skips this branch and goes no
        // deeper.
        if (other->m_LoadState == kLoaded)
            return other->CreateChannel(handle, paused);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        // A waiting wrapper is linked twice: the deferred list is what StartDeferredPlays walks,
        // while m_Channels makes the sound count as busy and lets the destructor find the wrapper.
        other->m_DeferredPlays.PushBack(channel->m_DeferredNode);
        other->m_Channels.PushBack(channel->m_InstanceNode);
        return channel;
    }
    if (m_LoadState == kLoaded)
    {
        SoundChannel channel = SoundChannel::Create(handle, paused);
        Channel* fmodChannel = nullptr;
        // The kit channel starts paused, so nothing is heard before the wrapper is attached to it.
        const Result result = m_Manager.m_System->playSound(kChannelFree, m_Sound, true, &fmodChannel);
        if (result == kResultOK && fmodChannel)
        {
            channel->SetFMODChannel(fmodChannel);
            m_Channels.PushBack(channel->m_InstanceNode);
            return channel;
        }
        LogPlayFailure(result, m_Clip);
        if (result == kResultNotReady)
        {
            m_DeferredPlays.PushBack(channel->m_DeferredNode);
            m_Channels.PushBack(channel->m_InstanceNode);
            return channel;
        }
        // The wrapper is in neither of this sound's lists yet, so it is deleted here. The local
        // reference reads null afterwards.
        NUVRA_DELETE(channel.Get(), kMemAudio);
        return SoundChannel();
    }
    // Still loading: the kit channel comes from the manager's update.
    SoundChannel channel = SoundChannel::Create(handle, paused);
    m_DeferredPlays.PushBack(channel->m_DeferredNode);
    m_Channels.PushBack(channel->m_InstanceNode);
    return channel;
}

// The kit is given the address of m_UserData, so an instance must stay at one address for as long
// as its kit sound exists. The block created here carries the instance's own reference, the one
// ReleaseIfNotReferenced discounts.
SoundHandle::Instance::Instance(SoundManager& manager) : m_Manager(manager)
{
    m_UserData.m_TypeTag = SoundInstanceUserDataTag();
    m_UserData.m_Owner = this;
    m_UserData.m_TypeDescription = kInstanceDescription;
    m_Shared = NUVRA_NEW(SharedData, kMemAudio)(this);
}

// The order matters: channels are stopped before the kit sound they play is released, and handles
// are cut off before the instance disappears. Leaving the manager's lists comes last.
SoundHandle::Instance::~Instance()
{
    while (!m_Channels.IsEmpty())
    {
        SoundChannelInstance* channel = m_Channels.First()->m_Owner;
        channel->m_InstanceNode.Unlink();
        // A wrapper stopped while it waited has already been through Stop, so it is only deleted.
        if (!channel->m_StoppedWhileDeferred)
        {
            channel->Stop();
            // The kit reports the end on a later update; the wrapper goes now
            // and that report finds no owner.
            if (channel->m_FMODChannel)
                channel->m_FMODChannel->setUserData(nullptr);
        }
        NUVRA_DELETE(channel, kMemAudio);
    }
    m_DeferredPlays.Clear();
    // Already null when Dispose ran first.
    if (m_Shared)
    {
        m_Shared->m_Target = nullptr;
        m_Shared->ReleaseShared();
        m_Shared = nullptr;
    }
    // One kit sound is released at most: the container if there is one, otherwise the sound that
    // stands alone. This is why code that turns a container into the playable sound has to clear
    // m_FSB.
    if (m_FSB)
        NUVRA_SOUND_CHECK(m_FSB->release());
    else if (m_Sound)
        NUVRA_SOUND_CHECK(m_Sound->release());
    m_Manager.Unlink(this);
}

// Moves the instance on by one step at most: container to sub sound, then sub sound to loaded. A
// container without a usable sub sound goes straight to loaded. If the kit cannot report the open
// state, nothing changes and the next call asks again.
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
                // The opened sound is itself playable. Its pointer moves rather than being copied,
                // so that the destructor releases it once. It received its user data when it was
                // created.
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
            // The user data given at creation went to the container, so the sub sound needs its
            // own before it can be traced back to this instance.
            NUVRA_SOUND_CHECK(m_Sound->setUserData(&m_UserData));
            m_LoadState = kLoaded;
        }
    }
    else
        return;
    // Reached from both loading steps, so an error in the container or in the sub sound ends in
    // the same state.
    if (state == kOpenStateError)
        m_LoadState = kFailed;
}

// Stops the plays and cuts off every handle at once, while the kit sound itself lives on in the
// disposed queue until it can be deleted.
void SoundHandle::Instance::Dispose()
{
    AssertAudioMainThread("void SoundHandle::Instance::Dispose()");
    // Holds the count above one while the channels stop, so a handle released in the meantime
    // cannot trigger disposal halfway. When this reference goes, the block's target is already
    // null and no second disposal is attempted.
    SoundHandle keepAlive(this);
    for (IntrusiveListNode<SoundChannelInstance>* node = m_Channels.First(); node != m_Channels.End();)
    {
        // Taken before Stop, which may unlink the node.
        IntrusiveListNode<SoundChannelInstance>* next = node->m_Next;
        node->m_Owner->Stop();
        node = next;
    }
    if (m_Shared)
    {
        m_Shared->m_Target = nullptr;
        m_Shared->ReleaseShared();
        m_Shared = nullptr;
    }
    m_Manager.DisposeSound(this);
}

// A count of 1 is the instance's own reference. With two handles the count is 3: dropping one
// leaves 2 and nothing happens, dropping the other leaves 1 and the sound is queued. A sound still
// loading is left in its list.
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

// Lets pending loads finish, then disposes of the loaded sounds and flushes the queue. The lists
// have to be emptied first because each instance refers back to this manager when it is destroyed.
SoundManager::~SoundManager()
{

    // The kit's own update runs in each pass as well as ours. The thread yields when a pass took
    // nothing off the list.
    while (!m_LoadingSounds.empty())
    {
        const size_t before = m_LoadingSounds.size();
        Update();
        m_System->update();
        if (m_LoadingSounds.size() == before)
            std::this_thread::yield();
    }
    // Walks a copy, because DisposeSound removes the entry from m_LoadedSounds.
    for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(m_LoadedSounds))
        DisposeSound(instance);
    FlushDisposedSounds();
    // Wrappers that are still linked outlive the manager, so their pointer to it is cleared.
    while (!m_Channels.IsEmpty())
    {
        m_Channels.First()->m_Owner->m_Manager = nullptr;
        m_Channels.First()->Unlink();
    }
    m_ModifiedClips.Clear();
}

// Counts by walking from the end node round to itself, so the cost grows with the number of
// wrappers.
size_t SoundManager::GetChannelCount() const
{
    size_t count = 0;
    for (const IntrusiveListNode<SoundChannelInstance>* node = m_Channels.End()->m_Next; node != m_Channels.End();
         node = node->m_Next)
        ++count;
    return count;
}

// Creates the instance first, so that its user data can go to the kit with the open request. On
// success the new sound is in m_FSB, whether or not it turns out to be a container, and the
// instance is in no list until IntegrateFMODSound adds it. Null means failure; resultOut receives
// the kit's result either way.
SoundHandle::Instance* SoundManager::OpenSound(const char* name, uint32_t mode, SampleClip* clip, unsigned int length,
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
    instance->m_Clip = clip;
    // This writes into the caller's structure too, replacing any user data it carried.
    exInfo->userData = &instance->m_UserData;
    Sound* sound = nullptr;
    Result result = m_System->createSound(name, mode, exInfo, &sound);
    // A format error gets one more try. With our own settings the suggested type is withdrawn
    // first; a caller's settings are used again unchanged.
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
        // The instance holds no kit sound and is in no list, so deleting it only gives up its
        // block.
        NUVRA_DELETE(instance, kMemAudio);
        return nullptr;
    }
    // With an in-memory sound the name points to the sound data, so the warning uses fixed words
    // instead of printing it.
    bool cut = false;
    if (sound->getDataCut(&cut) == kResultOK && cut)
        WarningString(FormatString("The sound data of %s is shorter than its header says: only the frames present "
                                   "are played.",
                                   (mode & kModeOpenMemory) ? "a sound in memory" : name)
                          .c_str());
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    return instance;
}

// Reuse needs the same resource, sub sound and mode plus the shareable flag, and looks only at
// loaded sounds. Two requests made while the first is still loading therefore open the sound
// twice. A null handle means the open failed.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subSoundIndex, uint32_t mode,
                                    uint32_t flags, SampleClip* clip, bool forceNew)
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
        OpenSound(resource.m_Source.c_str(), mode, clip, static_cast<unsigned int>(resource.m_Size),
                  static_cast<unsigned int>(resource.m_Offset), nullptr, &result);
    if (!instance)
        return SoundHandle();
    return IntegrateFMODSound(instance, resource, flags, subSoundIndex, SoundHandle::kLoadingContainer);
}

// The opened sound is played as it is, with no search for a sub sound. On failure the caller's
// handle is cleared and the kit's result returned.
int SoundManager::CreateSoundInternal(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exInfo,
                                      SoundHandle& out, uint32_t flags, SampleClip* clip)
{
    AssertAudioMainThread("FMOD_RESULT SoundManager::CreateSoundInternal(const char*, FMOD_MODE, "
                          "FMOD_CREATESOUNDEXINFO*, SoundHandle&, UInt32, SampleClip*)");
    CreateSoundExInfo empty;
    int result = 0;
    // Passing an empty structure instead of null keeps OpenSound from filling in a length, offset
    // and suggested type of its own.
    SoundHandle::Instance* instance = OpenSound(nameOrData, mode, clip, 0, 0, exInfo ? exInfo : &empty, &result);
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
    // A blocking open has finished by now, so the sub sound is looked up here instead of in
    // UpdateLoadState, and the instance goes straight to the loaded list.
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
    // Still null while a container is loading; UpdateLoadState then sets the sub sound's user data
    // later.
    if (instance->m_Sound)
        NUVRA_SOUND_CHECK(instance->m_Sound->setUserData(&instance->m_UserData));
    (state == SoundHandle::kLoaded ? m_LoadedSounds : m_LoadingSounds).push_back(instance);
    // Clips of this compression format carry a fixed encoder delay of 2112
    // frames at the start; the loop skips it.
    if (instance->m_Clip && instance->m_Clip->GetCompressionFormat() == 7)
        if (Sound* sound = instance->m_FSB ? instance->m_FSB : instance->m_Sound)
        {
            // The end is shifted by the same delay as the start. A clip of 2 seconds at 48000 Hz
            // gives 2 * 48000 + 2112 = 98112, so the loop points lie 96000 frames apart, the
            // clip's own length.
            const SampleClip& clip = *instance->m_Clip;
            const unsigned int end = static_cast<unsigned int>(clip.GetLengthField() * static_cast<float>(clip.GetFrequency()) + 2112.0f);
            NUVRA_SOUND_CHECK(sound->setLoopPoints(2112, kTimeUnitPCM, end, kTimeUnitPCM));
        }
    return SoundHandle(instance);
}

// If a loaded instance already uses this kit sound, the answer is a handle on that one and the
// given instance is left untouched.
SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip)
{
    AssertAudioMainThread("SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance*, UInt32, "
                          "SampleClip*)");
    Sound* sound = instance ? (instance->m_FSB ? instance->m_FSB : instance->m_Sound) : nullptr;
    if (!sound)
        return SoundHandle();
    for (SoundHandle::Instance* loaded : m_LoadedSounds)
        if (loaded->m_LoadState == SoundHandle::kLoaded && loaded->m_Sound == sound)
            return SoundHandle(loaded);
    // The sound goes back to the container slot, where IntegrateFMODSound and UpdateLoadState
    // expect to find it.
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    if (clip)
        instance->m_Clip = clip;
    return IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoadingContainer);
}

void SoundManager::UpdateChannels()
{
    // Wrappers are walked only when one waits to retry its position, so frames without retries
    // cost a single test.
    if (m_PositionRetries == 0)
        return;
    for (IntrusiveListNode<SoundChannelInstance>* node = m_Channels.First(); node != m_Channels.End();)
    {
        IntrusiveListNode<SoundChannelInstance>* next = node->m_Next;
        node->m_Owner->Update();
        node = next;
    }
}

// Answers whether at least one queued play had not been stopped, even if the kit refused to start
// it. False lets Update drop a sound that nobody waits for any more.
bool SoundManager::StartDeferredPlays(SoundHandle::Instance* instance)
{
    bool anyLive = false;
    for (IntrusiveListNode<SoundChannelInstance>* node = instance->m_DeferredPlays.First();
         node != instance->m_DeferredPlays.End();)
    {
        IntrusiveListNode<SoundChannelInstance>* next = node->m_Next;
        SoundChannelInstance* channel = node->m_Owner;
        if (channel->m_StoppedWhileDeferred)
        {
            // Only the deferred link goes. The wrapper stays in m_Channels and is deleted along
            // with the instance.
            node->Unlink();
            node = next;
            continue;
        }
        anyLive = true;
        Channel* fmodChannel = nullptr;
        const Result result = m_System->playSound(kChannelFree, instance->m_Sound, true, &fmodChannel);
        if (result == kResultOK && fmodChannel)
        {
            // The pause state comes last: the kit channel was started paused, and the buffered
            // values and volume have to be in place before it can be heard.
            channel->SetFMODChannel(fmodChannel);
            channel->ApplyBufferedParameters();
            channel->UpdateVolume();
            channel->UpdatePauseState();
            node->Unlink();
        }
        else
            LogPlayFailure(result, instance->m_Clip);
        node = next;
    }
    return anyLive;
}

void SoundManager::Update()
{
    AssertAudioMainThread("void SoundManager::Update()");
    UpdateChannels();
    // Walked by index without a copy: an instance that leaves the list does
    // so at its own index, and the next one moves into it.
    for (size_t i = 0; i < m_LoadingSounds.size();)
    {
        SoundHandle::Instance* instance = m_LoadingSounds[i];
        instance->UpdateLoadState();
        if (instance->m_LoadState == SoundHandle::kLoaded)
        {
            // Plays that all were stopped before the load finished leave
            // nothing to keep the sound for.
            if (!instance->m_DeferredPlays.IsEmpty() && !StartDeferredPlays(instance))
            {
                DisposeSound(instance);
                continue;
            }
            m_LoadingSounds.erase(m_LoadingSounds.begin() + static_cast<std::ptrdiff_t>(i));
            m_LoadedSounds.push_back(instance);
            continue;
        }
        if (instance->m_LoadState == SoundHandle::kFailed)
        {
            // The walk below deletes the instance in this same call, so handles on it read
            // kUnloaded afterwards rather than kFailed.
            DisposeSound(instance);
            continue;
        }
        ++i;
    }
    // A destroyed instance leaves the queue at its index; instances its
    // destruction disposes join at the end and are seen in this walk too.
    for (size_t i = 0; i < m_DisposedSounds.size();)
    {
        SoundHandle::Instance* instance = m_DisposedSounds[i];
        // A sound that is still opening is not released yet, only polled. One that becomes ready
        // here is deleted by the next Update.
        if (instance->m_LoadState == SoundHandle::kLoaded || instance->m_LoadState == SoundHandle::kFailed)
        {
            NUVRA_DELETE(instance, kMemAudio);
            continue;
        }
        instance->UpdateLoadState();
        ++i;
    }
}

// Takes the instance out of the active lists and queues it; nothing is deleted here. A second call
// for the same instance returns at once, so it cannot be queued twice.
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

// Blocks until the whole queue is empty, not just the sounds of one clip. A queued container whose
// parts are both ready still takes three passes: container, sub sound, deletion. That means two
// sleeps of 10 ms, unless the deadline comes first.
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
            // Iterates over a copy, because each destructor removes its instance from the queue.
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

// Sounds are matched by resource, so those opened for another clip with the same resource are
// disposed of too. The call returns only after the disposed queue has been flushed.
void SoundManager::UnloadClip(SampleClip* clip)
{
    AssertAudioMainThread("void SoundManager::UnloadClip(const SampleClip*)");
    const StreamedResource resource = clip->GetResource();
    // Both lists are copied before the walk, since Dispose moves instances out of them.
    for (std::vector<SoundHandle::Instance*>* list : {&m_LoadingSounds, &m_LoadedSounds})
        for (SoundHandle::Instance* instance : std::vector<SoundHandle::Instance*>(*list))
            if (instance->m_Resource == resource)
                instance->Dispose();
    FlushDisposedSounds();
    clip->m_ModifiedClipNode.Unlink();
}

void SoundManager::RegisterModifiedClip(SampleClip* clip)
{
    AssertAudioMainThread("void SoundManager::RegisterModifiedClip(SampleClip*)");
    m_ModifiedClips.PushBack(clip->m_ModifiedClipNode);
}

bool SoundManager::IsModified(const SampleClip* clip) const
{
    for (const IntrusiveListNode<SampleClip>* node = m_ModifiedClips.End()->m_Next; node != m_ModifiedClips.End();
         node = node->m_Next)
        if (node->m_Owner == clip)
            return true;
    return false;
}

// Clips that preload, or that have no audio data loaded, are reloaded from disk; the others only
// have their data unloaded.
void SoundManager::OnExitPlayMode()
{
    AssertAudioMainThread("void SoundManager::OnExitPlayMode()");
    for (IntrusiveListNode<SampleClip>* node = m_ModifiedClips.First(); node != m_ModifiedClips.End();)
    {
        IntrusiveListNode<SampleClip>* next = node->m_Next;
        SampleClip* clip = node->m_Owner;
        if (clip->GetPreloadAudioData() || !clip->IsAudioDataLoaded())
        {
            // Unlinked before the reload, so that a registration made during the reload would not
            // be undone.
            node->Unlink();
            clip->ReloadFromDisk();
        }
        else
            clip->UnloadAudioData();
        node = next;
    }
}

// Does nothing when no sound manager is running.
void SoundManager::OnExitPlayModeStatic()
{
    if (SoundManager* manager = GetSoundManager())
        manager->OnExitPlayMode();
}

// Called by the instance's destructor. All three lists are searched because an instance can be
// destroyed from any of them, or before it joined one.
void SoundManager::Unlink(SoundHandle::Instance* instance)
{
    Remove(m_LoadingSounds, instance);
    Remove(m_LoadedSounds, instance);
    Remove(m_DisposedSounds, instance);
}
} // namespace Nuvra
