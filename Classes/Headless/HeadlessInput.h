#pragma once
// The headless backend's input: the replay file's touches, tilt,
// controllers and keyboard events reach the engine through the same entry
// points the desktop backend feeds from its devices. While it lives it is
// the engine's root view for touches, its accelerometer and controller
// source, and the screen density.
//
//   HeadlessInput input(screen, 160.0f, clock);
//   input.Dispatch(event);        // a replay event of an input kind

#include "Classes/Headless/ReplayFile.h"
#include "Classes/ShellPlatform.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/ScreenSeams.h"

#include <vector>

namespace Nuvra
{
class HeadlessInput final : public ScreenDensityServices
{
public:
    HeadlessInput(const ShellScreen& screen, float dpi, const PlayerClock& clock);
    ~HeadlessInput() override;
    HeadlessInput(const HeadlessInput&) = delete;
    HeadlessInput& operator=(const HeadlessInput&) = delete;

    // False for an event of another kind.
    bool Dispatch(const ReplayEvent& event);

    float GetDeviceDPI() override { return m_DPI; }
    TouchView& GetRootView() { return m_Root; }

private:
    void DispatchTouch(const ReplayInput& input);

    TouchView m_Root;
    float m_DPI;
    const PlayerClock& m_Clock;
    // The fingers down, as the last events left them.
    std::vector<PlatformTouch> m_Down;
    LatestAccelerometerSource m_Accelerometer;
    ListedControllerSource m_Controllers;
    TouchView* m_PreviousRoot = nullptr;
    AccelerometerSource* m_PreviousAccelerometer = nullptr;
    GameControllerSource* m_PreviousControllers = nullptr;
    ScreenDensityServices* m_PreviousDensity = nullptr;
};
} // namespace Nuvra
