#pragma once
// AudioClip: the audio asset scenes and sources refer to. Stored clips are
// read from data (the field list lives here) and make their sound from the
// resource file; a clip loaded on the loading thread may arrive with its
// sound already opened there.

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

protected:
    ~AudioClip() override;

private:
    SoundHandle::Instance* m_PreCreatedSound = nullptr;
};
} // namespace Nuvra
