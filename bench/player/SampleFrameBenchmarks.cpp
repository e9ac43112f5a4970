// One frame of the sample scene as the headless player runs it (the shell's
// display link, the player loop, OpenGL ES through EGL on Mesa at the
// default 750 x 1334), against a frame of the same surface that only clears
// and presents. Both wait for the GPU work to finish, so the driver's
// rendering threads count. Wall-clock time, with frames per second.
//
// The job system's worker count is fixed at start-up, so the run with 2
// workers happens in a child process made before anything starts; its
// table comes first, then the one with the default count (processors - 1).
//
// The scenes load from the player's bundle, but the file system's Data
// folder is the one beside this program, so the sample's chime reports that
// it cannot open its sound at start-up (before anything is measured).

#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/PlayerModules.h"
#include "Classes/PlayerProgram.h"
#include "Classes/PlayerSeams.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellInit.h"
#include "Content/Sample/Scripts/SampleScripts.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/PlayerStartup.h"
#include "bench/Support/RatioReporter.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
// -1: the job system's default (processors - 1).
int s_WorkerCount = -1;
HeadlessPlatform* s_Platform = nullptr;

int QuietConsole(int, const char*, va_list)
{
    return 0;
}

void SampleFrame(benchmark::State& state)
{
    VirtualDisplayLink* link = s_Platform->GetDisplayLink();
    for (auto _ : state)
    {
        link->Tick();
        s_Platform->GetRunLoop().RunPending();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ClearAndPresent(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        device.BeginFrame();
        device.Clear(kGfxClearAll, ColorRGBA(0.12f, 0.22f, 0.42f, 1.0f), 1.0f, 0);
        device.EndFrame();
        device.PresentFrame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

int RunBenchmarks(int argc, char** argv)
{
    PreparePlayerProgram(&Game::RegisterSampleScripts);
    if (s_WorkerCount > 0)
        CreateJobQueue("Nuvra Job System", "Worker Thread", s_WorkerCount);
    HeadlessConfig config;
    config.m_Rendering = true;
    GetShellInfo().LoadFromBundle(NUVRA_PLAYER_BUNDLE);
    int code = 1;
    {
        HeadlessPlatform platform(config, InstallHeadlessClock());
        EngineEntryPointsShellEngine engine;
        NuvraAppController controller(engine, platform, NUVRA_PLAYER_BUNDLE);
        controller.applicationDidFinishLaunching();
        controller.applicationDidBecomeActive();
        platform.GetRunLoop().RunPending();
        s_Platform = &platform;
        if (platform.GetDisplayLink() != nullptr && HasGfxDevice())
        {
            // Past start-up and the bodies' fall: the steady scene.
            for (int frame = 0; frame < 120; ++frame)
            {
                platform.GetDisplayLink()->Tick();
                platform.GetRunLoop().RunPending();
            }
            SetConsolePrintHandler(QuietConsole);
            const std::string name = s_WorkerCount > 0 ? "SampleFrame" + std::to_string(s_WorkerCount) + "Workers"
                                                       : std::string("SampleFrame");
            benchmark::RegisterBenchmark((name + "/clearPresent").c_str(), &ClearAndPresent)->UseRealTime();
            benchmark::RegisterBenchmark((name + "/frame").c_str(), &SampleFrame)->UseRealTime();
            code = RunBenchmarksWithRatios(argc, argv, {"clearPresent"});
            std::fflush(stdout);
        }
        else
        {
            std::fprintf(stderr, "bench_player_frame: the player did not start rendering\n");
        }
        s_Platform = nullptr;
        controller.applicationWillTerminate();
    }
    RemovePlayerSeams();
    return code;
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
        Nuvra::s_WorkerCount = 2;
    else if (child > 0)
        waitpid(child, nullptr, 0);
    Nuvra::InstallHeadlessClock();
    Nuvra::SetPlayerStaticModules(&Nuvra::RegisterPlayerModules);
    return Nuvra::ShellMain(argc, argv, &Nuvra::RunBenchmarks);
}
