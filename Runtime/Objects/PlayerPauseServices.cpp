#include "Runtime/Objects/PlayerPauseServices.h"

namespace Nuvra
{
namespace
{
class NullPlayerPauseServices final : public PlayerPauseServices
{
public:
    void SetAudioPaused(bool) override {}
    std::optional<bool> QueryAudioPause() override { return std::nullopt; }
    void SetCursorInsideScreen(bool) override {}
    void SetCursorLockAllowed(bool) override {}
    PauseStateVRDevice* GetVRDevice() override { return nullptr; }
};

NullPlayerPauseServices s_NullServices;
PlayerPauseServices* s_Installed = nullptr;
} // namespace

PlayerPauseServices& GetPlayerPauseServices()
{
    return s_Installed != nullptr ? *s_Installed : s_NullServices;
}

PlayerPauseServices* SetPlayerPauseServices(PlayerPauseServices* services)
{
    PlayerPauseServices* previous = s_Installed;
    s_Installed = services;
    return previous;
}
} // namespace Nuvra
