// The desktop window's pixels: the launch splash's image until the first
// frame, then each presented OpenGL ES frame, the right way up, on SDL's
// dummy video driver.

#define EGL_NO_X11 1
#include "Classes/Desktop/WindowPresenter.h"
#include "Classes/GLES/EGLContextGlue.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Tests/Support/ConsoleCapture.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Gives each test an 8 by 8 window whose pixels can be read back in memory, so the tests can
// compare exact colours without a display.
class WindowPresenterRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL picks its driver when the video subsystem starts, so the variable has to be set
        // before SDL_InitSubSystem. The last argument, 1, replaces a value already in the
        // environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_Window = SDL_CreateWindow("test", 0, 0, 8, 8, 0);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when the window may still be null.
        // The window goes before the subsystem that made it.
        if (m_Window != nullptr)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window pixel at (x, y) from the top left, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        // The surface belongs to the window, so it is fetched on each read and not freed here.
        SDL_Surface* surface = SDL_GetWindowSurface(m_Window);
        uint32_t value = 0;
        // Rows are pitch bytes apart, which can be more than width times pixel size. Copying only
        // BytesPerPixel bytes avoids reading past the pixel.
        std::memcpy(&value,
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }

    SDL_Window* m_Window = nullptr;
};
} // namespace

TEST_F(WindowPresenterRender, TheSplashImageShowsUntilTheFirstFrameWhichArrivesUprightAndScaled)
{
    // A 2 x 2 launch image: green on top, blue below (engine images keep
    // their bottom row first).
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "nuvra_window_splash";
    std::filesystem::create_directories(folder);
    uint8_t pixels[16] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(ImageRef(2, 2, 8, kTexFormatRGBA32, pixels), png));
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before the presenter opens it.
    std::ofstream(folder / "LaunchImage.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    WindowPresenter presenter(m_Window);
    LaunchSplash splash;
    splash.m_Shown = true;
    splash.m_Choice.m_Kind = SplashKind::kFileImage;
    splash.m_Choice.m_Path = (folder / "LaunchImage.png").string();
    presenter.ShowSplash(&splash);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(presenter.IsShowingSplash());
    // Stretched over 8 by 8, each image pixel covers a 4 by 4 block: (1, 1) falls in the green top
    // row and (6, 6) in the blue bottom one.
    EXPECT_EQ(Pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(Pixel(6, 6), 0x0000FFu);

    // A 4 x 4 frame: red in its bottom half as OpenGL draws it (rows from the bottom).
    EGLContextGlue glue(4, 4);
    GLESContextGlue* previous = SetGLESContextGlue(&glue);
    ASSERT_TRUE(glue.CreateMasterContextGLES(3));
    glue.SetFrameSink(&presenter);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Scissor rows count from the bottom, so rows 0 and 1 of the frame turn red; at twice the size
    // they are window rows 4 to 7.
    glScissor(0, 0, 4, 2);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glue.PresentFrameGLES();
    EXPECT_EQ(presenter.GetPresentedFrames(), 1);
    EXPECT_FALSE(presenter.IsShowingSplash());
    EXPECT_EQ(Pixel(3, 1), 0xFFFFFFu) << "top half white";
    EXPECT_EQ(Pixel(3, 6), 0xFF0000u) << "bottom half red";
    presenter.DrawSplash(1.0);
    EXPECT_EQ(Pixel(3, 6), 0xFF0000u) << "the splash never comes back over frames";
    // The sink is detached before the context goes, and the previous glue is put back so that
    // later tests find the global as it was.
    glue.SetFrameSink(nullptr);
    glue.DestroyContext();
    SetGLESContextGlue(previous);
}

TEST_F(WindowPresenterRender, ABrokenLaunchImageIsAnErrorAndAnEmptySplash)
{
    const std::filesystem::path broken = std::filesystem::temp_directory_path() / "nuvra_broken_launch.png";
    std::ofstream(broken) << "not a png";
    WindowPresenter presenter(m_Window);
    LaunchSplash splash;
    splash.m_Shown = true;
    splash.m_Choice.m_Kind = SplashKind::kFileImage;
    splash.m_Choice.m_Path = broken.string();
    // Capturing starts just before the call, so exactly one entry means the broken file was
    // reported once; the assertion also guards the access to entry 0.
    LogCapture log;
    presenter.ShowSplash(&splash);
    std::filesystem::remove(broken);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("could not be read"), std::string::npos);
    EXPECT_TRUE(presenter.IsShowingSplash());
    EXPECT_EQ(Pixel(4, 4), 0x000000u);
}
} // namespace Nuvra::Testing
