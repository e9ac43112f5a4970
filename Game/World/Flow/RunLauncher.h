#pragma once
// RunLauncher: the two one-shot transitions in and out of a run that the
// title, the menus and the result screens share, so every caller takes the
// same sequence.
//
//   RunLauncher::StartRun(false, runType);   // a counted run start
//   RunLauncher::LeaveRun();                  // back through the UI or into the tutorial level
//   RunLauncher::StartGuidedRun();            // from the tutorial level to the guided first floor
//   RunLauncher::Relaunch();                  // the tutorial again, from the menus
//
// StartRun always ends with a state change; LeaveRun with a state change
// or, when the replay flag is stored, with the UI's restart sequence.

#include <cstdint>

namespace Game
{
class RunLauncher
{
public:
    // The statistic a counted run start adds 1 to and the key it clears.
    static constexpr const char* kStartedRunsStat = "runsStarted";
    static constexpr const char* kRunStartedKey = "run_start_pending";
    // The stored flag that sends LeaveRun through the UI's restart sequence.
    static constexpr const char* kReplayFlagKey = "tutorial_replay";
    static constexpr int32_t kDefaultRunType = 1;

    // In this order: every panel destroyed, the flow's run progress reset,
    // the floor events planned again, the special rooms drawn again, the
    // run's seed and start mode applied, then the loading state of that run
    // type made current. Unless quiet, the started-runs statistic grows by 1
    // and the pending key is stored as 0.
    static void StartRun(bool quiet, int32_t runType = kDefaultRunType);
    // Leaves the current level (level 0); then the replay path (flow reset,
    // the player's run counters, panels destroyed, the tutorial's restart)
    // or panels destroyed, flow reset and the tutorial-level state.
    static void LeaveRun();
    // Out of the tutorial level into the guided first floor: the guided game
    // mode (1) set for the run's floors, a counted run start, and the guided
    // start on the flow controller once the run's first floor is up.
    static void StartGuidedRun();
    // The tutorial played again from the menus: the flow's run progress and
    // the player's run counters reset, every panel destroyed, then the
    // tutorial level, whose controller takes the player over on arrival.
    static void Relaunch();

    // Each step's name, for the developer log and the tests; null by default.
    using StepObserver = void (*)(const char* step);
    static inline StepObserver Observer = nullptr;

private:
    static void Step(const char* name);
};
} // namespace Game
