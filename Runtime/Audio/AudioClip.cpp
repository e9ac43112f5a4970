#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <atomic>
#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
constexpr const char* kSourcePath = "Runtime/Audio/AudioClip";
constexpr int kCreateSoundLine = 173;
// Open user, create stream, software, 3D, loop normal; or a sample in place of the stream.
constexpr uint32_t kScriptStreamMode = 0x4D2;
constexpr uint32_t kScriptSampleMode = 0x552;

// Counted on the kit thread, read by tests: no ordering with anything else.
std::atomic<uint64_t> s_SkippedReads{0};

// The clip behind a kit sound of the engine, or null.
AudioClip* ClipOfSound(AudioKit::Sound* sound)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != AudioKit::kResultOK || userData == nullptr)
        return nullptr;
    auto* generic = static_cast<SoundUserDataGeneric*>(userData);
    if (generic->m_TypeTag != SoundInstanceUserDataTag())
        return nullptr;
    auto* instance = static_cast<SoundHandle::Instance*>(generic->m_Owner);
    return instance != nullptr ? static_cast<AudioClip*>(instance->m_Clip) : nullptr;
}

// The PCM mutex of the running audio manager's script buffers, or null
// when there are none (then no reader can enter managed code either).
Mutex* ScriptReaderMutex()
{
    AudioManager* manager = AudioManager::GetRunning();
    AudioScriptBufferManager* buffers = manager != nullptr ? manager->GetExistingScriptBufferManager() : nullptr;
    return buffers != nullptr ? &buffers->GetPCMMutex() : nullptr;
}

// Holds the PCM mutex, when there is one, for a reader callback: the clip
// is resolved from the sound under it, and a clip going away clears the
// sound's link to it under the same mutex (DetachScriptReader), so a read
// in flight keeps the clip alive until it ends and a later one finds none.
class ScopedScriptReaderLock
{
public:
    ScopedScriptReaderLock() : m_Mutex(ScriptReaderMutex())
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~ScopedScriptReaderLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }
    ScopedScriptReaderLock(const ScopedScriptReaderLock&) = delete;
    ScopedScriptReaderLock& operator=(const ScopedScriptReaderLock&) = delete;

private:
    Mutex* m_Mutex;
};

// Cuts the kit sound's link to its clip before the clip lets go of it: the
// mixer may go on reading the sound (a source still plays it, the kit frees
// it later), and its reads then end instead of reaching a freed clip. The
// mutex is recursive, so a clip released from inside its own reader on the
// main thread (a pumped output) does not wait for itself.
void DetachScriptReader(const SoundHandle& handle, const SampleClip* clip)
{
    SoundHandle::Instance* instance = handle.GetInstance();
    if (instance == nullptr || instance->m_Sound == nullptr)
        return;
    ScopedScriptReaderLock lock;
    instance->m_Sound->setUserData(nullptr);
    if (instance->m_Clip == clip)
        instance->m_Clip = nullptr;
}

// Runs `call` with the managed clip and its scripting cache when managed
// code may be entered from this thread: the PCM mutex held, the scripts
// not going away, the thread attached for the call. False when it could
// not run.
template <class Call> bool WithManagedClip(AudioClip& clip, Call&& call)
{
    AudioManager* manager = AudioManager::GetRunning();
    AudioScriptBufferManager* buffers = manager != nullptr ? manager->GetExistingScriptBufferManager() : nullptr;
    if (buffers == nullptr)
        return false;
    ScopedMutexLock lock(buffers->GetPCMMutex());
    const AudioScriptingCache* cache = GetAudioScriptingCache();
    if (!AreAudioScriptsAvailable() || cache == nullptr)
        return false;
    const bool attach = !IsMainThread();
    if (attach && AttachCurrentThreadToScripting(clip.GetRuntimeRecord()->m_Domain) == nullptr)
        return false;
    ScriptingObjectPtr managed = clip.GetCachedScriptingObject();
    if (managed != nullptr)
        call(*buffers, *cache, managed);
    if (attach)
        DetachCurrentThreadFromScripting();
    return true;
}

void LogNonLegacyCall(const char* function)
{
    ErrorString(FormatString("Trying to call %s on non-legacy AudioClip!", function).c_str());
}
} // namespace

AudioClip::AudioClip(MemLabel label, ObjectCreationMode mode) : SampleClip(label, mode)
{
}

AudioClip::~AudioClip()
{
    if (m_PreCreatedSound)
        NUVRA_DELETE(m_PreCreatedSound, kMemAudio);
    if (m_Runtime)
        NUVRA_DELETE(m_Runtime, kMemAudio);
}

void AudioClip::CleanupBeforeDestroy()
{
    ReleaseSound();
    Super::CleanupBeforeDestroy();
}

void AudioClip::PrepareAfterLoad()
{
    if (IsAudioDisabledNow() || !m_PreloadAudioData || m_LoadType == kStreaming || m_Resource.m_Source.empty())
        return;
    SoundManager* sounds = GetSoundManager();
    if (!sounds || m_PreCreatedSound)
        return;
    int result = 0;
    m_PreCreatedSound = sounds->OpenSound(m_Resource.m_Source.c_str(), GetMode(), this,
                                          static_cast<unsigned int>(m_Resource.m_Size),
                                          static_cast<unsigned int>(m_Resource.m_Offset), nullptr, &result);
}

void AudioClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    constexpr int kLoadedOnLoadingThread = 2;
    if (mode & kLoadedOnLoadingThread)
    {
        if (m_PreCreatedSound)
        {
            SoundManager* sounds = GetSoundManager();
            if (sounds)
                m_Sound = sounds->IntegrateFMODSound(m_PreCreatedSound, m_Resource, GetSoundFlags(), m_SubsoundIndex,
                                                     SoundHandle::kLoadingContainer);
            else
                NUVRA_DELETE(m_PreCreatedSound, kMemAudio);
            m_PreCreatedSound = nullptr;
        }
    }
    else if (m_PreloadAudioData && m_LoadType != kStreaming)
        ReloadSound();
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabledNow())
        return SoundHandle();
    if (m_Runtime)
        return CreateScriptFedSound();
    LoadSound();
    return m_Sound;
}

SoundHandle AudioClip::CreateScriptFedSound()
{
    SoundManager* sounds = GetSoundManager();
    if (!sounds)
        return SoundHandle();
    AudioKit::CreateSoundExInfo exinfo;
    exinfo.suggestedSoundType = AudioKit::kSoundTypeUser;
    exinfo.format = AudioKit::kSoundFormatPCMFloat;
    exinfo.defaultFrequency = m_Frequency;
    exinfo.numChannels = m_Channels;
    exinfo.length = static_cast<unsigned int>(m_Channels) * static_cast<unsigned int>(m_Runtime->m_ScriptLength) *
                    static_cast<unsigned int>(sizeof(float));
    exinfo.pcmReadCallback = &AudioClip::ScriptPCMReadCallback;
    exinfo.pcmSetPositionCallback = &AudioClip::ScriptPCMSetPositionCallback;
    const uint32_t mode = m_Runtime->m_StreamScriptData ? kScriptStreamMode : kScriptSampleMode;
    const int result = sounds->CreateSoundInternal(GetName(), mode, &exinfo, m_Sound, 0, this);
    if (result != AudioKit::kResultOK)
        LogAudioCallFailure(kSourcePath, kCreateSoundLine,
                            "GetSoundManager()->CreateSoundInternal (GetName(), mode, &exinfo, m_Sound, 0, this)",
                            result);
    return m_Sound;
}

bool AudioClip::InitScriptFed(int32_t frames, int32_t channels, int32_t frequency, bool stream)
{
    if (frames <= 0 || channels <= 0 || frequency <= 0)
    {
        ErrorStringObject("A script-fed clip needs a positive length, channel count and frequency.", GetInstanceID());
        return false;
    }
    if (!m_Runtime)
        m_Runtime = NUVRA_NEW(RuntimeRecord, kMemAudio)();
    m_Runtime->m_ScriptLength = frames;
    m_Runtime->m_StreamScriptData = stream;
    m_Runtime->m_Domain = ScriptingCurrentDomain();
    m_Channels = channels;
    m_Frequency = frequency;
    m_Length = static_cast<float>(frames) / static_cast<float>(frequency);
    m_Resource = StreamedResource();
    m_PreloadAudioData = true;
    // The buffers and the scripting cache are made here, on the main
    // thread, so that the kit thread never makes them.
    if (AudioManager* manager = AudioManager::GetRunning(); manager && !manager->IsAudioDisabled())
        manager->GetScriptBufferManager();
    GetAudioScriptingCache();
    return ReloadSound();
}

bool AudioClip::IsFormatSupported(const char* extension)
{
    if (extension == nullptr)
        return false;
    std::string lower(extension);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Ogg Vorbis downloads cannot be streamed here; unknown types cannot play.
    for (const char* known : {"mp2", "mp3", "wav", "it", "xm", "s3m", "mod"})
        if (lower == known)
            return true;
    return false;
}

uint64_t AudioClip::GetSkippedReadCount()
{
    return s_SkippedReads.load(std::memory_order_relaxed);
}

AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int bytes)
{
    ScopedScriptReaderLock lock;
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return AudioKit::kResultFileEOF;
    if (clip->m_Runtime == nullptr)
    {
        LogNonLegacyCall("static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, unsigned int)");
        std::memset(data, 0, bytes);
        return AudioKit::kResultOK;
    }
    const int32_t n = static_cast<int32_t>(bytes / sizeof(float));
    const int32_t instanceID = clip->GetInstanceID();
    const bool ran = WithManagedClip(*clip, [&](AudioScriptBufferManager& buffers, const AudioScriptingCache& cache,
                                                ScriptingObjectPtr managed) {
        if (cache.m_InvokePCMReaderCallback == nullptr)
            return;
        System::ArrayOf<float>* array = buffers.GetPCMReadBuffer(n);
        // The standing array still holds the last read (of any clip): a
        // reader that writes nothing must give silence, not those samples.
        std::memset(array->GetData(), 0, sizeof(float) * static_cast<size_t>(n));
        ScriptingInvocation invocation(cache.m_InvokePCMReaderCallback);
        invocation.m_Object = managed;
        invocation.m_ContextInstanceId = instanceID;
        invocation.m_Arguments.AddObject(array);
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(exception);
        if (exception == nullptr)
            std::memcpy(data, array->GetData(), sizeof(float) * static_cast<size_t>(n));
    });
    if (!ran)
    {
        std::memset(data, 0, bytes);
        s_SkippedReads.fetch_add(1, std::memory_order_relaxed);
    }
    return AudioKit::kResultOK;
}

AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int, unsigned int position,
                                                         uint32_t)
{
    ScopedScriptReaderLock lock;
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return AudioKit::kResultCouldNotSeek;
    if (clip->m_Runtime == nullptr)
    {
        LogNonLegacyCall("static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD_SOUND *, int, unsigned int, "
                         "FMOD_TIMEUNIT)");
        return AudioKit::kResultOK;
    }
    const int32_t instanceID = clip->GetInstanceID();
    WithManagedClip(*clip, [&](AudioScriptBufferManager&, const AudioScriptingCache& cache,
                               ScriptingObjectPtr managed) {
        if (cache.m_InvokePCMSetPositionCallback == nullptr)
            return;
        ScriptingInvocation invocation(cache.m_InvokePCMSetPositionCallback);
        invocation.m_Object = managed;
        invocation.m_ContextInstanceId = instanceID;
        invocation.m_Arguments.AddInt(static_cast<int32_t>(position));
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(exception);
    });
    return AudioKit::kResultOK;
}

bool AudioClip::ReloadSound()
{
    if (IsAudioDisabledNow())
        return false;
    ReleaseSound();
    m_Sound = CreateSound();
    return !m_Sound.IsNull();
}

void AudioClip::ReleaseSound()
{
    // The sound can outlive its clip (a channel still playing it ends
    // later, on the audio update), so it keeps no link to a clip gone.
    if (m_Runtime)
        DetachScriptReader(m_Sound, this);
    else if (SoundHandle::Instance* instance = m_Sound.GetInstance(); instance != nullptr && instance->m_Clip == this)
        instance->m_Clip = nullptr;
    m_Sound.Release();
    if (!m_Resource.m_Source.empty() && !IsAudioDisabledNow())
        if (SoundManager* sounds = GetSoundManager())
            sounds->UnloadClip(this);
}

float AudioClip::GetLengthSeconds() const
{
    // The sound's own length is asked only of run-time clips; a stored clip
    // knows its length from its data.
    if (m_Runtime && !IsAudioDisabledNow())
        return m_Sound.GetLengthMS() * 0.001f;
    return m_Length;
}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    int32_t loadType = m_LoadType;
    transfer.Transfer(loadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    int32_t compressionFormat = m_CompressionFormat;
    transfer.Transfer(compressionFormat, "m_CompressionFormat");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        m_LoadType = static_cast<LoadType>(loadType);
        m_CompressionFormat = compressionFormat;
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AudioClip)
} // namespace Nuvra
