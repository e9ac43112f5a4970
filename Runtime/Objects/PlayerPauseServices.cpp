/*
 * Keeps the global slot from which the pause state fetches its audio, cursor and VR services, set
 * up with an implementation that does nothing.
 */
#include "Runtime/Objects/PlayerPauseServices.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullPlayerPauseServices final : public PlayerPauseServices
{
public:
    void SetAudioPaused(bool) override {}
    // SetPauseState reads empty as false, so a resume unpauses audio.
    std::optional<bool> QueryAudioPause() override { return std::nullopt; }
    void SetCursorInsideScreen(bool) override {}
    void SetCursorLockAllowed(bool) override {}
    // With null, ApplyVRPauseOverride returns the request unchanged.
    PauseStateVRDevice* GetVRDevice() override { return nullptr; }
};

NullPlayerPauseServices s_NullServices;
constinit ServiceSlot<PlayerPauseServices> s_Slot(s_NullServices);
} // namespace

PlayerPauseServices& GetPlayerPauseServices()
{
    return s_Slot.Get();
}

PlayerPauseServices* SetPlayerPauseServices(PlayerPauseServices* services)
{
    return s_Slot.Install(services);
}
} // namespace Nuvra
