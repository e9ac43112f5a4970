// Stored clips: the kit mode of their sounds, loading and unloading their
// data, playing, length and what they store.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Serialize/StoredFieldTreeSupport.h"

#include <gtest/gtest.h>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
using AudioClipTest = AudioSceneTest;

TEST_F(AudioClipTest, ModeFollowsLoadTypeChannelsAndFormat)
{
    struct Case
    {
        const char* name;
        int channels;
        float length;
        SampleClip::LoadType loadType;
        int compressionFormat;
        bool tracker;
        bool background;
        uint32_t mode;
        uint32_t flags;
    };
    const uint32_t base = kModeSoftware | kMode3D | kModeLoopNormal; // 0x52
    // In the hardware row 0x32 replaces the base 0x52: bit 0x40 is gone and 0x20 is set, while the
    // rest is shared.
    const Case cases[] = {
        // A short stereo stream is kept compressed in memory.
        {"short stereo stream", 2, 0.3f, SampleClip::kStreaming, 1, false, false, base | 0x200, 0},
        {"long stereo stream", 2, 0.6f, SampleClip::kStreaming, 1, false, false, base | 0x80, kSoundInstancePerChannel},
        // Compressed multichannel data streams unless it is PCM.
        {"6 channels, format 1", 6, 2.0f, SampleClip::kCompressedInMemory, 1, false, false, base | 0x80,
         kSoundInstancePerChannel},
        {"6 channels, format 0", 6, 2.0f, SampleClip::kCompressedInMemory, 0, false, false, base | 0x200, 0},
        {"decompressed", 1, 2.0f, SampleClip::kDecompressOnLoad, 0, false, false, base | 0x100, 0},
        {"hardware format", 1, 2.0f, SampleClip::kDecompressOnLoad, 5, false, false, 0x32 | 0x100, 0},
        {"background", 1, 2.0f, SampleClip::kDecompressOnLoad, 0, false, true, base | 0x100 | 0x10000, 0},
        // Trackers never open in the background.
        {"tracker in background", 1, 2.0f, SampleClip::kCompressedInMemory, 0, true, true, base | 0x4000 | 0x200,
         kSoundInstancePerChannel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SampleClip::Description description = Describe(c.channels, 100);
        // Overrides the length that came with 100 frames, so the expected mode follows from the
        // description and not from the size of the file.
        description.m_Length = c.length;
        description.m_LoadType = c.loadType;
        description.m_CompressionFormat = c.compressionFormat;
        description.m_IsTrackerFormat = c.tracker;
        description.m_LoadInBackground = c.background;
        AudioClip& clip = MakeClip(description, 100);
        // A new capture for each row, opened before the mode and flags are asked for, keeps a
        // warning from one row out of the next row's check.
        LogCapture log;
        EXPECT_EQ(c.mode, clip.GetMode());
        EXPECT_EQ(c.flags, clip.GetSoundFlags());
        const bool warned = HasLogMessage(
            log, "At present background loading of tracked music files is not supported and will therefore block the "
                 "system. Consider changing the load type of the AudioClip such that it is loaded when the scene is "
                 "initialized.");
        // The warning is expected exactly when both settings are on; one of them alone must stay
        // silent.
        EXPECT_EQ(c.tracker && c.background, warned);
    }
}

// Walks three kinds of clip through the same two calls. A preloading clip refuses both, a
// preloading stream accepts the load, and a clip that does not preload accepts both. The stream
// stays loaded to the end, which the last count relies on.
TEST_F(AudioClipTest, LoadAndUnloadAudioDataOnlyForClipsThatDoNotPreload)
{
    // A preloading clip that does not stream loads with its scene.
    AudioClip& preloaded = MakeClip(Describe(1, 4800), 4800);
    EXPECT_FALSE(preloaded.LoadAudioData());
    EXPECT_FALSE(preloaded.IsAudioDataLoaded());
    EXPECT_EQ(SoundHandle::kUnloaded, preloaded.GetLoadState());
    LogCapture log;
    EXPECT_FALSE(preloaded.UnloadAudioData());
    EXPECT_TRUE(HasLogMessage(log, "Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."));

    // A streaming clip loads on request even when it preloads.
    SampleClip::Description streaming = Describe(2, 48000);
    streaming.m_LoadType = SampleClip::kStreaming;
    AudioClip& stream = MakeClip(streaming, 48000);
    EXPECT_TRUE(stream.LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoaded, stream.GetLoadState());
    EXPECT_FALSE(stream.LoadAudioData()); // already loaded
    // A load made on request puts the clip on the sound manager's list of modified clips, which
    // leaving play mode goes through.
    EXPECT_TRUE(m_Manager->GetSoundManager()->IsModified(&stream));

    // A clip that does not preload loads, unloads and is off the list.
    SampleClip::Description lazy = Describe(1, 4800);
    lazy.m_PreloadAudioData = false;
    AudioClip& clip = MakeClip(lazy, 4800);
    // Here false means there was nothing to unload, unlike the refusal above, where the clip's
    // preload setting was the reason.
    EXPECT_FALSE(clip.UnloadAudioData()); // not loaded
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    EXPECT_FALSE(m_Manager->GetSoundManager()->IsModified(&clip));
    // The count is unsigned, so a count of 0 would wrap to a huge value and fail as well; only
    // exactly 1 passes.
    EXPECT_EQ(0u, m_Manager->GetSoundManager()->GetLoadedCount() - 1); // only the stream is left
}

// With background loading, LoadAudioData only starts the opening, and no frame is run before the
// unload. The unload therefore meets a sound still in progress and has to finish the job itself:
// both counts must be 0 at once, with nothing left for a later update to clean up.
TEST_F(AudioClipTest, UnloadingASoundStillOpeningWarnsAndWaits)
{
    SampleClip::Description lazy = Describe(1, 4800);
    lazy.m_PreloadAudioData = false;
    lazy.m_LoadInBackground = true;
    AudioClip& clip = MakeClip(lazy, 4800);
    ASSERT_TRUE(clip.LoadAudioData());
    // An assertion rather than an expectation: if the sound were already open, the rest would only
    // exercise an ordinary unload.
    ASSERT_EQ(SoundHandle::kLoadingContainer, clip.GetLoadState());
    LogCapture log;
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_TRUE(HasLogMessage(log, "Dynamically unloading a sound that hasn't finished loading yet."));
    EXPECT_EQ(0u, m_Manager->GetSoundManager()->GetLoadingCount());
    EXPECT_EQ(0u, m_Manager->GetSoundManager()->GetDisposedCount());
}

// Uses one clip of each kind that can be loaded on request: one that does not preload, and a
// stream that does. Both are on the modified list before the exit, and both must be off it
// afterwards although they are put back in different ways.
TEST_F(AudioClipTest, LeavingPlayModePutsChangedClipsBack)
{
    SoundManager& sounds = *m_Manager->GetSoundManager();
    SampleClip::Description lazy = Describe(1, 4800);
    lazy.m_PreloadAudioData = false;
    AudioClip& loaded = MakeClip(lazy, 4800);
    SampleClip::Description streaming = Describe(1, 48000);
    streaming.m_LoadType = SampleClip::kStreaming;
    AudioClip& stream = MakeClip(streaming, 48000);
    ASSERT_TRUE(loaded.LoadAudioData());
    ASSERT_TRUE(stream.LoadAudioData());
    sounds.OnExitPlayMode();
    // The loaded clip unloads again; the preloading one is read from its
    // file again (it has none here) and leaves the list.
    EXPECT_FALSE(loaded.IsAudioDataLoaded());
    EXPECT_EQ(SoundHandle::kUnloaded, loaded.GetLoadState());
    EXPECT_FALSE(sounds.IsModified(&loaded));
    EXPECT_FALSE(sounds.IsModified(&stream));
}

// Opens a sound directly through the sound manager, not through a clip, and then wraps it in a
// handle tied to an existing clip. The clip serves as the owner recorded in the instance; its own
// container data plays no part.
TEST_F(AudioClipTest, SoundsMadeElsewhereAreAdoptedOnce)
{
    SoundManager& sounds = *m_Manager->GetSoundManager();
    // A plain sound file, as a download would give.
    AudioClip& clip = MakeClip(Describe(1, 4800), 4800);
    // The process ID keeps parallel runs from sharing the file, and adding it to m_Files hands it
    // over for removal.
    const std::string wav = GetAudioFileRoots().back() + "/nuvra-adopted-" + std::to_string(getpid()) + ".wav";
    AudioKit::Test::WriteFile(wav, AudioKit::Test::MakeWav(std::vector<float>(4800, 0.25f), 1, 48000, 16));
    m_Files.push_back(wav);
    CreateSoundExInfo exInfo;
    int result = -1;
    // The mode has no background bit, so the sound can be expected to be ready when the handle is
    // made; the check for kLoaded depends on that.
    SoundHandle::Instance* made = sounds.OpenSound(wav.c_str(), kModeSoftware | kModeCreateSample, nullptr, 0, 0,
                                                   &exInfo, &result);
    ASSERT_NE(nullptr, made);
    SoundHandle adopted = sounds.GetHandleFromFMODSound(made, 0, &clip);
    ASSERT_EQ(SoundHandle::kLoaded, adopted.GetLoadState());
    EXPECT_EQ(&clip, adopted.GetInstance()->m_Clip);
    EXPECT_TRUE(adopted.CreateChannel(true));
    // A null sound gives a null handle rather than an instance with no sound in it.
    EXPECT_TRUE(sounds.GetHandleFromFMODSound(nullptr, 0, &clip).IsNull());
}

// Two routes must end in the same loaded state. Woken alone, the clip opens its sound during the
// wake. Prepared first, it holds a pre-created sound that the wake takes over, which is why the
// pointer is set between the two calls and null after them.
TEST_F(AudioClipTest, AwakeLoadsPreloadingClipsOrIntegratesTheirPreCreatedSound)
{
    AudioClip& plain = MakeClip(Describe(1, 4800), 4800);
    plain.AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(SoundHandle::kLoaded, plain.GetLoadState());

    AudioClip& loaded = MakeClip(Describe(1, 4800), 4800);
    loaded.PrepareAfterLoad();
    ASSERT_NE(nullptr, loaded.GetPreCreatedSound());
    loaded.AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(nullptr, loaded.GetPreCreatedSound());
    EXPECT_EQ(SoundHandle::kLoaded, loaded.GetLoadState());

    // Streams are never opened ahead.
    SampleClip::Description streaming = Describe(1, 48000);
    streaming.m_LoadType = SampleClip::kStreaming;
    AudioClip& stream = MakeClip(streaming, 48000);
    stream.PrepareAfterLoad();
    EXPECT_EQ(nullptr, stream.GetPreCreatedSound());
}

// The 64-bit start tick reaches the channel as two 32-bit halves: 2^32 + 4096 splits into high 1
// and low 4096. A tick below 2^32 would leave the high half 0 and hide a lost upper part.
TEST_F(AudioClipTest, PlaysOnAChannelStartingAtTheGivenTick)
{
    AudioClip& clip = MakeClip(Describe(1, 4800), 4800);
    SoundChannel channel = clip.PlayOnChannel(true, (uint64_t(1) << 32) + 4096);
    ASSERT_TRUE(channel);
    unsigned int high = 0, low = 0;
    ASSERT_EQ(kResultOK, channel->GetFMODChannel()->getDelay(kDelayTypeDSPClockStart, &high, &low));
    EXPECT_EQ(1u, high);
    EXPECT_EQ(4096u, low);
    // The stored length stands for a stored clip.
    EXPECT_FLOAT_EQ(0.1f, clip.GetLengthSeconds());
}

// The loop range is shifted by 2112 samples at both ends. With a length of 0.05 seconds, 0.05 *
// 48000 = 2400, so the loop runs from 2112 to 4512. The file holds 48000 frames, which shows that
// the end comes from the stored length and not from the data.
TEST_F(AudioClipTest, FormatSevenLoopsPastTheEncoderDelay)
{
    SampleClip::Description description = Describe(1, 48000);
    description.m_CompressionFormat = 7;
    description.m_Length = 0.05f;
    AudioClip& clip = MakeClip(description, 48000);
    // The loop points are read from the opened sound, so the clip has to be loaded first.
    clip.AwakeAfterLoad(kAwakeDefault);
    ASSERT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    unsigned int start = 0, end = 0;
    // When the instance has an m_FSB sound, that one carries the loop points; otherwise m_Sound
    // does.
    Sound* sound = clip.GetSoundHandle().GetInstance()->m_FSB ? clip.GetSoundHandle().GetInstance()->m_FSB
                                                               : clip.GetSoundHandle().GetInstance()->m_Sound;
    ASSERT_EQ(kResultOK, sound->getLoopPoints(&start, kTimeUnitPCM, &end, kTimeUnitPCM));
    EXPECT_EQ(2112u, start);
    EXPECT_EQ(static_cast<unsigned int>(0.05f * 48000.0f + 2112.0f), end);
}

// With audio off, loading and unloading still answer true, so callers do not see a failure, yet
// the state stays kUnloaded. Calls that would have to produce a sound answer with nothing or
// false.
TEST_F(AudioClipTest, WithAudioDisabledClipsAnswerNeutrally)
{
    AudioSettings settings;
    settings.m_DisableAudio = true;
    // The manager is started again with the new settings before the clip is made, so the whole
    // life of the clip runs with audio disabled.
    Start(settings);
    SampleClip::Description lazy = Describe(1, 4800);
    lazy.m_PreloadAudioData = false;
    AudioClip& clip = MakeClip(lazy, 4800);
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    EXPECT_FALSE(clip.PlayOnChannel(false, 0));
    EXPECT_FALSE(clip.ReloadSound());
}

// Checks the stored layout first, then a round trip through the stored bytes. The fields get
// values that are easy to tell apart, such as subsound 3 and format 7, so a value read into the
// wrong place shows up.
TEST_F(AudioClipTest, StoresItsFieldsInOrderAndReadsThemBack)
{
    SampleClip::Description description = Describe(2, 4800);
    description.m_LoadType = SampleClip::kCompressedInMemory;
    description.m_SubsoundIndex = 3;
    description.m_Legacy3D = true;
    description.m_CompressionFormat = 7;
    description.m_Resource.m_Source = "sharedassets0.resource";
    description.m_Resource.m_Offset = 1u << 20;
    // 4800 frames of 2 channels at 2 bytes each make 19200 bytes.
    description.m_Resource.m_Size = 4800 * 4;
    AudioClip& clip = MakeClip(description, 10);
    const TypeTree tree = GenerateTree(clip, "AudioClip");
    std::vector<std::string> fields;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 1 keeps the clip's direct fields; the root at depth 0 and the inner nodes of the
        // string and the resource are left out.
        if (node.GetNode().m_Depth == 1)
            fields.push_back(std::string(node.GetTypeName()) + " " + node.GetFieldName());
    }
    // The comparison covers order as well as names and types, so swapping two fields fails just as
    // a missing one does.
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "string m_Name", "int m_LoadType", "int m_Channels", "int m_Frequency", "int m_BitsPerSample",
                          "float m_Length", "bool m_IsTrackerFormat", "int m_SubsoundIndex", "bool m_PreloadAudioData",
                          "bool m_LoadInBackground", "bool m_Legacy3D", "StreamedResource m_Resource",
                          "int m_CompressionFormat"}));

    StoredData stored = StorePlain(clip, "AudioClip");
    auto* copy = static_cast<AudioClip*>(ProduceObject(ClassIDs::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    // Recorded right after creation, so the copy is cleaned up even when a later check fails.
    m_Objects.push_back(copy->GetInstanceID());
    EXPECT_TRUE(ReadGuided(stored, *copy, "AudioClip"));
    EXPECT_EQ(SampleClip::kCompressedInMemory, copy->GetLoadType());
    EXPECT_EQ(3, copy->GetSubsoundIndex());
    EXPECT_TRUE(copy->GetLegacy3D());
    EXPECT_EQ(7, copy->GetCompressionFormat());
    EXPECT_TRUE(copy->GetResource() == clip.GetResource());
    EXPECT_EQ(48000, copy->GetFrequency());
}
// The generated tree against the stored field list, with flags: the bytes
// pad after the tracker flag and after the three loading flags, the
// compression format pads the record's end, and the streamed resource marks
// its own fields.
TEST_F(AudioClipTest, GeneratedTreeMatchesTheStoredFieldList)
{
    using Lines = std::vector<std::string>;
    // The resource's lines begin with its own root. That line is skipped below, because the clip's
    // tree has "m_Resource" in its place, and the remaining lines move one level deeper.
    const Lines streamed = StreamedResourceLines();
    // Each line reads depth, type, name, flags. Padding is marked with 0x4000 on the last field of
    // a run, so of the three loading flags only m_Legacy3D carries it.
    const Lines expected = Join(
        Lines{"0 AudioClip Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
        Fields(1, "int", {"m_LoadType", "m_Channels", "m_Frequency", "m_BitsPerSample"}),
        Lines{"1 float m_Length 0x0", "1 bool m_IsTrackerFormat 0x4000", "1 int m_SubsoundIndex 0x0",
              "1 bool m_PreloadAudioData 0x0", "1 bool m_LoadInBackground 0x0", "1 bool m_Legacy3D 0x4000",
              "1 StreamedResource m_Resource 0x8000"},
        Deeper(Lines(streamed.begin() + 1, streamed.end()), 1),
        Lines{"1 int m_CompressionFormat 0x4000"});
    EXPECT_EQ(Subtree(ObjectTree(ClassIDs::AudioClip), {"Base"}), expected);
}
} // namespace
} // namespace Nuvra
