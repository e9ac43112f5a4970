// SystemInfo from scripts: the format queries' ranges and answers over a
// capability record, the capability-derived values, and the device texts.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Platform/DeviceInformation.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::RenderTextureFormat;
using NuvraEngine::SystemInfo;
using NuvraEngine::TextureFormat;
using ScriptingTests::CatchManaged;

// The process's capability record, put back after each test.
class SystemInfoBindings : public ::testing::Test
{
protected:
    SystemInfoBindings() : m_Saved(GetGraphicsCaps()) {}
    ~SystemInfoBindings() override { GetGraphicsCaps() = m_Saved; }

    GraphicsCaps& Caps() { return GetGraphicsCaps(); }

private:
    GraphicsCaps m_Saved;
};

TEST_F(SystemInfoBindings, FormatQueriesCheckTheirRangeThenAnswerFromTheRecord)
{
    Caps().hasRenderTextures = true;
    for (int i = 0; i < kRenderTextureFormatCount; ++i)
        Caps().renderTextureFormatSupported[i] = (i % 2) == 1;
    for (int i = 0; i < kTextureFormatCount; ++i)
        Caps().textureFormatSupported[i] = i == 1 || i == 60;

    const char* kRenderError = "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat";
    const char* kTextureError = "Failed SupportsTextureFormat; format is not a valid TextureFormat";
    struct Case
    {
        bool m_RenderTexture;
        int32_t m_Code;
        const char* m_Error; // null: answers m_Answer
        bool m_Answer;
    };
    const Case cases[] = {
        {true, 0, nullptr, false},   {true, 21, nullptr, true},   {true, 22, kRenderError, false},
        {true, -1, kRenderError, false}, {false, 0, kTextureError, false}, {false, 1, nullptr, true},
        {false, 61, nullptr, false}, {false, 60, nullptr, true},  {false, 62, kTextureError, false},
        {false, -5, kTextureError, false},
    };
    for (const Case& c : cases)
    {
        bool answer = !c.m_Answer;
        const auto raised = CatchManaged([&] {
            answer = c.m_RenderTexture ? SystemInfo::SupportsRenderTextureFormat(static_cast<RenderTextureFormat>(c.m_Code))
                                       : SystemInfo::SupportsTextureFormat(static_cast<TextureFormat>(c.m_Code));
        });
        const std::string what = std::string(c.m_RenderTexture ? "render " : "texture ") + std::to_string(c.m_Code);
        if (c.m_Error != nullptr)
        {
            EXPECT_EQ(raised.m_ClassName, "ArgumentException") << what;
            EXPECT_EQ(raised.m_Message, c.m_Error) << what;
            continue;
        }
        EXPECT_FALSE(raised.m_WasRaised) << what;
        EXPECT_EQ(answer, c.m_Answer) << what;
    }

    // Without render textures every valid render format is unsupported.
    Caps().hasRenderTextures = false;
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::Depth));
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(static_cast<RenderTextureFormat>(21)));
}

TEST_F(SystemInfoBindings, GraphicsValuesComeFromTheCapabilityRecord)
{
    struct Case
    {
        bool m_RenderTextures;
        int32_t m_NpotRenderTextures;
        bool m_ImageEffects;
    };
    for (const Case& c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 2, false}})
    {
        Caps().hasRenderTextures = c.m_RenderTextures;
        Caps().npotRenderTextureSupport = c.m_NpotRenderTextures;
        EXPECT_EQ(SystemInfo::get_supportsImageEffects(), c.m_ImageEffects)
            << c.m_RenderTextures << " " << c.m_NpotRenderTextures;
        EXPECT_EQ(SystemInfo::get_supportsRenderTextures(), c.m_RenderTextures);
    }

    for (const auto& [megabytes, expected] : {std::pair{511.9f, 511}, std::pair{-0.9f, 0}, std::pair{2048.0f, 2048}})
    {
        Caps().videoMemoryMB = megabytes;
        EXPECT_EQ(SystemInfo::get_graphicsMemorySize(), expected) << megabytes;
    }

    Caps().vendorString = "Vendor A";
    Caps().versionString = "OpenGL ES 3.2 Test";
    Caps().shaderLevel = 35;
    Caps().npotSupport = 1;
    Caps().has3DTextures = true;
    Caps().hasComputeShaders = false;
    EXPECT_EQ(Utf8(SystemInfo::get_graphicsDeviceVendor()), "Vendor A");
    EXPECT_EQ(Utf8(SystemInfo::get_graphicsDeviceVersion()), "OpenGL ES 3.2 Test");
    EXPECT_EQ(SystemInfo::get_graphicsShaderLevel(), 35);
    EXPECT_EQ(SystemInfo::get_npotSupport(), 1);
    EXPECT_TRUE(SystemInfo::get_supports3DTextures());
    EXPECT_FALSE(SystemInfo::get_supportsComputeShaders());
}

TEST_F(SystemInfoBindings, TheDeviceIsAHandheldDescribedByItsSystem)
{
    EXPECT_EQ(SystemInfo::get_deviceType(), NuvraEngine::DeviceType::Handheld);

    struct utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(Utf8(SystemInfo::get_operatingSystem()), std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(Utf8(SystemInfo::get_processorType()), names.machine);
    EXPECT_GE(SystemInfo::get_processorCount(), 1);

    const int32_t memory = SystemInfo::get_systemMemorySize();
    EXPECT_GT(memory, 0);
    EXPECT_EQ(SystemInfo::get_systemMemorySize(), memory);

    const auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    EXPECT_EQ(Utf8(SystemInfo::get_deviceModel()), text(GetDeviceModel()));
    const std::string identifier = Utf8(SystemInfo::get_deviceUniqueIdentifier());
    EXPECT_EQ(identifier, text(GetDeviceUniqueIdentifier()));
    EXPECT_EQ(Utf8(SystemInfo::get_deviceUniqueIdentifier()), identifier);
    EXPECT_NE(SystemInfo::get_deviceName(), nullptr);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
