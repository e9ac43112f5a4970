#include "Tests/Support/Game/GameArena.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

#include "Game/Enemies/Behaviours/Boss/EnemySwarmSummonBehaviour.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Panels/Results/IntroLoader.h"
#include "Game/World/Hazards/HazardZone.h"
#include "Game/World/Util/PersistentValueHolder.h"
#include "Game/World/Util/SliderTimingBinding.h"
#include "Game/World/Upgrades/UpgradeChoiceCard.h"
#include "Game/World/Hold/DualHoldInput.h"

#include "Classes/Ads/AdBanners.h"
#include "Classes/GameProgramClasses.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/PlayerModules.h"
#include "Classes/PlayerProgram.h"
#include "Classes/PlayerSeams.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellInit.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace Game::Testing
{
namespace
{
constexpr float kArenaFramesPerSecond = 60.0f;

// The child's run: set before it starts the shell, read by the shell's
// application run (the shell takes a plain function).
GameArena::Scenario s_Scenario = nullptr;
GameArena::ClassRegistration s_TestClasses = nullptr;
std::string s_Bundle;
// Set for a rendered run: the pbuffer's size in pixels.
bool s_Rendered = false;
int s_Width = 0;
int s_Height = 0;
// Set by GameArena::SetAudioWav: the file the child's sound is mixed into.
std::string s_AudioWav;
bool s_StartFromLaunch = false;
GameTrace s_Trace;
// Log entries in arrival order; only the main thread steps frames, and the
// child's log callback appends under the lock below.
std::vector<std::string> s_Log;
Nuvra::Mutex s_LogLock; // leaf: nothing logs while holding it
int s_ChildExitCode = 0;

const char* KindOf(Nuvra::LogType type)
{
    switch (type)
    {
    case Nuvra::kLogTypeError:
        return "error";
    case Nuvra::kLogTypeAssert:
        return "assert";
    case Nuvra::kLogTypeException:
        return "exception";
    default:
        return nullptr;
    }
}

void RecordLogEntry(const char* message, const char*, Nuvra::LogType type, bool)
{
    const char* kind = KindOf(type);
    if (kind == nullptr)
        return;
    std::string text = message != nullptr ? message : "";
    if (const size_t end = text.find('\n'); end != std::string::npos)
        text.resize(end);
    Nuvra::ScopedMutexLock lock(s_LogLock);
    s_Log.push_back(std::to_string(s_Trace.GetFrame()) + " " + kind + " " + text);
}

void RegisterArenaClasses()
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&RecordLogEntry);
    Nuvra::RegisterGameProgramClasses();
    if (s_TestClasses != nullptr)
        s_TestClasses();
}

int RunArenaApplication(int, char**)
{
    using namespace Nuvra;
    PreparePlayerProgram(&RegisterArenaClasses);
    // No rendering: the shell finds no context, and the engine runs over
    // the device that records the calls it is given. A rendered run gets
    // its context and device from the shell, as the player does.
    HeadlessConfig config;
    if (s_Rendered)
    {
        config.m_Rendering = true;
        config.m_Screen = ShellScreen{static_cast<float>(s_Width), static_cast<float>(s_Height), 1.0f};
    }
    else if (!HasGfxDevice())
        SetGfxDevice(CreateRecordingGfxDevice());
    GetShellInfo().LoadFromBundle(s_Bundle);
    // A scenario plays from the title's first frame, as the replays were
    // recorded: the intro a launch opens with is not played first.
    SetFirstSceneName(s_StartFromLaunch ? "" : Game::IntroLoader::kTitleSceneName);
    {
        HeadlessPlatform platform(config, InstallHeadlessClock());
        EngineEntryPointsShellEngine engine;
        NuvraAppController controller(engine, platform, s_Bundle);
        // Ads from the local ad service, as the headless player has them: a
        // scenario makes it fill with an "ads fill" event.
        ShellAdServices ads(engine, platform, platform.GetInput().GetRootView());
        AdPlatformServices* previousAds = SetAdPlatformServices(&ads);
        platform.SetAdService(&ads.GetAdService());
        controller.applicationDidFinishLaunching();
        controller.applicationDidBecomeActive();
        platform.GetRunLoop().RunPending();
        // Frames of 1/60 s: the shell's answer to a target frame rate of 60
        // (the player's default is 30).
        controller.callbackFramerateChange(kArenaFramesPerSecond);
        // The recording device answers the caps' default texture limit
        // (256); the game's menus and HUD, at their several font sizes, need
        // the glyph atlas every real device gives the dynamic font.
        if (!s_Rendered)
            GetGraphicsCaps().maxTextureSize = 2048;
        GameArena arena(platform);
        s_Trace.SetFrame(0);
        // The pause flags are class-wide: every scenario starts running.
        Game::PauseController::ResetClassState();
        // The hazard zones' shared list of enemies inside an enter delay,
        // the timing bindings' slider and the persistent value's holder.
        Game::HazardZone::ResetPendingEnemies();
        Game::SliderTimingBinding::slider = nullptr;
        Game::PersistentValueHolder::Instance = nullptr;
        Game::PersistentValueHolder::closing = false;
        // So is the swarm summoners' one summon sound.
        Game::EnemySwarmSummonBehaviour::ResetClassState();
        // One upgrade card per showing: a scenario starts with the guard clear.
        Game::UpgradeChoiceCard::ResetChoiceGuard();
        // The two hold flags are class-wide too.
        Game::DualHoldInput::ResetClassState();
        if (platform.GetDisplayLink() == nullptr)
            arena.Expect(false, "the engine started and made its display link");
        else
            s_Scenario(arena);
        s_ChildExitCode = arena.GetFailures() == 0 ? 0 : 2;
        controller.applicationWillTerminate();
        platform.SetAdService(nullptr);
        SetAdPlatformServices(previousAds);
    }
    RemovePlayerSeams();
    return s_ChildExitCode;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// The exit code of an arena child that an escaped exception ended.
constexpr int kEscapedExceptionCode = 70;

[[noreturn]] void RunChild(int fd)
{
    SetPlayerStaticModules(&Nuvra::RegisterPlayerModules);
    const char* program = "nuvra-game-arena";
    char audioOption[] = "-audiowav";
    char* argv[] = {const_cast<char*>(program), audioOption, s_AudioWav.data(), nullptr};
    const int argc = s_AudioWav.empty() ? 1 : 3;
    // An exception that escapes the scenario must still end this child: left
    // to unwind, it would carry the forked copy back into the test runner,
    // which would go on running the rest of the suite while the parent
    // waits on the pipe for ever.
    int code = 0;
    try
    {
        code = Nuvra::ShellMain(argc, argv, &RunArenaApplication);
    }
    catch (const std::exception& error)
    {
        code = kEscapedExceptionCode;
        Nuvra::ScopedMutexLock lock(s_LogLock);
        s_Log.push_back(std::string("the arena child ended by an escaped exception: ") + error.what());
    }
    catch (...)
    {
        code = kEscapedExceptionCode;
        Nuvra::ScopedMutexLock lock(s_LogLock);
        s_Log.push_back("the arena child ended by an escaped exception");
    }
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&RecordLogEntry);
    // Trace lines start with "T ", log lines with "L ".
    std::string report;
    for (const std::string& line : s_Trace.GetLines())
        report += "T " + line + "\n";
    {
        Nuvra::ScopedMutexLock lock(s_LogLock);
        for (const std::string& line : s_Log)
            report += "L " + line + "\n";
    }
    WriteAll(fd, report);
    close(fd);
    std::fflush(nullptr);
    // The child ends here: the test binary's own clean-up belongs to the parent.
    _exit(code);
}
} // namespace

GameTrace& GetGameTrace()
{
    return s_Trace;
}

void GameArena::SetStartFromLaunch(bool launch)
{
    s_StartFromLaunch = launch;
}

void GameArena::SetAudioWav(const std::string& path)
{
    s_AudioWav = path;
}

void GameArena::StepFrames(int count)
{
    StepFramesOf(count, 0.0);
}

void GameArena::StepFramesOf(int count, double seconds)
{
    for (int step = 0; step < count; ++step)
    {
        s_Trace.SetFrame(m_Frame);
        if (Nuvra::VirtualDisplayLink* link = m_Platform.GetDisplayLink())
        {
            // Zero: the display link's own frame length.
            if (seconds > 0.0)
                link->TickBy(seconds);
            else
                link->Tick();
        }
        m_Platform.GetRunLoop().RunPending();
        ++m_Frame;
    }
    s_Trace.SetFrame(m_Frame);
}

void GameArena::CaptureFrame(const std::string& path)
{
    if (!s_Rendered)
    {
        Expect(false, "a frame is captured in a rendered run only");
        return;
    }
    Nuvra::RequestScreenshot(path.c_str(), 1);
    StepFrames(1);
    m_Platform.FinishFrameWriting();
}

void GameArena::Feed(const Nuvra::ReplayEvent& event)
{
    m_Platform.GetInput().Dispatch(event);
}

void GameArena::PlayRunStart()
{
    const Nuvra::ReplayFile replay = Nuvra::ParseReplayText(
        "{\"frame\": 20, \"event\": \"key\", \"key\": \"return\", \"down\": true}\n"
        "{\"frame\": 22, \"event\": \"key\", \"key\": \"return\", \"down\": false}\n"
        "{\"frame\": 70, \"event\": \"key\", \"key\": \"return\", \"down\": true}\n"
        "{\"frame\": 72, \"event\": \"key\", \"key\": \"return\", \"down\": false}\n"
        "{\"frame\": 110, \"event\": \"key\", \"key\": \"return\", \"down\": true}\n"
        "{\"frame\": 112, \"event\": \"key\", \"key\": \"return\", \"down\": false}\n"
        "{\"frame\": 300, \"event\": \"touch\", \"id\": 1, \"phase\": \"began\", \"x\": 400, \"y\": 300}\n"
        "{\"frame\": 302, \"event\": \"touch\", \"id\": 1, \"phase\": \"ended\", \"x\": 400, \"y\": 300}");
    for (const Nuvra::ReplayEvent& event : replay.m_Events)
    {
        while (GetFrame() < event.m_Frame)
            StepFrames(1);
        Feed(event);
    }
}

void GameArena::Expect(bool condition, const char* what)
{
    if (condition)
        return;
    ++m_Failures;
    ErrorString((std::string("Arena check failed: ") + what).c_str());
}

ArenaRun GameArena::RunRendered(const std::string& bundle, Scenario scenario, int width, int height,
                                ClassRegistration testClasses)
{
    s_Rendered = true;
    s_Width = width;
    s_Height = height;
    ArenaRun result = Run(bundle, scenario, testClasses);
    s_Rendered = false;
    return result;
}

namespace
{
// The sound kit takes its banks from the streaming-assets folder beside the
// executable unless told otherwise; a run on a bundle with banks reads the
// bundle's own (below the Data folder the player starts on, where the audio
// file hooks read).
class ArenaBanks
{
public:
    explicit ArenaBanks(const std::string& bundle)
    {
        std::error_code code;
        const std::filesystem::path source = std::filesystem::path(bundle) / "Data" / "Raw";
        if (!std::filesystem::exists(source / "EventAudioBanks.txt", code))
            return;
        m_Path = source.string();
        Nuvra::EventAudio::SetGameEventBankFolder(m_Path.c_str());
    }
    ~ArenaBanks()
    {
        if (!m_Path.empty())
            Nuvra::EventAudio::SetGameEventBankFolder(nullptr);
    }
    ArenaBanks(const ArenaBanks&) = delete;
    ArenaBanks& operator=(const ArenaBanks&) = delete;

private:
    std::string m_Path;
};
} // namespace

namespace
{
struct ArenaChild
{
    pid_t m_Pid = -1;
    int m_Report = -1; // the read end of the child's report pipe
};

// Forks the child that plays the scenario; a child given a root keeps its
// application root there. m_Pid stays -1 when no child could be made.
ArenaChild StartArenaChild(const std::string& bundle, GameArena::Scenario scenario,
                           GameArena::ClassRegistration testClasses, const std::string& root)
{
    ArenaChild started;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return started;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
    {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return started;
    }
    if (child == 0)
    {
        close(pipeEnds[0]);
        if (!root.empty())
            setenv("NUVRA_APPLICATION_ROOT", root.c_str(), 1);
        s_Scenario = scenario;
        s_TestClasses = testClasses;
        s_Bundle = bundle;
        RunChild(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    started.m_Pid = child;
    started.m_Report = pipeEnds[0];
    return started;
}

// Reads the child's report to its end, waits for it and splits the report.
ArenaRun FinishArenaChild(const ArenaChild& child)
{
    ArenaRun result;
    if (child.m_Pid < 0)
        return result;
    std::string report;
    char buffer[4096];
    for (ssize_t count; (count = read(child.m_Report, buffer, sizeof(buffer))) > 0;)
        report.append(buffer, static_cast<size_t>(count));
    close(child.m_Report);
    int status = 0;
    waitpid(child.m_Pid, &status, 0);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    while (start < report.size())
    {
        size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(start, end - start);
        if (line.rfind("T ", 0) == 0)
            result.m_Trace.push_back(line.substr(2));
        else if (line.rfind("L ", 0) == 0)
            result.m_Log.push_back(line.substr(2));
        start = end + 1;
    }
    return result;
}

// A copy of the application root as it is now, for one of two plays; empty
// when there is no root to copy or the copy failed.
std::string CopyOfApplicationRoot(const std::string& name)
{
    const char* root = std::getenv("NUVRA_APPLICATION_ROOT");
    if (root == nullptr || *root == '\0')
        return {};
    std::error_code code;
    const std::filesystem::path copy = std::filesystem::temp_directory_path(code) / name;
    std::filesystem::remove_all(copy, code);
    std::filesystem::create_directories(copy, code);
    if (!code)
        std::filesystem::copy(root, copy, std::filesystem::copy_options::recursive, code);
    return code ? std::string() : copy.string();
}
} // namespace

ArenaRun GameArena::Run(const std::string& bundle, Scenario scenario, ClassRegistration testClasses)
{
    const ArenaBanks banks(bundle);
    return FinishArenaChild(StartArenaChild(bundle, scenario, testClasses, {}));
}

std::array<ArenaRun, 2> GameArena::RunTwice(const std::string& bundle, Scenario scenario,
                                            ClassRegistration testClasses)
{
    std::array<ArenaRun, 2> runs;
    const std::string tag = "nuvra-arena-play-" + std::to_string(getpid()) + "-";
    const std::string roots[2] = {CopyOfApplicationRoot(tag + "1"), CopyOfApplicationRoot(tag + "2")};
    // Side by side only when nothing is shared that either play writes: a
    // root each, and no sound file.
    if (roots[0].empty() || roots[1].empty() || !s_AudioWav.empty())
    {
        for (ArenaRun& run : runs)
            run = Run(bundle, scenario, testClasses);
    }
    else
    {
        const ArenaBanks banks(bundle);
        const ArenaChild first = StartArenaChild(bundle, scenario, testClasses, roots[0]);
        const ArenaChild second = StartArenaChild(bundle, scenario, testClasses, roots[1]);
        runs[0] = FinishArenaChild(first);
        runs[1] = FinishArenaChild(second);
    }
    std::error_code code;
    for (const std::string& root : roots)
        if (!root.empty())
            std::filesystem::remove_all(root, code);
    return runs;
}

namespace
{
// The build's own Data folder of a content folder, written once by the build
// (pairs of content and bundle folders); empty when the build wrote none.
std::filesystem::path PrebuiltDataFor(const std::string& content)
{
    std::vector<std::string> fields;
    const std::string pairs = NUVRA_ARENA_PREBUILT_CONTENT;
    for (size_t start = 0, end; start <= pairs.size(); start = end + 1)
    {
        end = std::min(pairs.find('|', start), pairs.size());
        fields.push_back(pairs.substr(start, end - start));
    }
    std::error_code code;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(content, code);
    for (size_t i = 0; !code && i + 1 < fields.size(); i += 2)
    {
        const std::filesystem::path data = std::filesystem::path(fields[i + 1]) / "Data";
        if (std::filesystem::weakly_canonical(fields[i], code) == wanted &&
            std::filesystem::exists(data / "globalgamemanagers", code))
            return data;
    }
    return {};
}
} // namespace

bool WriteArenaBundle(const std::string& content, const std::string& bundle)
{
    // A copy of the build's Data folder is what the writer would write from
    // the same content, in milliseconds instead of a run of the writer.
    if (const std::filesystem::path prebuilt = PrebuiltDataFor(content); !prebuilt.empty())
    {
        std::error_code code;
        std::filesystem::create_directories(bundle, code);
        std::filesystem::copy(prebuilt, std::filesystem::path(bundle) / "Data",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              code);
        if (!code)
            return true;
        std::fprintf(stderr, "copying the prebuilt Data folder %s failed (%s); writing it\n", prebuilt.c_str(),
                     code.message().c_str());
    }
    const std::string command =
        std::string("'") + NUVRA_DATAWRITER_PROGRAM + "' '" + content + "' '" + bundle + "/Data' > /dev/null";
    return std::system(command.c_str()) == 0;
}

ArenaBundle::ArenaBundle(const std::string& content, const char* name)
    : m_Path(std::filesystem::temp_directory_path() / ("nuvra-game-" + std::string(name) + "-" + std::to_string(getpid())))
{
    m_Built = WriteArenaBundle(content, m_Path);
}

ArenaBundle::~ArenaBundle()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}
} // namespace Game::Testing
