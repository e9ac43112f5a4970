/*
 * Turns a clip's stored description into a sound from the sound manager and starts channels on it.
 * LoadSound is the one place that obtains m_Sound, with the mode and flags worked out from the
 * description; LoadAudioData calls it on request and PlayOnChannel calls it when the handle is
 * still null. m_AudioDataLoaded records a load asked for at run time and, with m_PreloadAudioData,
 * decides whether LoadSound may act. With audio disabled the public calls return early without
 * touching the sound.
 */
#include "Runtime/Audio/SampleClip.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
using namespace AudioKit;

namespace
{
const char* const kSourcePath = "Runtime/Audio/AudioClip";

// Compression formats whose sounds take the kit's hardware flag.
bool UsesHardwareFlag(int compressionFormat)
{
    return compressionFormat == 4 || compressionFormat == 5 || compressionFormat == 8;
}
} // namespace

// A missing manager counts as disabled, so callers need no null check of their own.
bool IsAudioDisabledNow()
{
    AudioManager* manager = AudioManager::GetRunning();
    return manager == nullptr || manager->IsAudioDisabled();
}

SampleClip::SampleClip(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_ModifiedClipNode.m_Owner = this;
}

SampleClip::~SampleClip()
{
    // CleanupBeforeDestroy unlinks the node too. Doing it again here keeps the sound manager's
    // list from holding a dead clip if that step did not run.
    m_ModifiedClipNode.Unlink();
    m_Sound.Release();
}

void SampleClip::CleanupBeforeDestroy()
{
    m_ModifiedClipNode.Unlink();
    Super::CleanupBeforeDestroy();
}

// Copies stored fields and leaves m_Sound and m_AudioDataLoaded alone, so a sound already obtained
// keeps its old mode until it is released and loaded again.
void SampleClip::SetDescription(const Description& d)
{
    m_Frequency = d.m_Frequency;
    m_Channels = d.m_Channels;
    m_BitsPerSample = d.m_BitsPerSample;
    m_IsTrackerFormat = d.m_IsTrackerFormat;
    m_Length = d.m_Length;
    m_LoadType = d.m_LoadType;
    m_SubsoundIndex = d.m_SubsoundIndex;
    m_PreloadAudioData = d.m_PreloadAudioData;
    m_LoadInBackground = d.m_LoadInBackground;
    m_Legacy3D = d.m_Legacy3D;
    m_Resource = d.m_Resource;
    m_CompressionFormat = d.m_CompressionFormat;
}

uint32_t SampleClip::GetMode() const
{
    uint32_t mode = UsesHardwareFlag(m_CompressionFormat) ? (kModeHardware | kMode3D | kModeLoopNormal)
                                                          : (kModeSoftware | kMode3D | kModeLoopNormal);
    // A tracker clip does not get the non-blocking flag; asking for background loading logs an
    // error on each call instead, which is why GetSoundFlags avoids this method.
    if (m_IsTrackerFormat)
    {
        mode |= kModeAccurateTime;
        if (m_LoadInBackground)
            ErrorStringObject("At present background loading of tracked music files is not supported and will "
                              "therefore block the system. Consider changing the load type of the AudioClip such "
                              "that it is loaded when the scene is initialized.",
                              GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= kModeNonBlocking;

    // Short stereo streams are cheaper kept compressed in memory; compressed
    // multichannel clips are cheaper streamed.
    LoadType loadType = m_LoadType;
    // A stereo stream of 0.3 s becomes compressed in memory, while one of exactly 0.5 s still
    // streams. Six channels compressed in memory become a stream unless the compression format is
    // 0. The change is local; m_LoadType keeps the stored value.
    if (m_Channels <= 2 && loadType == kStreaming && m_Length < 0.5f)
        loadType = kCompressedInMemory;
    else if (m_Channels >= 3 && loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;
    if (loadType == kStreaming)
        mode |= kModeCreateStream;
    else if (loadType == kCompressedInMemory)
        mode |= kModeCreateCompressedSample;
    else
        mode |= kModeCreateSample;
    return mode;
}

uint32_t SampleClip::GetSoundFlags() const
{
    // Worked out without GetMode, whose tracker message belongs to opening.
    LoadType loadType = m_LoadType;
    // Keep this substitution the same as the one in GetMode, or the flags would describe a
    // different kind of sound from the mode sent with them.
    if (m_Channels <= 2 && loadType == kStreaming && m_Length < 0.5f)
        loadType = kCompressedInMemory;
    else if (m_Channels >= 3 && loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;
    if (loadType == kStreaming || (m_IsTrackerFormat && m_LoadType == kCompressedInMemory))
        return kSoundInstancePerChannel;
    return 0;
}

void SampleClip::LoadSound()
{
    // Returns without a report when audio is off, when neither preloading nor LoadAudioData has
    // asked for the data, or when no resource file is named. m_Sound then stays as it was.
    if (IsAudioDisabledNow() || !(m_PreloadAudioData || m_AudioDataLoaded) || m_Resource.m_Source.empty())
        return;
    SoundManager* sounds = GetSoundManager();
    if (!sounds)
        return;
    m_Sound = sounds->GetHandle(m_Resource, m_SubsoundIndex, GetMode(), GetSoundFlags(), this, false);
}

bool SampleClip::LoadAudioData()
{
    if (IsAudioDisabledNow())
        return true;
    // Preloading clips that do not stream load with their scene.
    if (m_AudioDataLoaded || (m_PreloadAudioData && m_LoadType != kStreaming))
        return false;
    // The flag has to be set before LoadSound, which would otherwise return early for a clip that
    // does not preload.
    m_AudioDataLoaded = true;
    LoadSound();
    if (SoundManager* sounds = GetSoundManager())
        sounds->RegisterModifiedClip(this);
    // True means the request was taken, not that a sound is ready: LoadSound may have returned
    // early or the load may still be running. GetLoadState tells the outcome.
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (IsAudioDisabledNow())
        return true;
    if (m_PreloadAudioData && m_LoadType != kStreaming)
    {
        ErrorStringObject("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().",
                          GetInstanceID());
        return false;
    }
    if (!m_AudioDataLoaded)
        return false;
    // An unfinished load draws a warning but does not stop the unload.
    if (const SoundHandle::Instance* instance = m_Sound.GetInstance())
        if (instance->m_LoadState != SoundHandle::kLoaded && instance->m_LoadState != SoundHandle::kFailed)
            NUVRA_LOG_AT("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a "
                         "lot, some scripts may be doing too many dynamic load/unload operations which will "
                         "negatively affect performance.",
                         kLogModeWarning, GetInstanceID());
    // Once cleared, a clip that does not preload cannot be opened again by PlayOnChannel until
    // LoadAudioData runs; a preloading stream still can.
    m_AudioDataLoaded = false;
    if (SoundManager* sounds = GetSoundManager())
        sounds->UnloadClip(this);
    return true;
}

SoundHandle::LoadState SampleClip::GetLoadState() const
{
    if (IsAudioDisabledNow())
        return SoundHandle::kUnloaded;
    return m_Sound.GetLoadState();
}

SoundChannel SampleClip::PlayOnChannel(bool paused, uint64_t startTime)
{
    if (IsAudioDisabledNow())
        return SoundChannel();
    // The handle can be null because nothing has loaded it yet, or because ReleaseSoundIfUsing
    // dropped it when an earlier stream ended.
    if (m_Sound.IsNull())
        LoadSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (startTime != 0 && channel)
    {
        // setDelay takes the 64-bit tick as two 32-bit halves: 0x100000005 goes out as high 1 and
        // low 5.
        auto Nuvra_HiWord = [](uint64_t value) { return static_cast<unsigned int>(value >> 32); };
        auto Nuvra_LoWord = [](uint64_t value) { return static_cast<unsigned int>(value & 0xFFFFFFFFu); };
        const int FMOD_DELAYTYPE_DSPCLOCK_START = kDelayTypeDSPClockStart;
        NUVRA_AUDIO_CALL_CHECK(kSourcePath, channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Nuvra_HiWord(startTime), Nuvra_LoWord(startTime)));
    }
    return channel;
}

void SampleClip::ReleaseSoundIfUsing(const SoundHandle& handle)
{
    // Comparing instances keeps a clip that has since moved to another sound from losing the new
    // one when the old one ends.
    if (!m_Sound.IsNull() && m_Sound.GetInstance() == handle.GetInstance())
        m_Sound.Release();
}

void SampleClip::ReloadFromDisk()
{
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->ReloadFromDisk(this);
}

template <class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    // The clip's own fields are not transferred at this level; just the base class part is.
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(SampleClip)
} // namespace Nuvra
