/*
 * Runs the player in an SDL window. RunDesktopApplication reads the arguments and builds the
 * platform, engine and controller; RunDesktop then loops over events, run-loop calls and
 * display-link ticks. An offscreen platform does the rendering, and a presenter placed as frame
 * sink on its GL glue brings the frames to the window. HandleEvent passes window changes to the
 * app controller and turns input into ReplayInput records for the offscreen platform's input.
 * SetController must come before the loop, since window events are dropped without a controller,
 * and m_Closed ends the loop after a quit.
 */
#include "Classes/Desktop/DesktopPlatform.h"

#include "Classes/Ads/AdBanners.h"
#include "Classes/Desktop/DesktopKeys.h"
#include "Classes/Desktop/WindowPresenter.h"
#include "Classes/NotificationCenter.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellInit.h"
#include "Classes/URLOpening.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/ControllerElements.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Player/InputManager.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Nuvra
{
namespace
{
// The standard layout's buttons as controller elements; start is the pause
// button and is not an element.
struct ButtonMapping
{
    SDL_GameControllerButton m_Button;
    int32_t m_Element;
};
constexpr ButtonMapping kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, kControllerButtonA},
    {SDL_CONTROLLER_BUTTON_B, kControllerButtonB},
    {SDL_CONTROLLER_BUTTON_X, kControllerButtonX},
    {SDL_CONTROLLER_BUTTON_Y, kControllerButtonY},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kControllerLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kControllerRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kControllerDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kControllerDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kControllerDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kControllerDpadRight},
};

struct AxisMapping
{
    SDL_GameControllerAxis m_Axis;
    int32_t m_Element;
    float m_Sign; // sticks report up as negative; the engine's up is positive
};
constexpr AxisMapping kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, kControllerLeftStickX, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, kControllerLeftStickY, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, kControllerRightStickX, 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, kControllerRightStickY, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, kControllerLeftTrigger, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kControllerRightTrigger, 1.0f},
};

// Dividing by 32767 makes the positive end exactly 1; the negative end, -32768, comes to slightly
// beyond -1 and is clamped. With a sign of -1, a raw -16384 becomes about 0.5.
float AxisValue(int16_t raw, float sign)
{
    return std::clamp(sign * static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Takes the oriented and fitted screen rather than config.m_Screen, so the offscreen frames start
// at the window's size.
HeadlessConfig OffscreenConfig(const DesktopConfig& config, const ShellScreen& screen)
{
    HeadlessConfig offscreen;
    offscreen.m_Screen = screen;
    offscreen.m_Rendering = config.m_Rendering;
    offscreen.m_GLES2Only = config.m_GLES2Only;
    offscreen.m_PngFrames = config.m_PngFrames;
    offscreen.m_PngFolder = config.m_PngFolder;
    offscreen.m_DPI = config.m_DPI;
    return offscreen;
}

// The window's first size: the configured screen, turned, within the
// usable part of the first display.
ShellScreen OrientedScreen(const DesktopConfig& config)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = SDL_Rect{};
    // If the display could not be queried, usable is all zero and the configured size comes back
    // unchanged.
    ShellScreen screen = FitScreenToDisplay(config.m_Screen, usable.w, usable.h);
    const float longSide = std::max(screen.m_Width, screen.m_Height);
    const float shortSide = std::min(screen.m_Width, screen.m_Height);
    // A 768 by 1024 screen becomes 1024 by 768 with m_Landscape set, and stays as it is without.
    screen.m_Width = config.m_Landscape ? longSide : shortSide;
    screen.m_Height = config.m_Landscape ? shortSide : longSide;
    return screen;
}
} // namespace

// Shrinks a screen to fit a display, keeping its proportions and its scale, and never enlarges it.
// Long side is measured against long side and short against short, so it does not matter which way
// either is turned. For 1024 by 768 on 1366 by 728 the ratios are 1.33 and 0.948; the smaller wins
// and gives 971 by 728.
ShellScreen FitScreenToDisplay(const ShellScreen& screen, int displayWidth, int displayHeight)
{
    const float longSide = std::max(screen.m_Width, screen.m_Height);
    const float shortSide = std::min(screen.m_Width, screen.m_Height);
    // An empty display or screen has no meaningful ratio, and a zero side would be a division by
    // zero below.
    if (displayWidth <= 0 || displayHeight <= 0 || longSide <= 0.0f || shortSide <= 0.0f)
        return screen;
    const float displayLong = static_cast<float>(std::max(displayWidth, displayHeight));
    const float displayShort = static_cast<float>(std::min(displayWidth, displayHeight));
    const float factor = std::min({1.0f, displayLong / longSide, displayShort / shortSide});
    if (factor >= 1.0f)
        return screen;
    ShellScreen fitted = screen;
    fitted.m_Width = std::round(screen.m_Width * factor);
    fitted.m_Height = std::round(screen.m_Height * factor);
    return fitted;
}

DesktopConfig ParseDesktopArguments(int argc, char** argv)
{
    // The options both backends share read the same way.
    const HeadlessConfig shared = ParseHeadlessArguments(argc, argv);
    DesktopConfig config;
    config.m_GLES2Only = shared.m_GLES2Only;
    config.m_PngFrames = shared.m_PngFrames;
    config.m_PngFolder = shared.m_PngFolder;
    for (int index = 1; index < argc; ++index)
    {
        // A -frames with no argument after it leaves DesktopConfig's own default in place instead
        // of the headless one. The number itself was already read by ParseHeadlessArguments.
        if (std::strcmp(argv[index], "-frames") == 0 && index + 1 < argc)
            config.m_Frames = shared.m_Frames;
        else if (std::strcmp(argv[index], "-landscape") == 0)
            config.m_Landscape = true;
        else if (std::strcmp(argv[index], "-adsnofill") == 0)
            config.m_AdsFill = false;
    }
    return config;
}

// Tells whether a window can be shown. On true the video subsystem stays running, and
// DesktopPlatform depends on that: its constructor queries the display and opens a window but
// starts only the controller and sensor subsystems.
bool DesktopDisplayAvailable(int argc, char** argv)
{
    // -headless is looked for first, so SDL is not started at all when it is given.
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "-headless") == 0)
            return false;
    // The window's surface stays SDL's plain framebuffer: no renderer of
    // SDL's own loads a second GL library beside our OpenGL ES.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL falls back to drivers that show nothing when no display answers;
    // they count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool showsNothing = driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    // With SDL_VIDEODRIVER set to dummy the dummy driver is accepted; when SDL picked the same
    // driver by itself, the answer is no and video is shut down again.
    if (SDL_GetNumVideoDisplays() > 0 &&
        (!showsNothing || (requested != nullptr && SDL_strcasecmp(requested, driver) == 0)))
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// The offscreen platform reads its time from m_InputClock, which HandleEvent sets, while m_Clock
// drives the display link and the splash.
DesktopPlatform::DesktopPlatform(const DesktopConfig& config, const PlayerClock& clock)
    : m_Config(config), m_Clock(clock), m_Offscreen(OffscreenConfig(config, OrientedScreen(config)), m_InputClock),
      m_Screen(OrientedScreen(config))
{
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // The window has no GL context of its own: frames are copied in.
    m_Window = SDL_CreateWindow(config.m_Title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                static_cast<int>(m_Screen.m_Width), static_cast<int>(m_Screen.m_Height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Leaves before the presenter, shell services and copy buffer are installed, which is why the
    // destructor restores the last two only if m_Window exists.
    if (m_Window == nullptr)
    {
        PrintConsoleError("The window could not be opened: %s\n", SDL_GetError());
        return;
    }
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSizeInPixels(m_Window, &pixelWidth, &pixelHeight);
    // Pixels per point: a window 1024 points wide that covers 2048 pixels has a scale of 2.
    if (pixelWidth > 0 && m_Screen.m_Width > 0.0f)
        m_Screen.m_Scale = static_cast<float>(pixelWidth) / m_Screen.m_Width;
    // A desk with no touch device plays by mouse and keyboard; its scripts
    // ask the root view whether touches can come.
    m_Offscreen.GetInput().GetRootView().m_TouchScreen = SDL_GetNumTouchDevices() > 0;
    m_Presenter = std::make_unique<WindowPresenter>(m_Window);
    // The replaced services and copy buffer are remembered so that the destructor can put them
    // back.
    m_PreviousShellServices = SetScreenShellServices(this);
    m_PreviousCopyBuffer = SetSystemCopyBufferStore(&m_CopyBuffer);
    OpenAccelerometer();
}

DesktopPlatform::~DesktopPlatform()
{
    // The glue holds a bare pointer to the presenter, so the sink behind it takes its place before
    // m_Presenter is destroyed.
    if (EGLContextGlue* glue = m_Offscreen.GetGlue(); glue != nullptr && glue->GetFrameSink() == m_Presenter.get())
        glue->SetFrameSink(m_Presenter->GetNext());
    if (m_Window != nullptr)
    {
        SetScreenShellServices(m_PreviousShellServices);
        SetSystemCopyBufferStore(m_PreviousCopyBuffer);
    }
    for (const auto& [instance, controller] : m_Controllers)
        SDL_GameControllerClose(controller);
    if (m_Accelerometer != nullptr)
        SDL_SensorClose(m_Accelerometer);
    // The presenter was made for this window, so it goes first.
    m_Presenter.reset();
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    // Comes after the controllers and the sensor are closed. Video is not included, as
    // DesktopDisplayAvailable started it.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void DesktopPlatform::PerformOnMainRunLoop(std::function<void()> call)
{
    m_Offscreen.PerformOnMainRunLoop(std::move(call));
}

void DesktopPlatform::DispatchToMainQueue(std::function<void()> block)
{
    m_Offscreen.DispatchToMainQueue(std::move(block));
}

ShellDisplayLink* DesktopPlatform::CreateDisplayLink(std::function<void()> tick)
{
    // A second call destroys the earlier link, so a pointer to it must not be kept; RunDesktop
    // asks for the link again each time it needs it.
    m_DisplayLink = std::make_unique<RealTimeDisplayLink>(m_Clock, std::move(tick));
    return m_DisplayLink.get();
}

// Puts the presenter in front of whatever sink the glue already has, so that one is kept as the
// presenter's next.
bool DesktopPlatform::CreateRenderingContext(int32_t api)
{
    if (!m_Offscreen.CreateRenderingContext(api))
        return false;
    if (EGLContextGlue* glue = m_Offscreen.GetGlue(); glue != nullptr && m_Presenter != nullptr)
    {
        // When a context is made again and the presenter is already in place, this test keeps it
        // from becoming its own next sink.
        if (glue->GetFrameSink() != m_Presenter.get())
            m_Presenter->SetNext(glue->GetFrameSink());
        glue->SetFrameSink(m_Presenter.get());
    }
    return true;
}

int32_t DesktopPlatform::GetProcessorCount() const
{
    return std::max(SDL_GetCPUCount(), 1);
}

// The result of ProcessEvents is not needed here: a quit met on this path stays in m_Closed, and
// RunDesktop stops at its next ProcessEvents.
void DesktopPlatform::PumpRunLoop()
{
    m_Offscreen.PumpRunLoop();
    ProcessEvents();
}

void DesktopPlatform::RecreateMainSurface()
{
    m_Offscreen.RecreateMainSurface();
}

void DesktopPlatform::ExitProcess(int code)
{
    // std::exit does not destroy objects on the stack, such as the platform in
    // RunDesktopApplication, so the frame files are finished by hand.
    m_Offscreen.FinishFrameWriting();
    std::fflush(stdout);
    std::exit(code);
}

void DesktopPlatform::SplashChanged(const LaunchSplash* splash)
{
    if (m_Presenter != nullptr)
        m_Presenter->ShowSplash(splash);
}

// SDL's screen saver plays the part of the idle timer: enabled means the display may go to sleep.
bool DesktopPlatform::IsIdleTimerEnabled()
{
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void DesktopPlatform::SetIdleTimerEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

// Handles the queued events, draws the splash once if it is showing, and returns false once the
// application is closed. Events queued behind a quit are left unhandled.
bool DesktopPlatform::ProcessEvents()
{
    SDL_Event event;
    while (!m_Closed && SDL_PollEvent(&event) == 1)
        HandleEvent(event);
    if (m_Presenter != nullptr && m_Presenter->IsShowingSplash())
        m_Presenter->DrawSplash(m_Clock.GetSeconds());
    return !m_Closed;
}

bool DesktopPlatform::HandleEvent(const SDL_Event& event)
{
    // Set before any dispatch, so the offscreen platform's input sees the time at which this event
    // is handled.
    m_InputClock.SetSeconds(m_Clock.GetSeconds());
    switch (event.type)
    {
    case SDL_QUIT:
        if (!m_Closed && m_Controller != nullptr)
        {
            // Set before applicationWillTerminate, so that a second quit, even one handled while
            // terminating, does not terminate again.
            m_Closed = true;
            m_Offscreen.FinishFrameWriting();
            m_Controller->applicationWillTerminate();
        }
        m_Closed = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        DispatchMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        DispatchFinger(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        AddController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const int32_t index = ControllerIndex(event.cbutton.which);
        // Events of a controller that is not open here have no index and are dropped.
        if (index < 0)
            break;
        ReplayInput input;
        input.m_Index = index;
        // Pause goes out on the press only; releasing start sends nothing.
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        {
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                DispatchInput(ReplayEventKind::kControllerPause, input);
            break;
        }
        // Buttons without an entry, such as back or the stick clicks, match nothing and are not
        // sent. A press goes out as 1, a release as 0.
        for (const ButtonMapping& mapping : kButtons)
        {
            if (mapping.m_Button != event.cbutton.button)
                continue;
            input.m_Element = mapping.m_Element;
            input.m_X = event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0 : 0.0;
            DispatchInput(ReplayEventKind::kControllerElement, input);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        const int32_t index = ControllerIndex(event.caxis.which);
        for (const AxisMapping& mapping : kAxes)
        {
            if (index < 0 || mapping.m_Axis != event.caxis.axis)
                continue;
            ReplayInput input;
            input.m_Index = index;
            input.m_Element = mapping.m_Element;
            input.m_X = AxisValue(event.caxis.value, mapping.m_Sign);
            DispatchInput(ReplayEventKind::kControllerElement, input);
        }
        break;
    }
    case SDL_SENSORUPDATE:
        // Readings of other sensors are ignored. A value of 9.80665 on an axis goes out as 1.
        if (m_Accelerometer != nullptr && event.sensor.which == SDL_SensorGetInstanceID(m_Accelerometer))
        {
            // Metres per second squared into the device's units of gravity.
            ReplayInput input;
            input.m_X = event.sensor.data[0] / SDL_STANDARD_GRAVITY;
            input.m_Y = event.sensor.data[1] / SDL_STANDARD_GRAVITY;
            input.m_Z = event.sensor.data[2] / SDL_STANDARD_GRAVITY;
            DispatchInput(ReplayEventKind::kAccelerometer, input);
        }
        break;
    case SDL_TEXTINPUT:
        // Typed text goes out only while the engine's keyboard has the input; the key presses
        // behind it are sent separately on SDL_KEYDOWN.
        if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfMade(); keyboard && keyboard->IsFirstResponder())
        {
            ReplayInput input;
            input.m_Text = event.text.text;
            DispatchInput(ReplayEventKind::kKeyboardText, input);
        }
        break;
    case SDL_KEYDOWN:
        // Return, keypad Enter and Escape go out twice: first as ordinary keys, then as the
        // keyboard's done or cancel.
        DispatchKey(event);
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
            DispatchInput(ReplayEventKind::kKeyboardDone, ReplayInput{});
        else if (event.key.keysym.sym == SDLK_ESCAPE)
            DispatchInput(ReplayEventKind::kKeyboardCancel, ReplayInput{});
        break;
    case SDL_KEYUP:
        DispatchKey(event);
        break;
    case SDL_MOUSEWHEEL:
        DispatchWheel(event);
        break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
        // An output came or went: the players' audio route changed.
        GetNotificationCenter().Post(Media::kMediaAudioRouteChanged, nullptr);
        break;
    default:
        break;
    }
    return !m_Closed;
}

void DesktopPlatform::HandleWindowEvent(const SDL_Event& event)
{
    // Past this test m_Window and m_Controller are both set, which HandleResize relies on.
    if (m_Window == nullptr || event.window.windowID != SDL_GetWindowID(m_Window) || m_Controller == nullptr)
        return;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_Controller->applicationWillResignActive();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_Controller->applicationDidBecomeActive();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_Controller->applicationDidEnterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        m_Controller->applicationWillEnterForeground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        HandleResize();
        break;
    // Closing the window is turned into a quit, so both end the application along the same path,
    // and m_Closed absorbs the SDL_QUIT that SDL sends after its last window closes.
    case SDL_WINDOWEVENT_CLOSE:
    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        HandleEvent(quit);
        break;
    }
    default:
        break;
    }
}

// Brings a new window size to the three places that hold it: m_Screen, which DispatchFinger scales
// by, the input's root view and the engine's view. A window reported as empty changes none of
// them.
void DesktopPlatform::HandleResize()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_Window, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    m_Screen.m_Width = static_cast<float>(width);
    m_Screen.m_Height = static_cast<float>(height);
    TouchView& root = m_Offscreen.GetInput().GetRootView();
    root.m_Width = m_Screen.m_Width;
    root.m_Height = m_Screen.m_Height;
    NuvraView* view = m_Controller->nuvraView();
    // A resize that FollowRootView caused arrives here with the view already at that size, so the
    // two methods do not keep triggering each other.
    if (view == nullptr || (view->GetBoundsWidth() == m_Screen.m_Width && view->GetBoundsHeight() == m_Screen.m_Height))
        return;
    // The root view follows the window; the surface is rebuilt before the next frame.
    view->SetBoundsSize(m_Screen.m_Width, m_Screen.m_Height);
    view->layoutSubviews();
}

// The opposite direction to HandleResize: the window takes the size of the engine's view.
// RunDesktop calls it after each tick, when the view may have turned.
void DesktopPlatform::FollowRootView()
{
    const NuvraView* view = m_Controller != nullptr ? m_Controller->nuvraView() : nullptr;
    if (m_Window == nullptr || view == nullptr)
        return;
    const int width = static_cast<int>(std::lround(view->GetBoundsWidth()));
    const int height = static_cast<int>(std::lround(view->GetBoundsHeight()));
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    // Sizes are compared in whole points. When they match the window is left alone, its position
    // included.
    if (width <= 0 || height <= 0 || (width == windowWidth && height == windowHeight))
        return;
    SDL_SetWindowSize(m_Window, width, height);
    // A turned view (portrait to landscape) keeps the window's corner where
    // it was; where that leaves part of the window off its display, the
    // window is centred on it again.
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0)
        return;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_Window, &x, &y);
    // A window at x = 1000 that turns from 768 to 1024 wide reaches 2024; on a display 1920 wide
    // that is over the edge, so it is centred.
    if (x < bounds.x || y < bounds.y || x + width > bounds.x + bounds.w || y + height > bounds.y + bounds.h)
        SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// Live input is wrapped as a replay event, so it enters the engine through the same Dispatch as
// recorded input.
void DesktopPlatform::DispatchInput(ReplayEventKind kind, const ReplayInput& input)
{
    ReplayEvent event;
    event.m_Kind = kind;
    event.m_Input = input;
    m_Offscreen.GetInput().Dispatch(event);
}

void DesktopPlatform::DispatchMouse(const SDL_Event& event)
{
    // Touch screens also report emulated mouse events: their fingers come
    // on their own.
    const uint32_t which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    if (which == SDL_TOUCH_MOUSEID)
        return;
    // Each real mouse event is offered as a pointer event first; the rest of this method adds a
    // touch for the left button alone.
    DispatchPointer(event);
    ReplayInput input;
    // The mouse has one touch with a fixed index, as only one can be down at a time.
    input.m_Index = 1;
    if (event.type == SDL_MOUSEMOTION)
    {
        // Hovering is no touch, so motion counts only between a press and its release.
        if (!m_MouseDown)
            return;
        input.m_Phase = kTouchMoved;
        input.m_X = event.motion.x;
        input.m_Y = event.motion.y;
    }
    else
    {
        if (event.button.button != SDL_BUTTON_LEFT)
            return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Drops a repeated press, or a release whose press was never seen, so began and ended come
        // in pairs.
        if (down == m_MouseDown)
            return;
        m_MouseDown = down;
        input.m_Phase = down ? kTouchBegan : kTouchEnded;
        input.m_X = event.button.x;
        input.m_Y = event.button.y;
    }
    DispatchInput(ReplayEventKind::kTouch, input);
}

void DesktopPlatform::DispatchPointer(const SDL_Event& event)
{
    // The mouse itself, for pointer play: where it is, hovering or not, and
    // every button (the engine numbers them left, right, middle).
    ReplayInput input;
    // No button: a motion event keeps this -1, while a button event replaces it with the engine's
    // number.
    input.m_Element = -1;
    if (event.type == SDL_MOUSEMOTION)
    {
        input.m_X = event.motion.x;
        input.m_Y = event.motion.y;
    }
    else
    {
        // Indexed by SDL's button number, which counts left, middle, right from 1: right is 3 and
        // becomes 1, middle is 2 and becomes 2. Entry 0 is no button, and numbers above 5 are
        // dropped.
        static constexpr int32_t kEngineButton[] = {-1, 0, 2, 1, 3, 4};
        if (event.button.button >= std::size(kEngineButton) || kEngineButton[event.button.button] < 0)
            return;
        input.m_Element = kEngineButton[event.button.button];
        input.m_Wired = event.type == SDL_MOUSEBUTTONDOWN;
        input.m_X = event.button.x;
        input.m_Y = event.button.y;
    }
    DispatchInput(ReplayEventKind::kMouse, input);
}

void DesktopPlatform::DispatchKey(const SDL_Event& event)
{
    // A key the engine has no code for is not reported; the replay's key
    // events go the same way.
    ReplayInput input;
    input.m_Index = EngineKeyCode(event.key.keysym.sym);
    // m_Wired carries pressed or released here, as it does for mouse buttons; AddController uses
    // the same field for a wired controller.
    input.m_Wired = event.type == SDL_KEYDOWN;
    if (input.m_Index != 0)
        DispatchInput(ReplayEventKind::kKey, input);
}

void DesktopPlatform::DispatchWheel(const SDL_Event& event)
{
    InputManager* manager = GetInputManagerPtr();
    if (manager == nullptr)
        return;
    // Up (away from the user) and right are positive, also where the system
    // turns the wheel round for its own scrolling; the frame's wheel events
    // add up until its end clears them.
    const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // The whole delta is read, changed and written back, so the first two components keep what
    // they hold. Two wheel events of 1 within one frame add up to 2.
    std::array<float, 4> delta = manager->GetMouseDelta();
    // The default scroll axis (mouse axis 2) reads the last component, so
    // the vertical wheel, the one every mouse has, goes there.
    delta[2] += sign * event.wheel.preciseX;
    delta[3] += sign * event.wheel.preciseY;
    manager->SetMouseDelta(delta);
}

// Maps SDL's finger ids to the engine's touch indices. A finger gets the next number when it goes
// down and keeps it until it lifts; pressing again gives a new one. Positions are scaled to
// points: 0.25 across a screen 1024 wide is 256.
void DesktopPlatform::DispatchFinger(const SDL_Event& event)
{
    const int64_t finger = event.tfinger.fingerId;
    auto known = m_Fingers.find(finger);
    if (event.type == SDL_FINGERDOWN && known == m_Fingers.end())
        known = m_Fingers.emplace(finger, m_NextFingerIdentity++).first;
    // A move or lift of a finger whose press was not seen has no identity and is ignored.
    if (known == m_Fingers.end())
        return;
    ReplayInput input;
    input.m_Index = known->second;
    input.m_Phase = event.type == SDL_FINGERDOWN ? kTouchBegan : event.type == SDL_FINGERUP ? kTouchEnded : kTouchMoved;
    // Fingers report fractions of the window.
    input.m_X = std::clamp(event.tfinger.x, 0.0f, 1.0f) * m_Screen.m_Width;
    input.m_Y = std::clamp(event.tfinger.y, 0.0f, 1.0f) * m_Screen.m_Height;
    DispatchInput(ReplayEventKind::kTouch, input);
    if (event.type == SDL_FINGERUP)
        m_Fingers.erase(known);
}

// A controller's index is its place in m_Controllers, so removing one moves those after it down by
// one. Gives -1 for an instance that is not open.
int32_t DesktopPlatform::ControllerIndex(int32_t instanceID) const
{
    for (size_t index = 0; index < m_Controllers.size(); ++index)
        if (m_Controllers[index].first == instanceID)
            return static_cast<int32_t>(index);
    return -1;
}

// SDL names a device by its device index when it is added but by its instance ID in later events,
// so the instance ID is what gets stored.
void DesktopPlatform::AddController(int32_t deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
        return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    const int32_t instance = SDL_JoystickInstanceID(joystick);
    // SDL counts opens of the same device, so closing here undoes only the second one and the
    // stored controller stays usable.
    if (ControllerIndex(instance) >= 0)
    {
        // Opened twice (the added event repeats a device already open).
        SDL_GameControllerClose(controller);
        return;
    }
    m_Controllers.emplace_back(instance, controller);
    ReplayInput input;
    input.m_Profile = static_cast<int32_t>(ControllerProfile::kExtendedGamepad);
    const char* name = SDL_GameControllerName(controller);
    input.m_Text = name != nullptr ? name : "";
    input.m_Wired = SDL_JoystickCurrentPowerLevel(joystick) == SDL_JOYSTICK_POWER_WIRED;
    DispatchInput(ReplayEventKind::kControllerConnect, input);
}

void DesktopPlatform::RemoveController(int32_t instanceID)
{
    // Looked up before the entry is erased, because the disconnect event has to name the place the
    // controller had.
    const int32_t index = ControllerIndex(instanceID);
    if (index < 0)
        return;
    SDL_GameControllerClose(m_Controllers[static_cast<size_t>(index)].second);
    m_Controllers.erase(m_Controllers.begin() + index);
    ReplayInput input;
    input.m_Index = index;
    DispatchInput(ReplayEventKind::kControllerDisconnect, input);
}

// Keeps the first accelerometer that opens and passes over those that fail. With none,
// m_Accelerometer stays null and sensor events are ignored.
void DesktopPlatform::OpenAccelerometer()
{
    for (int index = 0; index < SDL_NumSensors(); ++index)
    {
        if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL)
            continue;
        m_Accelerometer = SDL_SensorOpen(index);
        if (m_Accelerometer != nullptr)
            return;
    }
}

// Launches the application and runs it until it is closed or the display link has ticked the given
// number of times. A negative count has no limit, and 0 launches and terminates without a tick.
int RunDesktop(NuvraAppController& controller, DesktopPlatform& platform, int64_t frames)
{
    controller.applicationDidFinishLaunching();
    controller.applicationDidBecomeActive();
    platform.GetRunLoop().RunPending();
    int64_t ticks = 0;
    while (frames < 0 || ticks < frames)
    {
        const RealTimeDisplayLink* link = platform.GetDisplayLink();
        // Sleeps until the link is due or an event arrives; with no link it wakes about 30 times a
        // second.
        const double wait = link != nullptr ? link->SecondsUntilDue() : 1.0 / 30.0;
        // Rounded up so as not to wake just short of the due time: 16.2 ms waits 17. With a null
        // event SDL leaves what arrived in the queue, where ProcessEvents finds it.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
        // The quit event has already finished the frame files and told the controller, so nothing
        // is left to do here.
        if (!platform.ProcessEvents())
            return 0;
        platform.GetRunLoop().RunPending();
        // The frame a PNG request names, should the link tick now.
        platform.GetOffscreen().SetCurrentFrame(ticks);
        // The link is fetched again, since the calls run in between may have replaced it. Only a
        // poll that ticks counts as a frame.
        if (RealTimeDisplayLink* due = platform.GetDisplayLink(); due != nullptr && due->Poll())
        {
            ++ticks;
            platform.FollowRootView();
        }
        // Runs what the tick queued now, rather than after the next wait.
        platform.GetRunLoop().RunPending();
    }
    // Reached when the frame count runs out; it ends the run as a quit event does.
    platform.GetOffscreen().FinishFrameWriting();
    controller.applicationWillTerminate();
    return 0;
}

int RunDesktopApplication(int argc, char** argv)
{
    const DesktopConfig config = ParseDesktopArguments(argc, argv);
    // Bad arguments end the program before a window is opened.
    if (const std::string error = ParseHeadlessArguments(argc, argv).m_ArgumentError; !error.empty())
    {
        ErrorString(error.c_str());
        return kBadArgumentsExitCode;
    }
    if (config.m_Frames >= 0)
        ReportPngFramesOutsideRun(config.m_PngFrames, config.m_Frames);
    const std::string bundle = ShellBundlePath(argc > 0 ? argv[0] : "");
    GetShellInfo().LoadFromBundle(bundle);
    // Declared before the engine, controller and services, so it is destroyed after them; the
    // controller and the ads are built on it.
    DesktopPlatform platform(config, GetPlayerClock());
    if (!platform.IsOpen())
        return 1;
    EngineEntryPointsShellEngine engine;
    NuvraAppController controller(engine, platform, bundle);
    platform.SetController(&controller);
    ShellApplicationServices urls("xdg-open");
    ApplicationPlatformServices* previousURLs = SetApplicationPlatformServices(&urls);
    ShellAdServices ads(engine, platform, platform.GetOffscreen().GetInput().GetRootView());
    AdPlatformServices* previousAds = SetAdPlatformServices(&ads);
    // Set before the run starts, so the first request already gets the configured answer.
    ads.GetAdService().SetFilling(config.m_AdsFill);
    const int code = RunDesktop(controller, platform, config.m_Frames);
    // The previous services go back before ads and urls leave scope, so the engine is not left
    // with pointers to destroyed objects.
    SetAdPlatformServices(previousAds);
    SetApplicationPlatformServices(previousURLs);
    return code;
}
} // namespace Nuvra
