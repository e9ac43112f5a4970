/*
 * Ties the social platform to the player's life cycle. Installing adds the bindings, the pump that
 * passes on one queued callback per DeliverOne, and two global callbacks: one creates the local
 * service at player start, the other takes it down at shutdown. Removing undoes all but the
 * bindings and stops the service itself.
 */
#include "Classes/GameCenter/GameCenterInstall.h"

#include "Classes/GameCenter/AchievementWrapper.h"
#include "Classes/GameCenter/Bindings/GameCenterBindings.h"
#include "Classes/GameCenter/GameCenterPlatformState.h"
#include "Platform/Social/Service/LocalSocialService.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Player/CameraPlayerServices.h"

#include <memory>

namespace Nuvra
{
namespace
{
class GameCenterPump : public PendingSocialCallback
{
public:
    void DeliverOne() override { DispatchPendingGameCenterCallback(); }
};

GameCenterPump s_Pump;
std::unique_ptr<Social::LocalSocialService> s_LocalService;

void StartLocalService()
{
    if (s_LocalService != nullptr)
        return;
    const EngineString folder = GetPersistentDataPath();
    s_LocalService = std::make_unique<Social::LocalSocialService>(std::string(folder.c_str()));
    Social::SetSocialService(s_LocalService.get());
    // State cached from an earlier service would otherwise still decide availability for the new
    // one.
    ResetGameCenterPlatform();
}

void StopLocalService()
{
    if (s_LocalService == nullptr)
        return;
    // Unregistered before it is destroyed below, and only if no other service has taken its place.
    if (&Social::GetSocialService() == s_LocalService.get())
        Social::SetSocialService(nullptr);
    ResetGameCenterPlatform();
    AchievementWrapper::ForgetCache();
    s_LocalService.reset();
}
} // namespace

void InstallGameCenterPlatform()
{
    InstallGameCenterBindings();
    SetPendingSocialCallback(&s_Pump);
    auto& init = GetGlobalCallbacks().m_PlayerInitNoGraphics;
    if (!init.Contains(&StartLocalService))
        init.Register(&StartLocalService);
    auto& shutdown = GetGlobalCallbacks().m_PlayerShutdown;
    if (!shutdown.Contains(&StopLocalService))
        shutdown.Register(&StopLocalService);
}

void RemoveGameCenterPlatform()
{
    // The setter hands back the previous callback; one that is not this pump is put back.
    if (PendingSocialCallback* previous = SetPendingSocialCallback(nullptr); previous != &s_Pump)
        SetPendingSocialCallback(previous);
    GetGlobalCallbacks().m_PlayerInitNoGraphics.Unregister(&StartLocalService);
    GetGlobalCallbacks().m_PlayerShutdown.Unregister(&StopLocalService);
    StopLocalService();
}
} // namespace Nuvra
