#pragma once
// Shows frames in the desktop window: each frame presented on the main
// display is read back and copied into the window's own surface (rows
// flipped, scaled to the window's pixels); before the first frame the
// launch splash's image is drawn, with a plain spinner when the splash asks
// for one. Main thread only; the EGL context is current when frames arrive.

#include "Classes/GLES/EGLContextGlue.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Surface;

namespace Nuvra
{
struct LaunchSplash;

class WindowPresenter final : public GLESFrameSink
{
public:
    explicit WindowPresenter(SDL_Window* window) : m_Window(window) {}
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Another sink that also sees every frame (the PNG writer).
    void SetNext(GLESFrameSink* next) { m_Next = next; }
    GLESFrameSink* GetNext() const { return m_Next; }
    void OnFramePresented(int32_t width, int32_t height) override;

    // The splash to draw until the first frame (null: none).
    void ShowSplash(const LaunchSplash* splash);
    // Draws the splash again (the spinner turns); nothing once frames arrive.
    void DrawSplash(double seconds);

    int64_t GetPresentedFrames() const { return m_Presented; }
    bool IsShowingSplash() const { return m_SplashShown; }

private:
    void LoadSplashImage(const std::string& path);

    SDL_Window* m_Window;
    GLESFrameSink* m_Next = nullptr;
    std::vector<uint8_t> m_Pixels;
    SDL_Surface* m_SplashImage = nullptr;
    std::vector<uint8_t> m_SplashPixels;
    bool m_SplashShown = false;
    bool m_Spinner = false;
    int64_t m_Presented = 0;
};
} // namespace Nuvra
