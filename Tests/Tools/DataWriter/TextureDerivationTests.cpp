// Textures built from PNG files of the content folder: the pixels go to the
// ".resS" file beside the texture's file, and a player loading the texture
// reads them from there through the asynchronous upload and uploads exactly
// the image's pixels and the mip chain built from them. A file that is no
// image, or a damaged one, fails the build naming the texture.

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
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"id": "tile", "class": "Texture2D", "name": "Tile", "fields": {"m_StreamData": {"path": ""}}}]})");
        scene["objects"][0]["fields"]["m_StreamData"]["path"] = image;
        WriteOneSceneProject(m_Content, scene);
    }

    BuildOptions Options() const { return PlainBuildOptions(m_Content, m_Output); }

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
        const auto& upload = device.m_Device.m_Uploads[0];
        EXPECT_EQ(upload.texture, texture->GetTextureID());
        // PNG images decode into ARGB32 as the player's own image loading does.
        ASSERT_EQ(upload.format, kTexFormatARGB32);
        // 8x4, 4x2, 2x1 and 1x1: level 0 is the image, the rest its averages.
        ASSERT_EQ(upload.mipCount, 4);
        ASSERT_EQ(upload.bytes.size(), size_t(32 + 8 + 2 + 1) * 4);
        std::vector<uint8_t> argb(pixels.size());
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            argb[i] = pixels[i + 3];
            argb[i + 1] = pixels[i];
            argb[i + 2] = pixels[i + 1];
            argb[i + 3] = pixels[i + 2];
        }
        EXPECT_EQ(std::vector<uint8_t>(upload.bytes.begin(), upload.bytes.begin() + argb.size()), argb);
        // The last level's first channel is the mean of the image's alpha bytes, up to rounding.
        int alphaSum = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            alphaSum += pixels[i];
        EXPECT_NEAR(upload.bytes[upload.bytes.size() - 4], alphaSum / 32.0, 2.0);
    }
    SetCurrentDirectory(previousDirectory.c_str());
}

TEST_F(TextureBuild, AFileThatIsNoImageFailsTheBuildNamingTheTexture)
{
    m_Content.Write("Textures/Text.png", "not an image");
    m_Content.Write("Textures/Empty.png", "");
    m_Content.Write("../outside.png", "\x89PNG");
    // A real image cut short: it starts like a PNG but does not decode, where
    // the player's image loading would quietly draw its question mark.
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 200);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(ImageRef(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, pixels.data()), png));
    m_Content.Write("Textures/Cut.png", std::string(png.begin(), png.begin() + png.size() / 2));
    m_Content.Write("Textures/Cut.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
    const struct
    {
        const char* m_Image;
        const char* m_Message;
    } cases[] = {
        {"Textures/Missing.png", "the image file \"Textures/Missing.png\" cannot be read"},
        {"Textures/Text.png", "the image file \"Textures/Text.png\" is no PNG or JPEG image"},
        {"Textures/Cut.png", "the image file \"Textures/Cut.png\" is no PNG or JPEG image, or a damaged one"},
        {"Textures/Cut.jpg", "the image file \"Textures/Cut.jpg\" is no PNG or JPEG image, or a damaged one"},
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
