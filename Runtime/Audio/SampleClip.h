#pragma once
// SampleClip: a piece of encoded audio kept in a resource file (which file,
// where in it, how it was encoded, how it is to be loaded) and the handle of
// the kit sound made from it. Its one concrete class is AudioClip, which
// stores the fields; the sound manager turns the resource into a kit sound.
//
//   clip->LoadAudioData();                  // for clips that do not preload
//   SoundChannel channel = clip->PlayOnChannel(true, 0);
//   clip->UnloadAudioData();

#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Objects/NamedObject.h"

#include <cstdint>

namespace Nuvra
{
class SampleClip : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(SampleClip, NamedObject)
public:
    enum LoadType : int32_t
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2,
    };

    SampleClip(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;

    // Kit mode flags and sound-manager flags of this clip's sound.
    uint32_t GetMode() const;
    uint32_t GetSoundFlags() const;
    // Obtains m_Sound from the sound manager when the clip's data is wanted.
    void LoadSound();
    bool LoadAudioData();
    bool UnloadAudioData();
    // The sound's load state; 0 with audio disabled.
    virtual SoundHandle::LoadState GetLoadState() const;
    // A new channel of the clip's sound, starting at the DSP tick when it is
    // not 0; null with audio disabled or when nothing can play.
    SoundChannel PlayOnChannel(bool paused, uint64_t startTick);
    // Releases m_Sound when it is the sound the handle refers to.
    void ReleaseSoundIfUsing(const SoundHandle& handle);
    // Reads the clip again from its stored file.
    void ReloadFromDisk();

    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    int GetFrequency() const { return m_Frequency; }
    int GetChannels() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool IsTrackerFormat() const { return m_IsTrackerFormat; }
    float GetLengthField() const { return m_Length; }
    LoadType GetLoadType() const { return m_LoadType; }
    int GetSubsoundIndex() const { return m_SubsoundIndex; }
    bool GetPreloadAudioData() const { return m_PreloadAudioData; }
    bool GetLoadInBackground() const { return m_LoadInBackground; }
    bool GetLegacy3D() const { return m_Legacy3D; }
    const StreamedResource& GetResource() const { return m_Resource; }
    int GetCompressionFormat() const { return m_CompressionFormat; }
    bool IsAudioDataLoaded() const { return m_AudioDataLoaded; }

    // The stored description, for code that builds clips (loaders, tools,
    // tests); the fields are otherwise read from data.
    struct Description
    {
        int m_Frequency = 0;
        int m_Channels = 0;
        int m_BitsPerSample = 0;
        bool m_IsTrackerFormat = false;
        float m_Length = 0.0f;
        LoadType m_LoadType = kDecompressOnLoad;
        int m_SubsoundIndex = 0;
        bool m_PreloadAudioData = true;
        bool m_LoadInBackground = false;
        bool m_Legacy3D = false;
        StreamedResource m_Resource;
        int m_CompressionFormat = 0;
    };
    void SetDescription(const Description& description);

    // Membership in the sound manager's list of clips changed at run time.
    IntrusiveListNode<SampleClip> m_ModifiedClipNode;

protected:
    ~SampleClip() override;

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0.0f;
    LoadType m_LoadType = kDecompressOnLoad;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;
    bool m_AudioDataLoaded = false;
};

// Audio disabled, or no audio manager at all.
bool IsAudioDisabledNow();
} // namespace Nuvra
