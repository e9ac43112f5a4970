/*
 * Runs the player on a manual clock for a set number of frames, with events from a replay file.
 * RunHeadlessApplication reads the arguments and the replay, builds the platform, engine and
 * controller, and installs the URL and ad services around RunHeadless. RunHeadless launches the
 * application, then for each frame delivers the due events, ticks the virtual display link and
 * runs the pending work. HeadlessPlatform owns the context glue, the display records and the PNG
 * requests, and makes the rendering context on demand. The ways out of a run wait for the
 * screenshot writer, so a PNG in progress is not cut off.
 */
#include "Classes/Headless/HeadlessPlatform.h"

#include "Classes/Ads/AdBanners.h"
#include "Classes/NuvraAppController.h"
#include "Classes/URLOpening.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellInit.h"
#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace Nuvra
{
namespace
{
constexpr const char* kDefaultPngFolderName = "frames";
std::string s_ReplayTitleScene;
// The input object is asked first; what it declines is an application, display, PNG or ad event.
void DispatchReplayEvent(NuvraAppController& controller, HeadlessPlatform& platform, const ReplayEvent& event)
{
    if (platform.GetInput().Dispatch(event))
        return;
    switch (event.m_Kind)
    {
    case ReplayEventKind::kFocusLost:
        controller.applicationWillResignActive();
        break;
    case ReplayEventKind::kFocusGained:
        controller.applicationDidBecomeActive();
        break;
    case ReplayEventKind::kBackground:
        controller.applicationDidEnterBackground();
        break;
    case ReplayEventKind::kForeground:
        controller.applicationWillEnterForeground();
        break;
    case ReplayEventKind::kMemoryWarning:
        controller.applicationDidReceiveMemoryWarning();
        break;
    case ReplayEventKind::kTerminate:
        // Waits for pending PNG writes before the controller shuts down, the order RunHeadless
        // also keeps at its normal end.
        platform.FinishFrameWriting();
        controller.applicationWillTerminate();
        break;
    case ReplayEventKind::kScreenConnect:
        platform.ConnectSecondScreen();
        break;
    case ReplayEventKind::kScreenDisconnect:
        platform.DisconnectSecondScreen();
        break;
    case ReplayEventKind::kPngFrame:
        // Due events are delivered before the frame number is set, so a request for the current
        // frame is still in time. The list is null when the configuration named no PNG frames.
        if (PngFrameRequests* frames = platform.GetPngFrames())
            frames->RequestFrame(event.m_Frame);
        break;
    case ReplayEventKind::kAdsFill:
    case ReplayEventKind::kAdsNoFill:
        if (LocalAdService* ads = platform.GetAdService())
            ads->SetFilling(event.m_Kind == ReplayEventKind::kAdsFill);
        break;
    default:
        break;
    }
}
} // namespace

// Frames count from 0: in a run of 60, frame 59 is the last and 60 is reported. This only reports
// and counts; the requested list stays as it is.
size_t ReportPngFramesOutsideRun(const std::vector<int64_t>& requested, int64_t frames)
{
    size_t outside = 0;
    for (int64_t frame : requested)
    {
        if (frame < frames)
            continue;
        ++outside;
        const std::string message = "-pngframes asks for frame " + std::to_string(frame) + ", but the run has " +
                                    std::to_string(frames) + " frames (0 to " + std::to_string(frames - 1) +
                                    "): it is not written";
        ErrorString(message.c_str());
    }
    return outside;
}

HeadlessConfig ParseHeadlessArguments(int argc, char** argv)
{
    HeadlessConfig config;
    bool outGiven = false;
    // The loop below stops one argument short because it reads pairs, so a trailing -frames with
    // no value is caught here.
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "-frames") == 0 && index + 1 == argc)
            config.m_ArgumentError = "-frames wants a whole number of frames from 0 to " +
                                     std::to_string(kMaxHeadlessFrames) + ", and none is given";
    // For a repeated switch the last value wins, but an error from one bad -frames stays even if a
    // later one is good.
    for (int index = 1; index + 1 < argc; ++index)
    {
        if (std::strcmp(argv[index], "-frames") == 0)
        {
            // Digits only (no sign, no spaces): strtoll alone would take " 5"
            // or "+5" and saturate an overlong number into a run without end.
            const char* text = argv[index + 1];
            const size_t length = std::strlen(text);
            // Eighteen digits give at most 999999999999999999, which fits a 64-bit integer, so
            // strtoll cannot overflow before the limit is checked.
            const bool digits = length > 0 && length <= 18 && std::strspn(text, "0123456789") == length;
            const long long frames = digits ? std::strtoll(text, nullptr, 10) : -1;
            if (digits && frames <= kMaxHeadlessFrames)
                config.m_Frames = frames;
            else
                config.m_ArgumentError = std::string("-frames wants a whole number of frames from 0 to ") +
                                         std::to_string(kMaxHeadlessFrames) + ", not \"" + text + "\"";
        }
        else if (std::strcmp(argv[index], "-replay") == 0)
        {
            config.m_ReplayPath = argv[index + 1];
        }
        else if (std::strcmp(argv[index], "-pngframes") == 0)
        {
            config.m_PngFrames = ParsePngFrameList(argv[index + 1]);
        }
        else if (std::strcmp(argv[index], "-out") == 0)
        {
            config.m_PngFolder = argv[index + 1];
            outGiven = true;
        }
    }
    if (!outGiven && argc > 0)
        config.m_PngFolder = ShellBundlePath(argv[0]) + "/" + kDefaultPngFolderName;
    // A pass of its own up to the last argument, since this switch takes no value and may stand at
    // the end.
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "-gles2") == 0)
            config.m_GLES2Only = true;
    return config;
}

// Static because the engine keeps the clock's address after the run's own objects are gone.
// Further calls return the same clock, with the time it has reached.
ManualPlayerClock& InstallHeadlessClock()
{
    static ManualPlayerClock clock;
    SetPlayerClock(&clock);
    return clock;
}

// Without rendering only the input is set up; the glue stays null, and CreateRenderingContext then
// refuses every API.
HeadlessPlatform::HeadlessPlatform(const HeadlessConfig& config, ManualPlayerClock& clock)
    : m_Config(config), m_Clock(clock), m_Input(config.m_Screen, config.m_DPI, clock)
{
    if (!m_Config.m_Rendering)
        return;
    // The display records and the view are members because the display manager is given their
    // addresses and uses them later.
    m_MainDisplayScreen = DisplayScreen{m_Config.m_Screen.m_Width, m_Config.m_Screen.m_Height, m_Config.m_Screen.m_Scale};
    m_SecondDisplayScreen =
        DisplayScreen{m_Config.m_SecondScreen.m_Width, m_Config.m_SecondScreen.m_Height, m_Config.m_SecondScreen.m_Scale};
    m_MainView.width = m_MainDisplayScreen.width;
    m_MainView.height = m_MainDisplayScreen.height;
    m_MainView.contentScaleFactor = m_MainDisplayScreen.scale;
    m_Glue = std::make_unique<EGLContextGlue>(1, 1);
    m_PreviousGlue = SetGLESContextGlue(m_Glue.get());
    if (!m_Config.m_PngFrames.empty())
    {
        std::error_code made;
        std::filesystem::create_directories(m_Config.m_PngFolder, made);
        // A folder that cannot be made is logged but does not stop the run, and the frames are
        // requested all the same.
        if (made)
        {
            const std::string message =
                "PNG frames cannot go to \"" + m_Config.m_PngFolder + "\": " + made.message();
            ErrorString(message.c_str());
        }
        m_PngFrames = std::make_unique<PngFrameRequests>(m_Config.m_PngFolder);
        for (int64_t frame : m_Config.m_PngFrames)
            m_PngFrames->RequestFrame(frame);
    }
    InstallScreenDeviceServicesGLES();
}

// The displays go before the context they were made with, and the earlier glue returns last. The
// writer is waited for even without rendering.
HeadlessPlatform::~HeadlessPlatform()
{
    WaitForScreenshotWriter();
    if (m_Glue == nullptr)
        return;
    DisplayManager::Destroy();
    m_Glue->DestroyContext();
    SetGLESContextGlue(m_PreviousGlue);
}

bool HeadlessPlatform::CreateRenderingContext(int32_t api)
{
    if (m_Glue == nullptr || (m_Config.m_GLES2Only && api != kShellAPIOpenGLES2))
        return false;
    // The context made here is the master; the main display's context,
    // sharing its objects, is made when the device starts.
    if (!m_Glue->CreateMasterContextGLES(api))
    {
        // Clears what a failed attempt left, so that another call does not start on a half-made
        // context.
        m_Glue->DestroyContext();
        return false;
    }
    // A later successful call keeps the existing displays. The glue learns of its host only once
    // the main display has its view.
    if (DisplayManager::Instance() == nullptr)
    {
        DisplayManager& displays = DisplayManager::Initialize({&m_MainDisplayScreen}, *m_Glue, api);
        displays.GetMainDisplay()->createWithWindow(&m_MainView);
        m_Glue->SetDisplayHost(&displays);
    }
    return true;
}

void HeadlessPlatform::ConnectSecondScreen()
{
    if (DisplayManager* displays = DisplayManager::Instance())
        displays->screenDidConnect(&m_SecondDisplayScreen);
}

void HeadlessPlatform::DisconnectSecondScreen()
{
    // A disconnect with no second screen connected is ignored, so a replay may repeat it.
    if (DisplayManager* displays = DisplayManager::Instance(); displays != nullptr &&
                                                               displays->displayAvailable(&m_SecondDisplayScreen))
        displays->screenDidDisconnect(&m_SecondDisplayScreen);
}

void HeadlessPlatform::SetCurrentFrame(int64_t frame)
{
    if (m_PngFrames != nullptr)
        m_PngFrames->SetCurrentFrame(frame);
}

// The platform owns the link, and the returned pointer is good until the next call replaces it.
ShellDisplayLink* HeadlessPlatform::CreateDisplayLink(std::function<void()> tick)
{
    m_DisplayLink = std::make_unique<VirtualDisplayLink>(m_Clock, std::move(tick));
    return m_DisplayLink.get();
}

void HeadlessPlatform::FinishFrameWriting()
{
    WaitForScreenshotWriter();
}

// std::exit does not run the destructors of objects on the stack, the platform among them, so the
// wait has to be made here.
void HeadlessPlatform::ExitProcess(int code)
{
    FinishFrameWriting();
    std::fflush(stdout);
    std::exit(code);
}

int RunHeadless(NuvraAppController& controller, HeadlessPlatform& platform, const ReplayFile& replay, int64_t frames)
{
    controller.applicationDidFinishLaunching();
    controller.applicationDidBecomeActive();
    // Work queued during the launch runs before frame 0 and its events.
    platform.GetRunLoop().RunPending();
    size_t next = 0;
    for (int64_t frame = 0; frame < frames; ++frame)
    {
        // Events at frames 0, 2 and 2 arrive as one at frame 0, none at frame 1 and both at frame
        // 2. The list must be in frame order, as a later entry waits behind the one before it.
        // Events at or past the frame count are not delivered.
        for (; next < replay.m_Events.size() && replay.m_Events[next].m_Frame <= frame; ++next)
        {
            DispatchReplayEvent(controller, platform, replay.m_Events[next]);
            // The event has already shut the controller down; going on would do so a second time
            // below.
            if (replay.m_Events[next].m_Kind == ReplayEventKind::kTerminate)
                return 0;
            // Runs after each event, so the next one meets the effects of the work this one
            // queued.
            platform.GetRunLoop().RunPending();
        }
        // Set before the tick, so what the tick draws is matched against the requests for this
        // frame.
        platform.SetCurrentFrame(frame);
        if (VirtualDisplayLink* link = platform.GetDisplayLink())
            link->Tick();
        platform.GetRunLoop().RunPending();
    }
    platform.FinishFrameWriting();
    controller.applicationWillTerminate();
    return 0;
}

void SetReplayTitleScene(const char* name)
{
    s_ReplayTitleScene = name != nullptr ? name : "";
}

std::string ChooseFirstScene(bool hasReplay, const ReplayFile& replay)
{
    return hasReplay && replay.m_Start == ReplayStart::kTitle ? s_ReplayTitleScene : std::string();
}

int RunHeadlessApplication(int argc, char** argv)
{
    HeadlessConfig config = ParseHeadlessArguments(argc, argv);
    // Bad arguments end the run before the clock, the platform or any engine object is made.
    if (!config.m_ArgumentError.empty())
    {
        ErrorString(config.m_ArgumentError.c_str());
        return kBadArgumentsExitCode;
    }
    config.m_Rendering = true;
    ReportPngFramesOutsideRun(config.m_PngFrames, config.m_Frames);
    ReplayFile replay;
    if (!config.m_ReplayPath.empty())
        LoadReplayFile(config.m_ReplayPath, replay);
    SetFirstSceneName(ChooseFirstScene(!config.m_ReplayPath.empty(), replay).c_str());
    if (!config.m_ReplayPath.empty() && replay.m_Start == ReplayStart::kLaunch)
        LogString("Replay: recorded from the launch, the run starts on the first scene");
    const std::string bundle = ShellBundlePath(argc > 0 ? argv[0] : "");
    GetShellInfo().LoadFromBundle(bundle);
    // The order of these locals matters: the controller uses the engine and the platform, and
    // being declared later it is destroyed before them.
    HeadlessPlatform platform(config, InstallHeadlessClock());
    EngineEntryPointsShellEngine engine;
    NuvraAppController controller(engine, platform, bundle);
    // URLs are only logged; ads come from the local ad service.
    ShellApplicationServices urls("");
    ApplicationPlatformServices* previousURLs = SetApplicationPlatformServices(&urls);
    ShellAdServices ads(engine, platform, platform.GetInput().GetRootView());
    AdPlatformServices* previousAds = SetAdPlatformServices(&ads);
    // Lets the replay's ad events switch the filling of this service.
    platform.SetAdService(&ads.GetAdService());
    const int code = RunHeadless(controller, platform, replay, config.m_Frames);
    // The pointers are taken back while the services still exist; after the return they would
    // point at dead stack objects.
    platform.SetAdService(nullptr);
    SetAdPlatformServices(previousAds);
    SetApplicationPlatformServices(previousURLs);
    return code;
}
} // namespace Nuvra
