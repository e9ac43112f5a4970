#include "Classes/Headless/HeadlessPlatform.h"

#include "Classes/NuvraAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellInit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Nuvra
{
namespace
{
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
        controller.applicationWillTerminate();
        break;
    default:
        break;
    }
}
} // namespace

HeadlessConfig ParseHeadlessArguments(int argc, char** argv)
{
    HeadlessConfig config;
    for (int index = 1; index + 1 < argc; ++index)
    {
        if (std::strcmp(argv[index], "-frames") == 0)
        {
            char* end = nullptr;
            const long long frames = std::strtoll(argv[index + 1], &end, 10);
            if (end != argv[index + 1] && *end == '\0' && frames >= 0)
                config.m_Frames = frames;
        }
        else if (std::strcmp(argv[index], "-replay") == 0)
        {
            config.m_ReplayPath = argv[index + 1];
        }
    }
    return config;
}

ManualPlayerClock& InstallHeadlessClock()
{
    static ManualPlayerClock clock;
    SetPlayerClock(&clock);
    return clock;
}

HeadlessPlatform::HeadlessPlatform(const HeadlessConfig& config, ManualPlayerClock& clock)
    : m_Config(config), m_Clock(clock), m_Input(config.m_Screen, config.m_DPI, clock)
{
}

ShellDisplayLink* HeadlessPlatform::CreateDisplayLink(std::function<void()> tick)
{
    m_DisplayLink = std::make_unique<VirtualDisplayLink>(m_Clock, std::move(tick));
    return m_DisplayLink.get();
}

void HeadlessPlatform::ExitProcess(int code)
{
    std::fflush(stdout);
    std::exit(code);
}

int RunHeadless(NuvraAppController& controller, HeadlessPlatform& platform, const ReplayFile& replay, int64_t frames)
{
    controller.applicationDidFinishLaunching();
    controller.applicationDidBecomeActive();
    platform.GetRunLoop().RunPending();
    size_t next = 0;
    for (int64_t frame = 0; frame < frames; ++frame)
    {
        for (; next < replay.m_Events.size() && replay.m_Events[next].m_Frame <= frame; ++next)
        {
            DispatchReplayEvent(controller, platform, replay.m_Events[next]);
            if (replay.m_Events[next].m_Kind == ReplayEventKind::kTerminate)
                return 0;
            platform.GetRunLoop().RunPending();
        }
        if (VirtualDisplayLink* link = platform.GetDisplayLink())
            link->Tick();
        platform.GetRunLoop().RunPending();
    }
    controller.applicationWillTerminate();
    return 0;
}

int RunHeadlessApplication(int argc, char** argv)
{
    const HeadlessConfig config = ParseHeadlessArguments(argc, argv);
    ReplayFile replay;
    if (!config.m_ReplayPath.empty())
        LoadReplayFile(config.m_ReplayPath, replay);
    const std::string bundle = ShellBundlePath(argc > 0 ? argv[0] : "");
    GetShellInfo().LoadFromBundle(bundle);
    HeadlessPlatform platform(config, InstallHeadlessClock());
    EngineEntryPointsShellEngine engine;
    NuvraAppController controller(engine, platform, bundle);
    return RunHeadless(controller, platform, replay, config.m_Frames);
}
} // namespace Nuvra
