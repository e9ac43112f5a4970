// Audio clips built from WAV files of the content folder: the clip's format
// comes from the file as the player's kit reads it, its bytes go to the
// resource file beside the clip's file, and a file the player could not
// play fails the build with the clip named.

#include "Runtime/Audio/AudioClip.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/AudioClipDerivation.h"
#include "Tools/DataWriter/DerivedData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

class AudioClipBuild : public ::testing::Test
{
protected:
    void SetUp() override { RegisterAudioClipDerivation(m_Content.Root()); }
    // Other suites of this binary build content whose clips name no file.
    void TearDown() override { RegisterDerivation(AudioClip::kClassID, nullptr); }

    // A scene of one clip naming the source and a game object whose audio
    // source plays it.
    void WriteScene(const std::string& source)
    {
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"id": "speaker", "class": "GameObject", "name": "Speaker", "components": [
                {"id": "speakerTransform", "class": "Transform"},
                {"id": "speakerSource", "class": "AudioSource", "fields": {"m_audioClip": {"ref": "chime"}}}]},
            {"id": "chime", "class": "AudioClip", "name": "Chime", "fields": {"m_Resource": {"m_Source": ""}}}]})");
        scene["objects"][1]["fields"]["m_Resource"]["m_Source"] = source;
        WriteOneSceneProject(m_Content, scene);
    }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        m_Content.Write(path, std::string(bytes.begin(), bytes.end()));
    }

    // A plain folder build of the content into "Data".
    BuildOptions Options() const { return PlainBuildOptions(m_Content, m_Output); }

    ContentFolder m_Content;
    TemporaryFolder m_Output;
};

TEST_F(AudioClipBuild, TheClipTakesItsFormatFromTheFileAndItsBytesGoBesideIt)
{
    constexpr int kRate = 22050;
    constexpr uint32_t kFrames = 5513; // a quarter second
    const std::vector<uint8_t> wav =
        AudioKit::Test::MakeWav(AudioKit::Test::Sine(440.0, kRate, kFrames, 0.5f, 2), 2, kRate, 16);
    WriteBytes("Sounds/Chime.wav", wav);
    WriteScene("Sounds/Chime.wav");
    const BuildResult result = BuildDataFolder(Options());
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(m_Output.Path("Data"));
    auto* clip = dynamic_cast<AudioClip*>(loaded.Load("sharedassets0.assets", FindBuilt(result, "chime").m_PathID));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetFrequency(), kRate);
    EXPECT_EQ(clip->GetChannels(), 2);
    EXPECT_EQ(clip->GetBitsPerSample(), 16);
    EXPECT_FLOAT_EQ(clip->GetLengthField(), static_cast<float>(kFrames) / kRate);
    EXPECT_EQ(clip->GetLoadType(), SampleClip::kDecompressOnLoad) << "authored load settings stay";
    EXPECT_TRUE(clip->GetPreloadAudioData());

    // The resource names a Data folder file (never the content path) that
    // holds the WAV's bytes where the clip says.
    const StreamedResource& resource = clip->GetResource();
    EXPECT_STREQ(resource.m_Source.c_str(), "sharedassets0.resource");
    ASSERT_EQ(resource.m_Size, wav.size());
    std::ifstream stored(m_Output.Path("Data/sharedassets0.resource"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), resource.m_Offset + resource.m_Size);
    EXPECT_TRUE(std::equal(wav.begin(), wav.end(), bytes.begin() + static_cast<ptrdiff_t>(resource.m_Offset)));
    EXPECT_NE(std::find_if(result.m_Files.begin(), result.m_Files.end(),
                           [](const BuiltFile& file) { return file.m_Name == "sharedassets0.resource"; }),
              result.m_Files.end());
}

TEST_F(AudioClipBuild, ASoundFileThePlayerCannotPlayFailsTheBuildNamingTheClip)
{
    const std::vector<uint8_t> wav = AudioKit::Test::MakeWav(AudioKit::Test::Sine(440.0, 8000, 800, 0.5f), 1, 8000, 16);
    WriteBytes("Sounds/Good.wav", wav);
    WriteBytes("Sounds/Short.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 40));
    WriteBytes("Sounds/Text.wav", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
    WriteBytes("Sounds/Empty.wav", {});
    m_Content.Write("../outside.wav", std::string(wav.begin(), wav.end()));
    const struct
    {
        const char* m_Source;
        const char* m_Message;
    } cases[] = {
        {"", "m_Resource.m_Source names no sound file of the content folder"},
        {"Sounds/Missing.wav", "the sound file \"Sounds/Missing.wav\" cannot be read"},
        {"Sounds/Text.wav", "the sound file \"Sounds/Text.wav\" is no WAV file the player can play"},
        {"Sounds/Short.wav", "the sound file \"Sounds/Short.wav\" is no WAV file the player can play"},
        {"Sounds/Empty.wav", "the sound file \"Sounds/Empty.wav\" is empty"},
        {"../outside.wav", "leaves the content folder"},
    };
    for (const auto& bad : cases)
    {
        WriteScene(bad.m_Source);
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_FALSE(result.Succeeded()) << bad.m_Source;
        EXPECT_EQ(result.m_Error.m_Document, "scenes/Main.json") << bad.m_Source;
        EXPECT_EQ(result.m_Error.m_Object, "chime") << bad.m_Source;
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Message), std::string::npos)
            << bad.m_Source << ": " << result.m_Error.m_Message;
        EXPECT_FALSE(std::filesystem::exists(m_Output.Path("Data"))) << "a failed build writes nothing";
    }
    WriteScene("Sounds/Good.wav");
    EXPECT_TRUE(BuildDataFolder(Options()).Succeeded());
}
} // namespace
} // namespace Nuvra::Testing
