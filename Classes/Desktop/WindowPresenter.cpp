// Puts pictures into a desktop window through SDL's window surface, with no GL context for the
// window. Until the first frame is counted, ShowSplash loads the launch image and DrawSplash
// paints it, over again for each step of the spinner. OnFramePresented then reads every frame back
// from GL, turns it upright and scales it into the same surface, which ends the splash for good.
// The two SDL images made here borrow pixel vectors held by the presenter, so an image must be
// freed before its vector changes.
#define EGL_NO_X11 1
#include "Classes/Desktop/WindowPresenter.h"

#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Textures/ImageDecoder.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Nuvra
{
namespace
{
// Splash images larger than this are not shown.
constexpr int32_t kMaxSplashSide = 8192;
// Bounds the encoded file, while the side limit bounds the decoded pixels: 8192 x 8192 x 4 bytes
// is 256 MiB.
constexpr size_t kMaxSplashFileBytes = 64u * 1024u * 1024u;
} // namespace

// The body runs before the members are destroyed, so the surface goes while the pixels it points
// into still exist.
WindowPresenter::~WindowPresenter()
{
    if (m_SplashImage != nullptr)
        SDL_FreeSurface(m_SplashImage);
}

void WindowPresenter::OnFramePresented(int32_t width, int32_t height)
{
    // The next sink gets the frame even when there is no window surface to draw on.
    if (m_Next != nullptr)
        m_Next->OnFramePresented(width, height);
    // Asked for anew on each call, because SDL invalidates the window surface when the window is
    // resized.
    SDL_Surface* target = m_Window != nullptr ? SDL_GetWindowSurface(m_Window) : nullptr;
    if (target == nullptr || width <= 0 || height <= 0)
        return;
    // Counted before the read-back; from here on ShowSplash refuses to show a splash.
    ++m_Presented;
    m_SplashShown = false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    m_Pixels.resize(rowBytes * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows must be packed tightly to match rowBytes: with an alignment of 8, a 3-pixel row of 12
    // bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    // OpenGL's rows start at the bottom.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from the outside in; with height 5 it swaps 0 with 4 and 1 with 3, and row 2
    // stays.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* a = m_Pixels.data() + rowBytes * static_cast<size_t>(top);
        uint8_t* b = m_Pixels.data() + rowBytes * static_cast<size_t>(bottom);
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    // ABGR8888 names the packed 32-bit value, which on a little-endian machine lies in memory as
    // R, G, B, A, the order glReadPixels wrote.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(m_Pixels.data(), width, height, 32,
                                                            static_cast<int>(rowBytes), SDL_PIXELFORMAT_ABGR8888);
    if (frame == nullptr)
        return;
    SDL_BlitScaled(frame, nullptr, target, nullptr);
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(m_Window);
}

void WindowPresenter::ShowSplash(const LaunchSplash* splash)
{
    if (m_SplashImage != nullptr)
    {
        // Freed before LoadSplashImage can reassign m_SplashPixels, which this surface points
        // into.
        SDL_FreeSurface(m_SplashImage);
        m_SplashImage = nullptr;
    }
    m_SplashShown = splash != nullptr && splash->m_Shown && m_Presented == 0;
    if (!m_SplashShown)
        return;
    m_Spinner = splash->m_IndicatorShown;
    if (splash->m_Choice.m_Kind == SplashKind::kAssetImage || splash->m_Choice.m_Kind == SplashKind::kFileImage)
        LoadSplashImage(splash->m_Choice.m_Path);
    DrawSplash(0.0);
}

void WindowPresenter::LoadSplashImage(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (file)
    {
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0, std::ios::beg);
        // A missing, empty or oversized file leaves bytes empty, so the decoder is handed null and
        // size 0.
        if (size > 0 && static_cast<size_t>(size) <= kMaxSplashFileBytes)
        {
            bytes.resize(static_cast<size_t>(size));
            file.read(reinterpret_cast<char*>(bytes.data()), size);
        }
    }
    PngDecoder decoder;
    MemorySource source;
    SetMemorySource(decoder, source, bytes.empty() ? nullptr : bytes.data(), bytes.size());
    const int32_t width = decoder.GetWidth();
    const int32_t height = decoder.GetHeight();
    // Checked before the pixel buffer is sized from the image's own header; on failure
    // m_SplashImage stays null and the splash is plain black, plus any spinner.
    if (decoder.HasFailed() || width <= 0 || height <= 0 || width > kMaxSplashSide || height > kMaxSplashSide)
    {
        ErrorString(("The launch image " + path + " could not be read").c_str());
        return;
    }
    m_SplashPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    decoder.Decode(m_SplashPixels.data(), width * 4, false, kTexFormatRGBA32);
    if (decoder.HasFailed())
    {
        ErrorString(("The launch image " + path + " could not be read").c_str());
        return;
    }
    m_SplashImage = SDL_CreateRGBSurfaceWithFormatFrom(m_SplashPixels.data(), width, height, 32, width * 4,
                                                       SDL_PIXELFORMAT_ABGR8888);
}

void WindowPresenter::DrawSplash(double seconds)
{
    SDL_Surface* target = m_Window != nullptr ? SDL_GetWindowSurface(m_Window) : nullptr;
    if (!m_SplashShown || target == nullptr)
        return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (m_SplashImage != nullptr)
        SDL_BlitScaled(m_SplashImage, nullptr, target, nullptr);
    if (m_Spinner)
    {
        // Eight dots round the centre, the brightest turning once a second.
        const int centreX = target->w / 2;
        const int centreY = target->h / 2;
        const int radius = std::max(8, std::min(target->w, target->h) / 20);
        const int dot = std::max(2, radius / 4);
        // At 0.3 seconds, 2.4 truncates to dot 2, straight below the centre since y grows
        // downwards, so the bright dot runs clockwise.
        const int lead = static_cast<int>(seconds * 8.0) % 8;
        for (int index = 0; index < 8; ++index)
        {
            const double angle = index * M_PI / 4.0;
            const Uint8 level = static_cast<Uint8>(index == lead ? 255 : 110);
            SDL_Rect rect{centreX + static_cast<int>(std::cos(angle) * radius) - dot / 2,
                          centreY + static_cast<int>(std::sin(angle) * radius) - dot / 2, dot, dot};
            SDL_FillRect(target, &rect, SDL_MapRGB(target->format, level, level, level));
        }
    }
    SDL_UpdateWindowSurface(m_Window);
}
} // namespace Nuvra
