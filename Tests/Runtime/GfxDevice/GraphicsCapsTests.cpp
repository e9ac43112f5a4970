/*
 * Pins down three behaviours of the capability record: the values it holds before a device fills
 * it, the text CheckGPURequirements returns, and the high-end flag PostInitializeGraphicsCaps
 * computes. The cases set the fields by hand and then call the function, so the kind and version
 * cases need no driver. An empty text means that the requirement is met or that nothing is tested
 * for that kind.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(GraphicsCaps, DefaultsBeforeAnyDevice)
{
    const GraphicsCaps caps;
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_EQ(caps.shaderLevel, 20);
    for (int format = 0; format < kTextureFormatCount; ++format)
        EXPECT_EQ(caps.textureFormatSupported[format], format <= 21) << format;
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
    {
        EXPECT_EQ(caps.renderTextureFormatSupported[format], format == 7 || format == 9) << format;
        EXPECT_EQ(caps.renderTextureSampleCounts[format], -1);
    }
    EXPECT_TRUE(caps.hasShadowComparison);
    EXPECT_TRUE(caps.isDesktopGL);
    EXPECT_TRUE(caps.immediateUsesDynamicVBO);
}

TEST(GraphicsCaps, GPURequirementsByKindLevelAndVersion)
{
    struct Case
    {
        int32_t m_Kind;
        int32_t m_Level;
        int32_t m_Major;
        int32_t m_Minor;
        const char* m_Expected;
    };
    // The columns are kind, level, major, minor and the expected text. Major 0 gets a separate
    // message without a version, while 2.9 under kind 11 names both the needed 3.0 and the found
    // 2.9. Level 6 passes even at 1.0, and kinds 16 and 4 pass at 0.0.
    const Case cases[] = {
        {11, 2, 3, 0, ""},
        {11, 2, 0, 0, "Your GPU (Test GPU) or driver doesn't support OpenGL ES 3"},
        {11, 2, 2, 9, "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.9"},
        {8, 1, 1, 9, "OpenGL ES 2.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {8, 1, 2, 0, ""},
        {11, 3, 3, 0, "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {11, 4, 3, 1, ""},
        {11, 6, 1, 0, ""},
        {17, 13, 3, 0, "OpenGL 3.2 is required. Your GPU (Test GPU) or OpenGL drivers only supports OpenGL 3.0"},
        {17, 13, 3, 2, ""},
        {16, 0, 0, 0, ""},
        {4, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        GraphicsCaps caps;
        caps.rendererString = "Test GPU";
        caps.apiLevel = c.m_Level;
        caps.glMajorVersion = c.m_Major;
        caps.glMinorVersion = c.m_Minor;
        EXPECT_EQ(CheckGPURequirements(caps, c.m_Kind), c.m_Expected)
            << "kind " << c.m_Kind << " level " << c.m_Level << " version " << c.m_Major << "." << c.m_Minor;
    }
}

TEST(GraphicsCaps, TheCurrentDeviceKindDecidesWhetherVersionsAreTested)
{
    GraphicsCaps caps;
    caps.rendererString = "Test GPU";
    caps.apiLevel = 1;
    caps.glMajorVersion = 1;
    caps.glMinorVersion = 0;
    // No device, and the recording device (kind 4): nothing is tested.
    EXPECT_EQ(CheckGPURequirements(caps), "");
    ScopedRecordingDevice device;
    EXPECT_EQ(CheckGPURequirements(caps), "");
}

TEST(GraphicsCaps, HighEndPathNeedsTheFeaturesAndEnoughMemory)
{
    GraphicsCaps caps;
    caps.shaderLevel = 30;
    caps.hasRenderTextures = true;
    caps.renderTextureFormatSupported[1] = true;
    caps.hasCubeDepthTextures = true;
    caps.hasSeparateStencil = true;
    // The limit is inclusive: 449 fails and 450 passes. A size of 0 does not count as too little.
    // One record runs through all the cases, so the flag has to be computed afresh on each call.
    const struct
    {
        int m_MemoryMB;
        bool m_Expected;
    } cases[] = {{449, false}, {450, true}, {0, true}};
    for (const auto& c : cases)
    {
        PostInitializeGraphicsCaps(caps, c.m_MemoryMB);
        EXPECT_EQ(caps.supportsHighEndPath, c.m_Expected) << c.m_MemoryMB;
    }
    caps.hasSeparateStencil = false;
    PostInitializeGraphicsCaps(caps, 4096);
    EXPECT_FALSE(caps.supportsHighEndPath);
}
} // namespace
} // namespace Nuvra
