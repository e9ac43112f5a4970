// Capability detection: on llvmpipe at both OpenGL ES levels, and through a
// scripted driver for the vendor, extension and limit rules that need
// hardware this machine lacks.

#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Nuvra
{
namespace
{
// Holds one detection run. The level is both input and output: it starts as the level asked for
// and ends as the one detection settled on, so tests can compare the two. The printed lines are
// kept because some rules show up only in the log.
struct Detection
{
    GraphicsCaps caps;
    GraphicsCapsGLES capsGLES;
    int32_t level;
    std::vector<std::string> printed;
};

// Leaves the integer table for the caller to fill, so a test spells out just the limits its rule
// depends on. The default extension argument is an empty list, which is different from having no
// extension string at all; a test that wants the latter resets the field itself.
ScriptedDriverTable MakeTable(const char* version, std::vector<std::string> extensions = {})
{
    ScriptedDriverTable table;
    table.vendor = "Test Vendor";
    table.renderer = "Test Renderer";
    table.version = version;
    table.extensions = std::move(extensions);
    return table;
}

// Runs detection against scripted answers. The table comes by value, so a caller can change one
// entry of its own copy and detect again, as the Radeon and sample-count tests do.
Detection DetectScripted(int32_t level, ScriptedDriverTable table)
{
    GLInterfaceGLES api;
    // Entry points are loaded before the scripted driver is laid over the same interface object;
    // loading afterwards would put the real functions back.
    api.LoadEntryPoints(level);
    ScopedScriptedDriver driver(api, std::move(table));
    ConsoleCapture console;
    Detection detection;
    detection.level = level;
    DetectGLESCaps(api, detection.caps, detection.capsGLES, detection.level);
    // The lines have to be copied out here, while the capture is still alive; the result outlives
    // it.
    detection.printed = console.Lines();
    return detection;
}

// Together these turn on the ten format indices that the force-clamped test checks at level 1.
const std::vector<std::string> kLegacyCompressionExtensions = {
    "GL_EXT_texture_compression_dxt1", "GL_CHROMIUM_texture_compression_dxt3",
    "GL_CHROMIUM_texture_compression_dxt5", "GL_IMG_texture_compression_pvrtc", "GL_AMD_compressed_ATC_texture",
    "GL_OES_compressed_ETC1_RGB8_texture"};

// Writes the detected values as text next to the render output, one file per level, so the two
// parameterised runs do not overwrite each other. Supported formats appear as their numeric
// indices, the same numbers the expectations use.
void WriteSnapshot(const GraphicsCaps& caps, int32_t level)
{
    std::ofstream out(GetRenderOutputFolder() + "/caps-level" + std::to_string(level) + ".txt");
    // The tag list is checked for being empty before its first element is read, so a detection
    // that produced no tag still gives a complete file.
    out << "level " << caps.apiLevel << "\nrenderer " << caps.rendererString << "\nversion " << caps.versionString
        << "\nshaderLevel " << caps.shaderLevel << "\ntag " << (caps.rendererTags.empty() ? "" : caps.rendererTags[0])
        << "\nmaxTextureUnits " << caps.maxTextureUnits << "\nmaxTextureSize " << caps.maxTextureSize
        << "\nmaxVertexAttributes " << caps.maxVertexAttributes << "\nmaxMRTs " << caps.maxMRTs << "\nmaxSamples "
        << caps.maxSamples << "\nbgraMode " << caps.bgraMode << "\ntextureFormats";
    for (int format = 0; format < kTextureFormatCount; ++format)
        if (caps.textureFormatSupported[format])
            out << ' ' << format;
    out << "\nrenderTextureFormats";
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        if (caps.renderTextureFormatSupported[format])
            out << ' ' << format;
    out << "\n";
}
} // namespace

// The context is a member, so it exists before SetUp runs. A failed assertion in SetUp makes the
// framework skip the test body, which means the bodies can issue GL calls without checking the
// context again.
class CapsGLESRender : public testing::TestWithParam<int32_t>
{
protected:
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    void SetUp() override { ASSERT_TRUE(m_Context.IsValid()); }
};

TEST_P(CapsGLESRender, InitialisesOnLlvmpipe)
{
    const int32_t level = GetParam();
    GLInterfaceGLES api;
    // Capturing has to start before Init, because the five lines checked below are printed during
    // it.
    ConsoleCapture console;
    api.Init(level);
    const GraphicsCaps& caps = GetGraphicsCaps();
    WriteSnapshot(caps, level);

    const std::vector<std::string> lines = console.Lines();
    // An assertion rather than an expectation: the code below indexes up to lines[4], which would
    // read past the end of a shorter list.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Renderer: " + caps.rendererString);
    EXPECT_NE(caps.rendererString.find("llvmpipe"), std::string::npos);
    EXPECT_EQ(lines[1], "Vendor:   " + caps.vendorString);
    // rfind with position 0 can match only at the start, so this is a prefix test; whatever the
    // driver appends after 3.2 does not matter.
    EXPECT_EQ(lines[2].rfind("Version:  OpenGL ES 3.2", 0), 0u) << lines[2];
    // The printed number is 3 at both levels, since it comes from the context, while level 1 goes
    // on to apply the 2.0 rules.
    EXPECT_EQ(lines[3], "GLES:     3");
    EXPECT_EQ(lines[4], api.GetExtensionString());
    EXPECT_NE(lines[4].find("GL_EXT_"), std::string::npos);

    EXPECT_EQ(caps.apiLevel, level);
    EXPECT_EQ(api.apiLevel, level);
    EXPECT_TRUE(caps.isGLESLevel);
    // Ranges instead of exact values, because the limits depend on the installed driver. The upper
    // bounds 32 and 11 are the clamps that LimitsAreClamped pins down exactly.
    EXPECT_GT(caps.maxTextureUnits, 0);
    EXPECT_LE(caps.maxTextureUnits, 32);
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_GE(caps.maxVertexAttributes, 8);
    EXPECT_LE(caps.maxVertexAttributes, 11);
    EXPECT_TRUE(caps.renderTextureFormatSupported[4]) << "RGB565 renders on every level";
    EXPECT_TRUE(caps.renderTextureFormatSupported[9]);
    if (level == 1)
    {
        // Level 1 runs the OpenGL ES 2.0 rules although the context is 3.2.
        EXPECT_EQ(caps.glMajorVersion, 2);
        EXPECT_EQ(caps.glMinorVersion, 0);
        EXPECT_EQ(caps.shaderLevel, 30);
        // The trailing space belongs to the tag, here and in the other tags compared in these
        // tests.
        EXPECT_EQ(caps.rendererTags, std::vector<std::string>{"gles "});
        EXPECT_EQ(caps.maxTransformFeedbackBuffers, 0);
        EXPECT_FALSE(caps.renderTextureFormatSupported[19]);
        EXPECT_FALSE(caps.hasComputeShaders);
    }
    else
    {
        EXPECT_EQ(caps.glMajorVersion, 3);
        EXPECT_EQ(caps.glMinorVersion, 2);
        EXPECT_EQ(caps.shaderLevel, 40);
        EXPECT_EQ(caps.rendererTags, std::vector<std::string>{"gles3 "});
        EXPECT_EQ(caps.bgraMode, 2);
        EXPECT_TRUE(caps.hasInstancing);
        EXPECT_TRUE(caps.hasMultisampleRenderbuffers);
        EXPECT_GE(caps.maxSamples, 4);
        EXPECT_GE(caps.maxMRTs, 4);
        EXPECT_TRUE(caps.textureFormatSupported[41]) << "ETC2 is core at ES3";
        // The 16 x 16 probe finds half-float and integer targets on ES3.
        EXPECT_TRUE(caps.renderTextureFormatSupported[2]);
        EXPECT_TRUE(caps.renderTextureFormatSupported[19]);
    }
}

// Runs the test once per level, giving the two branches on the level one run each.
INSTANTIATE_TEST_SUITE_P(Levels, CapsGLESRender, testing::Values(1, 2));

// Scripted tests still need a real context, because DetectScripted loads the entry points before
// replacing the driver's answers.
class CapsGLESScriptedRender : public testing::Test
{
protected:
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    void SetUp() override { ASSERT_TRUE(m_Context.IsValid()); }
};

TEST_F(CapsGLESScriptedRender, DesktopLevelFollowsTheContextVersion)
{
    struct Case
    {
        int32_t asked, major, minor, used;
    };
    const Case cases[] = {{7, 3, 1, 6}, {7, 3, 3, 7}, {13, 4, 1, 9}, {8, 4, 5, 8}, {13, 4, 5, 13}};
    for (const Case& c : cases)
    {
        // The version string says 4.5 in each case while the integers vary, so the expected levels
        // can come only from GL_MAJOR_VERSION and GL_MINOR_VERSION.
        ScriptedDriverTable table = MakeTable("4.5 (Core Profile) Test");
        table.integers = {{GL_MAJOR_VERSION, c.major}, {GL_MINOR_VERSION, c.minor}};
        const Detection detection = DetectScripted(c.asked, table);
        EXPECT_EQ(detection.level, c.used) << c.asked << " at " << c.major << "." << c.minor;
        EXPECT_EQ(detection.caps.apiLevel, c.used);
    }
    const Detection desktop = DetectScripted(7, [] {
        ScriptedDriverTable table = MakeTable("3.1 Test");
        table.integers = {{GL_MAJOR_VERSION, 3}, {GL_MINOR_VERSION, 1}};
        return table;
    }());
    EXPECT_EQ(desktop.caps.rendererTags, std::vector<std::string>{"glcore "});
    // On desktop the "OpenGL " prefix is added to the driver's string. An ES string already starts
    // with it and is kept as it is, which VersionStringParts checks.
    EXPECT_EQ(desktop.caps.fullVersionString, "OpenGL 3.1 Test");
    EXPECT_EQ(desktop.caps.bgraMode, 1) << "level 6 orders channels through BGRA";
}

TEST_F(CapsGLESScriptedRender, ForceClampedHidesLegacyCompressedFormats)
{
    // The baseline must be detected before the command line is replaced, since that replacement
    // lasts until the end of the test. It also proves that the formats come from the extension
    // list, so their absence below is due to the flag.
    const Detection free = DetectScripted(1, MakeTable("OpenGL ES 2.0 Test", kLegacyCompressionExtensions));
    ScopedCommandLine commandLine({"player", "-force-clamped"});
    const Detection clamped = DetectScripted(1, MakeTable("OpenGL ES 2.0 Test", kLegacyCompressionExtensions));
    ASSERT_TRUE(clamped.caps.forceClamped);
    for (int format : {10, 11, 12, 30, 31, 32, 33, 34, 35, 36})
    {
        EXPECT_TRUE(free.caps.textureFormatSupported[format]) << format;
        EXPECT_FALSE(clamped.caps.textureFormatSupported[format]) << format;
    }
}

// Both runs list the same two extensions and differ only in the renderer string, so the model
// number decides: HD 3870 gets mode 0 and loses format 14, HD 5870 gets mode 2.
TEST_F(CapsGLESScriptedRender, OldRadeonsHaveNoChannelOrderSupport)
{
    ScriptedDriverTable table = MakeTable("OpenGL ES 3.0 Test", {"GL_EXT_texture_swizzle", "GL_EXT_texture_format_BGRA8888"});
    table.renderer = "ATI Radeon HD 3870";
    const Detection radeon = DetectScripted(2, table);
    EXPECT_EQ(radeon.caps.bgraMode, 0);
    EXPECT_FALSE(radeon.caps.textureFormatSupported[14]);
    table.renderer = "ATI Radeon HD 5870";
    EXPECT_EQ(DetectScripted(2, table).caps.bgraMode, 2);
}

// A reported maximum of 0 overrides the listed extension and switches off both multisampling
// flags. The stored maximum then becomes 1, not 0, so it still counts as one sample per pixel.
// With 4 reported, the same table turns both flags on.
TEST_F(CapsGLESScriptedRender, NoSamplesLeavesMultisamplingOff)
{
    ScriptedDriverTable table = MakeTable("OpenGL ES 3.0 Test", {"GL_EXT_multisampled_render_to_texture"});
    table.integers = {{GL_MAX_SAMPLES, 0}};
    const Detection none = DetectScripted(2, table);
    EXPECT_FALSE(none.caps.hasMultisampleRenderbuffers);
    EXPECT_FALSE(none.caps.hasMultisampleRenderToTexture);
    EXPECT_EQ(none.caps.maxSamples, 1);
    table.integers = {{GL_MAX_SAMPLES, 4}};
    const Detection four = DetectScripted(2, table);
    EXPECT_TRUE(four.caps.hasMultisampleRenderbuffers);
    EXPECT_TRUE(four.caps.hasMultisampleRenderToTexture);
    EXPECT_EQ(four.caps.maxSamples, 4);
}

TEST_F(CapsGLESScriptedRender, AMissingExtensionStringIsReportedAndEveryTestAnswersFalse)
{
    ScriptedDriverTable table = MakeTable("OpenGL ES 2.0 Test");
    // Removes the string altogether, as if the driver returned null, instead of leaving an empty
    // list.
    table.extensions.reset();
    const Detection detection = DetectScripted(1, table);
    ASSERT_GE(detection.printed.size(), 5u);
    // Index 4 is where the extension string is printed on success, so the failure message takes
    // its place and the order of the other lines is unchanged.
    EXPECT_EQ(detection.printed[4], "glGetString(GL_EXTENSIONS) - failure");
    EXPECT_FALSE(detection.capsGLES.hasExtensionString);
    // Level-1 features that only extensions give.
    EXPECT_FALSE(detection.caps.hasDepthTextures);
    EXPECT_FALSE(detection.caps.has3DTextures);
    EXPECT_FALSE(detection.caps.hasBlendMinMax);
    EXPECT_FALSE(detection.caps.hasInstancing);
    EXPECT_EQ(detection.caps.bgraMode, 0);
    EXPECT_EQ(detection.caps.npotSupport, 1);
    EXPECT_FALSE(detection.caps.textureFormatSupported[34]);
    // The same extensions listed turn them on.
    const Detection listed = DetectScripted(1, MakeTable("OpenGL ES 2.0 Test", {"GL_OES_depth_texture", "GL_OES_texture_3D", "GL_EXT_blend_minmax"}));
    EXPECT_TRUE(listed.caps.hasDepthTextures);
    EXPECT_TRUE(listed.caps.has3DTextures);
    EXPECT_TRUE(listed.caps.hasBlendMinMax);
}

// Each reported limit is set above its cap in the first run, for example 192 texture units become
// 32 and 90 uniform buffer bindings become 64. The second run covers the other side: values below
// the cap pass through unchanged, and a colour attachment count of 0 is raised to 1.
TEST_F(CapsGLESScriptedRender, LimitsAreClamped)
{
    ScriptedDriverTable table = MakeTable("4.5 Test");
    table.integers = {{GL_MAJOR_VERSION, 4},
                      {GL_MINOR_VERSION, 5},
                      {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 192},
                      {GL_MAX_VERTEX_ATTRIBS, 32},
                      {GL_MAX_UNIFORM_BUFFER_BINDINGS, 90},
                      {GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, 96},
                      {GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS, 16},
                      {GL_MAX_COLOR_ATTACHMENTS, 16},
                      {GL_MAX_TRANSFORM_FEEDBACK_BUFFERS, 8}};
    const Detection high = DetectScripted(13, table);
    EXPECT_EQ(high.caps.maxTextureUnits, 32);
    EXPECT_EQ(high.caps.maxTextureBindings, 32);
    EXPECT_EQ(high.caps.maxVertexAttributes, 11);
    EXPECT_EQ(high.caps.maxUniformBufferBindings, 64);
    EXPECT_EQ(high.caps.maxShaderStorageBindings, 24);
    EXPECT_EQ(high.caps.maxAtomicCounterBindings, 8);
    EXPECT_EQ(high.caps.maxMRTs, 8);
    EXPECT_EQ(high.caps.maxTransformFeedbackBuffers, 4);

    // Changes three entries of the test's own table; the first detection worked on a copy, so the
    // rest still applies.
    table.integers[GL_MAX_COLOR_ATTACHMENTS] = 0;
    table.integers[GL_MAX_TRANSFORM_FEEDBACK_BUFFERS] = 2;
    table.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 16;
    const Detection low = DetectScripted(13, table);
    EXPECT_EQ(low.caps.maxMRTs, 1);
    EXPECT_EQ(low.caps.maxTransformFeedbackBuffers, 2);
    EXPECT_EQ(low.caps.maxTextureUnits, 16);
}

// Each case names the one flag from the list that its strings should set. All seven are then
// compared, so a string that sets a second flag by accident fails as well.
TEST_F(CapsGLESScriptedRender, VendorFlagsComeFromTheRendererAndVendorStrings)
{
    struct Case
    {
        const char* renderer;
        const char* vendor;
        bool GraphicsCaps::*flag;
    };
    // The strings are chosen to separate the two sources. "NVIDIA Tegra 3" with the vendor "Test"
    // must set the Tegra flag and not the NVIDIA one, and both the AMD and the ATI spellings lead
    // to the same flag.
    const Case cases[] = {
        {"Mali-G78", "ARM", &GraphicsCaps::isMaliGpu},
        {"Adreno (TM) 640", "Qualcomm", &GraphicsCaps::isAdrenoGpu},
        {"NVIDIA Tegra 3", "Test", &GraphicsCaps::isTegraGpu},
        {"Intel(R) UHD 620", "Intel", &GraphicsCaps::isIntelGpu},
        {"AMD Radeon Pro", "AMD", &GraphicsCaps::isAMDGpu},
        {"ATI FirePro", "ATI", &GraphicsCaps::isAMDGpu},
        {"GC2000", "Vivante Corporation", &GraphicsCaps::isVivanteGpu},
        {"GeForce GTX", "NVIDIA Corporation", &GraphicsCaps::isNVIDIAGpu},
    };
    bool GraphicsCaps::*const all[] = {&GraphicsCaps::isMaliGpu,   &GraphicsCaps::isAdrenoGpu,
                                       &GraphicsCaps::isTegraGpu,  &GraphicsCaps::isIntelGpu,
                                       &GraphicsCaps::isAMDGpu,    &GraphicsCaps::isVivanteGpu,
                                       &GraphicsCaps::isNVIDIAGpu};
    for (const Case& c : cases)
    {
        ScriptedDriverTable table = MakeTable("OpenGL ES 3.0 Test");
        table.renderer = c.renderer;
        table.vendor = c.vendor;
        const Detection detection = DetectScripted(2, table);
        for (bool GraphicsCaps::*flag : all)
            EXPECT_EQ(detection.caps.*flag, flag == c.flag) << c.renderer << " / " << c.vendor;
        EXPECT_TRUE(detection.caps.isPowerVRGpu);
        EXPECT_TRUE(detection.caps.clearOnLoad);
        // These settings follow from the vendor flag, so the expected value is computed from the
        // case: Adreno alone invalidates on load and goes without uniform buffers, Vivante alone
        // has the storage quirk and resolves through GL_DRAW_FRAMEBUFFER.
        EXPECT_EQ(detection.caps.invalidateOnLoad, c.flag == &GraphicsCaps::isAdrenoGpu);
        EXPECT_EQ(detection.caps.dxtWithoutStorageQuirk, c.flag == &GraphicsCaps::isVivanteGpu);
        EXPECT_EQ(detection.caps.useUniformBuffers, c.flag != &GraphicsCaps::isAdrenoGpu);
        EXPECT_EQ(detection.caps.resolveFramebufferTarget,
                  c.flag == &GraphicsCaps::isVivanteGpu ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER);
        EXPECT_EQ(detection.caps.textureFormatSupported[41], c.flag != &GraphicsCaps::isAMDGpu)
            << "no ETC2 on AMD";
    }
}

TEST_F(CapsGLESScriptedRender, VersionStringParts)
{
    const Detection detection = DetectScripted(2, MakeTable("OpenGL ES 3.1 V@415.0 build"));
    EXPECT_EQ(detection.caps.esVersionNumber, 3);
    EXPECT_EQ(detection.caps.driverVersionString, "V@415.0");
    EXPECT_EQ(detection.caps.fullVersionString, "OpenGL ES 3.1 V@415.0 build");
    EXPECT_EQ(DetectScripted(2, MakeTable("OpenGL ES 3.0")).caps.driverVersionString, "n/a");
}
} // namespace Nuvra
