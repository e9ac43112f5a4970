/*
 * Puts clips over real sound files and steps a running audio manager. A description goes into
 * ProduceConstantClip, which writes a container file and points a new clip at it; the tests then
 * advance the manager or mix blocks and read back the WAV output. Cleanup is split: file paths and
 * instance IDs are collected by the caller, and only the objects are destroyed here.
 */
#include "Tests/Runtime/Audio/AudioClipFixture.h"

#include "Platform/AudioKit/SoundContainer.h"
#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace Nuvra
{
SampleClip::Description DescribePCM16Clip(int channels, uint32_t frames)
{
    SampleClip::Description description;
    description.m_Frequency = 48000;
    description.m_Channels = channels;
    description.m_BitsPerSample = 16;
    // 4800 frames give 0.1 seconds.
    description.m_Length = static_cast<float>(frames) / 48000.0f;
    return description;
}

AudioClip& ProduceConstantClip(const SampleClip::Description& described, uint32_t frames, float level,
                               std::vector<std::string>& files)
{
    AudioKit::SoundContainerWriter writer;
    const int channels = described.m_Channels > 0 ? described.m_Channels : 1;
    // The level is expected within -1 to 1: 0.5 becomes 16384 after rounding.
    std::vector<int16_t> samples(size_t(frames) * channels, static_cast<int16_t>(std::lround(level * 32767.0f)));
    writer.AddPCM16(samples.data(), frames, channels, described.m_Frequency > 0 ? described.m_Frequency : 48000);
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    // The process ID separates parallel runs, and the list's size separates clips within one run
    // as long as the list only grows.
    const std::string path = GetAudioFileRoots().back() + "/nuvra-clip-" + std::to_string(getpid()) + "-" +
                             std::to_string(files.size()) + ".nvsc";
    AudioKit::Test::WriteFile(path, bytes);
    files.push_back(path);

    SampleClip::Description description = described;
    // A description that already names a source keeps it; the new file is still written and
    // recorded.
    if (description.m_Resource.m_Source.empty())
    {
        description.m_Resource.m_Source = path.c_str();
        description.m_Resource.m_Offset = 0;
        description.m_Resource.m_Size = bytes.size();
    }
    auto* clip = static_cast<AudioClip*>(ProduceObject(ClassIDs::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetDescription(description);
    return *clip;
}

void DestroyRecordedObjects(std::vector<int32_t>& instanceIDs)
{
    // IDs whose object no longer resolves are skipped, for example a child that went with its
    // parent's hierarchy.
    for (int32_t id : instanceIDs)
        if (Object* object = ResolveInstanceId(id))
        {
            if (object->GetClassID() == ClassIDs::GameObject)
                DestroyObjectChecked(object, true);
            else
                DestroySingleObject(object);
        }
    instanceIDs.clear();
}

void RunAudioFrame(AudioManager& manager)
{
    manager.Update();
    if (SoundManager* sounds = manager.GetSoundManager())
        sounds->Update();
}

AudioKit::Test::MixedAudio MixAndRead(AudioManager& manager, const std::string& wavPath, unsigned int blocks)
{
    EXPECT_EQ(AudioKit::kResultOK, manager.GetFMODSystem()->mixBlocks(blocks));
    return AudioKit::Test::ReadWavFloat(wavPath);
}
} // namespace Nuvra
