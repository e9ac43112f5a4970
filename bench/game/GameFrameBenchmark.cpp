// bench_game_frame: one frame of the real game headless at 1334 x 750
// through OpenGL ES on Mesa, on its own Data folder and a fresh save folder:
// a combat room with its enemies, the player's shots and the HUD (the
// combat-room replay from seed 1234, frames 900-1500: both spawn groups
// fought), against the walk replay's frame on the title arena and a frame
// that only clears and presents the same surface. Each case runs twice, with
// 2 job workers and with the default count (processors - 1); pin the whole
// program to two cores with `taskset -c 0,1` to measure the small machine.
//
// Each run is a child process with its own engine (the job system's worker
// count is fixed at its start); it times every frame of its window on the
// steady clock, waiting for the GPU work of each, and hands the mean and
// the median back through a pipe. The fastest of three runs is reported.
//
//   taskset -c 0,1 build/default/bench/game/bench_game_frame [CaseName ...]
//
// Naming cases runs only those (for a profiler: `perf record -g -- ...
// bench_game_frame CombatRoom`).

#include "Classes/Ads/AdBanners.h"
#include "Classes/GameProgramClasses.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/Headless/ReplayFile.h"
#include "Classes/NuvraAppController.h"
#include "Classes/PlayerModules.h"
#include "Classes/PlayerProgram.h"
#include "Classes/PlayerSeams.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellInit.h"
#include "Classes/URLOpening.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/PlayerStartup.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdarg>
#include <filesystem>
#include <numeric>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kRepeats = 3;

enum class Case
{
    kCombat,
    kWalk,
    kClearPresent,
};

struct CaseRow
{
    Case m_Case;
    const char* m_Name;
    const char* m_Replay;
    int64_t m_FirstTimed;
    int64_t m_LastTimed;
};

// The clear-and-present frame runs on the walk's surface once it is up.
constexpr CaseRow kCases[] = {
    {Case::kCombat, "CombatRoom", NUVRA_COMBAT_REPLAY, 900, 1500},
    {Case::kWalk, "Walk", NUVRA_WALK_REPLAY, 60, 240},
    {Case::kClearPresent, "ClearPresent", NUVRA_WALK_REPLAY, 60, 240},
};

struct Timing
{
    double m_Mean = -1.0;
    double m_Median = -1.0;
};

const CaseRow* s_Row = nullptr;
int s_Workers = -1;
int s_ResultPipe = -1;

// The line that proves the combat case fought in the room it times.
constexpr const char* kCombatProof = "Player shot PlainShot killed";
bool s_SawCombat = false;

int QuietConsole(int, const char* format, va_list arguments)
{
    if (!s_SawCombat)
    {
        char line[512];
        std::vsnprintf(line, sizeof line, format, arguments);
        s_SawCombat = std::strstr(line, kCombatProof) != nullptr;
    }
    return 0;
}

void Dispatch(Nuvra::HeadlessPlatform& platform, const Nuvra::ReplayFile& replay, size_t& next, int64_t frame)
{
    for (; next < replay.m_Events.size() && replay.m_Events[next].m_Frame <= frame; ++next)
    {
        platform.GetInput().Dispatch(replay.m_Events[next]);
        platform.GetRunLoop().RunPending();
    }
}

void ClearAndPresent()
{
    Nuvra::GfxDevice& device = Nuvra::GetGfxDevice();
    device.BeginFrame();
    device.Clear(Nuvra::kGfxClearAll, Nuvra::ColorRGBA(0.12f, 0.22f, 0.42f, 1.0f), 1.0f, 0);
    device.EndFrame();
    device.PresentFrame();
}

Timing Summarise(std::vector<double> frames)
{
    Timing timing;
    if (frames.empty())
        return timing;
    timing.m_Mean = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    timing.m_Median = frames[frames.size() / 2];
    return timing;
}

// The child's whole run: start-up, the replay's untimed frames, the timed
// window.
int RunCase(int, char**)
{
    // The engine's start-up and frame lines would bury the table.
    Nuvra::SetConsolePrintHandler(QuietConsole);
    Nuvra::PreparePlayerProgram(&Nuvra::RegisterGameProgramClasses);
    if (s_Workers > 0)
        Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", s_Workers);
    Nuvra::HeadlessConfig config;
    config.m_Rendering = true;
    Nuvra::ReplayFile replay;
    if (!Nuvra::LoadReplayFile(s_Row->m_Replay, replay))
        return 1;
    Nuvra::GetShellInfo().LoadFromBundle(NUVRA_GAME_BUNDLE);
    Timing timing;
    {
        Nuvra::HeadlessPlatform platform(config, Nuvra::InstallHeadlessClock());
        Nuvra::EngineEntryPointsShellEngine engine;
        Nuvra::NuvraAppController controller(engine, platform, NUVRA_GAME_BUNDLE);
        Nuvra::ShellApplicationServices urls("");
        Nuvra::ApplicationPlatformServices* previousURLs = Nuvra::SetApplicationPlatformServices(&urls);
        Nuvra::ShellAdServices ads(engine, platform, platform.GetInput().GetRootView());
        Nuvra::AdPlatformServices* previousAds = Nuvra::SetAdPlatformServices(&ads);
        platform.SetAdService(&ads.GetAdService());
        controller.applicationDidFinishLaunching();
        controller.applicationDidBecomeActive();
        platform.GetRunLoop().RunPending();
        Nuvra::VirtualDisplayLink* link = platform.GetDisplayLink();
        if (link != nullptr && Nuvra::HasGfxDevice())
        {
            size_t next = 0;
            std::vector<double> frames;
            for (int64_t frame = 0; frame <= s_Row->m_LastTimed; ++frame)
            {
                const bool timed = frame >= s_Row->m_FirstTimed;
                const auto start = std::chrono::steady_clock::now();
                if (timed && s_Row->m_Case == Case::kClearPresent)
                {
                    ClearAndPresent();
                }
                else
                {
                    Dispatch(platform, replay, next, frame);
                    platform.SetCurrentFrame(frame);
                    link->Tick();
                    platform.GetRunLoop().RunPending();
                }
                glFinish();
                if (timed)
                    frames.push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                            .count());
            }
            timing = Summarise(std::move(frames));
            if (s_Row->m_Case == Case::kCombat && !s_SawCombat)
            {
                std::fprintf(stderr, "bench_game_frame: the combat replay killed no enemy (no \"%s\" line)\n",
                             kCombatProof);
                timing = Timing{};
            }
        }
        controller.applicationWillTerminate();
        platform.SetAdService(nullptr);
        Nuvra::SetAdPlatformServices(previousAds);
        Nuvra::SetApplicationPlatformServices(previousURLs);
    }
    Nuvra::RemovePlayerSeams();
    if (write(s_ResultPipe, &timing, sizeof timing) != static_cast<ssize_t>(sizeof timing))
        return 1;
    return timing.m_Mean > 0.0 ? 0 : 1;
}

// The case's frame times in microseconds; negative when the child failed.
Timing MeasureCase(const CaseRow& row, int workers, int argc, char** argv)
{
    Timing result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    // A fresh save folder, so every run starts as a first start does.
    char folder[] = "/tmp/nuvra-frame-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return result;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        s_Row = &row;
        s_Workers = workers;
        s_ResultPipe = fds[1];
        setenv("NUVRA_APPLICATION_ROOT", folder, 1);
        Game::SetRunSeedText("1234");
        Nuvra::InstallHeadlessClock();
        Nuvra::SetPlayerStaticModules(&Nuvra::RegisterPlayerModules);
        const int code = Nuvra::ShellMain(argc, argv, &RunCase);
        std::fflush(nullptr);
        _exit(code);
    }
    close(fds[1]);
    if (child < 0 || read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
        result = Timing{};
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : Timing{};
}
} // namespace

int main(int argc, char** argv)
{
    // Case names choose cases; the rest goes to the shell.
    bool chosen[std::size(kCases)] = {};
    bool anyChosen = false;
    int shellArgc = 0;
    for (int index = 0; index < argc; ++index)
    {
        bool isCase = false;
        for (size_t row = 0; index > 0 && row < std::size(kCases); ++row)
            if (std::strcmp(argv[index], kCases[row].m_Name) == 0)
                isCase = chosen[row] = anyChosen = true;
        if (!isCase)
            argv[shellArgc++] = argv[index];
    }
    argc = shellArgc;
    constexpr int kWorkerCounts[] = {2, -1};
    for (int workers : kWorkerCounts)
    {
        Timing best[std::size(kCases)];
        for (int repeat = 0; repeat < kRepeats; ++repeat)
        {
            for (size_t index = 0; index < std::size(kCases); ++index)
            {
                if (anyChosen && !chosen[index])
                    continue;
                const Timing timing = MeasureCase(kCases[index], workers, argc, argv);
                if (timing.m_Mean < 0.0)
                {
                    std::fprintf(stderr, "bench_game_frame: the %s run failed\n", kCases[index].m_Name);
                    return 1;
                }
                if (repeat == 0 || timing.m_Mean < best[index].m_Mean)
                    best[index] = timing;
            }
        }
        std::printf("GameFrame at 1334 x 750 with %s, fastest of %d runs:\n",
                    workers > 0 ? "2 job workers" : "the default job workers", kRepeats);
        for (size_t index = 0; index < std::size(kCases); ++index)
            if (!anyChosen || chosen[index])
                std::printf("  GameFrame/%-13s frames %4lld-%-4lld  mean %8.1f us (%6.1f a second), median %8.1f us\n",
                        kCases[index].m_Name, static_cast<long long>(kCases[index].m_FirstTimed),
                        static_cast<long long>(kCases[index].m_LastTimed), best[index].m_Mean,
                        1e6 / best[index].m_Mean, best[index].m_Median);
        if (!anyChosen)
            std::printf("  CombatRoom as a multiple of Walk %.2f x, of ClearPresent %.2f x (mean frames)\n",
                        best[0].m_Mean / best[1].m_Mean, best[0].m_Mean / best[2].m_Mean);
        std::printf("\n");
    }
    return 0;
}
