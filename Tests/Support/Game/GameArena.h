#pragma once
// The headless arena game tests run in: the engine started in-process
// through the shell's entry points with the headless backend (virtual
// clock, no rendering: the engine's stand-in device records; a rendered
// run draws through OpenGL ES on Mesa instead), on a Data folder the data
// writer wrote, stepped a whole frame of 1/60 s at a time.
// Start-up happens once per process, so each run is a child process; what
// the scenario leaves in the trace and the log comes back to the test.
//
//   void Scenario(GameArena& arena) { arena.StepFrames(120); }
//   const ArenaRun run = GameArena::Run(bundle, &Scenario);
//   EXPECT_EQ(run.m_ExitCode, 0);
//   EXPECT_EQ(run.m_Trace, expected);
//
// Managed references a scenario keeps across frames live in static data,
// where the collector sees them.

#include "Classes/Headless/ReplayFile.h"
#include "Tests/Support/Game/GameTrace.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class HeadlessPlatform;
}

namespace Game::Testing
{
struct ArenaRun
{
    // 0 when the scenario ran to its end; 2 when an arena check failed
    // (the log says which); anything else: the child crashed or exited.
    int m_ExitCode = -1;
    // The trace, one "<frame> <name>" line each.
    std::vector<std::string> m_Trace;
    // Error, assert and exception entries of the log, "<frame> <kind> <message>"
    // (frame -1: during start-up), the message's first line only.
    std::vector<std::string> m_Log;
};

class GameArena
{
public:
    using Scenario = void (*)(GameArena& arena);
    // The test binary's own script classes, registered after the game's.
    using ClassRegistration = void (*)();

    // Starts the engine on "<bundle>/Data" in a child process, runs the
    // scenario, ends the engine and answers what the child reported.
    static ArenaRun Run(const std::string& bundle, Scenario scenario, ClassRegistration testClasses = nullptr);
    // Two plays of the scenario at once, each child on its own copy of the
    // application root as it is at the call (one after the other when there
    // is no root to copy or a sound file is set): for the cases that show a
    // scenario plays the same twice.
    static std::array<ArenaRun, 2> RunTwice(const std::string& bundle, Scenario scenario,
                                            ClassRegistration testClasses = nullptr);
    // The same with rendering on: OpenGL ES through EGL on a pbuffer of
    // width x height pixels, the engine's real device drawing every frame,
    // so a scenario can capture what the cameras show.
    static ArenaRun RunRendered(const std::string& bundle, Scenario scenario, int width, int height,
                                ClassRegistration testClasses = nullptr);

    // The next run's mix written to the WAV file at the path (the player's
    // "-audiowav"), pumped by the virtual clock; empty: no sound output.
    static void SetAudioWav(const std::string& path);
    // The next runs start as a launch does, on the first scene (the intro
    // in the game's content), instead of on the title scene.
    static void SetStartFromLaunch(bool launch);

    // Whole frames of 1/60 s on the virtual clock (the display link's ticks).
    void StepFrames(int count);
    // Whole frames of the given length (a faster display, 1/120 s say; 0:
    // the display link's own length).
    void StepFramesOf(int count, double seconds);
    // An input event (touch, controller, key) delivered before the next frame.
    void Feed(const Nuvra::ReplayEvent& event);
    // The run's start as the game's replays play it: Return on the title,
    // on the main menu and on the character screen (frames 20, 70, 110),
    // then a tap on the loading screen (frame 300); it returns once the last
    // event is fed. Called before frame 20.
    void PlayRunStart();
    // Frames stepped so far.
    int64_t GetFrame() const { return m_Frame; }
    // One more frame, rendered and written as a PNG at the path (finished
    // on disk when this returns); a rendered run only.
    void CaptureFrame(const std::string& path);
    // A check inside the child: a failure is logged and ends the run with 2.
    void Expect(bool condition, const char* what);

    explicit GameArena(Nuvra::HeadlessPlatform& platform) : m_Platform(platform) {}
    int GetFailures() const { return m_Failures; }

private:
    Nuvra::HeadlessPlatform& m_Platform;
    int64_t m_Frame = 0;
    int m_Failures = 0;
};

// Writes a Data folder from a content folder into "<bundle>/Data" with the
// data writer program; false (with the tool's output on standard error)
// when it fails.
bool WriteArenaBundle(const std::string& content, const std::string& bundle);

// A bundle folder of a suite's own below the temporary folder, its Data
// folder written from a content folder when made, removed with it.
//
//   static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "names"); }
class ArenaBundle
{
public:
    ArenaBundle(const std::string& content, const char* name);
    ~ArenaBundle();
    ArenaBundle(const ArenaBundle&) = delete;
    ArenaBundle& operator=(const ArenaBundle&) = delete;

    const std::string& GetPath() const { return m_Path; }
    bool IsBuilt() const { return m_Built; }

private:
    std::string m_Path;
    bool m_Built = false;
};
} // namespace Game::Testing
