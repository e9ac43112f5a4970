#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
AudioClip::AudioClip(MemLabel label, ObjectCreationMode mode) : SampleClip(label, mode)
{
}

AudioClip::~AudioClip()
{
    if (m_PreCreatedSound)
        NUVRA_DELETE(m_PreCreatedSound, kMemAudio);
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
    // Only stored clips exist here: no download, movie or script feeds one.
    LoadSound();
    return m_Sound;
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
    m_Sound.Release();
    if (!m_Resource.m_Source.empty() && !IsAudioDisabledNow())
        if (SoundManager* sounds = GetSoundManager())
            sounds->UnloadClip(this);
}

float AudioClip::GetLengthSeconds() const
{
    // The sound's own length is asked only of run-time clips; a stored clip
    // knows its length from its data.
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
