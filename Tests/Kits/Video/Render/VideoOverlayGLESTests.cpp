// Screen mode on Mesa's software rasteriser at both OpenGL ES levels: a
// decoded frame drawn over a cleared target, read back the right way up
// (its frame counter read from the picture), and nothing drawn once stopped.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/ClipPlayback.h"
#include "Kits/Video/VideoModule.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Kits/Video/ClipTestSupport.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::Video
{
namespace
{
constexpr uint32_t kClipWidth = 48, kClipHeight = 16;
// Twice the clip's size: the frame is scaled to the whole target.
constexpr int32_t kWidth = 96, kHeight = 32;
// Each channel is divided by 255 for Clear and compared as a byte after reading back, so these
// values have to survive the round trip exactly.
constexpr RGBA8 kClear{26, 51, 77, 255};

// Registers the engine and graphics classes before the registry initialises them, and calls their
// callbacks last, once all classes are initialised.
class VideoRenderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        if (GetFileSystem() == nullptr)
            CreateFileSystem();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new VideoRenderEnvironment);

// The parameter is the OpenGL ES level, 2 or 3. It goes both to the context and to the device made
// on it, so the two agree.
class VideoOverlayRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the body can rely on the
        // context, the device and the built-in shaders.
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
    }

    void TearDown() override
    {
        // The order matters: the clip, the GUI resources and the default shader are released while
        // the device that holds their graphics objects still exists. The earlier built-in query is
        // put back before the built-ins it replaced are unloaded, and the device goes last.
        m_Clip.reset();
        ReleaseGUIRenderResources();
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // The back buffer, rows top-down like a clip frame; the picture worth
    // looking at is also written as the test's PNG.
    std::vector<uint8_t> ReadTopDown(bool writePNG)
    {
        // OpenGL returns the bottom row first. The PNG writer is given the rows in that order, and
        // the flip below is for the checks alone.
        const std::vector<uint8_t> bottomUp = m_Context.ReadBackBuffer();
        if (writePNG)
        {
            EXPECT_TRUE(WriteRenderPNG(bottomUp, kWidth, kHeight));
        }
        std::vector<uint8_t> topDown(bottomUp.size());
        const size_t row = size_t(kWidth) * 4;
        // Row 0 of the result comes from row 31 of the buffer, and row 31 from row 0.
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&topDown[y * row], &bottomUp[(kHeight - 1 - y) * row], row);
        return topDown;
    }

    void ClearTarget()
    {
        (*m_Device)->SetViewport(RectInt{0, 0, kWidth, kHeight});
        (*m_Device)->Clear(kGfxClearColor | kGfxClearDepth,
                           ColorRGBA(kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1.0f), 1.0f, 0);
    }

    // Declared first, so it is destroyed after the other members, which may still need a current
    // context.
    GLESRenderContext m_Context{kWidth, kHeight, GetParam()};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    std::unique_ptr<ClipPlayback> m_Clip;
};

TEST_P(VideoOverlayRender, PlayingFrameCoversTheScreenUprightAndStoppedDrawsNothing)
{
    const dynamic_array<uint8_t> bytes =
        MakeClip(kClipWidth, kClipHeight, 15, 4, PatternFrames(kClipWidth, kClipHeight, 30));
    const std::string path = testing::TempDir() + "nuvra_video_overlay.nvclip";
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
    m_Clip = std::make_unique<ClipPlayback>();
    m_Clip->Load(path.c_str());
    while (m_Clip->IsLoading())
    {
        m_Clip->Update(0.0);
        std::this_thread::yield();
    }
    // DrawScreenClips is told just the target's size, so a clip has to be added here to be drawn.
    AddScreenClip(m_Clip.get());
    m_Clip->Play(0.0);
    // At 7 / 15 s frame 7 is due, so a player stuck on its first frame would fail the counter
    // check below.
    m_Clip->Update(7 / 15.0);

    ClearTarget();
    DrawScreenClips(float(kWidth), float(kHeight));
    std::vector<uint8_t> pixels = ReadTopDown(true);
    // The counter is read at the target's 96 x 32, since the clip is scaled evenly to twice its
    // size. An upside-down picture would have the bars where the counter band is expected.
    EXPECT_EQ(ReadTestPatternCounter(pixels.data(), kWidth, kHeight), 7) << "the counter band at the top";
    // The bottom rows are the bars, not the clear colour: the whole screen is covered.
    const uint8_t* corner = &pixels[(size_t(kHeight - 1) * kWidth + kWidth - 1) * 4];
    // The last pixel of the last row is the corner farthest from the band. A picture drawn at its
    // own size or in the wrong place would leave the clear colour there.
    EXPECT_FALSE(corner[0] == kClear.r && corner[1] == kClear.g && corner[2] == kClear.b);

    // The clip stays on the list, so the empty picture comes from the clip being hidden and not
    // from its removal.
    m_Clip->Stop();
    // Clears frame 7 out of the target, which would otherwise still be there when nothing is
    // drawn.
    ClearTarget();
    DrawScreenClips(float(kWidth), float(kHeight));
    pixels = ReadTopDown(false);
    // Every pixel is checked, not a sample. Alpha is left out, as the clear colour shows in the
    // first three channels.
    for (size_t at = 0; at < pixels.size(); at += 4)
        ASSERT_TRUE(pixels[at] == kClear.r && pixels[at + 1] == kClear.g && pixels[at + 2] == kClear.b)
            << "stopped, the clip is hidden (pixel " << at / 4 << ")";
    RemoveScreenClip(m_Clip.get());
}

// Runs the test once at each OpenGL ES level.
INSTANTIATE_TEST_SUITE_P(Levels, VideoOverlayRender, testing::Values(2, 3));
} // namespace
} // namespace Nuvra::Video
