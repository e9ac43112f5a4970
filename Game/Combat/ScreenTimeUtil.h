#pragma once
// ScreenTimeUtil's waits: console seconds (unscaled time × the console's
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
    // Ends on the first frame whose summed steps reach `seconds` (at once
    // for 0 or less); never while the console's TimeScale is 0.
    static NuvraEngine::Coroutine* WaitConsoleSeconds(float seconds);
};
} // namespace Game
