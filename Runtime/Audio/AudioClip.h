#pragma once
// AudioClip: the audio asset scenes and sources refer to. Stored clips are
// read from data (the field list lives here) and make their sound from the
// resource file; a clip loaded on the loading thread may arrive with its
// sound already opened there. A script-fed clip has no file: its samples
// come from the PCM reader callback of its managed object, asked on the
// kit's mixer thread (or, for a clip read whole, once on the main thread).
//
//   clip->InitScriptFed(44100, 1, 44100, true);   // one second, mono, streamed

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Audio/SampleClip.h"

namespace Nuvra
{
class AudioClip : public SampleClip
{
    NUVRA_DECLARE_OBJECT_CLASS(AudioClip, SampleClip)
public:
    AudioClip(MemLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // On the loading side: opens the sound ahead of integration.
    void PrepareAfterLoad() override;
    void CleanupBeforeDestroy() override;

    // The clip's sound handle (empty with audio disabled).
    SoundHandle CreateSound();
    // Releases and creates the sound again; true when it has an instance.
    bool ReloadSound();
    void ReleaseSound();
    // From the sound when loaded, else the stored length.
    float GetLengthSeconds() const;

    SoundHandle::Instance* GetPreCreatedSound() const { return m_PreCreatedSound; }

    // The run-time part of a clip that is not read from a file. Only
    // script-fed clips exist here (no download or movie feeds one).
    struct RuntimeRecord
    {
        // Sample frames of a script-fed clip.
        int32_t m_ScriptLength = 0;
        // Decoded while playing (true) or read once into a sample (false).
        bool m_StreamScriptData = true;
        // The domain the callbacks run in.
        ScriptingDomainPtr m_Domain = nullptr;
    };
    const RuntimeRecord* GetRuntimeRecord() const { return m_Runtime; }

    // Makes this a script-fed clip of `frames` frames of float samples and
    // opens its sound: the managed clip's reader fills it. Main thread; the
    // scripting runtime must be running. False when no sound could be made.
    bool InitScriptFed(int32_t frames, int32_t channels, int32_t frequency, bool stream);

    // Whether a download of this extension (lower-cased) could play:
    // a known type other than Ogg Vorbis.
    static bool IsFormatSupported(const char* extension);

    // The kit's callbacks of script-fed sounds (kit thread, or the main
    // thread for a clip read whole). Both answer success once they found
    // the clip; a read that cannot enter managed code leaves silence.
    static AudioKit::Result ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int bytes);
    static AudioKit::Result ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int subSound, unsigned int position,
                                                         uint32_t timeUnit);
    // Reads that skipped the managed reader (no foreign-thread slot free, or
    // the scripts going away) and left silence.
    static uint64_t GetSkippedReadCount();

protected:
    ~AudioClip() override;

private:
    SoundHandle CreateScriptFedSound();

    SoundHandle::Instance* m_PreCreatedSound = nullptr;
    RuntimeRecord* m_Runtime = nullptr;
};
} // namespace Nuvra
