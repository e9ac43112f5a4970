// Textures built from PNG files of the content folder: the pixels go to the
// ".resS" file beside the texture's file, and a player loading the texture
// reads them from there through the asynchronous upload and uploads exactly
// the image's pixels. A file that is no image fails the build naming the
// texture.

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/DerivedData.h"
#include "Tools/DataWriter/TextureDerivation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

constexpr int32_t kWidth = 8;
constexpr int32_t kHeight = 4;

class TextureBuild : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTextureDerivation(m_Content.Root()); }
    // Other suites of this binary build content whose textures name no file.
    void TearDown() override { RegisterDerivation(Texture2D::kClassID, nullptr); }

    // A scene holding one texture that names the image as its streamed data.
    void WriteScene(const std::string& image)
    {
        m_Content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"id": "tile", "class": "Texture2D", "name": "Tile", "fields": {"m_StreamData": {"path": ""}}}]})");
        scene["objects"][0]["fields"]["m_StreamData"]["path"] = image;
        m_Content.Write("scenes/Main.json", scene.dump());
    }

    BuildOptions Options()
    {
        BuildOptions options;
        options.m_ContentRoot = m_Content.Root();
        options.m_Destination = m_Output.Path("Data");
        return options;
    }

    ContentFolder m_Content;
    TemporaryFolder m_Output;
};

TEST_F(TextureBuild, ThePixelsGoBesideTheTextureAndReachTheDeviceFromThere)
{
    // An 8 x 4 image, every byte distinct, bottom row first as textures
    // keep their rows (the encoder writes the file top row first).
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 + 1);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(ImageRef(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, pixels.data()), png));
    m_Content.Write("Textures/Tile.png", std::string(png.begin(), png.end()));
    WriteScene("Textures/Tile.png");
    const BuildResult result = BuildDataFolder(Options());
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    EXPECT_NE(std::find_if(result.m_Files.begin(), result.m_Files.end(),
                           [](const BuiltFile& file) { return file.m_Name == "sharedassets0.assets.resS"; }),
              result.m_Files.end());

    // The player's view: the data folder is the current directory, a device
    // takes the uploads.
    const EngineString previousDirectory = SetCurrentDirectory(m_Output.Path("Data").c_str());
    {
        TextureTestScope device;
        LoadedDataFolder loaded(m_Output.Path("Data"));
        ConsoleCapture console;
        auto* texture = dynamic_cast<Texture2D*>(loaded.Load("sharedassets0.assets", FindBuilt(result, "tile").m_PathID));
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetStreamData().path.c_str(), "sharedassets0.assets.resS");
        EXPECT_EQ(texture->GetDataWidth(), kWidth);
        EXPECT_EQ(texture->GetDataHeight(), kHeight);
        EXPECT_FALSE(texture->HasCPUPixels()) << "the pixels stay in the streamed file";
        EXPECT_EQ(console.Text(), "");

        ASSERT_EQ(device.m_Device.m_Uploads.size(), 1u);
        EXPECT_EQ(device.m_Device.m_Uploads[0].texture, texture->GetTextureID());
        EXPECT_EQ(device.m_Device.m_Uploads[0].format, kTexFormatRGBA32);
        EXPECT_EQ(device.m_Device.m_Uploads[0].bytes, pixels);
    }
    SetCurrentDirectory(previousDirectory.c_str());
}

TEST_F(TextureBuild, AFileThatIsNoImageFailsTheBuildNamingTheTexture)
{
    m_Content.Write("Textures/Text.png", "not an image");
    m_Content.Write("Textures/Empty.png", "");
    m_Content.Write("../outside.png", "\x89PNG");
    const struct
    {
        const char* m_Image;
        const char* m_Message;
    } cases[] = {
        {"Textures/Missing.png", "the image file \"Textures/Missing.png\" cannot be read"},
        {"Textures/Text.png", "the image file \"Textures/Text.png\" is no PNG image"},
        {"Textures/Empty.png", "the image file \"Textures/Empty.png\" is empty"},
        {"../outside.png", "leaves the content folder"},
    };
    for (const auto& bad : cases)
    {
        WriteScene(bad.m_Image);
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_FALSE(result.Succeeded()) << bad.m_Image;
        EXPECT_EQ(result.m_Error.m_Object, "tile") << bad.m_Image;
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Message), std::string::npos)
            << bad.m_Image << ": " << result.m_Error.m_Message;
        EXPECT_FALSE(std::filesystem::exists(m_Output.Path("Data"))) << "a failed build writes nothing";
    }
}
} // namespace
} // namespace Nuvra::Testing
