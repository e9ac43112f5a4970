// The shell's display surfaces, the display manager and the engine surface
// bridge on the OpenGL ES device over EGL.

#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"

#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Tests/Classes/RecordingShellEngine.h"
#include "Tests/Support/ConsoleCapture.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
// One bit for each rebuild step, compared with GetLastRebuildSteps. A new MSAA count, for example,
// should give 2 | 4 | 8 = 14, which leaves the system step out.
constexpr uint32_t kSystem = 1, kTarget = 2, kDepth = 4, kEngine = 8;
// The values are the sample count, the target's width and height, sRGB and the switch that turns
// depth off, then one these tests leave at 0. A target size of -1 means the view's own size.
const RenderingSurfaceParams kBaseline{0, -1, -1, 0, 0, 0};

struct RebuildCase
{
    const char* change;
    float viewWidth, viewHeight;
    RenderingSurfaceParams params;
    uint32_t steps;
};
} // namespace

// Which of the four steps each kind of change runs, each from the same
// built surface (a 64 x 32 view, no MSAA, no target, depth on, no sRGB).
TEST_F(DisplaySurfaceRender, RebuildDecision)
{
    // A step pulls in those after it: a new view size runs all four, a new target three, a depth
    // change the last two. A 64 x 32 target asks for what the baseline already has, so nothing
    // runs.
    const RebuildCase cases[] = {
        {"nothing", 64, 32, kBaseline, 0},
        {"sRGB only", 64, 32, {0, -1, -1, 1, 0, 0}, 0},
        {"system size", 80, 40, kBaseline, kSystem | kTarget | kDepth | kEngine},
        {"MSAA count", 64, 32, {4, -1, -1, 0, 0, 0}, kTarget | kDepth | kEngine},
        {"target size", 64, 32, {0, 32, 16, 0, 0, 0}, kTarget | kDepth | kEngine},
        {"target equal to system", 64, 32, {0, 64, 32, 0, 0, 0}, 0},
        {"depth setting", 64, 32, {0, -1, -1, 0, 1, 0}, kDepth | kEngine},
    };
    for (const RebuildCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        // Going back to the baseline keeps one case from affecting the next. The steps checked
        // below are those of the second Rebuild alone.
        Rebuild(64, 32, kBaseline);
        Rebuild(c.viewWidth, c.viewHeight, c.params);
        EXPECT_EQ(Main().GetLastRebuildSteps(), c.steps);
        EXPECT_EQ(MainSurface().systemWidth, static_cast<uint32_t>(c.viewWidth));
        // The flag is stored even when no step runs, as in the "sRGB only" case.
        EXPECT_EQ(MainSurface().srgb, c.params.srgb);
    }
}

TEST_F(DisplaySurfaceRender, ResolutionRequestTakesEffectAfterTheNextPresent)
{
    Rebuild(64, 32, kBaseline);
    // The request is only kept for now: the surface stays at 64 x 32, and the frame drawn next
    // still has that size. The rebuild to 32 x 16 comes with its present.
    Main().requestRenderingResolution(32, 16);
    EXPECT_EQ(MainSurface().targetWidth, 64u);
    EXPECT_EQ(MainSurface().targetFramebuffer, 0u);
    RenderPatternFrame();
    EXPECT_EQ(MainSurface().targetWidth, 32u);
    EXPECT_EQ(MainSurface().targetHeight, 16u);
    EXPECT_NE(MainSurface().targetFramebuffer, 0u);
    // Applied once: the next present rebuilds nothing.
    RenderPatternFrame();
    // A second rebuild with nothing to change would have set the steps to 0, as the "nothing" case
    // of RebuildDecision shows. The old value still being here proves that none ran.
    EXPECT_EQ(Main().GetLastRebuildSteps(), kTarget | kDepth | kEngine);
}

TEST_F(DisplaySurfaceRender, WhatEachBuildMakes)
{
    // A target as large as the screen: no target, the engine renders into
    // the system framebuffer and there is nothing to blit.
    Rebuild(64, 32, {0, 64, 32, 0, 0, 0});
    EXPECT_EQ(MainSurface().targetFramebuffer, 0u);
    EXPECT_EQ(MainSurface().targetColorRT, 0u);
    EXPECT_EQ(MainSurface().systemColorBuffer, nullptr);
    EXPECT_EQ(MainSurface().systemDepthBuffer, nullptr);

    // One sample is no multisampling.
    Rebuild(64, 32, {1, -1, -1, 0, 0, 0});
    EXPECT_EQ(MainSurface().msaaFramebuffer, 0u);
    EXPECT_EQ(MainSurface().msaaColorRenderbuffer, 0u);

    // MSAA at the screen's size resolves straight into the system framebuffer.
    Rebuild(64, 32, {4, -1, -1, 0, 0, 0});
    EXPECT_NE(MainSurface().msaaFramebuffer, 0u);
    EXPECT_EQ(MainSurface().targetFramebuffer, 0u);
    // The resolve needs the system framebuffer as its destination, so it gets a surface record
    // here, unlike in the direct case above. With no off-screen target there is no resolved
    // buffer.
    ASSERT_NE(MainSurface().systemColorBuffer, nullptr);
    EXPECT_EQ(MainSurface().resolvedColorBuffer, nullptr);
    EXPECT_EQ(MainSurface().engineColorBuffer->m_Samples, 4);
    EXPECT_EQ(MainSurface().engineColorBuffer->m_VolumeDepth, 1);

    // Depth and stencil off: the engine depth is a storage-less placeholder
    // of the target size.
    Rebuild(64, 32, {0, 16, 8, 0, 1, 0});
    EXPECT_EQ(MainSurface().depthRenderbuffer, 0u);
    ASSERT_NE(MainSurface().engineDepthBuffer, nullptr);
    EXPECT_EQ(MainSurface().engineDepthBuffer->m_CreateFlags, 0x40u);
    EXPECT_EQ(MainSurface().engineDepthBuffer->m_Width, 16);
    EXPECT_EQ(MainSurface().engineDepthBuffer->m_Height, 8);
}

// Turning depth off alone must leave no trace of the old renderbuffer: not on
// the off-screen framebuffer, and not in the engine's depth surface, where a
// freed name could later stand for some other renderbuffer.
TEST_F(DisplaySurfaceRender, DroppingDepthForgetsTheOldRenderbuffer)
{
    // The two counts put the depth attachment on different framebuffers: the target's own with 0
    // samples, the multisampled one with 4.
    for (const int32_t samples : {0, 4})
    {
        SCOPED_TRACE(samples);
        Rebuild(64, 32, {samples, 32, 16, 0, 0, 0});
        const GLuint old = MainSurface().depthRenderbuffer;
        ASSERT_NE(old, 0u);
        // Only the depth setting differs, so the off-screen framebuffer is kept and an attachment
        // that was not removed would still show on it.
        Rebuild(64, 32, {samples, 32, 16, 0, 1, 0});
        EXPECT_EQ(MainSurface().depthRenderbuffer, 0u);
        ASSERT_NE(MainSurface().engineDepthBuffer, nullptr);
        EXPECT_EQ(MainSurface().engineDepthBuffer->m_CreateFlags, 0x40u);

        // The raw GL calls below need the surface's context to be current.
        ContextScope scope(&MainSurface());
        const GLuint framebuffer =
            MainSurface().msaaFramebuffer != 0 ? MainSurface().msaaFramebuffer : MainSurface().targetFramebuffer;
        ASSERT_NE(framebuffer, 0u);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        for (const GLenum attachment : {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT})
        {
            // Starts at -1 so that a query that fails and writes nothing is not taken for GL_NONE,
            // which is 0.
            GLint type = -1;
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            EXPECT_EQ(type, GL_NONE);
        }
        // Drops the off-screen target, so the next sample count starts from a fresh build.
        Rebuild(64, 32, kBaseline);
    }
}

TEST_F(DisplaySurfaceRender, WithoutMultisamplingSupportTheDepthBufferIsSingleSample)
{
    // Turns off the first capability, multisampling, before the rebuild that asks for 4 samples.
    // The next test's SetUp turns it on again.
    SetGLESSurfaceCapsForTests(GLESSurfaceCaps{false, true, true});
    Rebuild(64, 32, {4, 32, 16, 0, 0, 0});
    EXPECT_EQ(MainSurface().msaaSamples, 0);
    EXPECT_EQ(MainSurface().msaaFramebuffer, 0u);
    ASSERT_NE(MainSurface().depthRenderbuffer, 0u);
    ContextScope scope(&MainSurface());
    GLint samples = -1;
    // Asks GL about the renderbuffer itself, since the surface's own fields would not show a depth
    // buffer made with another sample count than the colour.
    glBindRenderbuffer(GL_RENDERBUFFER, MainSurface().depthRenderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);
}

TEST_F(DisplaySurfaceRender, AGLErrorPrintsOneLineAndTheStepGoesOn)
{
    Rebuild(64, 32, kBaseline);
    // The size is written by hand because Rebuild would run the target step itself, before an
    // error could be left for it. 32 x 16 differs from the 64 x 32 view, so the step has a target
    // to make.
    MainSurface().targetWidth = 32;
    MainSurface().targetHeight = 16;
    ConsoleCapture console;
    {
        // The scope ends before the step runs; GL keeps the error in the context until something
        // reads it.
        ContextScope scope(&MainSurface());
        glEnable(0xFFFF); // GL_INVALID_ENUM, left pending for the step to find
    }
    CreateTargetSurfaceGLES(&MainSurface());
    std::vector<std::string> errors;
    for (const auto& print : console.Prints())
        if (print.m_Text.find("OpenGLES error") != std::string::npos)
            errors.push_back(print.m_Text);
    ASSERT_EQ(errors.size(), 1u);
    // "OpenGLES error 0x0500 in <path>GlesHelper.cpp:<line>\n": four upper-case
    // hexadecimal digits, then the file and a line number.
    const std::string& line = errors[0];
    const std::string prefix = "OpenGLES error 0x0500 in ", file = "GlesHelper.cpp:";
    // With an empty path the prefix takes 25 characters and the file name 15, so the line number
    // starts at 40. For "42\n" the size is 43, and characters 40 and 41 are checked as digits. The
    // conditions run from left to right, so the range is formed only once the file name and at
    // least one character before the newline are known to be there.
    const size_t at = line.find(file);
    const size_t digits = at == std::string::npos ? 0 : at + file.size();
    EXPECT_TRUE(line.rfind(prefix, 0) == 0 && at != std::string::npos && digits + 1 < line.size() &&
                line.back() == '\n' &&
                std::all_of(line.begin() + digits, line.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
        << line;
    EXPECT_NE(MainSurface().targetFramebuffer, 0u);
    // The error was not the step's own, so the framebuffer it made must still be complete.
    ContextScope scope(&MainSurface());
    glBindFramebuffer(GL_FRAMEBUFFER, MainSurface().targetFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

// --- The engine surface bridge ------------------------------------------------------------

TEST_F(DisplaySurfaceRender, EngineSurfacesKeepTheirRecordsAndTextureIDs)
{
    Rebuild(64, 32, {0, 32, 16, 0, 0, 0});
    RenderSurfaceBase* color = MainSurface().engineColorBuffer;
    const TextureID id = color->m_TextureID;
    ASSERT_NE(id, 0u);
    EXPECT_EQ(m_Device->GetTextureGLName(id), MainSurface().targetColorRT);
    // A new target texture: the same record and ID now name it.
    Rebuild(64, 32, {0, 16, 8, 0, 0, 0});
    // Whoever holds the record or the texture ID can go on using it after a resize; only the GL
    // name behind the ID changes.
    EXPECT_EQ(MainSurface().engineColorBuffer, color);
    EXPECT_EQ(color->m_TextureID, id);
    EXPECT_EQ(m_Device->GetTextureGLName(id), MainSurface().targetColorRT);

    // A placeholder over a surface that held a texture deletes it first.
    RenderSurfaceBase* wrapped = WrapSurfaceGLES(nullptr, true, MainSurface().targetColorRT, 0, GL_RGBA8,
                                                 SurfaceDesc{16, 8, 1, 1, 1});
    // Copied now because the placeholder call sets the surface's ID to 0, and the lookup after it
    // needs the old one.
    const TextureID wrappedID = wrapped->m_TextureID;
    ASSERT_NE(m_Device->FindTextureRecord(wrappedID), nullptr);
    EXPECT_EQ(CreatePlaceholderSurface(wrapped, true, SurfaceDesc{16, 8, 1, 1, 1}), wrapped);
    EXPECT_EQ(m_Device->FindTextureRecord(wrappedID), nullptr);
    EXPECT_EQ(wrapped->m_TextureID, 0u);
    EXPECT_EQ(wrapped->m_CreateFlags, 0x40u);
    // No display holds this surface, so the test frees it itself.
    FreeShellSurface(wrapped);
}

// --- Rendered frames ---------------------------------------------------------------------------

struct FrameCase
{
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // and hold only letters, digits and underscores.
    const char* name;
    RenderingSurfaceParams params;
};

// Adds the parameter to the plain fixture, so these tests share its SetUp and TearDown.
class DisplayFrameRender : public DisplaySurfaceRender, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(DisplayFrameRender, ThePatternReachesTheScreen)
{
    Rebuild(1334, 750, GetParam().params);
    RenderPatternFrame();
    // The sink sees the screen's size even when the frame was rendered at 667 x 375, because the
    // stretch comes before it reads.
    ASSERT_EQ(m_Sink.m_Width, 1334);
    ASSERT_EQ(m_Sink.m_Height, 750);
    EXPECT_TRUE(WriteRenderPNG(m_Sink.m_Pixels, m_Sink.m_Width, m_Sink.m_Height));
    // A lower resolution is stretched with linear filtering: the quadrant
    // edges blur over a few pixels.
    const double edgeShare = GetParam().params.renderWidth > 0 ? 0.01 : 0.0;
    // The expected colours are worked out at screen size, with edges at 667 and 375. A 667 x 375
    // target splits at 333 and 187, which doubled give 666 and 374, so its edges lie a pixel off
    // as well as being blurred.
    EXPECT_TRUE(ComparePixels(m_Sink.m_Pixels, 1334, 750,
                              [](int32_t x, int32_t y) { return PatternColor(x, y, 1334, 750); }, 2, edgeShare));
}

// The four cases cover the ways a frame can reach the screen: drawn straight into it, resolved,
// stretched, and resolved and then stretched.
INSTANTIATE_TEST_SUITE_P(Surfaces, DisplayFrameRender,
                         ::testing::Values(FrameCase{"Direct", {0, -1, -1, 0, 0, 0}},
                                           FrameCase{"MSAA4", {4, -1, -1, 0, 0, 0}},
                                           FrameCase{"LowerResolution", {0, 667, 375, 0, 0, 0}},
                                           FrameCase{"LowerResolutionMSAA4", {4, 667, 375, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// --- The display list --------------------------------------------------------------------------

TEST_F(DisplaySurfaceRender, ASecondScreenComesAndGoes)
{
    Rebuild(64, 32, kBaseline);
    std::vector<size_t> lists;
    m_Manager->SetDisplayListObserver([&](const std::vector<void*>& screens) {
        lists.push_back(screens.size());
        m_Log.push_back("list " + std::to_string(screens.size()));
    });
    // Uses up events left from set-up, so that the one found pending below must come from the
    // connection.
    while (IsPlatformEventPending(kPlatformEventDisplaysUpdated))
        DeliverPlatformEvents();

    m_Manager->screenDidConnect(&m_SecondScreen);
    EXPECT_EQ(GetDisplayCount(), 2u);
    EXPECT_EQ(lists, std::vector<size_t>{2});
    EXPECT_TRUE(IsPlatformEventPending(kPlatformEventDisplaysUpdated));
    // Connecting only adds the screen to the list. Its window, view and surface wait until
    // somebody asks for its size.
    DisplayConnection* second = m_Manager->display(&m_SecondScreen);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->view(), nullptr);
    EXPECT_EQ(second->surface(), nullptr);

    // A camera aimed at display 1 asks its size: window, view and surface
    // come; display 1 is still not rendered.
    DisplayRenderingInfo* info = GetDisplayRenderingInfo(1);
    ASSERT_NE(info, nullptr);
    // 320 x 200 points at scale 2 make 640 x 400 pixels.
    EXPECT_EQ(info->renderingWidth, 640);
    EXPECT_EQ(info->renderingHeight, 400);
    EXPECT_TRUE(second->hasWindow());
    ASSERT_NE(second->surface(), nullptr);
    EXPECT_TRUE(HasSystemSurfaceGLES(second->surface()));
    EXPECT_FALSE(IsDisplayActive(1));
    EXPECT_TRUE(IsDisplayActive(0));
    EXPECT_EQ(GetDisplayRenderingInfo(8), nullptr);
    // With two displays connected, the valid indices are 0 and 1.
    EXPECT_EQ(GetDisplayRenderingInfo(2), nullptr);

    // Taken before the disconnection, which removes the display; afterwards the pointers are only
    // compared, not followed.
    RenderSurfaceBase* color = second->surface()->engineColorBuffer;
    RenderSurfaceBase* depth = second->surface()->engineDepthBuffer;
    m_Log.clear();
    m_Manager->screenDidDisconnect(&m_SecondScreen);
    // The cameras and the list observer write to the same log, so it shows their order: cameras
    // let go of the surfaces before the shorter list is announced.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"detach", "list 1"}));
    ASSERT_EQ(m_Cameras.m_Detached.size(), 1u);
    EXPECT_EQ(m_Cameras.m_Detached[0].first, color);
    EXPECT_EQ(m_Cameras.m_Detached[0].second, depth);
    EXPECT_EQ(GetDisplayCount(), 1u);
    EXPECT_EQ(m_Manager->display(&m_SecondScreen), nullptr);
}

TEST_F(DisplaySurfaceRender, StartingTheEngineHandsItTheDisplayListBeforeTheFirstScene)
{
    Rebuild(64, 32, kBaseline);
    m_Manager->screenDidConnect(&m_SecondScreen);
    RecordingShellEngine engine;
    ManualPlayerClock clock;
    HeadlessPlatform platform(HeadlessConfig{}, clock);
    NuvraAppController controller(engine, platform, "/bundle");
    // One sequence of the engine's calls and the lists handed over.
    std::vector<std::string> order;
    // Moves the engine calls recorded since the last Take into the sequence, keeping just the two
    // whose order matters.
    auto takeCalls = [&] {
        for (const std::string& call : engine.Take())
            if (call == "InitApplicationGraphics" || call == "LoadApplication")
                order.push_back(call);
    };
    m_Manager->SetDisplayListObserver([&](const std::vector<void*>& screens) {
        // Calls made before the list was handed over have to be collected first, or "list 2" would
        // come ahead of InitApplicationGraphics.
        takeCalls();
        order.push_back("list " + std::to_string(screens.size()));
    });
    controller.applicationDidFinishLaunching();
    controller.applicationDidBecomeActive();
    // Runs the work the two calls above left on the run loop; the last takeCalls then picks up
    // what the engine did after the list.
    platform.GetRunLoop().RunPending();
    takeCalls();
    EXPECT_EQ(order, (std::vector<std::string>{"InitApplicationGraphics", "list 2", "LoadApplication"}));
    // The observer still refers to local variables, so the screen is disconnected while they
    // exist. The entry this adds comes after the comparison.
    m_Manager->screenDidDisconnect(&m_SecondScreen);
    // The flags are global and would otherwise carry over into the next test.
    ResetShellFlags();
}

TEST_F(DisplaySurfaceRender, MisuseFailsWithTheAssertionTexts)
{
    LogCapture log;
    Main().createView(true);
    DisplayScreen other{10, 10, 1};
    // A second Initialize hands back the existing manager and logs the message; the other screen
    // is not taken up.
    EXPECT_EQ(&DisplayManager::Initialize({&other}, *m_Glue, 3), m_Manager);
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries())
        messages.push_back(entry.m_Message);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "DisplayConnection for mainScreen should be created with createWithWindow:andView:",
                            "[DisplayManager Initialize] called after creating handler"}));
    // The refused createView must leave the view from SetUp in place.
    EXPECT_EQ(Main().view(), &m_MainView);
}
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
TEST_F(DisplaySurfaceRender, TheBlitTextureIsMadeOnce)
{
    LowerResBlitTexture& first = GetLowerResBlitTexture(GetScreenManager());
    EXPECT_EQ(&GetLowerResBlitTexture(GetScreenManager()), &first);
    EXPECT_EQ(first.GetHideFlags(), 61u);
    EXPECT_EQ(first.GetAwakeMode(), kAwakeInstantiated);
    EXPECT_NE(first.GetInstanceID(), 0);
    // The present blit points it at the off-screen frame.
    Rebuild(64, 32, {0, 32, 16, 0, 0, 0});
    RenderPatternFrame();
    EXPECT_EQ(first.GetDataWidth(), 32);
    EXPECT_EQ(first.GetDataHeight(), 16);
    EXPECT_FLOAT_EQ(first.GetTexelSizeX(), 1.0f / 32.0f);
    // The texture's ID leads to the target's own GL texture, so the blit reads the rendered frame
    // without a copy.
    EXPECT_EQ(m_Device->GetTextureGLName(first.GetTextureID()), MainSurface().targetColorRT);
}
} // namespace Nuvra::Testing
