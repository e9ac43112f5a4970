#pragma once
// ScreenTimeUtil's screen metrics (the 1536-unit reference height) and its
// waits: console seconds (unscaled time × the console's
// TimeScale) run as a coroutine on the flow controller, so the wait
// outlives the object that asked; the caller yields on the handle.
//
//   co_yield ScreenTimeUtil::WaitConsoleSeconds(0.4f);

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class ScreenTimeUtil
{
public:
    // Screen pixels per reference unit: Screen.height / 1536.
    static float GetPixelsPerUnit();
    // The reference size (1536 × width / height, 1536), computed on first
    // use and kept until the screen metrics are refreshed.
    static float GetReferenceWidth();
    // The flow controller's screen-size handler: the kept reference size
    // follows a turned or resized screen.
    static void RefreshScreenMetrics();

    // Ends on the first frame whose summed steps reach `seconds` (at once
    // for 0 or less); never while the console's TimeScale is 0.
    static NuvraEngine::Coroutine* WaitConsoleSeconds(float seconds);

    // Game seconds: frame time × the current player's time factor (1
    // without a player), on the flow controller like the console wait; ends
    // on the first frame whose sum reaches `seconds` (at once for 0 or less).
    static NuvraEngine::Coroutine* WaitGameSeconds(float seconds);
};
} // namespace Game
