// bench_game_image_effects: one frame of the headless game on its own Data folder
// at 640 x 360 through OpenGL ES on Mesa, walking the walk replay, with the
// camera image effects chosen as the game program's showcase switches
// choose them: the plain frame ("-noeffects") against each effect of the
// camera alone ("-effect <Class>": the bloom with its streaks and flares,
// the global fog, the unsharp and automatic contrast, the tonemapping on
// its adaptive operator, obscurance and occlusion at divisor 2, film grain
// with its tile quads, noise with scratches, the colour corrections, the
// crease and edge effects, the antialiasing in modes 0, 2 and 6, the older
// bloom, the motion blur, the two depths of field), and the first floor's
// whole preset.
// Each case is a child process with its own engine; it times frames 60 to
// 260 on the steady clock (waiting for the GPU work of each) and hands the
// lower quartile back through a pipe.
// One row is CPU only: the quad grid's build of one full mesh of 10833
// cells in the running engine, against filling the same four arrays
// (positions, two sets of coordinates, indices) in a plain loop.
// Names given on the command line run only those rows (the plain frame is
// always run, as the ratios' base).
//
//   build/default/bench/game/bench_game_image_effects [MotionBlur LensDepthOfField GridBuild ...]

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
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/ImageEffects/AntialiasingEffect.h"
#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"
#include "Game/Presentation/ImageEffects/EffectShowcase.h"
#include "Game/Presentation/ImageEffects/TonemappingEffect.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Obj.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int64_t kFirstTimedFrame = 60;
constexpr int64_t kLastTimedFrame = 260;
constexpr int kRepeats = 3;

enum class Case
{
    kPlain,
    kShowcase,
    kLevelPreset,
    kGridBuild,
};

struct CaseRow
{
    Case m_Case;
    const char* m_Name;
    // The showcase's class name.
    const char* m_Effect;
    // The antialiasing case's filter; -1 keeps the showcase's.
    int m_SmoothingMode = -1;
};

constexpr CaseRow kCases[] = {
    {Case::kPlain, "Plain", nullptr},
    {Case::kShowcase, "Bloom", "BloomEffect"},
    {Case::kShowcase, "GlobalFog", "GlobalFogEffect"},
    {Case::kShowcase, "UnsharpContrast", "UnsharpContrastEffect"},
    {Case::kShowcase, "AutoContrast", "AutoContrastEffect"},
    {Case::kShowcase, "Tonemapping", "TonemappingEffect"},
    {Case::kShowcase, "Obscurance", "AmbientObscuranceEffect"},
    {Case::kShowcase, "Occlusion", "AmbientOcclusionEffect"},
    {Case::kShowcase, "FilmGrain", "FilmGrainEffect"},
    {Case::kShowcase, "NoiseScratches", "NoiseScratchesEffect"},
    {Case::kShowcase, "Grayscale", "GrayscaleEffect"},
    {Case::kShowcase, "SepiaTone", "SepiaToneEffect"},
    {Case::kShowcase, "Twirl", "TwirlEffect"},
    {Case::kShowcase, "Vortex", "VortexEffect"},
    {Case::kShowcase, "ColorTrails", "ColorAccumulationBlurEffect"},
    {Case::kShowcase, "FourTapBlur", "FourTapBlurEffect"},
    {Case::kShowcase, "FastBlur", "FastBlurEffect"},
    {Case::kShowcase, "FastBloom", "FastBloomEffect"},
    {Case::kShowcase, "Fisheye", "FisheyeEffect"},
    {Case::kShowcase, "SunShafts", "SunShaftsEffect"},
    {Case::kShowcase, "ScreenOverlay", "ScreenOverlayEffect"},
    {Case::kShowcase, "TiltShift", "TiltShiftEffect"},
    {Case::kShowcase, "Vignette", "VignetteEffect"},
    {Case::kShowcase, "CurvesCorrection", "CurvesColorCorrection"},
    {Case::kShowcase, "LookupCorrection", "LookupColorCorrection"},
    {Case::kShowcase, "RampCorrection", "RampColorCorrection"},
    {Case::kShowcase, "CreaseShading", "CreaseShadingEffect"},
    {Case::kShowcase, "EdgeDetect", "EdgeDetectEffect"},
    {Case::kShowcase, "Antialiasing0", "AntialiasingEffect", 0},
    {Case::kShowcase, "Antialiasing2", "AntialiasingEffect", 2},
    {Case::kShowcase, "Antialiasing6", "AntialiasingEffect", 6},
    {Case::kShowcase, "BloomAndFlares", "BloomAndFlaresEffect"},
    {Case::kShowcase, "MotionBlur", "CameraMotionBlurEffect"},
    {Case::kShowcase, "LensDepthOfField", "LensDepthOfField"},
    {Case::kShowcase, "LegacyDepthOfField", "LegacyDepthOfField"},
    {Case::kLevelPreset, "LevelPreset1", nullptr},
    {Case::kGridBuild, "GridBuild", nullptr},
};

// The grid row: the cells of one full quad mesh, laid out as the
// depth of field's 200 x 100 bokeh grid lays its first mesh.
constexpr int32_t kGridCells = Game::QuadGridMeshes::kCellsPerMesh;
constexpr int32_t kGridWidth = 200;
constexpr int32_t kGridHeight = 100;
constexpr int kGridBuilds = 60;

Case s_Case = Case::kPlain;
const char* s_Effect = nullptr;
int s_SmoothingMode = -1;
int s_ResultPipe = -1;

double LowerQuartile(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 4];
}

// The plain side of the grid row: the four arrays one mesh's cells fill,
// allocated fresh each time as the build allocates its managed arrays, with
// the same arithmetic.
struct PlainGrid
{
    std::vector<NuvraEngine::Vector3> positions;
    std::vector<NuvraEngine::Vector2> uv;
    std::vector<NuvraEngine::Vector2> uv2;
    std::vector<int32_t> indices;
};

PlainGrid FillPlainGrid()
{
    static constexpr NuvraEngine::Vector2 kCorners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    static constexpr int32_t kCellIndices[6] = {0, 1, 2, 1, 2, 3};
    PlainGrid grid;
    grid.positions.resize(kGridCells * 4, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    grid.uv.resize(kGridCells * 4, NuvraEngine::Vector2(0.0f, 0.0f));
    grid.uv2.resize(kGridCells * 4, NuvraEngine::Vector2(0.0f, 0.0f));
    grid.indices.resize(kGridCells * 6, 0);
    for (int32_t cell = 0; cell < kGridCells; ++cell)
    {
        const float x = static_cast<float>(cell % kGridWidth) / static_cast<float>(kGridWidth);
        const float y = static_cast<float>(cell / kGridWidth) / static_cast<float>(kGridHeight);
        const NuvraEngine::Vector3 corner(2.0f * x - 1.0f, 2.0f * y - 1.0f, 1.0f);
        for (int32_t i = 0; i < 4; ++i)
        {
            grid.positions[cell * 4 + i] = corner;
            grid.uv[cell * 4 + i] = kCorners[i];
            grid.uv2[cell * 4 + i] = NuvraEngine::Vector2(x, y);
        }
        for (int32_t i = 0; i < 6; ++i)
            grid.indices[cell * 6 + i] = cell * 4 + kCellIndices[i];
    }
    return grid;
}

// Microseconds a build of the engine's grid mesh and of the plain arrays,
// each the lower quartile of its builds (both freed untimed).
void MeasureGridBuild(double& engine, double& plain)
{
    std::vector<double> engineTimes, plainTimes;
    for (int build = 0; build < kGridBuilds; ++build)
    {
        auto start = std::chrono::steady_clock::now();
        NuvraEngine::Mesh* mesh = Game::QuadGridMeshes::BuildMesh(kGridCells, 0, kGridWidth, kGridHeight);
        engineTimes.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (mesh == nullptr || mesh->get_vertexCount() != kGridCells * 4)
        {
            engine = plain = -1.0;
            return;
        }
        NuvraEngine::Object::DestroyImmediate(mesh);
        start = std::chrono::steady_clock::now();
        const PlainGrid grid = FillPlainGrid();
        plainTimes.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (grid.indices.back() != kGridCells * 4 - 1)
        {
            engine = plain = -1.0;
            return;
        }
    }
    engine = LowerQuartile(engineTimes);
    plain = LowerQuartile(plainTimes);
}

int QuietConsole(int, const char*, va_list)
{
    return 0;
}

// The first floor's preset as a player sees it: the debug overlay hidden,
// the preset applied afresh.
void ApplyLevelPreset()
{
    Game::EntityRegistry* registry = Game::EntityRegistry::get_Instance();
    Game::GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    if (Game::DevConsole* console = Game::DevConsole::get_Instance())
    {
        console->HideOverlay = true;
        console->ShowOverlay = false;
    }
    if (!NuvraEngine::Obj<Game::GameCamera>(camera))
        return;
    camera->effectsForcedOff = false;
    camera->ApplyLevelPreset(1);
}

// The tonemapping case times the adaptive operator (the luminance chain)
// rather than the scene's fixed one.
void UseAdaptiveTonemapping()
{
    Game::EntityRegistry* registry = Game::EntityRegistry::get_Instance();
    Game::GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    if (!NuvraEngine::Obj<Game::GameCamera>(camera))
        return;
    if (auto* tonemapping = camera->GetComponent<Game::TonemappingEffect>())
        tonemapping->operatorKind = 5;
}

// The antialiasing cases time one filter each.
void UseSmoothingMode(int mode)
{
    Game::EntityRegistry* registry = Game::EntityRegistry::get_Instance();
    Game::GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    if (!NuvraEngine::Obj<Game::GameCamera>(camera))
        return;
    if (auto* smoothing = camera->GetComponent<Game::AntialiasingEffect>())
        smoothing->smoothingMode = mode;
}

void Dispatch(Nuvra::HeadlessPlatform& platform, const Nuvra::ReplayFile& replay, size_t& next, int64_t frame)
{
    for (; next < replay.m_Events.size() && replay.m_Events[next].m_Frame <= frame; ++next)
    {
        platform.GetInput().Dispatch(replay.m_Events[next]);
        platform.GetRunLoop().RunPending();
    }
}

// The child's whole run: start-up, the untimed frames, the timed ones.
int RunCase(int, char**)
{
    // The engine's start-up and frame lines would bury the table.
    Nuvra::SetConsolePrintHandler(QuietConsole);
    Nuvra::PreparePlayerProgram(&Nuvra::RegisterGameProgramClasses);
    Nuvra::HeadlessConfig config;
    config.m_Rendering = true;
    config.m_Screen = Nuvra::ShellScreen{640.0f, 360.0f, 1.0f};
    Nuvra::ReplayFile replay;
    if (!Nuvra::LoadReplayFile(NUVRA_WALK_REPLAY, replay))
        return 1;
    Nuvra::GetShellInfo().LoadFromBundle(NUVRA_GAME_BUNDLE);
    double lowerQuartile = -1.0;
    double reference = -1.0;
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
        if (s_Case == Case::kGridBuild)
            MeasureGridBuild(lowerQuartile, reference);
        else if (link != nullptr && Nuvra::HasGfxDevice())
        {
            size_t next = 0;
            std::vector<double> frames;
            for (int64_t frame = 0; frame <= kLastTimedFrame; ++frame)
            {
                Dispatch(platform, replay, next, frame);
                platform.SetCurrentFrame(frame);
                if (frame == kFirstTimedFrame - 1 && s_Case == Case::kLevelPreset)
                    ApplyLevelPreset();
                if (frame == kFirstTimedFrame - 1 && s_Effect != nullptr &&
                    std::string(s_Effect) == "TonemappingEffect")
                    UseAdaptiveTonemapping();
                if (frame == kFirstTimedFrame - 1 && s_SmoothingMode >= 0)
                    UseSmoothingMode(s_SmoothingMode);
                const auto start = std::chrono::steady_clock::now();
                link->Tick();
                platform.GetRunLoop().RunPending();
                glFinish();
                if (frame >= kFirstTimedFrame)
                    frames.push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                            .count());
            }
            lowerQuartile = LowerQuartile(frames);
        }
        controller.applicationWillTerminate();
        platform.SetAdService(nullptr);
        Nuvra::SetAdPlatformServices(previousAds);
        Nuvra::SetApplicationPlatformServices(previousURLs);
    }
    Nuvra::RemovePlayerSeams();
    const double results[2] = {lowerQuartile, reference};
    if (write(s_ResultPipe, results, sizeof results) != static_cast<ssize_t>(sizeof results))
        return 1;
    return lowerQuartile > 0.0 ? 0 : 1;
}

// Microseconds a frame for the case (the grid row: a build, with the plain
// loop's in `reference`); negative when the child failed.
double MeasureCase(const CaseRow& row, int argc, char** argv, double& reference)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1.0;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        s_Case = row.m_Case;
        s_Effect = row.m_Effect;
        s_SmoothingMode = row.m_SmoothingMode;
        s_ResultPipe = fds[1];
        switch (row.m_Case)
        {
        case Case::kPlain:
            Game::SetNoEffects();
            break;
        case Case::kShowcase:
            Game::SetShowcaseEffects(row.m_Effect);
            break;
        case Case::kLevelPreset:
        case Case::kGridBuild:
            break;
        }
        Nuvra::InstallHeadlessClock();
        Nuvra::SetPlayerStaticModules(&Nuvra::RegisterPlayerModules);
        const int code = Nuvra::ShellMain(argc, argv, &RunCase);
        std::fflush(nullptr);
        _exit(code);
    }
    close(fds[1]);
    double results[2] = {-1.0, -1.0};
    if (child < 0 || read(fds[0], results, sizeof results) != static_cast<ssize_t>(sizeof results))
        results[0] = results[1] = -1.0;
    const double result = results[0];
    reference = results[1];
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : -1.0;
}
} // namespace

// Whether the command line picks the row (no names: every row).
bool Chosen(const CaseRow& row, int argc, char** argv)
{
    if (argc <= 1 || row.m_Case == Case::kPlain)
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], row.m_Name) == 0)
            return true;
    return false;
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::none_of(std::begin(kCases), std::end(kCases),
                         [&](const CaseRow& row) { return std::strcmp(argv[i], row.m_Name) == 0; }))
        {
            std::fprintf(stderr, "bench_game_image_effects: no row is named %s\n", argv[i]);
            return 1;
        }
    double best[std::size(kCases)];
    double bestReference[std::size(kCases)];
    std::fill(std::begin(best), std::end(best), -1.0);
    std::fill(std::begin(bestReference), std::end(bestReference), -1.0);
    // The children start their engines with the program's name only: the
    // row names are this program's, not the player's switches.
    char* childArguments[] = {argv[0], nullptr};
    for (int repeat = 0; repeat < kRepeats; ++repeat)
    {
        for (size_t index = 0; index < std::size(kCases); ++index)
        {
            if (!Chosen(kCases[index], argc, argv))
                continue;
            double reference = -1.0;
            const double micros = MeasureCase(kCases[index], 1, childArguments, reference);
            if (micros < 0.0 || (kCases[index].m_Case == Case::kGridBuild && reference <= 0.0))
            {
                std::fprintf(stderr, "bench_game_image_effects: the %s run failed\n", kCases[index].m_Name);
                return 1;
            }
            best[index] = repeat == 0 ? micros : std::min(best[index], micros);
            bestReference[index] = repeat == 0 ? reference : std::min(bestReference[index], reference);
        }
    }
    std::printf(
        "EffectFrame at 640 x 360, frames %lld-%lld of the walk, lower quartile, fastest of %d runs:\n",
        static_cast<long long>(kFirstTimedFrame), static_cast<long long>(kLastTimedFrame), kRepeats);
    for (size_t index = 0; index < std::size(kCases); ++index)
        if (best[index] >= 0.0 && kCases[index].m_Case != Case::kGridBuild)
            std::printf("  EffectFrame/%-16s %10.1f us a frame\n", kCases[index].m_Name, best[index]);
    std::printf("\nTime per case as a multiple of the plain frame (lower is better):\n");
    for (size_t index = 1; index < std::size(kCases); ++index)
        if (best[index] >= 0.0 && kCases[index].m_Case != Case::kGridBuild)
            std::printf("  EffectFrame/%-16s %6.2f x Plain\n", kCases[index].m_Name, best[index] / best[0]);
    for (size_t index = 0; index < std::size(kCases); ++index)
        if (best[index] >= 0.0 && kCases[index].m_Case == Case::kGridBuild)
            std::printf("\nQuadGrid build of %d cells (%d x %d grid), lower quartile of %d builds, fastest of %d "
                        "runs:\n  QuadGridBuild/Nuvra     %10.1f us\n  QuadGridBuild/PlainLoop %10.1f us\n"
                        "  QuadGridBuild/Nuvra %6.2f x PlainLoop\n",
                        kGridCells, kGridWidth, kGridHeight, kGridBuilds, kRepeats, best[index],
                        bestReference[index], best[index] / bestReference[index]);
    return 0;
}
