#include "Runtime/Objects/PlayerPauseState.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/PlayerPauseServices.h"
#include "Runtime/Objects/TimeManagerInterface.h"

#include <cassert>

namespace Nuvra
{
namespace
{
// Main-thread state: written and read only on the main thread.
uint32_t s_PauseState = kPauseStateRunning;
// The request a VR device that does not keep the application running holds
// back while its pause override is on.
int32_t s_PendingVRPauseRequest = 0;
} // namespace

uint32_t ApplyVRPauseOverride(uint32_t request)
{
    PauseStateVRDevice* device = GetPlayerPauseServices().GetVRDevice();
    if (device == nullptr || !device->GetEnabled())
        return request;
    if (!device->GetPauseOverride())
        return request;
    if (device->KeepsApplicationRunning())
    {
        s_PendingVRPauseRequest = 0;
        return kPauseStateRunning;
    }
    if (request != kPauseStateRunning)
        s_PendingVRPauseRequest = static_cast<int32_t>(request);
    device->WaitForPauseOverride();
    return static_cast<uint32_t>(s_PendingVRPauseRequest);
}

uint32_t GetPauseState()
{
    assert(IsMainThread());
    if (s_PauseState == kPauseStateRunning)
        return kPauseStateRunning;
    return ApplyVRPauseOverride(s_PauseState);
}

void SetPauseState(uint32_t state, bool notify)
{
    assert(IsMainThread());
    if (state > kPauseStateBackground)
    {
        ErrorString(FormatString("SetPauseState: %u is not a pause state", state).c_str());
        return;
    }
    // Coming back to the foreground is the only way out of the background
    // pause; a foreground pause request meanwhile is ignored.
    if (state == s_PauseState || (state == kPauseStatePaused && s_PauseState == kPauseStateBackground))
        return;
    if (!HasManagerInTable(kBuildSettingsIndex))
        return;
    if (ApplyVRPauseOverride(state) != state)
        return;

    PlayerPauseServices& services = GetPlayerPauseServices();
    if (state == kPauseStateRunning)
        services.SetAudioPaused(services.QueryAudioPause().value_or(false));
    else
        services.SetAudioPaused(true);

    // The time spent paused must not count as one long frame.
    GetTimeManagerInterface().MarkAfterPause();

    if (state == kPauseStateBackground)
    {
        services.SetCursorInsideScreen(false);
        services.SetCursorLockAllowed(false);
    }

    s_PauseState = state;

    if (state == kPauseStatePaused)
        return;
    const bool paused = state == kPauseStateBackground;
    if (notify)
        GetGlobalCallbacks().m_PauseStateChanged.Invoke(paused);
    if (PauseStateVRDevice* device = services.GetVRDevice())
        device->SetPaused(paused);
}
} // namespace Nuvra
