/*
 * Routes the pause state's requests to the audio module and the screen manager, looking each one
 * up at every call and dropping the request when it does not exist. One static object does this,
 * and install and remove only set or clear the pointer to it.
 */
#include "Runtime/Player/PlayerPauseServicesImpl.h"

#include "Runtime/Objects/PlayerPauseServices.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/VR/VRModule.h"

namespace Nuvra
{
namespace
{
class PlayerPauseServicesImpl final : public PlayerPauseServices
{
public:
    void SetAudioPaused(bool paused) override
    {
        if (IAudio* audio = GetAudioModule())
            audio->SetApplicationPause(paused);
    }
    std::optional<bool> QueryAudioPause() override { return std::nullopt; }
    void SetCursorInsideScreen(bool inside) override
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->SetCursorInsideScreen(inside);
    }
    void SetCursorLockAllowed(bool allowed) override
    {
        // The qualified name is needed: inside this method the plain name finds the member, which
        // hides the free function.
        if (ScreenManager* screen = GetScreenManagerPtr())
            Nuvra::SetCursorLockAllowed(*screen, allowed);
    }
    PauseStateVRDevice* GetVRDevice() override { return GetPauseStateVRDevice(); }
};

PlayerPauseServicesImpl s_Services;
bool s_Installed = false;
} // namespace

void InstallPlayerPauseServices()
{
    if (!s_Installed)
        SetPlayerPauseServices(&s_Services);
    s_Installed = true;
}

void RemovePlayerPauseServices()
{
    // Only an installation made here is undone; otherwise the current services stay.
    if (s_Installed)
        SetPlayerPauseServices(nullptr);
    s_Installed = false;
}
} // namespace Nuvra
